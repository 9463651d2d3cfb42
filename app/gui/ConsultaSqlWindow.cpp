/*
 * Qt front for the SQL console core TfrQuery: a memo, a radio group, action buttons, a navigator
 * and a grid bound to the core's result through ConsultaModel. Every action goes through Executa.
 * Executa copies the memo lines and the checked radio id into the core, runs the core's handler
 * under a wait cursor and shows any exception. Espelha then copies the core's memo, choice, status
 * and current record back. ConsultaModel reports only rows already read: the view's canFetchMore
 * and fetchMore read further pages as it scrolls, and Acompanha announces rows the core read on
 * its own. Bloqueia disables the controls that reach the server and stops page reads.
 */
#include "ConsultaSqlWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "QtText.h"

// ---- grid model ----

void ConsultaModel::Mostra(TConsultaDados* dados) {
  // This is a full reset: the row count restarts from what dados already holds, and null empties
  // the grid.
  beginResetModel();
  dados_ = dados;
  linhas_ = dados ? static_cast<int>(dados->Rows().size()) : 0;
  endResetModel();
}

// linhas_ is the count the view has been told, which can lag behind Rows().size() until Acompanha
// announces the rest.
int ConsultaModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : linhas_; }

int ConsultaModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !dados_ ? 0 : static_cast<int>(dados_->FieldNames().size());
}

QVariant ConsultaModel::data(const QModelIndex& index, int role) const {
  // Rows past linhas_ may exist in the core but are not yet known to the view, so they answer
  // nothing. An empty cell value shows blank.
  if (!dados_ || !index.isValid() || index.row() >= linhas_) return {};
  const auto& valor = dados_->Rows()[index.row()][index.column()];
  if (role == Qt::DisplayRole) return valor ? Q(*valor) : QVariant();
  if (role == Qt::TextAlignmentRole && dados_->NumericFields()[index.column()])
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant ConsultaModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !dados_) return {};
  if (orientation == Qt::Horizontal) return Q(dados_->FieldNames()[section]);
  // Rows are numbered from 1 in the vertical header.
  return section + 1;
}

bool ConsultaModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !parado_ && dados_ && dados_->HasMore();
}

// This is called while the view paints, so no exception may leave it. The message is deferred with
// a zero timer. Acompanha runs after a failure too, so whatever Rows() holds afterwards reaches
// the view.
void ConsultaModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || parado_ || !dados_) return;
  try {
    dados_->FetchMore();
  } catch (const std::exception& e) {
    // The view asks while it paints: the error box waits for the event loop.
    const std::string texto = e.what();
    QTimer::singleShot(0, [texto] { MostraErro(QApplication::activeWindow(), texto); });
  }
  Acompanha();
}

void ConsultaModel::Acompanha() {
  const int total = dados_ ? static_cast<int>(dados_->Rows().size()) : 0;
  // With linhas_ at 100 and 150 rows in the core, rows 100 to 149 are inserted. Equal or fewer
  // rows insert nothing.
  if (total <= linhas_) return;
  beginInsertRows({}, linhas_, total - 1);
  linhas_ = total;
  endInsertRows();
}

// ---- window ----

ConsultaSqlWindow::ConsultaSqlWindow(std::unique_ptr<TfrQuery> consulta, QWidget* parent)
    : ConsultaSqlWindow(*consulta, parent) {
  // Moving the unique_ptr leaves the object where it is, so the reference bound by the delegating
  // constructor stays valid.
  dono_ = std::move(consulta);
}

ConsultaSqlWindow::~ConsultaSqlWindow() {
  // The grid reads rows until the dialog is gone: it lets go of them before the core goes.
  modelo_->Mostra(nullptr);
  // Only a console that owns its core closes it. A borrowed core is left to whoever lent it.
  if (dono_) dono_->FormClose();
}

ConsultaSqlWindow::ConsultaSqlWindow(TfrQuery& consulta, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      consulta_(consulta) {
  setObjectName("frQuery");
  setWindowTitle(TfrQuery::kCaption);
  resize(1000, 700);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  auto* rotulo = new QLabel(Q(consulta.Memo1.Label), this);
  rotulo->setBuddy(memo_);
  auto* colunaMemo = new QVBoxLayout;
  colunaMemo->addWidget(rotulo);
  colunaMemo->addWidget(memo_);

  auto* grupo = new QGroupBox(Q(consulta.RadioGroup1.Caption), this);
  grupo->setObjectName("RadioGroup1");
  escolha_ = new QButtonGroup(grupo);
  auto* itens = new QVBoxLayout(grupo);
  itens->setSpacing(2);
  // Button ids equal the item indices, so checkedId, which is -1 when nothing is checked, goes
  // straight into ItemIndex.
  for (std::size_t i = 0; i < consulta.RadioGroup1.Items.size(); ++i) {
    auto* r = new QRadioButton(Q(consulta.RadioGroup1.Items[i]), grupo);
    escolha_->addButton(r, static_cast<int>(i));
    itens->addWidget(r);
  }
  auto* topo = new QHBoxLayout;
  topo->addLayout(colunaMemo, 1);
  topo->addWidget(grupo);

  auto* botoes = new QHBoxLayout;
  botoes->addWidget(Botao(consulta.Button1, "Button1", &TfrQuery::Button1Click));
  botoes->addWidget(Botao(consulta.Button2, "Button2", &TfrQuery::Button2Click));
  botoes->addSpacing(16);
  botoes->addWidget(Botao(consulta.SpeedButton1, "SpeedButton1", &TfrQuery::SpeedButton1Click));
  botoes->addWidget(Botao(consulta.SpeedButton2, "SpeedButton2", &TfrQuery::SpeedButton2Click));
  botoes->addWidget(Botao(consulta.SpeedButton3, "SpeedButton3", &TfrQuery::SpeedButton3Click));
  botoes->addStretch();
  auto* copiar = new QPushButton("Copiar", this);
  copiar->setObjectName("Copiar");
  copiar->setAutoDefault(false);
  connect(copiar, &QPushButton::clicked, this, [this] { Copia(); });
  auto* salvar = new QPushButton("Salvar CSV...", this);
  salvar->setObjectName("SalvarCsv");
  salvar->setAutoDefault(false);
  acoes_.push_back(salvar);
  connect(salvar, &QPushButton::clicked, this, [this] { SalvaCsv(); });
  botoes->addWidget(copiar);
  botoes->addWidget(salvar);

  // Display only: nothing is edited in the grid, but cells can be selected and copied.
  modelo_ = new ConsultaModel(this);
  grade_ = new QTableView(this);
  grade_->setObjectName("DBGrid1");
  grade_->setModel(modelo_);
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Row height is the font height plus 6 pixels instead of the style's default.
  grade_->verticalHeader()->setDefaultSectionSize(grade_->fontMetrics().height() + 6);
  // The filter catches the copy shortcut so the whole selection is copied.
  grade_->installEventFilter(this);

  auto* navegador = new QWidget(this);
  navegador->setObjectName("DBNavigator1");
  auto* nav = new QHBoxLayout(navegador);
  nav->setContentsMargins(0, 0, 0, 0);
  nav->setSpacing(0);
  const struct {
    const char* nome;
    QStyle::StandardPixmap icone;
    TfrQuery::TNavigateBtn botao;
  } setas[] = {{"nbFirst", QStyle::SP_MediaSkipBackward, TfrQuery::TNavigateBtn::nbFirst},
               {"nbPrior", QStyle::SP_MediaSeekBackward, TfrQuery::TNavigateBtn::nbPrior},
               {"nbNext", QStyle::SP_MediaSeekForward, TfrQuery::TNavigateBtn::nbNext},
               {"nbLast", QStyle::SP_MediaSkipForward, TfrQuery::TNavigateBtn::nbLast}};
  for (const auto& s : setas) {
    auto* b = new QToolButton(navegador);
    b->setObjectName(s.nome);
    b->setIcon(style()->standardIcon(s.icone));
    const TfrQuery::TNavigateBtn botao = s.botao;
    acoes_.push_back(b);
    // The arrows do not reset the model the way Botao does. Executa's Acompanha announces rows a
    // move read ahead, such as "last", and Espelha moves the grid to the new record.
    connect(b, &QToolButton::clicked, this, [this, botao] {
      Executa([this, botao] { consulta_.DBNavigator1Click(botao); });
    });
    nav->addWidget(b);
  }
  situacao_ = new QLabel(this);
  situacao_->setObjectName("Situacao");
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(navegador);
  rodape->addSpacing(12);
  rodape->addWidget(situacao_, 1);

  auto* janela = new QVBoxLayout(this);
  janela->addLayout(topo);
  janela->addLayout(botoes);
  janela->addWidget(grade_, 1);
  janela->addLayout(rodape);

  // Espelha runs first so the widgets show the core's memo and choice before any action copies
  // them back into the core.
  Espelha();
  modelo_->Mostra(consulta_.DBGrid1);
}

QPushButton* ConsultaSqlWindow::Botao(TButton& b, const char* nome, Handler h) {
  auto* w = new QPushButton(Q(b.Caption), this);
  w->setObjectName(nome);
  w->setAutoDefault(false);
  acoes_.push_back(w);
  // The model is reset to DBGrid1 after every click, even when Executa refused or failed, so a
  // result object the handler put there is picked up.
  connect(w, &QPushButton::clicked, this, [this, h] {
    Executa([this, h] { (consulta_.*h)(); });
    modelo_->Mostra(consulta_.DBGrid1);
    Espelha();
  });
  return w;
}

// Runs an action at the event boundary: the memo and the radio group go to the core first; a
// failure is shown and the window stays.
void ConsultaSqlWindow::Executa(const std::function<void()>& acao) {
  // A second action while one runs, or any action while blocked, does nothing. The memo is split
  // on newlines, so an empty memo still gives one empty line.
  if (ocupado_ || bloqueado_) return;
  ocupado_ = true;
  consulta_.Memo1.Lines.clear();
  for (const QString& l : memo_->toPlainText().split('\n')) consulta_.Memo1.Lines.push_back(S(l));
  consulta_.RadioGroup1.ItemIndex = escolha_->checkedId();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    acao();
  } catch (const std::exception& e) {
    // The cursor is restored so the error box is usable, and the grid is reset to whatever the
    // core now holds. The wait cursor is then set again so the restore below stays balanced.
    QApplication::restoreOverrideCursor();
    modelo_->Mostra(consulta_.DBGrid1);
    Espelha();
    MostraErro(this, e.what());
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  ocupado_ = false;
  // Only when the grid still shows the core's current result are the rows the action read appended
  // without a reset.
  if (modelo_->Dados() == consulta_.DBGrid1) modelo_->Acompanha();
  Espelha();
}

void ConsultaSqlWindow::Bloqueia(bool bloqueado) {
  // Asking for the state already in force does nothing. Page reads and every server-reaching
  // control follow the flag together.
  if (bloqueado == bloqueado_) return;
  bloqueado_ = bloqueado;
  modelo_->Parado(bloqueado);
  for (QWidget* w : acoes_) w->setEnabled(!bloqueado);
  if (bloqueado) {
    situacao_->setText("Aguardando o fim da geração: a consulta usa a mesma conexão");
  } else {
    Espelha();
    // Rows the grid would have read meanwhile come now.
    if (modelo_->canFetchMore({})) grade_->viewport()->update();
  }
}

void ConsultaSqlWindow::Espelha() {
  QString texto;
  for (std::size_t i = 0; i < consulta_.Memo1.Lines.size(); ++i) texto += (i ? "\n" : "") + Q(consulta_.Memo1.Lines[i]);
  // The memo is set only when its text differs, since setPlainText would also clear the cursor
  // position and undo history.
  if (memo_->toPlainText() != texto) memo_->setPlainText(texto);
  // An ItemIndex with no button, such as -1, leaves the current check as it is.
  if (QAbstractButton* b = escolha_->button(consulta_.RadioGroup1.ItemIndex)) b->setChecked(true);
  situacao_->setText(Q(consulta_.DBGrid1->Situacao()));
  const long atual = consulta_.DBGrid1->RecNo();
  // RecNo is used as a row index. The grid moves to it, keeping the current column or column 0,
  // only if the view already knows that row.
  if (modelo_->Dados() == consulta_.DBGrid1 && atual >= 0 && atual < modelo_->rowCount()) {
    const QModelIndex i = modelo_->index(static_cast<int>(atual), std::max(grade_->currentIndex().column(), 0));
    if (grade_->currentIndex().row() != i.row()) {
      grade_->setCurrentIndex(i);
      grade_->scrollTo(i);
    }
  }
}

QString ConsultaSqlWindow::Copia() {
  const QModelIndexList celulas = grade_->selectionModel()->selectedIndexes();
  if (celulas.isEmpty() || !modelo_->Dados()) return {};
  // The bounding rectangle of the selection is copied: selecting (1,2) and (4,0) copies rows 1 to
  // 4 and columns 0 to 2, including the unselected cells inside it.
  int topo = celulas[0].row(), base = topo, esquerda = celulas[0].column(), direita = esquerda;
  for (const QModelIndex& c : celulas) {
    topo = std::min(topo, c.row());
    base = std::max(base, c.row());
    esquerda = std::min(esquerda, c.column());
    direita = std::max(direita, c.column());
  }
  const QString texto = Q(TextoTabulado(*modelo_->Dados(), topo, base, esquerda, direita));
  QApplication::clipboard()->setText(texto);
  return texto;
}

// The grid's own copy takes only the current cell: the whole selection is copied instead.
bool ConsultaSqlWindow::eventFilter(QObject* objeto, QEvent* event) {
  if (objeto == grade_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    Copia();
    return true;
  }
  return QDialog::eventFilter(objeto, event);
}

void ConsultaSqlWindow::SalvaCsv() {
  const QString arquivo = QFileDialog::getSaveFileName(this, "Salvar CSV", QString(), "CSV (*.csv)");
  if (arquivo.isEmpty()) return;
  std::optional<std::size_t> linhas;
  // Going through Executa means the save is refused while blocked and its error is shown. linhas
  // stays empty after a refusal or a failure, so the status changes only on success.
  Executa([&] { linhas = consulta_.SalvaCsv(S(arquivo)); });
  if (linhas) situacao_->setText(QString("%1 linhas gravadas em %2").arg(*linhas).arg(arquivo));
}
