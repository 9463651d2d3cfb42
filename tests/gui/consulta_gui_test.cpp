// The SQL console opened from the main window's "Consultas" button on a fixture database: it
// stays open beside the window and waits while a run uses the connection.
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "BuildConfig.h"
#include "ConsultaSqlWindow.h"
#include "MainWindow.h"
#include "ModalScript.h"
#include "QtErpServer.h"
#include "support/TempDir.h"

namespace {
// Types `codigo` into the access-code box and presses OK.
ModalScript::Answer Codigo(const QString& codigo, QString* titulo, QString* pergunta) {
  return [=](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    if (!box) return false;
    *titulo = box->windowTitle();
    *pergunta = box->labelText();
    box->setTextValue(codigo);
    box->accept();
    return true;
  };
}
}  // namespace

class ConsultaGuiTest : public QObject {
  Q_OBJECT
  QTemporaryDir preferencias_;

private slots:
  // The window's remembered choices kept apart from the user's own.
  void initTestCase() {
    QCoreApplication::setOrganizationName("VudiROZAZEZAV-testes");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias_.path());
  }
  void opensWithTheCodeAndShowsAPredefinedStatementsRows();
  void waitsForTheRunBeforeReachingTheServer();
};

void ConsultaGuiTest::opensWithTheCodeAndShowsAPredefinedStatementsRows() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TAppSettings s;
  s.Conexao = erp.CatalogSettings();
  s.PastaUsuario = dir.path().string();

  ModalScript script;
  script.Login("001", "operador", "kivo123");
  MainWindow janela(s);
  QVERIFY(janela.Iniciar());
  janela.show();
  QVERIFY(QTest::qWaitForWindowExposed(&janela));
  auto* consultas = janela.findChild<QToolButton*>("SpeedButton1");
  QVERIFY(consultas);

  // A wrong code, typed hidden, says so.
  QString titulo, pergunta;
  QStringList mensagens;
  QLineEdit::EchoMode eco = QLineEdit::Normal;
  const ModalScript::Answer errado = Codigo("12345", &titulo, &pergunta);
  script.Then([&, errado](QWidget* w) {
    if (auto* box = qobject_cast<QInputDialog*>(w)) eco = box->textEchoMode();
    return errado(w);
  }).Message(&mensagens);
  consultas->click();
  QTRY_VERIFY(script.Done());
  QCOMPARE(titulo, QString("ATENÇÂO"));
  QCOMPARE(pergunta, QString("Digite a Senha"));
  QCOMPARE(eco, QLineEdit::Password);
  QCOMPARE(mensagens, QStringList{"Senha de acesso às consultas incorreta"});
  QTest::qWait(100);
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));

  // The right code opens the console beside the window, which goes on taking clicks.
  script.Then(Codigo(VUDI_CONSOLE_CODE, &titulo, &pergunta));
  auto* de = janela.findChild<QDateEdit*>("DateEdit1");
  auto* ate = janela.findChild<QDateEdit*>("DateEdit2");
  de->setDate(QDate(2024, 3, 1));
  consultas->click();
  QTRY_VERIFY(script.Done());
  QTRY_VERIFY(janela.Consulta() && janela.Consulta()->isVisible());
  ConsultaSqlWindow* console = janela.Consulta();
  QVERIFY(!console->isModal());
  QVERIFY(!QApplication::activeModalWidget());
  QVERIFY(!janela.Ocupado());
  de->setDate(QDate(2024, 2, 1));  // "Até" follows "De": the window's handlers still run
  QCOMPARE(ate->date(), QDate(2024, 2, 29));
  // Pressed again, the button brings the same console forward without asking the code.
  consultas->click();
  QTest::qWait(50);
  QCOMPARE(janela.findChildren<ConsultaSqlWindow*>().size(), qsizetype(1));

  // "Notas Fiscais de Emissão Própria de Saida  - M200" of March 2024 (the period when it was
  // opened) lists the taxed items of the fixture's own sales.
  QCOMPARE(console->windowTitle(), QString("Comandos SQL"));
  console->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[4]->click();
  console->findChild<QPushButton*>("Button1")->click();
  const QString memo = console->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
  QTableView* grade = console->Grade();
  const int linhas = grade->model()->rowCount();
  QStringList colunas;
  for (int c = 0; c < grade->model()->columnCount(); ++c) colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
  const QString situacao = console->Situacao()->text();
  grade->selectAll();
  const QString copia = console->Copia();
  QVERIFY(memo.startsWith("select nf.dt_saida as datasaida"));
  QVERIFY(memo.contains("nf.dt_saida >= \"2024-3-1\" and nf.dt_saida <= \"2024-3-31\""));
  QCOMPARE(colunas.first(), QString("datasaida"));
  QVERIFY2(linhas > 0, qPrintable(situacao));
  QVERIFY2(situacao.startsWith(QString::number(linhas) + (linhas == 1 ? " linha em " : " linhas em ")),
           qPrintable(situacao));
  QCOMPARE(copia.count('\n'), linhas);
  QCOMPARE(QApplication::clipboard()->text(), copia);

  // Closed, the console is gone; the main window goes on.
  console->reject();
  QTRY_VERIFY(janela.findChildren<ConsultaSqlWindow*>().isEmpty());
  QVERIFY(!janela.Consulta());
  QVERIFY(janela.isVisible());
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
}

// The console shares the run's connection: while "TODOS" runs, nothing in it reaches the server
// (its buttons, the navigator and the grid's further rows wait), and it works again afterwards.
void ConsultaGuiTest::waitsForTheRunBeforeReachingTheServer() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TAppSettings s;
  s.Conexao = erp.CatalogSettings();
  s.PastaUsuario = dir.path().string();

  ModalScript script;
  script.Login("001", "operador", "kivo123");
  MainWindow janela(s);
  QVERIFY(janela.Iniciar());
  janela.show();
  QVERIFY(QTest::qWaitForWindowExposed(&janela));
  janela.findChild<QDateEdit*>("DateEdit1")->setDate(QDate(2024, 3, 1));
  janela.Logica().EscolheArquivo(dir.File("console.txt"));
  QString titulo, pergunta;
  script.Then(Codigo(VUDI_CONSOLE_CODE, &titulo, &pergunta));
  janela.findChild<QToolButton*>("SpeedButton1")->click();
  QTRY_VERIFY(janela.Consulta());
  ConsultaSqlWindow* console = janela.Consulta();
  // A result with more rows than the grid's first page, so scrolling would read from the server.
  console->findChild<QPlainTextEdit*>("Memo1")->setPlainText("select seq from seq_1_to_1000");
  auto* executa = console->findChild<QPushButton*>("Button1");
  executa->click();
  const int primeiraPagina = console->Grade()->model()->rowCount();
  QVERIFY(primeiraPagina > 0 && primeiraPagina < 1000);

  QStringList mensagens;
  script.Message(&mensagens);
  QTest::mouseClick(janela.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  QVERIFY(janela.Ocupado());
  QVERIFY(console->Bloqueado());
  QVERIFY(!executa->isEnabled());
  for (const char* nome : {"Button2", "SpeedButton1", "SalvarCsv", "nbLast"})
    QVERIFY2(!console->findChild<QWidget*>(nome)->isEnabled(), nome);
  QVERIFY(console->findChild<QWidget*>("Copiar")->isEnabled());  // the rows already read stay usable
  QVERIFY(!console->Grade()->model()->canFetchMore({}));
  console->Grade()->scrollToBottom();
  QCOMPARE(console->Grade()->model()->rowCount(), primeiraPagina);

  QTRY_VERIFY_WITH_TIMEOUT(!janela.Ocupado(), 120000);
  QVERIFY(!console->Bloqueado());
  QVERIFY(executa->isEnabled());
  QVERIFY(console->findChild<QWidget*>("nbLast")->isEnabled());
  QVERIFY(console->Grade()->model()->canFetchMore({}));
  console->findChild<QPlainTextEdit*>("Memo1")->setPlainText("select count(*) from seq_1_to_3");
  executa->click();
  QCOMPARE(console->Grade()->model()->index(0, 0).data().toString(), QString("3"));
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
}

QTEST_MAIN(ConsultaGuiTest)
#include "consulta_gui_test.moc"
