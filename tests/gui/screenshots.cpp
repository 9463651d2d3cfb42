// Opens the windows on a fixture database, runs a month and saves what the screen shows: the
// login dialog (login.png), a run in progress with its Cancel (andamento.png), the result panel
// after "TODOS" (main.png), the conference of its file (conferencia.png), a finding double-clicked to its line of the file (achado.png), and
// the SQL console listing the documents behind the run's M100 lines (console.png).
//
//   gui_screenshots <folder>      (under a display: xvfb-run -a ...)
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QInputDialog>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "BuildConfig.h"
#include "ConferenciaWidget.h"
#include "AchadosView.h"
#include "ConsultaSqlWindow.h"
#include "MainWindow.h"
#include "ModalScript.h"
#include "PreviaView.h"
#include "support/ErpDatabase.h"
#include "support/TempDir.h"

namespace {
void Espera(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Salva(QWidget* w, const QString& arquivo) {
  Espera(400);
  // The widget's own rendering: a grab of the screen can still hold a modal dialog's first paint.
  QPixmap imagem = w->grab();
  const bool ok = imagem.save(arquivo, "PNG");
  std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(arquivo), imagem.width(), imagem.height());
  return ok;
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString pasta = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(pasta);
  std::string why;
  if (!ErpServerAvailable(&why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  ErpDatabase erp;
  {
    // A store CNPJ that fails its check, so the message list shows what it is for.
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    db.ExecSQL("update filial set nr_cgc = '12345678000100' where cd_fil = '001'");
    db.Commit();
  }
  TempDir dir;
  // The window's remembered choices stay in the run's own folder, not the user's.
  QCoreApplication::setOrganizationName("VudiROZAZEZAV-capturas");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.path().string()));
  TAppSettings s;
  s.Conexao = erp.CatalogSettings();
  s.PastaUsuario = dir.path().string();

  bool ok = true;
  ModalScript script;
  script.Then([&](QWidget* w) {
    auto* d = qobject_cast<LoginDialog*>(w);
    if (!d) return false;
    d->edtEmpresa()->setText("001");
    d->edtUsuario()->setText("operador");
    d->edtSenha()->setText("kivo123");
    ok = Salva(d, pasta + "/login.png") && ok;
    d->btnOK()->click();
    return true;
  });
  MainWindow janela(s);
  if (!janela.Iniciar()) return 1;
  janela.show();
  janela.findChild<QDateEdit*>("DateEdit1")->setDate(QDate(2024, 3, 1));
  janela.Logica().EscolheArquivo(dir.File("VudiRozAzezav_12345678_2024-03.txt"));

  // A run held at its working tables by a lock another session takes on the NFC-e: the window
  // answers, its buttons wait, Cancel is there.
  {
    TDbConnection trava(erp.CompanySettings());
    trava.Connect();
    trava.ExecSQL("lock tables nfce write");
    janela.findChild<QPushButton*>("BitBtn1")->click();
    ok = Salva(&janela, pasta + "/andamento.png") && ok;
    trava.ExecSQL("unlock tables");
  }
  while (janela.Ocupado()) Espera(100);
  ok = Salva(&janela, pasta + "/main.png") && ok;

  // The conference of the run's file: its tables and the chart of the months the archive holds.
  auto* abas = janela.findChild<QTabWidget*>("abas");
  abas->setCurrentWidget(janela.Conferencia());
  Espera(100);
  while (janela.Conferencia()->Ocupado()) Espera(100);
  ok = Salva(&janela, pasta + "/conferencia.png") && ok;

  // A finding of the check, double-clicked: the preview shows its line.
  abas->setCurrentWidget(janela.Achados());
  QTableView* achados = janela.Achados()->Tabela();
  for (int i = 0; i < achados->model()->rowCount(); ++i) {
    const QModelIndex linha = achados->model()->index(i, 1);
    if (linha.data().toLongLong() > 20) {
      achados->selectRow(i);
      ok = Salva(&janela, pasta + "/validacao.png") && ok;
      emit achados->doubleClicked(linha);
      break;
    }
  }
  ok = Salva(&janela, pasta + "/achado.png") && ok;

  script.Then([](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    if (!box) return false;
    box->setTextValue(VUDI_CONSOLE_CODE);
    box->accept();
    return true;
  });
  janela.findChild<QToolButton*>("SpeedButton1")->click();
  while (!janela.Consulta()) Espera(50);
  ConsultaSqlWindow* console = janela.Consulta();
  console->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>().last()->click();
  console->findChild<QPushButton*>("Button1")->click();
  ok = Salva(console, pasta + "/console.png") && ok;
  console->reject();
  for (const QString& u : script.Unexpected()) std::fprintf(stderr, "unexpected window: %s\n", qPrintable(u));
  return ok && script.Unexpected().isEmpty() ? 0 : 1;
}
