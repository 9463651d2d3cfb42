/*
 * Hosts the Qt window in front of a core form object, frm_, which holds every control's value,
 * caption, state and the handlers that do the work. Coleta copies the widgets' values into the
 * core, the core handler runs, and Espelha copies the core's values, states and texts back into
 * the widgets. Each operator action goes through Executa, whose ocupado_ flag keeps a second
 * action from starting while one runs. A step the core sends to a thread via EmSegundoPlano keeps
 * that flag set until Conclui runs on the window's thread, while a timer polls the core for its
 * progress. The window also saves and restores its choices with QSettings, and answers the core's
 * requests for dialogs, the query console, the caption and repainting.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "ConferenciaWidget.h"
#include "ConsultaSqlWindow.h"
#include "LoginDialog.h"
#include "AchadosView.h"
#include "LoginKivo.h"
#include "PreviaView.h"
#include "QtText.h"

namespace {
// Day 0 of the core's dates; shown as an empty field.
const QDate kDiaZero(1899, 12, 30);

// Drops the fraction (the time of day) and counts whole days from day zero: 2.5 floors to 2 and
// becomes 1900-01-01; floor keeps a negative fraction on the earlier day, so -0.5 gives day -1.
QDate ParaQDate(TDateTime d) { return kDiaZero.addDays(static_cast<qint64>(std::floor(d))); }
// Gives whole days only, so ParaQDate(DeQDate(d)) returns d for any date.
TDateTime DeQDate(const QDate& d) { return static_cast<TDateTime>(kDiaZero.daysTo(d)); }

// Each setter runs only on a real difference, so mirroring the core again and again does not
// repeat tooltip or visibility changes.
void Estado(QWidget* w, const TControl& c) {
  // The widget's own state: a run disables the panel that holds it.
  if (w->testAttribute(Qt::WA_ForceDisabled) == c.Enabled) w->setEnabled(c.Enabled);
  // isHidden is true when the widget is hidden, so equal values mean its visibility differs from
  // the core's.
  if (w->isHidden() == c.Visible) w->setVisible(c.Visible);
  // Q converts the core's text to a QString for the comparison.
  if (w->toolTip() != Q(c.Hint)) w->setToolTip(Q(c.Hint));
}

// Keeps an editable control's signals quiet while the core's value is put into it.
template <class W>
struct Quieto {
  // Saves whatever blocking was already in force, so a Quieto inside another one does not unblock
  // too early.
  explicit Quieto(W* w) : w_(w), antes_(w->blockSignals(true)) {}
  // Restores on scope exit, also when a setter throws.
  ~Quieto() { w_->blockSignals(antes_); }
  W* w_;
  bool antes_;
};
}  // namespace

// frm_ is built first, in the member initializer, since CriaJanela reads its controls' captions,
// items and limits.
MainWindow::MainWindow(TAppSettings settings, QWidget* parent)
    : QWidget(parent), frm_(std::make_unique<TFrmVUDIRozAzezav>(*this, std::move(settings))) {
  // The object name also serves as the QSettings group for this window's choices only by the keys
  // written below, not by Qt itself.
  setObjectName("FrmVUDIRozAzezav");
  CriaJanela();
  // Shows the core's state before login; Iniciar mirrors again once the store list exists.
  Espelha();
}

// emSegundoPlano_ is cleared only by Conclui, which arrives as a queued call, so the loop must
// keep delivering events until it does.
MainWindow::~MainWindow() {
  // A step still running stops before the window it reports to goes.
  if (emSegundoPlano_) {
    // The cancel request is left to the running step; the wait below relies on that step reaching
    // its end.
    frm_->btnCancelarClick();
    while (emSegundoPlano_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  // The console reads through the core's connection: it goes first.
  delete consulta_;
  // FormDestroy runs after the console is gone and after any step has stopped.
  try {
    frm_->FormDestroy();
  } catch (...) {
    // The program is ending: a failure to close the store query changes nothing.
  }
}

// Returns false when login is refused or the core fails to start; the caller then does not show
// the window.
bool MainWindow::Iniciar() {
  try {
    // Login company, user and folder are needed before FormCreate, which may open the login dialog
    // with them.
    LePreferencias(false);
    // A false return carries no message here; only an exception is reported.
    if (!frm_->FormCreate()) return false;
    frm_->FormShow();
    // Store, version and options can only be applied once FormShow has filled the store list and
    // the option items.
    LePreferencias(true);
  } catch (const std::exception& e) {
    // The message goes over the window, which may still be hidden; MostraErro chooses what to do
    // then.
    MostraErro(this, e.what());
    return false;
  }
  // A successful start leaves new store rows and captions in the core; they appear only through
  // this call.
  Espelha();
  loja_->setFocus();
  return true;
}

// Two phases: before login only the login fields are read; after login the window's choices are
// applied through the core's own handlers.
void MainWindow::LePreferencias(bool depoisDoLogin) {
  QSettings p;
  TFrmVUDIRozAzezav& f = *frm_;
  if (!depoisDoLogin) {
    // Keys that were never saved read as empty strings.
    f.LoginEmpresa = S(p.value("login/empresa").toString());
    f.LoginUsuario = S(p.value("login/usuario").toString());
    f.PastaArquivos = S(p.value("arquivo/pasta").toString());
    return;
  }
  // Choices of another company's stores do not apply.
  if (p.value("login/empresa").toString() != Q(f.LoginEmpresa)) return;
  // A saved store is used only if it is still among the rows the core loaded; when it differs from
  // the current one, the change handler runs as if the operator had picked it.
  const std::string loja = S(p.value("janela/loja").toString());
  for (const auto& r : f.RxDBLookupCombo1.Rows)
    if (r.Key == loja && loja != f.RxDBLookupCombo1.KeyValue) {
      f.RxDBLookupCombo1.KeyValue = loja;
      f.RxDBLookupCombo1Change();
    }
  // A version is applied only if it matches an item exactly; otherwise the core's own choice
  // stays.
  const QString versao = p.value("janela/versao").toString();
  for (const std::string& v : f.ComboBox1.Items)
    if (Q(v) == versao) f.ComboBox1.Text = v;
  // Checkbox keys are the widgets' object names, so renaming a widget drops its saved value; a
  // missing key leaves the core's default.
  for (auto& [w, c] : caixas_) {
    const QVariant v = p.value("janela/" + w->objectName());
    if (v.isValid()) c->Checked = v.toBool();
  }
  // Runs after the checkboxes are loaded, so the core derives the states that depend on
  // cbConcomitante from the saved value.
  f.cbConcomitanteClick();
  // Only groups 1 and 3 are saved, so only they are restored; an index outside the group's items
  // is ignored, and a missing key keeps the current index.
  for (TRadioGroup* g : {&f.RadioGroup1, &f.RadioGroup3}) {
    const QString chave = g == &f.RadioGroup1 ? "janela/RadioGroup1" : "janela/RadioGroup3";
    const int i = p.value(chave, g->ItemIndex).toInt();
    if (i >= 0 && i < static_cast<int>(g->Items.size())) g->ItemIndex = i;
  }
  // An empty saved value keeps the core's default buffer size.
  const QString buffer = p.value("janela/edBufLinhas").toString();
  if (!buffer.isEmpty()) f.edBufLinhas.Text = S(buffer);
}

// Writes the same keys LePreferencias reads, taking values from the core, so Coleta must run first
// when the widgets may hold newer values.
void MainWindow::GravaPreferencias() {
  QSettings p;
  const TFrmVUDIRozAzezav& f = *frm_;
  if (f.LoginEmpresa.empty()) return;  // never logged in
  // Everything is written from the core, so a widget change that never went through Coleta is not
  // saved.
  p.setValue("login/empresa", Q(f.LoginEmpresa));
  p.setValue("login/usuario", Q(f.LoginUsuario));
  p.setValue("arquivo/pasta", Q(f.PastaArquivos));
  p.setValue("janela/loja", Q(f.RxDBLookupCombo1.KeyValue));
  p.setValue("janela/versao", Q(f.ComboBox1.Text));
  // Stores one boolean per checkbox under its object name.
  for (auto& [w, c] : caixas_) p.setValue("janela/" + w->objectName(), c->Checked);
  p.setValue("janela/RadioGroup1", f.RadioGroup1.ItemIndex);
  p.setValue("janela/RadioGroup3", f.RadioGroup3.ItemIndex);
  p.setValue("janela/edBufLinhas", Q(f.edBufLinhas.Text));
}

// ---- Building the window ----

namespace {
// The main buttons' captions with their Alt key (the core keeps the plain captions).
QString ComTecla(const std::string& caption) {
  // Unknown captions come back unchanged, so a caption the core changes during a run, such as a
  // different text on a button, shows without an accelerator.
  static const std::map<std::string, const char*> teclas = {
      {"Inicio", "&Inicio"},     {"Bloco 0", "Bloco &0"},   {"Bloco A", "Bloco &A"},   {"Bloco C", "Bloco &C"},
      {"Bloco D", "Bloco &D"},   {"Bloco F", "Bloco &F"},   {"Bloco M", "Bloco &M"},   {"Bloco 1", "Bloco &1"},
      {"Bloco 9", "Bloco &9"},   {"Gerar TXT", "Gerar T&XT"}, {"Gerar TXT Error", "Gerar TXT &Error"},
      {"TODOS", "&TODOS"},       {"Cancelar", "Ca&ncelar"}};
  // Example: "Gerar TXT" finds "Gerar T&XT", so Alt+X presses that button.
  const auto i = teclas.find(caption);
  return i == teclas.end() ? Q(caption) : QString(i->second);
}
}  // namespace

// Every button is recorded with its core control so Espelha can keep caption, enabled state,
// visibility and hint in step; a null handler leaves the click unconnected for the caller to wire.
QPushButton* MainWindow::Botao(TButton& b, const char* nome, Handler h) {
  auto* w = new QPushButton(ComTecla(b.Caption), this);
  w->setObjectName(nome);
  // Enter presses the button that has the focus.
  w->setAutoDefault(true);
  // The click goes through Executa, so it is dropped while another action or a background step is
  // running.
  if (h) connect(w, &QPushButton::clicked, this, [this, h] { Executa(h); });
  botoes_.emplace_back(w, &b);
  return w;
}

// No signal is connected here: Coleta reads the check state before the next action, and callers
// connect clicks only where the core must react at once.
QCheckBox* MainWindow::Caixa(TCheckBox& c, const char* nome) {
  auto* w = new QCheckBox(Q(c.Caption), this);
  w->setObjectName(nome);
  caixas_.emplace_back(w, &c);
  return w;
}

// A MaxLength of zero or less leaves Qt's own limit in force.
QLineEdit* MainWindow::Campo(TEdit& e, const char* nome) {
  auto* w = new QLineEdit(this);
  w->setObjectName(nome);
  // Typing beyond MaxLength is stopped in the widget, so the core never receives a longer value
  // from this field.
  if (e.MaxLength > 0) w->setMaxLength(e.MaxLength);
  campos_.emplace_back(w, &e);
  return w;
}

// The buddy makes an "&" in the text move the focus to the control; the pair is kept only so
// Espelha can follow the control's visibility.
QLabel* MainWindow::Rotulo(const std::string& texto, QWidget* controle, const TControl& c) {
  auto* l = new QLabel(Q(texto), this);
  l->setBuddy(controle);
  rotulos_.emplace_back(l, &c);
  return l;
}

// Buttons get ids equal to their item index, so checkedId() is the core's ItemIndex, and -1 when
// none is checked.
MainWindow::Grupo& MainWindow::GrupoRadio(TRadioGroup& g, const char* nome) {
  auto grupo = std::make_unique<Grupo>();
  grupo->caixa = new QGroupBox(Q(g.Caption), this);
  grupo->caixa->setObjectName(nome);
  // The button group is a child of the group box and is deleted with it.
  grupo->botoes = new QButtonGroup(grupo->caixa);
  grupo->controle = &g;
  auto* layout = new QVBoxLayout(grupo->caixa);
  for (size_t i = 0; i < g.Items.size(); ++i) {
    auto* r = new QRadioButton(Q(g.Items[i]), grupo->caixa);
    grupo->botoes->addButton(r, static_cast<int>(i));
    layout->addWidget(r);
  }
  // The Grupo lives behind a unique_ptr, so the reference returned stays valid when grupos_ grows.
  grupos_.push_back(std::move(grupo));
  return *grupos_.back();
}

// Day zero is both the lowest date the field accepts and the value shown as blank, which Coleta
// and Espelha read as "no date".
QDateEdit* MainWindow::Data(TDateEdit& d, const char* nome) {
  auto* w = new QDateEdit(this);
  w->setObjectName(nome);
  w->setCalendarPopup(true);
  w->setDisplayFormat("dd/MM/yyyy");
  // The core's "no date" is day zero: the minimum, shown empty.
  w->setMinimumDate(kDiaZero);
  // Qt shows this text instead of a date when the value equals the minimum.
  w->setSpecialValueText(" ");
  w->setDate(kDiaZero);
  datas_.emplace_back(w, &d);
  return w;
}

// Builds the widgets from the core's captions, items and limits and connects each signal to a core
// handler; all state is left for Espelha to set.
void MainWindow::CriaJanela() {
  TFrmVUDIRozAzezav& f = *frm_;
  resize(1120, 860);

  // Store, with its regime and the console button.
  loja_ = new QComboBox(this);
  loja_->setObjectName("RxDBLookupCombo1");
  // The number of visible rows in the dropdown is the core's setting.
  loja_->setMaxVisibleItems(f.RxDBLookupCombo1.DropDownCount);
  loja_->setMinimumContentsLength(30);
  loja_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Only a new store counts: picking the same one again must not reset the file name typed.
  connect(loja_, &QComboBox::currentIndexChanged, this,
          [this] { Executa(&TFrmVUDIRozAzezav::RxDBLookupCombo1Change); });
  regime_ = new QLabel(this);
  regime_->setObjectName("RxLabel1");
  empresa_ = new QLabel(this);
  empresa_->setObjectName("lblEmpresa");
  consultas_ = new QToolButton(this);
  consultas_->setObjectName("SpeedButton1");
  consultas_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  consultas_->setAutoRaise(true);
  // Opening a console also goes through Executa, so it waits for a running action like any other
  // button.
  connect(consultas_, &QToolButton::clicked, this, [this] {
    // One console at a time: an open one is brought forward.
    if (consulta_) {
      consulta_->showNormal();
      consulta_->raise();
      consulta_->activateWindow();
      return;
    }
    // The core decides whether to open a console, through ShowQueryWindow or RunQueryWindow.
    Executa(&TFrmVUDIRozAzezav::SpeedButton1Click);
  });

  auto* linhaLoja = new QHBoxLayout;
  linhaLoja->addWidget(Rotulo("&" + f.RxDBLookupCombo1.Label, loja_, f.RxDBLookupCombo1));
  linhaLoja->addWidget(loja_, 1);
  linhaLoja->addSpacing(12);
  linhaLoja->addWidget(regime_);
  linhaLoja->addSpacing(12);
  linhaLoja->addWidget(empresa_);
  linhaLoja->addStretch(1);
  linhaLoja->addWidget(consultas_);

  // Period, version and output file.
  de_ = Data(f.DateEdit1, "DateEdit1");
  ate_ = Data(f.DateEdit2, "DateEdit2");
  versao_ = new QComboBox(this);
  versao_->setObjectName("ComboBox1");
  versao_->setEditable(true);  // the operator may clear it; "Bloco 0" then asks for a version
  versao_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& item : f.ComboBox1.Items) versao_->addItem(Q(item));
  versao_->setMinimumContentsLength(5);
  // Only the start date has a change handler; the end date is read by Coleta at the next action.
  connect(de_, &QDateEdit::dateChanged, this, [this] { Executa(&TFrmVUDIRozAzezav::DateEdit1Change); });
  // textEdited fires only on typing or pasting, never on setText from Espelha, so the core's own
  // file name changes do not come back as the operator's choice.
  QLineEdit* arquivo = Campo(f.edtFile, "edtFile");
  // A name typed or chosen is the operator's: store and period no longer change it.
  connect(arquivo, &QLineEdit::textEdited, this,
          [this](const QString& texto) { Executa([this, texto] { frm_->EscolheArquivo(S(texto)); }); });
  auto* escolhe = new QToolButton(this);
  escolhe->setObjectName("btnEscolheArquivo");
  escolhe->setText("...");
  escolhe->setToolTip("Escolher a pasta e o nome do arquivo");
  // The chooser goes through EscolheArquivo, which also drops the click while an action runs.
  connect(escolhe, &QToolButton::clicked, this, &MainWindow::EscolheArquivo);

  auto* linhaPeriodo = new QHBoxLayout;
  linhaPeriodo->addWidget(Rotulo(f.DateEdit1.Label, de_, f.DateEdit1));
  linhaPeriodo->addWidget(de_);
  linhaPeriodo->addSpacing(8);
  linhaPeriodo->addWidget(Rotulo(f.DateEdit2.Label, ate_, f.DateEdit2));
  linhaPeriodo->addWidget(ate_);
  linhaPeriodo->addSpacing(16);
  linhaPeriodo->addWidget(Rotulo(f.ComboBox1.Label, versao_, f.ComboBox1));
  linhaPeriodo->addWidget(versao_);
  linhaPeriodo->addSpacing(16);
  linhaPeriodo->addWidget(Rotulo(f.edtFile.Label, arquivo, f.edtFile));
  linhaPeriodo->addWidget(arquivo, 1);
  linhaPeriodo->addWidget(escolhe);
  QLineEdit* anterior = Campo(f.edtAnterior, "edtAnterior");
  linhaPeriodo->addWidget(Rotulo(f.edtAnterior.Label, anterior, f.edtAnterior));
  linhaPeriodo->addWidget(anterior, 1);

  // Options: how the contributions are assessed, what goes in, how the file is written.
  Grupo& g1 = GrupoRadio(f.RadioGroup1, "RadioGroup1");
  Grupo& g3 = GrupoRadio(f.RadioGroup3, "RadioGroup3");
  Grupo& g4 = GrupoRadio(f.RadioGroup4, "RadioGroup4");
  Grupo& g2 = GrupoRadio(f.RadioGroup2, "RadioGroup2");
  // Only this group reacts at once to a click; the other groups are read by Coleta at the next
  // action.
  connect(g2.botoes, &QButtonGroup::idClicked, this, [this] { Executa(&TFrmVUDIRozAzezav::RadioGroup2Click); });
  // The receipt field sits inside group 2's box but is an ordinary field, read and mirrored like
  // the others.
  QLineEdit* recibo = Campo(f.edtRecibo, "edtRecibo");
  recibo->setPlaceholderText(Q(f.edtRecibo.Label));
  recibo->setToolTip(Q(f.edtRecibo.Label));
  // The cast relies on GrupoRadio having given every group box a QVBoxLayout.
  static_cast<QVBoxLayout*>(g2.caixa->layout())->addWidget(recibo);

  QLineEdit* receita205 = Campo(f.Edit1, "Edit1");
  QLineEdit* receita605 = Campo(f.Edit2, "Edit2");
  receita205->setMaximumWidth(100);
  receita605->setMaximumWidth(100);
  auto* receitas = new QGridLayout;
  receitas->addWidget(Rotulo(f.Edit1.Label, receita205, f.Edit1), 0, 0);
  receitas->addWidget(receita205, 0, 1);
  receitas->addWidget(Rotulo(f.Edit2.Label, receita605, f.Edit2), 1, 0);
  receitas->addWidget(receita605, 1, 1);
  receitas->setColumnStretch(2, 1);

  auto* colunaDireita = new QVBoxLayout;
  colunaDireita->addWidget(g4.caixa);
  colunaDireita->addLayout(receitas);
  colunaDireita->addWidget(g2.caixa);
  colunaDireita->addStretch();
  auto* colunaEsquerda = new QVBoxLayout;
  colunaEsquerda->addWidget(g1.caixa);
  colunaEsquerda->addWidget(g3.caixa);
  colunaEsquerda->addStretch();
  auto* opcoes = new QHBoxLayout;
  // The left column takes three parts of the width for every part the right column takes.
  opcoes->addLayout(colunaEsquerda, 3);
  opcoes->addLayout(colunaDireita, 1);

  // cbConcomitante also appears in caixas_, so its value is in the core before cbConcomitanteClick
  // runs.
  QCheckBox* concomitante = Caixa(f.cbConcomitante, "cbConcomitante");
  connect(concomitante, &QCheckBox::clicked, this, [this] { Executa(&TFrmVUDIRozAzezav::cbConcomitanteClick); });
  QLineEdit* bufLinhas = Campo(f.edBufLinhas, "edBufLinhas");
  QLineEdit* bufNotas = Campo(f.edBufNotas, "edBufNotas");
  QLineEdit* notas = Campo(f.edNotas, "edNotas");
  // Wide enough for the largest counts the options take (1000000), so the whole value shows.
  for (QLineEdit* e : {bufLinhas, bufNotas, notas})
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
  auto* linhaGeracao = new QHBoxLayout;
  linhaGeracao->addWidget(concomitante);
  linhaGeracao->addSpacing(12);
  linhaGeracao->addWidget(Rotulo(f.edBufLinhas.Label, bufLinhas, f.edBufLinhas));
  linhaGeracao->addWidget(bufLinhas);
  linhaGeracao->addWidget(Rotulo(f.edBufNotas.Label, bufNotas, f.edBufNotas));
  linhaGeracao->addWidget(bufNotas);
  linhaGeracao->addWidget(Rotulo(f.edNotas.Label, notas, f.edNotas));
  linhaGeracao->addWidget(notas);
  linhaGeracao->addSpacing(24);
  linhaGeracao->addWidget(Caixa(f.CheckBox2, "CheckBox2"));
  linhaGeracao->addWidget(Caixa(f.CheckBox7, "CheckBox7"));
  linhaGeracao->addWidget(Caixa(f.CheckBox1, "CheckBox1"));
  linhaGeracao->addWidget(Caixa(f.cbBlocoMTabelas, "cbBlocoMTabelas"));
  linhaGeracao->addWidget(Caixa(f.CheckBox3, "CheckBox3"));
  linhaGeracao->addStretch();

  // The run, step by step in the order of the file, or all at once.
  auto* linhaBotoes = new QHBoxLayout;
  // The buttons are laid out in the order of the blocks of the generated file.
  linhaBotoes->addWidget(Botao(f.btnInicio, "btnInicio", &TFrmVUDIRozAzezav::btnInicioClick));
  linhaBotoes->addWidget(Botao(f.btnB_0, "btnB_0", &TFrmVUDIRozAzezav::btnB_0Click));
  linhaBotoes->addWidget(Botao(f.btnB_A, "btnB_A", &TFrmVUDIRozAzezav::btnB_AClick));
  linhaBotoes->addWidget(Botao(f.btnB_C, "btnB_C", &TFrmVUDIRozAzezav::btnB_CClick));
  linhaBotoes->addWidget(Botao(f.btnB_D, "btnB_D", &TFrmVUDIRozAzezav::btnB_DClick));
  linhaBotoes->addWidget(Botao(f.btnB_F, "btnB_F", &TFrmVUDIRozAzezav::btnB_FClick));
  linhaBotoes->addWidget(Botao(f.btnB_M, "btnB_M", &TFrmVUDIRozAzezav::btnB_MClick));
  linhaBotoes->addWidget(Botao(f.btnB_1, "btnB_1", &TFrmVUDIRozAzezav::btnB_1Click));
  linhaBotoes->addWidget(Botao(f.btnB_9, "btnB_9", &TFrmVUDIRozAzezav::btnB_9Click));
  linhaBotoes->addWidget(Botao(f.btnTXT, "btnTXT", &TFrmVUDIRozAzezav::btnTXTClick));
  linhaBotoes->addStretch();
  linhaBotoes->addWidget(Botao(f.btnError, "btnError", &TFrmVUDIRozAzezav::btnErrorClick));
  linhaBotoes->addSpacing(12);
  QPushButton* todos = Botao(f.BitBtn1, "BitBtn1", &TFrmVUDIRozAzezav::BitBtn1Click);
  QFont negrito = todos->font();
  negrito.setBold(true);
  todos->setFont(negrito);
  linhaBotoes->addWidget(todos);
  // Mirrored with the buttons (state and hint).
  botoes_.emplace_back(nullptr, &f.SpeedButton1);

  progresso_ = new QProgressBar(this);
  progresso_->setObjectName("ProgressBar1");
  passo_ = new QLabel(this);
  passo_->setObjectName("lblPasso");
  passo_->setMinimumWidth(320);
  // Cancel is taken while a step runs: it bypasses the wait every other button is under.
  cancelar_ = Botao(f.btnCancelar, "btnCancelar", nullptr);
  // Executa would drop this click, since ocupado_ stays true during a background step, so the core
  // is called directly and the window mirrored at once.
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    frm_->btnCancelarClick();
    Espelha();
  });
  auto* linhaProgresso = new QHBoxLayout;
  linhaProgresso->addWidget(progresso_, 1);
  linhaProgresso->addWidget(passo_);
  linhaProgresso->addWidget(cancelar_);

  // Messages and the file preview share the rest of the window.
  erros_ = new QPlainTextEdit(this);
  erros_->setObjectName("memoError");
  erros_->setReadOnly(true);
  erros_->setLineWrapMode(QPlainTextEdit::NoWrap);
  previa_ = new PreviaView(this);
  achados_ = new AchadosView(this);
  achados_->setObjectName("painelAchados");

  auto* painelErros = new QWidget(this);
  auto* le = new QVBoxLayout(painelErros);
  le->setContentsMargins(0, 0, 0, 0);
  // The validation label's text, colour and weight come from the core's lblValidacao through
  // EspelhaRotulo.
  validacao_ = new QLabel(painelErros);
  validacao_->setObjectName("lblValidacao");
  auto* cabecalhoErros = new QHBoxLayout;
  cabecalhoErros->addWidget(new QLabel("Mensagens", painelErros));
  cabecalhoErros->addStretch(1);
  cabecalhoErros->addWidget(validacao_);
  le->addLayout(cabecalhoErros);
  le->addWidget(erros_);
  auto* painelArquivo = new QWidget(this);
  auto* la = new QVBoxLayout(painelArquivo);
  la->setContentsMargins(0, 0, 0, 0);
  // The label's buddy is the preview's table, so its "&" accelerator focuses the file lines.
  la->addWidget(Rotulo(f.memoTXT.Label, previa_->Tabela(), f.memoTXT));
  la->addWidget(previa_);

  // What the last run wrote: where, how many lines, what the month pays and carries.
  resultado_ = new QWidget(this);
  resultado_->setObjectName("painelResultado");
  resultadoArquivo_ = new QLabel(resultado_);
  resultadoArquivo_->setObjectName("lblArquivoGerado");
  // The path can be selected and copied but not edited.
  resultadoArquivo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* abrePasta = new QPushButton("Abrir &pasta", resultado_);
  abrePasta->setObjectName("btnAbrirPasta");
  connect(abrePasta, &QPushButton::clicked, this, &MainWindow::AbrePasta);
  resultadoTexto_ = new QPlainTextEdit(resultado_);
  resultadoTexto_->setObjectName("memoResultado");
  resultadoTexto_->setReadOnly(true);
  auto* lr = new QVBoxLayout(resultado_);
  auto* linhaArquivo = new QHBoxLayout;
  linhaArquivo->addWidget(resultadoArquivo_, 1);
  linhaArquivo->addWidget(abrePasta);
  lr->addLayout(linhaArquivo);
  lr->addWidget(resultadoTexto_, 1);

  // The result tab is first, and Espelha brings it forward when a run produces a new file.
  abas_ = new QTabWidget(this);
  abas_->setObjectName("abas");
  abas_->addTab(resultado_, "&Resultado");
  abas_->addTab(painelErros, "Mensa&gens");
  abas_->addTab(achados_, "&Validação");
  abas_->addTab(painelArquivo, "Ar&quivo Gerado");
  // The conference of the file the run completed (or of any file opened there).
  conferencia_ = new ConferenciaWidget(abas_);
  abas_->addTab(conferencia_, "Con&ferência");
  painelArquivo->setObjectName("painelArquivo");
  // A finding leads to its line of the file.
  connect(achados_, &AchadosView::LinhaEscolhida, this, [this, painelArquivo](long long linha) {
    abas_->setCurrentWidget(painelArquivo);
    previa_->IrParaLinha(linha);
    previa_->Tabela()->setFocus();
  });
  abas_->setMinimumHeight(220);

  // Holds all inputs and step buttons; Espelha disables it as a whole while the core is running,
  // and the progress row with Cancel stays outside it so it remains usable.
  controles_ = new QWidget(this);
  controles_->setObjectName("controles");
  auto* topo = new QVBoxLayout(controles_);
  topo->setContentsMargins(0, 0, 0, 0);
  topo->addLayout(linhaLoja);
  topo->addLayout(linhaPeriodo);
  topo->addLayout(opcoes);
  topo->addLayout(linhaGeracao);
  auto* traco = new QFrame(controles_);
  traco->setFrameShape(QFrame::HLine);
  traco->setFrameShadow(QFrame::Sunken);
  topo->addWidget(traco);
  topo->addLayout(linhaBotoes);

  auto* janela = new QVBoxLayout(this);
  janela->addWidget(controles_);
  janela->addLayout(linhaProgresso);
  janela->addWidget(abas_, 1);

  // Started by EmSegundoPlano and stopped by Conclui, this timer polls the core ten times a second
  // while a step runs on its thread.
  recolhe_ = new QTimer(this);
  recolhe_->setInterval(100);
  connect(recolhe_, &QTimer::timeout, this, [this] {
    // Recolhe reports true only when something changed, so an idle poll costs no mirroring or
    // repaint.
    if (frm_->Recolhe()) ControlsChanged();
  });
}

// ---- Core values and widgets ----

void MainWindow::Executa(Handler h) {
  // Calls the member function the button or signal was given on the core object.
  Executa([this, h] { (frm_.get()->*h)(); });
}

void MainWindow::Executa(const Acao& acao) {
  // Drops any action while another is running, including an action a dialog's event loop would
  // start inside the current one.
  if (ocupado_) return;
  ocupado_ = true;
  // Locks the console before the action so it cannot query while the core works.
  AcompanhaConsulta();
  // The core sees the widgets' current values, not those of the last mirror.
  Coleta();
  try {
    acao();
  } catch (const std::exception& e) {
    // Shows the caption the core left pending before the error box, so the window does not keep a
    // stale title while the box is open.
    frm_->MostraCaptionPendente();
    Espelha();
    MostraErro(this, e.what());
  }
  // A step left running keeps the window waiting until it ends (Conclui).
  if (!emSegundoPlano_) ocupado_ = false;
  AcompanhaConsulta();
  frm_->MostraCaptionPendente();
  Espelha();
}

// Work runs on a new thread; fim always runs afterwards on the window's thread, given the
// exception work threw or a null pointer.
void MainWindow::EmSegundoPlano(std::function<void()> trabalho, std::function<void(std::exception_ptr)> fim) {
  emSegundoPlano_ = true;
  recolhe_->start();
  // The thread captures this, so the window must outlive it; the destructor waits for Conclui for
  // that reason.
  QThread* linha = QThread::create([this, trabalho = std::move(trabalho), fim = std::move(fim)] {
    std::exception_ptr erro;
    try {
      trabalho();
    } catch (...) {
      erro = std::current_exception();
    }
    // A queued call is delivered by the window's event loop, so Conclui and fim never run on the
    // worker thread.
    QMetaObject::invokeMethod(this, [this, fim, erro] { Conclui(fim, erro); }, Qt::QueuedConnection);
  });
  // The thread object deletes itself once its function has returned.
  connect(linha, &QThread::finished, linha, &QObject::deleteLater);
  linha->start();
}

// Ends a background step on the window's thread: fim may rethrow the worker's error, then the
// window is unlocked, mirrored and its choices saved.
void MainWindow::Conclui(const std::function<void(std::exception_ptr)>& fim, std::exception_ptr erro) {
  recolhe_->stop();
  emSegundoPlano_ = false;
  try {
    // Only std::exception is caught; fim's other exceptions leave the step flags already cleared
    // but ocupado_ still set.
    fim(erro);
  } catch (const std::exception& e) {
    frm_->MostraCaptionPendente();
    Espelha();
    // When a close is waiting for the run, the error box is skipped so the window can close
    // without a reply.
    if (!fecharAoTerminar_) MostraErro(this, e.what());
  }
  ocupado_ = false;
  AcompanhaConsulta();
  frm_->MostraCaptionPendente();
  Espelha();
  // The conference tab gets the core's output path whenever the program is not closing, including
  // after a failed or cancelled run.
  if (!fechando_ && !fecharAoTerminar_) conferencia_->ArquivoGerado(Q(frm_->Geracao().CaminhoArquivo()));
  GravaPreferencias();
  // close() now reaches closeEvent with no background step, so the choices are saved again and the
  // window closes.
  if (fecharAoTerminar_) close();
}

ConsultaSqlWindow* MainWindow::Consulta() const { return consulta_; }

void MainWindow::AcompanhaConsulta() {
  // The console is locked exactly while the window is busy.
  if (consulta_) consulta_->Bloqueia(ocupado_);
}

// The dialog starts at the file name the core holds; cancelling it changes nothing.
void MainWindow::EscolheArquivo() {
  if (ocupado_) return;
  const QString atual = Q(frm_->edtFile.Text);
  const QString escolhido = QFileDialog::getSaveFileName(this, "Arquivo a gerar", atual,
                                                         "Arquivos texto (*.txt);;Todos os arquivos (*)");
  if (escolhido.isEmpty()) return;
  // Example: on Windows "C:/dados/arquivo.txt" reaches the core as "C:\dados\arquivo.txt".
  Executa([this, escolhido] { frm_->EscolheArquivo(S(QDir::toNativeSeparators(escolhido))); });
}

// Does nothing until a run has produced a result; otherwise opens the folder holding the generated
// file.
void MainWindow::AbrePasta() {
  const auto& r = frm_->Resultado();
  if (!r) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Q(r->Arquivo)).absolutePath()));
}

// Copies every registered widget into its core control; it must precede each core call so the
// handlers read what the operator sees.
void MainWindow::Coleta() {
  TFrmVUDIRozAzezav& f = *frm_;
  const int loja = loja_->currentIndex();
  // With no store selected, currentIndex is -1 and the core gets an empty key.
  f.RxDBLookupCombo1.KeyValue = loja >= 0 ? S(loja_->itemData(loja).toString()) : std::string();
  // A date at the field's minimum (day zero) goes to the core as 0, "no date".
  for (auto& [w, d] : datas_) d->Date = w->date() == w->minimumDate() ? 0 : DeQDate(w->date());
  f.ComboBox1.Text = S(versao_->currentText());
  for (auto& [w, e] : campos_) e->Text = S(w->text());
  for (auto& [w, c] : caixas_) c->Checked = w->isChecked();
  // An unselected group writes -1, the id checkedId() gives when no button is checked.
  for (auto& g : grupos_) g->controle->ItemIndex = g->botoes->checkedId();
}

// Copies the core into every widget with signals blocked, so no change handler runs from a mirror;
// each setter is called only when its value differs, to keep the operator's cursor and selections.
void MainWindow::Espelha() {
  TFrmVUDIRozAzezav& f = *frm_;

  const auto& linhas = f.RxDBLookupCombo1.Rows;
  // The store list is rebuilt only when keys or texts change; otherwise the open dropdown and its
  // selection are left alone.
  const bool mesmas = linhas.size() == lojasMostradas_.size() &&
                      std::equal(linhas.begin(), linhas.end(), lojasMostradas_.begin(), [](auto& a, auto& b) {
                        return a.Key == b.Key && a.Text == b.Text;
                      });
  {
    Quieto q(loja_);
    if (!mesmas) {
      loja_->clear();
      for (const auto& r : linhas) loja_->addItem(Q(r.Text), Q(r.Key));
      lojasMostradas_ = linhas;
    }
    // A key that is not in the list gives -1 and leaves no store selected.
    const int i = f.RxDBLookupCombo1.KeyValue.empty() ? -1 : loja_->findData(Q(f.RxDBLookupCombo1.KeyValue));
    if (loja_->currentIndex() != i) loja_->setCurrentIndex(i);
  }
  Estado(loja_, f.RxDBLookupCombo1);

  for (auto& [w, d] : datas_) {
    Quieto q(w);
    // A date of zero or less shows as blank.
    const QDate data = d->Date > 0 ? ParaQDate(d->Date) : w->minimumDate();
    if (w->date() != data) w->setDate(data);
    Estado(w, *d);
  }
  {
    Quieto q(versao_);
    // The item index is set first, then the text, since the version field is editable and may hold
    // a value that is not an item.
    const int i = f.ComboBox1.ItemIndex();
    if (versao_->currentIndex() != i) versao_->setCurrentIndex(i);
    if (versao_->currentText() != Q(f.ComboBox1.Text)) versao_->setEditText(Q(f.ComboBox1.Text));
  }
  Estado(versao_, f.ComboBox1);

  for (auto& [w, e] : campos_) {
    if (w->text() != Q(e->Text)) {
      Quieto q(w);
      w->setText(Q(e->Text));
      // Runs only when the text changed, so a field left as it was keeps its cursor.
      w->setCursorPosition(0);  // a value wider than the field shows its start, not its last digits
    }
    Estado(w, *e);
  }
  for (auto& [w, c] : caixas_) {
    if (w->isChecked() != c->Checked) {
      Quieto q(w);
      w->setChecked(c->Checked);
    }
    Estado(w, *c);
  }
  for (auto& g : grupos_) {
    const int i = g->controle->ItemIndex;
    if (g->botoes->checkedId() != i) {
      // button() gives null for -1 or an index with no button, and the group is then fully
      // unchecked.
      if (QAbstractButton* b = g->botoes->button(i)) {
        b->setChecked(true);
      } else {
        // No item selected: an exclusive group cannot uncheck its last button.
        g->botoes->setExclusive(false);
        for (QAbstractButton* b : g->botoes->buttons()) b->setChecked(false);
        g->botoes->setExclusive(true);
      }
    }
    Estado(g->caixa, *g->controle);
  }
  // The console button has a null widget here and takes its state from SpeedButton1.
  for (auto& [w, b] : botoes_) {
    if (w) {
      if (w->text() != ComTecla(b->Caption)) w->setText(ComTecla(b->Caption));
      Estado(w, *b);
    } else {
      Estado(consultas_, *b);
    }
  }
  // Labels follow only the visibility of their control; their text and state come from the layout
  // code.
  for (auto& [l, c] : rotulos_)
    if (l->isHidden() == c->Visible) l->setVisible(c->Visible);

  EspelhaRotulo(regime_, f.RxLabel1);
  EspelhaRotulo(empresa_, f.lblEmpresa);
  EspelhaRotulo(validacao_, f.lblValidacao);

  // Range and value are set on every call; the text shown after the percentage is the core's
  // optional progress text.
  progresso_->setRange(f.ProgressBar1.Min, f.ProgressBar1.Max);
  progresso_->setValue(f.ProgressBar1.Position);
  // Example: a progress text "Bloco C" gives "%p% · Bloco C", shown as "42% · Bloco C".
  const QString formato = f.ProgressBar1.Texto.empty() ? QString("%p%") : "%p% · " + Q(f.ProgressBar1.Texto);
  if (progresso_->format() != formato) progresso_->setFormat(formato);
  Estado(progresso_, f.ProgressBar1);

  EspelhaMensagens();
  Estado(erros_, f.memoError);
  // The preview and findings are rebuilt only when the core's preview version changes, not on
  // every mirror during a run.
  if (f.VersaoPrevia() != previaMostrada_) {
    previaMostrada_ = f.VersaoPrevia();
    previa_->Mostra(f.ArquivoPrevia());
    const auto& r = f.Resultado();
    achados_->Mostra(r && r->Validacao ? &*r->Validacao : nullptr);
  }

  EspelhaRotulo(passo_, f.lblPasso);
  const bool rodando = f.EmExecucao();
  // Disabling the panel disables every input and step button inside it without changing their own
  // state, which Estado keeps apart.
  if (controles_->isEnabled() == rodando) controles_->setEnabled(!rodando);
  const auto& resultado = f.Resultado();
  const QString arquivoGerado = resultado ? Q(resultado->Arquivo) : QString();
  // A new output path means a new result: its text is filled and its tab brought forward.
  if (resultadoArquivo_->text() != arquivoGerado) {
    resultadoArquivo_->setText(arquivoGerado);
    QString texto;
    for (const std::string& l : f.TextoResultado()) texto += Q(l) + '\n';
    resultadoTexto_->setPlainText(texto);
    // A run just ended: its result is what the operator looks at first.
    if (resultado) abas_->setCurrentWidget(resultado_);
  } else if (resultado) {
    QString texto;
    for (const std::string& l : f.TextoResultado()) texto += Q(l) + '\n';
    if (resultadoTexto_->toPlainText() != texto) resultadoTexto_->setPlainText(texto);
  }
  // The folder button is enabled only while there is a result to open.
  resultado_->findChild<QPushButton*>("btnAbrirPasta")->setEnabled(resultado.has_value());
}

// Copies caption, weight, colour and state of a core label to a QLabel.
void MainWindow::EspelhaRotulo(QLabel* rotulo, const TLabel& l) {
  rotulo->setText(Q(l.Caption));
  QFont fonte = rotulo->font();
  if (fonte.bold() != l.Bold) {
    fonte.setBold(l.Bold);
    rotulo->setFont(fonte);
  }
  QPalette cores = rotulo->palette();
  // An empty core colour means the window's own text colour; otherwise QColor parses the core's
  // string, such as a colour name or "#rrggbb".
  const QColor cor = l.Color.empty() ? palette().color(QPalette::WindowText) : QColor(Q(l.Color));
  if (cores.color(QPalette::WindowText) != cor) {
    cores.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(cores);
  }
  Estado(rotulo, l);
}

// Appends only the messages not yet shown, at most kPorVez per call, and restarts from empty when
// the core's list no longer extends what was shown.
void MainWindow::EspelhaMensagens() {
  const std::vector<std::string>& linhas = frm_->memoError.Lines;
  LinhasMostradas& m = errosMostrados_;
  // Messages only grow during a run, and a run starts by clearing them.
  const bool cresceu = m.n <= linhas.size() &&
                       (m.n == 0 || (linhas.front() == m.primeira && linhas[m.n - 1] == m.ultima));
  if (!cresceu) {
    erros_->clear();
    m = {};
  }
  // Nothing new, including an empty list with nothing shown.
  if (m.n == linhas.size()) return;
  // A month of documents may give a message each: they go in slices of one insertion each, and the
  // window takes clicks between slices.
  constexpr std::size_t kPorVez = 2000;
  // Example: 4500 new messages go in three slices, 0 to 2000, 2000 to 4000 and 4000 to 4500, one
  // per event-loop turn.
  const std::size_t fim = std::min(linhas.size(), m.n + kPorVez);
  QString texto;
  for (std::size_t i = m.n; i < fim; ++i) {
    if (i > m.n) texto += '\n';
    texto += Q(linhas[i]);
  }
  erros_->appendPlainText(texto);
  // Remembers the count and the first and last shown line for the next growth test.
  m = {fim, linhas.front(), linhas[fim - 1]};
  // The flag keeps a single pending slice; a mirror in between only advances the same position.
  if (fim < linhas.size() && !mensagensPendentes_) {
    mensagensPendentes_ = true;
    QTimer::singleShot(0, this, [this] {
      mensagensPendentes_ = false;
      EspelhaMensagens();
    });
  }
}

// ---- Window host ----

// Over the console when it is the window in use.
void MainWindow::ShowMessage(const std::string& text) {
  // Parent order: an open modal dialog, then the console if it is active, then this window if
  // shown, else no parent.
  QWidget* dono = QApplication::activeModalWidget();
  if (!dono && consulta_ && consulta_->isActiveWindow()) dono = consulta_;
  MostraMensagem(dono ? dono : isVisible() ? this : nullptr, text);
}

// Returns nullopt when the operator cancels, so an empty answer differs from no answer.
std::optional<std::string> MainWindow::InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& value) {
  bool ok = false;
  const QString texto = QInputDialog::getText(isVisible() ? this : nullptr, Q(caption), Q(prompt), QLineEdit::Normal,
                                              Q(value), &ok);
  if (!ok) return std::nullopt;
  return S(texto);
}

// The typed text is hidden and the field starts empty; cancel gives nullopt.
std::optional<std::string> MainWindow::InputSenha(const std::string& caption, const std::string& prompt) {
  bool ok = false;
  const QString texto = QInputDialog::getText(isVisible() ? this : nullptr, Q(caption), Q(prompt), QLineEdit::Password,
                                              QString(), &ok);
  if (!ok) return std::nullopt;
  return S(texto);
}

// True only when the dialog was accepted and the core's login object also reports OK.
bool MainWindow::RunLogin(TfrloginKivo& dialog) {
  LoginDialog janela(dialog, isVisible() ? this : nullptr);
  return janela.exec() == QDialog::Accepted && dialog.ModalResult == TfrloginKivo::Resultado::OK;
}

// Modal: returns only after the console closes, and the console lives on the stack for that time.
void MainWindow::RunQueryWindow(TfrQuery& window) {
  ConsultaSqlWindow janela(window, this);
  janela.exec();
}

// The console stays open beside the window, which goes on taking clicks.
void MainWindow::ShowQueryWindow(std::unique_ptr<TfrQuery> window) {
  // Not modal, so the window goes on taking clicks; Executa and Conclui lock it while the core is
  // busy.
  consulta_ = new ConsultaSqlWindow(std::move(window), this);
  consulta_->setAttribute(Qt::WA_DeleteOnClose);
  consulta_->setModal(false);
  // Esc and the close button end it the same way.
  connect(consulta_, &QDialog::finished, consulta_, &QObject::deleteLater);
  consulta_->show();
}

// Repainting shows the new title during a long step on the window's thread.
void MainWindow::SetCaption(const std::string& caption) {
  setWindowTitle(Q(caption));
  Repinta();
}

// Lets the window paint during a step on its own thread while clicks and keys wait, so no handler
// starts inside another.
void MainWindow::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// fechando_ lets closeEvent accept the close while the core's handler is still running, and stops
// Conclui from passing a file to the conference tab.
void MainWindow::Close() {
  fechando_ = true;
  close();
}

// Used for progress from the polling timer and for the core's direct requests.
void MainWindow::ControlsChanged() {
  Espelha();
  Repinta();
}

// A long step shows its progress: paint now and let the window system catch up, but take no
// click or key until the step is over.
void MainWindow::Repinta() {
  // Nothing to paint before the window is shown or after it is hidden.
  if (!isVisible()) return;
  progresso_->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Three cases: a background step defers the close until Conclui; a running action refuses it
// unless the core asked for it; otherwise the choices are saved and the window closes.
void MainWindow::closeEvent(QCloseEvent* event) {
  // A run in progress is cancelled first, if the operator wants it; the window closes once the
  // run has stopped and cleaned up.
  if (emSegundoPlano_) {
    // The close is refused now; Conclui calls close() again after the cancelled run ends.
    event->ignore();
    // The operator already agreed, so a second close request does not ask again.
    if (fecharAoTerminar_) return;
    const auto resposta = QMessageBox::question(
        this, kTituloMensagens, "Uma geração está em andamento.\nCancelar a geração e fechar o programa?",
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (resposta != QMessageBox::Yes) return;
    fecharAoTerminar_ = true;
    frm_->btnCancelarClick();
    Espelha();
    return;
  }
  // A close from the window system while a handler runs is refused; only Close from the core gets
  // through.
  if (ocupado_ && !fechando_) {
    event->ignore();
    return;
  }
  // Saves what the operator last set, including widget changes no action has collected yet.
  Coleta();
  GravaPreferencias();
  event->accept();
}
