#include <chrono>
// The desktop windows against a fixture database: login, a run step by step and "TODOS",
// checked through what the widgets show.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QSettings>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "AchadosView.h"
#include "MainWindow.h"
#include "PreviaView.h"
#include "ModalScript.h"
#include "QtErpServer.h"
#include "support/ErpDatabase.h"
#include "support/TempDir.h"


namespace {
TAppSettings Settings(const ErpDatabase& erp, const TempDir& dir) {
  TAppSettings s;
  s.Conexao = erp.CatalogSettings();
  s.PastaUsuario = dir.path().string();
  return s;
}

template <class W>
W* Find(QWidget& janela, const char* nome) {
  W* w = janela.findChild<W*>(nome);
  if (!w) qFatal("no widget %s", nome);
  return w;
}

QStringList FileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The file is Windows-1252; its first lines hold no character where that differs from Latin-1.
  return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

// Clicks a button and waits for the step it started, which runs off the window's thread.
void Clica(MainWindow& janela, const char* nome) {
  QTest::mouseClick(Find<QPushButton>(janela, nome), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!janela.Ocupado(), 120000);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window shown on the seed's month, writing `arquivo`.
void MostraNoMes(MainWindow& janela, const QString& arquivo) {
  janela.show();
  QVERIFY(QTest::qWaitForWindowExposed(&janela));
  Find<QDateEdit>(janela, "DateEdit1")->setDate(QDate(2024, 3, 1));
  Find<QDateEdit>(janela, "DateEdit2")->setDate(QDate(2024, 3, 31));
  auto* edtFile = Find<QLineEdit>(janela, "edtFile");
  edtFile->selectAll();
  QTest::keyClicks(edtFile, arquivo);
}
}  // namespace

class MainWindowGuiTest : public QObject {
  Q_OBJECT
  QTemporaryDir preferencias_;

private slots:
  // Each test starts without remembered choices, kept apart from the user's own.
  void initTestCase() {
    QCoreApplication::setOrganizationName("VudiROZAZEZAV-testes");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias_.path());
  }
  void init() { QSettings().clear(); }
  void remembersChoicesButNeverPasswords();
  void unreachableServerEndsStartUp();
  void loginOutcomes();
  void stepByStepRun();
  void todosLeavesTheResultAndRunsAgainTheSame();
  void cancelStopsTheRun();
  void captionsPacedDuringAStep();
  void messageBurstReachesTheMemoWhole();
  void bigFileIndexedAwayFromTheWindow();
};

void MainWindowGuiTest::unreachableServerEndsStartUp() {
  TempDir dir;
  TAppSettings s;
  s.Conexao.HostName = "127.0.0.1";
  s.Conexao.Port = 1;
  s.Conexao.Database = "kivo";
  s.Conexao.ConnectTimeoutSeconds = 2;
  s.PastaUsuario = dir.path().string();
  QStringList messages;
  ModalScript script;
  script.Message(&messages);
  MainWindow janela(s);
  QVERIFY(!janela.Iniciar());
  // The message names the server and the reason it gave.
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith("NÃO FOI POSSIVEL CONECTAR AO BANCO DE DADOS! (") && messages[0].contains("127.0.0.1:1"),
           qPrintable(messages[0]));
  QVERIFY(script.Unexpected().isEmpty());
}

void MainWindowGuiTest::loginOutcomes() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;

  struct Case {
    const char* name;
    std::function<void(ModalScript&, QStringList*)> answers;
    bool started;
    QStringList messages;
  };
  const QList<Case> cases = {
      {"cancel", [](ModalScript& s, QStringList*) { s.Login("001", "operador", "kivo123", false); }, false, {}},
      // A refused login is asked again, with the company and user kept.
      {"wrong password, then cancel", [](ModalScript& s, QStringList* m) {
         s.Login("1", "operador", "errada").Message(m).Then([](QWidget* w) {
           auto* d = qobject_cast<LoginDialog*>(w);
           if (!d) return false;
           const bool mantidos = d->edtEmpresa()->text() == "1" && d->edtUsuario()->text() == "operador" &&
                                 d->edtSenha()->text().isEmpty();
           if (mantidos) d->btnCancelar()->click();
           else d->btnOK()->click();
           return true;
         });
       }, false, {"USUARIO E/OU SENHA INVÁLIDOS"}},
      {"unknown company, then right", [](ModalScript& s, QStringList* m) {
         s.Login("9", "operador", "kivo123").Message(m).Login("1", "operador", "kivo123");
       }, true, {"CÓDIGO DA EMPRESA INVÁLIDO!"}},
      // An empty field keeps the dialog open; the short code "1" is company "001".
      {"empty field, then right", [](ModalScript& s, QStringList* m) {
         s.Login("", "operador", "kivo123").Message(m).Login("1", "operador", "kivo123");
       }, true, {"CÓDIGO DA EMPRESA EM BRANCO"}},
  };
  for (const Case& c : cases) {
    QStringList messages;
    ModalScript script;
    c.answers(script, &messages);
    MainWindow janela(Settings(erp, dir));
    QCOMPARE_EQ(janela.Iniciar(), c.started);
    QVERIFY2(script.Done(), c.name);
    QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
    QCOMPARE(messages, c.messages);
    if (c.started) QCOMPARE(janela.windowTitle(), QString("VudiROZAZEZAV - KivoWeb - Versão 1.4.0"));
  }
}

void MainWindowGuiTest::stepByStepRun() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  {
    // A store CNPJ that fails its check: block 0 reports it and goes on.
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    db.ExecSQL("update filial set nr_cgc = '12345678000100' where cd_fil = '001'");
    db.ExecSQL("update empresa set tp_tributacao = 1 where cd_loja in ('002', '004')");
    db.Commit();
  }
  TempDir dir;
  ModalScript script;
  // What the login dialog shows and takes from the keyboard.
  QString dialogCaption, passwordChar, typedCode;
  QStringList labels;
  int codeMax = 0;
  QLineEdit::EchoMode passwordEcho = QLineEdit::Normal;
  script.Then([&](QWidget* w) {
    auto* d = qobject_cast<LoginDialog*>(w);
    if (!d) return false;
    dialogCaption = d->windowTitle();
    for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
    codeMax = d->edtEmpresa()->maxLength();
    QTest::keyClicks(d->edtEmpresa(), "0a0x1");  // letters are refused
    QTest::keyClicks(d->edtUsuario(), "operador");
    QTest::keyClicks(d->edtSenha(), "kivo123");
    passwordChar = QChar(d->edtSenha()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                           d->edtSenha()));
    typedCode = d->edtEmpresa()->text();
    passwordEcho = d->edtSenha()->echoMode();
    d->btnOK()->click();
    return true;
  });
  MainWindow janela(Settings(erp, dir));
  QVERIFY(janela.Iniciar());
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QCOMPARE(dialogCaption, QString("Login Kivo"));
  QCOMPARE(labels, (QStringList{"Código da Empresa", "Usuario", "Senha"}));
  QCOMPARE(codeMax, 3);
  QCOMPARE(passwordChar, QString("*"));
  QCOMPARE(passwordEcho, QLineEdit::Password);
  QCOMPARE(typedCode, QString("001"));

  janela.show();
  QVERIFY(QTest::qWaitForWindowExposed(&janela));

  // Defaults as the operator sees them.
  QCOMPARE(janela.windowTitle(), QString("VudiROZAZEZAV - KivoWeb - Versão 1.4.0"));
  auto* loja = Find<QComboBox>(janela, "RxDBLookupCombo1");
  QCOMPARE(loja->currentText(), QString("001 LOJA CENTRO"));
  QCOMPARE(loja->count(), 4);
  QCOMPARE(loja->maxVisibleItems(), 8);
  QCOMPARE(Find<QComboBox>(janela, "ComboBox1")->currentText(), QString("320"));
  auto* regime = Find<QLabel>(janela, "RxLabel1");
  QCOMPARE(regime->text(), QString("Lucro Real"));
  QVERIFY(regime->font().bold());
  QCOMPARE(regime->palette().color(QPalette::WindowText), QColor(Qt::red));
  QVERIFY(!Find<QLineEdit>(janela, "edBufNotas")->isEnabled());
  // The count fields are wide enough for their whole value.
  for (const char* nome : {"edBufLinhas", "edBufNotas", "edNotas"}) {
    auto* campo = Find<QLineEdit>(janela, nome);
    QVERIFY2(campo->minimumWidth() > campo->fontMetrics().horizontalAdvance(QStringLiteral("1000000")), nome);
  }
  QVERIFY(Find<QCheckBox>(janela, "CheckBox3")->isHidden());
  // "Finalidade": the receipt is asked for a substitute file only.
  auto* recibo = Find<QLineEdit>(janela, "edtRecibo");
  QVERIFY(Find<QGroupBox>(janela, "RadioGroup2")->isEnabled());
  QVERIFY(!recibo->isEnabled());
  Find<QGroupBox>(janela, "RadioGroup2")->findChildren<QRadioButton*>().last()->click();
  QVERIFY(recibo->isEnabled());
  Find<QGroupBox>(janela, "RadioGroup2")->findChildren<QRadioButton*>().first()->click();
  QVERIFY(!recibo->isEnabled());
  QCOMPARE(Find<QToolButton>(janela, "SpeedButton1")->toolTip(), QString("Consultas"));
  QVERIFY(Find<QCheckBox>(janela, "cbConcomitante")->toolTip().contains("Economizando memória."));
  auto* blocoM = Find<QCheckBox>(janela, "cbBlocoMTabelas");
  QCOMPARE(blocoM->text(), QString("Bloco M pelas tabelas de trabalho"));
  QVERIFY(!blocoM->isChecked());
  auto* preview = Find<QTableView>(janela, "memoTXT");
  QVERIFY(QFontInfo(preview->font()).fixedPitch());
  QVERIFY(!preview->wordWrap());
  QCOMPARE(preview->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(preview->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The last complete month; "Até" follows "De" to the end of its month.
  const QDate mesPassado = QDate::currentDate().addMonths(-1);
  QCOMPARE(Find<QDateEdit>(janela, "DateEdit1")->date(), QDate(mesPassado.year(), mesPassado.month(), 1));
  Find<QDateEdit>(janela, "DateEdit1")->setDate(QDate(2024, 2, 1));
  QCOMPARE(Find<QDateEdit>(janela, "DateEdit2")->date(), QDate(2024, 2, 29));
  // Store 001's CNPJ was made 12345678000100 above (wrong check digits): its root names the file.
  QVERIFY(Find<QLineEdit>(janela, "edtFile")->text().endsWith("VudiRozAzezav_12345678_2024-02.txt"));

  // Picking a store shows its company, the company's regime and defaults.
  auto* m205 = Find<QLineEdit>(janela, "Edit1");
  auto* edtFile = Find<QLineEdit>(janela, "edtFile");
  auto* empresa = Find<QLabel>(janela, "lblEmpresa");
  loja->setCurrentIndex(1);
  QCOMPARE(QString::fromStdString(janela.Logica().RxDBLookupCombo1.KeyValue), QString("002"));
  QCOMPARE(regime->text(), QString("Lucro Real"));  // the head office's, not the branch's own row
  QVERIFY2(empresa->text().contains("(raiz 12345678), 3 estabelecimentos"), qPrintable(empresa->text()));
  loja->setCurrentIndex(3);  // another company
  QCOMPARE(QString::fromStdString(janela.Logica().RxDBLookupCombo1.KeyValue), QString("004"));
  QCOMPARE(regime->text(), QString("Lucro Presumido"));
  QVERIFY2(empresa->text().contains("(raiz 11444777), 1 estabelecimento"), qPrintable(empresa->text()));
  // The revenue code follows the regime of incidence (non-cumulative), not the income tax regime.
  QCOMPARE(m205->text(), QString("691201"));
  QVERIFY(edtFile->text().endsWith("VudiRozAzezavPresumido_11444777_2024-02.txt"));
  loja->setCurrentIndex(0);
  QCOMPARE(regime->text(), QString("Lucro Real"));
  QCOMPARE(m205->text(), QString("691201"));

  // The seed's month and a file of the test; the typed name reaches the file component.
  Find<QDateEdit>(janela, "DateEdit1")->setDate(QDate(2024, 3, 1));
  Find<QDateEdit>(janela, "DateEdit2")->setDate(QDate(2024, 3, 31));
  const QString arquivo = QString::fromStdString(dir.File("efd.txt"));
  edtFile->selectAll();
  QTest::keyClicks(edtFile, arquivo);
  QCOMPARE(QString::fromStdString(janela.Logica().VornVUDIRozAzezav1.Arquivo()), QString("efd.txt"));

  // A failing handler shows its error and the window goes on.
  QStringList messages;
  script.Message(&messages);
  auto* versao = Find<QComboBox>(janela, "ComboBox1");
  versao->setEditText("");
  Clica(janela, "btnB_0");
  QCOMPARE(messages, QStringList{"Escolha a Versão do Layout"});
  QVERIFY(janela.isVisible());
  QCOMPARE(janela.windowTitle(), QString("Inicio bloco 0"));
  QVERIFY(Find<QPushButton>(janela, "btnB_0")->isEnabled());
  versao->setCurrentIndex(6);

  auto enabled = [&](const char* nome) { return janela.findChild<QWidget*>(nome)->isEnabled(); };
  Clica(janela, "btnInicio");
  QVERIFY(!enabled("btnInicio"));
  QVERIFY(!enabled("cbConcomitante"));
  QVERIFY(enabled("btnB_0"));

  QSignalSpy captions(&janela, &QWidget::windowTitleChanged);
  Clica(janela, "btnB_0");
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QVERIFY(!captions.isEmpty());
  QCOMPARE(captions.first().first().toString(), QString("Inicio bloco 0"));
  QVERIFY(!enabled("btnB_0"));
  QVERIFY(enabled("btnB_C"));
  QVERIFY(!enabled("btnInicio"));

  const QString erros = Find<QPlainTextEdit>(janela, "memoError")->toPlainText();
  QVERIFY2(erros.contains("(0-0000) ENTIDADE: O CNPJ \"12345678000100\" digitado é inválido!"), qPrintable(erros));
  // A run in progress writes beside the chosen file until block 9; the preview shows every line
  // of it, numbered.
  const QStringList file =
      FileLines(QString::fromStdString(janela.Logica().VornVUDIRozAzezav1.ArquivoEmGravacao()));
  QAbstractItemModel* linhas = preview->model();
  QVERIFY(file.size() >= 3);
  QCOMPARE(linhas->rowCount(), file.size());
  for (int i : {0, 1, static_cast<int>(file.size()) - 1})
    QCOMPARE(linhas->index(i, 0).data().toString(), file[i]);
  QCOMPARE(linhas->headerData(0, Qt::Vertical).toInt(), 1);
  // Ctrl+F, a text, Enter: the next line holding it (letter case aside), then round again.
  const int c = static_cast<int>(file.indexOf(QRegularExpression("^\\|0110\\|.*")));
  QVERIFY(c > 0);
  Find<QTabWidget>(janela, "abas")->setCurrentWidget(Find<QWidget>(janela, "painelArquivo"));
  janela.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&janela));
  preview->setFocus();
  QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
  auto* procura = janela.Previa()->Procura();
  QVERIFY(procura->hasFocus());
  QTest::keyClicks(procura, "|0110|");
  QTest::keyClick(procura, Qt::Key_Return);
  QCOMPARE(janela.Previa()->LinhaAtual(), c + 1);
  QTest::keyClick(procura, Qt::Key_Return);
  QCOMPARE(janela.Previa()->LinhaAtual(), c + 1);  // the only one: found again from the start
}

// "TODOS" runs off the window's thread, with the buttons that cannot be used disabled and a
// Cancel; it ends with the window open on the result, and a second "TODOS" writes the same bytes.
void MainWindowGuiTest::todosLeavesTheResultAndRunsAgainTheSame() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  ModalScript script;
  script.Login("001", "operador", "kivo123");
  MainWindow janela(Settings(erp, dir));
  QVERIFY(janela.Iniciar());
  const QString arquivo = QString::fromStdString(dir.File("todos.txt"));
  MostraNoMes(janela, arquivo);

  QStringList messages;
  script.Message(&messages);
  auto* barra = Find<QProgressBar>(janela, "ProgressBar1");
  auto* todos = Find<QPushButton>(janela, "BitBtn1");
  auto* cancelar = Find<QPushButton>(janela, "btnCancelar");
  QVERIFY(!cancelar->isEnabled());
  QTest::mouseClick(todos, Qt::LeftButton);
  // Running: the window answers, takes only Cancel.
  QVERIFY(janela.Ocupado());
  QVERIFY(!todos->isEnabled());
  QVERIFY(!Find<QPushButton>(janela, "btnTXT")->isEnabled());
  QVERIFY(!Find<QComboBox>(janela, "RxDBLookupCombo1")->isEnabled());
  QVERIFY(cancelar->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!janela.Ocupado(), 120000);

  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QVERIFY(messages.isEmpty());  // no box to dismiss
  QVERIFY(janela.isVisible());
  QCOMPARE(barra->value(), 100);
  QVERIFY(todos->isEnabled());
  QVERIFY(!cancelar->isEnabled());
  QCOMPARE(janela.windowTitle(), QString("VudiROZAZEZAV - KivoWeb - Versão 1.4.0"));
  QVERIFY(Find<QLabel>(janela, "lblPasso")->text().startsWith("Concluído: Iniciou as "));
  // The result panel is in front: the file's path, what the month pays, the timing.
  QCOMPARE(Find<QTabWidget>(janela, "abas")->currentWidget()->objectName(), QString("painelResultado"));
  QCOMPARE(Find<QLabel>(janela, "lblArquivoGerado")->text(), arquivo);
  QVERIFY(Find<QPushButton>(janela, "btnAbrirPasta")->isEnabled());
  const QString resultado = Find<QPlainTextEdit>(janela, "memoResultado")->toPlainText();
  QVERIFY2(resultado.contains("PIS/Pasep: contribuição do mês "), qPrintable(resultado));
  QVERIFY2(resultado.contains("Cofins: contribuição do mês "), qPrintable(resultado));
  QVERIFY2(resultado.contains("Arquivo validado: "), qPrintable(resultado));
  const QStringList file = FileLines(arquivo);
  QVERIFY(!file.isEmpty());
  QVERIFY(file.first().startsWith("|0000|"));
  QVERIFY(file.last().startsWith("|9999|"));

  // The findings: filtered by severity, saved as CSV, a double-click shows the finding's line.
  auto* abas = Find<QTabWidget>(janela, "abas");
  abas->setCurrentWidget(janela.Achados());
  QTableView* achados = janela.Achados()->Tabela();
  const TResultadoValidacao& r = *janela.Logica().Resultado()->Validacao;
  QCOMPARE(achados->model()->rowCount(), static_cast<int>(r.Achados.size()));
  janela.Achados()->Filtro()->setCurrentIndex(2);  // warnings only
  QCOMPARE(achados->model()->rowCount(), static_cast<int>(r.Avisos));
  for (int i = 0; i < achados->model()->rowCount(); ++i)
    QCOMPARE(achados->model()->index(i, 0).data().toString(), QString("Aviso"));
  const QString csv = QString::fromStdString(dir.File("achados.csv"));
  QCOMPARE(janela.Achados()->SalvaCsv(csv), QString());
  const QStringList csvLinhas = QString::fromUtf8(Bytes(csv)).split("\r\n", Qt::SkipEmptyParts);
  QCOMPARE(csvLinhas.size(), static_cast<int>(r.Avisos) + 1);
  QVERIFY(csvLinhas.first().endsWith("Severidade;Tipo;Linha;Registro;Campo;Valor;Mensagem"));
  janela.Achados()->Filtro()->setCurrentIndex(0);
  int comLinha = -1;
  for (int i = 0; i < achados->model()->rowCount() && comLinha < 0; ++i)
    if (achados->model()->index(i, 1).data().toLongLong() > 1) comLinha = i;
  QVERIFY(comLinha >= 0);
  const long long linha = achados->model()->index(comLinha, 1).data().toLongLong();
  const QString registro = achados->model()->index(comLinha, 2).data().toString();
  achados->scrollTo(achados->model()->index(comLinha, 5));
  QTest::qWait(50);  // the tab just shown lays its table out
  const QRect celula = achados->visualRect(achados->model()->index(comLinha, 5));
  QVERIFY(achados->viewport()->rect().contains(celula.center()));
  // A double-click as the window system sends it: a press (which picks the row), then the double click.
  QTest::mousePress(achados->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(achados->viewport(), Qt::LeftButton, {}, celula.center());
  QCOMPARE(abas->currentWidget()->objectName(), QString("painelArquivo"));
  QCOMPARE(janela.Previa()->LinhaAtual(), linha);
  QVERIFY(file[static_cast<int>(linha - 1)].startsWith("|" + registro + "|"));

  const QByteArray primeiro = Bytes(arquivo);
  Clica(janela, "BitBtn1");
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QCOMPARE(Bytes(arquivo), primeiro);
}

// Cancel pressed as the run starts: the run stops, the previous file stays, no temporary file
// is left and the window is ready again.
void MainWindowGuiTest::cancelStopsTheRun() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  ModalScript script;
  script.Login("001", "operador", "kivo123");
  MainWindow janela(Settings(erp, dir));
  QVERIFY(janela.Iniciar());
  const QString arquivo = QString::fromStdString(dir.File("cancelado.txt"));
  {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("anterior\r\n");
  }
  MostraNoMes(janela, arquivo);
  QTest::mouseClick(Find<QPushButton>(janela, "BitBtn1"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(janela, "btnCancelar"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!janela.Ocupado(), 120000);
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QCOMPARE(Bytes(arquivo), QByteArray("anterior\r\n"));
  QCOMPARE(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files), QStringList{"cancelado.txt"});
  QCOMPARE(Find<QLabel>(janela, "lblPasso")->text(), QString("Geração interrompida: nenhum arquivo foi alterado"));
  QVERIFY(Find<QPushButton>(janela, "BitBtn1")->isEnabled());
  QCOMPARE(Find<QProgressBar>(janela, "ProgressBar1")->value(), 0);
}

// The next window opens with the last company, user, store, options and folder; no password is
// written anywhere.
void MainWindowGuiTest::remembersChoicesButNeverPasswords() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  {
    ModalScript script;
    script.Login("1", "operador", "kivo123");
    MainWindow janela(Settings(erp, dir));
    QVERIFY(janela.Iniciar());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY(QDir().mkpath(QString::fromStdString(dir.File("escolhido"))));
    janela.Logica().EscolheArquivo(dir.File("escolhido/arquivo.txt"));
    Find<QComboBox>(janela, "RxDBLookupCombo1")->setCurrentIndex(2);
    Find<QCheckBox>(janela, "CheckBox2")->setChecked(true);
    janela.close();
  }
  QSettings p;
  for (const QString& chave : p.allKeys()) {
    QVERIFY2(!chave.contains("senha", Qt::CaseInsensitive), qPrintable(chave));
    QVERIFY2(p.value(chave).toString() != "kivo123", qPrintable(chave));
  }
  QString empresa, usuario, senha = "?";
  ModalScript script;
  script.Then([&](QWidget* w) {
    auto* d = qobject_cast<LoginDialog*>(w);
    if (!d) return false;
    empresa = d->edtEmpresa()->text();
    usuario = d->edtUsuario()->text();
    senha = d->edtSenha()->text();
    d->edtSenha()->setText("kivo123");
    d->btnOK()->click();
    return true;
  });
  MainWindow janela(Settings(erp, dir));
  QVERIFY(janela.Iniciar());
  QCOMPARE(empresa, QString("1"));
  QCOMPARE(usuario, QString("operador"));
  QVERIFY(senha.isEmpty());
  QCOMPARE(QString::fromStdString(janela.Logica().RxDBLookupCombo1.KeyValue), QString("003"));
  QVERIFY(Find<QCheckBox>(janela, "CheckBox2")->isChecked());
  QCOMPARE(QString::fromStdString(janela.Logica().PastaArquivos), QString::fromStdString(dir.File("escolhido")));
  QVERIFY(Find<QLineEdit>(janela, "edtFile")->text().startsWith(QString::fromStdString(dir.File("escolhido/"))));
}

// Block 0 sets a caption per register; with the window's clock held still the title changes
// once as the step starts and once as it ends, on the step's last caption.
void MainWindowGuiTest::captionsPacedDuringAStep() {
  QT_REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  ModalScript script;
  script.Login("001", "operador", "kivo123");
  MainWindow janela(Settings(erp, dir));
  QVERIFY(janela.Iniciar());
  MostraNoMes(janela, QString::fromStdString(dir.File("ritmo.txt")));
  Clica(janela, "btnInicio");

  const auto parado = std::chrono::steady_clock::now() + std::chrono::hours(1);
  janela.Relogio([parado] { return parado; });
  QSignalSpy captions(&janela, &QWidget::windowTitleChanged);
  Clica(janela, "btnB_0");
  QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join("; ")));
  QCOMPARE(captions.size(), 2);
  QCOMPARE(captions.first().first().toString(), QString("Inicio bloco 0"));
  QCOMPARE(janela.windowTitle(), QString::fromStdString(janela.Logica().Caption()));
  QVERIFY(janela.windowTitle() != QString("Inicio bloco 0"));
}

// A month may give a message per document: they reach the memo in slices, every one once and in
// order, also when more come while a burst is still going in; a new run's messages replace them.
void MainWindowGuiTest::messageBurstReachesTheMemoWhole() {
  TempDir dir;
  MainWindow janela(TAppSettings{{}, dir.path().string()});
  auto* memo = Find<QPlainTextEdit>(janela, "memoError");
  std::vector<std::string>& linhas = janela.Logica().memoError.Lines;
  QStringList esperadas;
  auto acrescenta = [&](int de, int ate) {
    for (int i = de; i < ate; ++i) {
      linhas.push_back("ERRO: documento " + std::to_string(i));
      esperadas << QString::fromStdString(linhas.back());
    }
  };
  acrescenta(0, 4500);
  janela.ControlsChanged();
  acrescenta(4500, 4510);
  janela.ControlsChanged();
  QTRY_COMPARE(memo->document()->blockCount(), 4510);
  QCOMPARE(memo->toPlainText(), esperadas.join('\n'));

  linhas.clear();
  janela.ControlsChanged();
  linhas = {"Saldos de créditos: nova geração"};
  janela.ControlsChanged();
  QCOMPARE(memo->toPlainText(), QString("Saldos de créditos: nova geração"));
}

// A file too big to index between two clicks is indexed off the window's thread; a line asked for
// meanwhile (a finding double-clicked) is shown once it is, and reading it again keeps the line.
void MainWindowGuiTest::bigFileIndexedAwayFromTheWindow() {
  TempDir dir;
  const std::string caminho = dir.File("grande.txt");
  const int total = 80000;
  {
    std::ofstream f(caminho, std::ios::binary);
    for (int i = 1; i <= total; ++i) f << "|C100|1|0|" << std::string(40, 'X') << '|' << i << "|\r\n";
  }
  QVERIFY(std::filesystem::file_size(caminho) >= PreviaView::kIndexaNaJanela);
  PreviaView previa;
  previa.Mostra(caminho);
  QVERIFY(previa.Lendo());
  previa.IrParaLinha(70000);
  QTRY_VERIFY(!previa.Lendo());
  QCOMPARE(previa.Modelo()->rowCount(), total);
  QCOMPARE(previa.LinhaAtual(), 70000);
  QCOMPARE(previa.Modelo()->index(69999, 0).data().toString(),
           "|C100|1|0|" + QString(40, 'X') + "|70000|");

  previa.Mostra(caminho);
  QCOMPARE(previa.Modelo()->rowCount(), 0);  // the old offsets are not read meanwhile
  QTRY_VERIFY(!previa.Lendo());
  QCOMPARE(previa.LinhaAtual(), 70000);
}

QTEST_MAIN(MainWindowGuiTest)
#include "main_window_gui_test.moc"
