/*
 * Shows a text file as a one-column table of numbered lines. ModeloPrevia holds a TLinhasArquivo
 * and resets the view whenever a new one replaces it. PreviaView::Mostra picks by file size
 * whether the index is built at once or on a QThread; a generation counter makes the worker's
 * result count only if no later Mostra came. While a worker runs, irPara_ holds the line to
 * select, and search and jumps are put off or refused, so that Exibe lays out the view only once
 * the model has its lines.
 */
#include "PreviaView.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "QtText.h"

// Abre builds the index on the calling thread; Troca takes an index built elsewhere, such as on
// the worker.
void ModeloPrevia::Abre(const std::string& caminho) { Troca(TLinhasArquivo(caminho)); }

void ModeloPrevia::Troca(TLinhasArquivo linhas) {
  // Resetting around the swap makes the view drop its cached row count and rows, which belong to
  // the old index.
  beginResetModel();
  linhas_ = std::move(linhas);
  endResetModel();
}

int ModeloPrevia::rowCount(const QModelIndex& parent) const {
  // Qt counts rows in int, so a file with more lines than that shows only the first int-max of
  // them.
  return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(linhas_.Total(), static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

int ModeloPrevia::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant ModeloPrevia::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return Q(linhas_.Linha(static_cast<std::size_t>(index.row())));
}

QVariant ModeloPrevia::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1: section 0 is labelled 1.
  if (orientation == Qt::Vertical) return section + 1;
  return QStringLiteral("Linha");
}

PreviaView::PreviaView(QWidget* parent) : QWidget(parent) {
  modelo_ = new ModeloPrevia(this);
  tabela_ = new QTableView(this);
  tabela_->setObjectName("memoTXT");
  tabela_->setModel(modelo_);
  tabela_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabela_->setWordWrap(false);
  tabela_->setTextElideMode(Qt::ElideNone);
  tabela_->setShowGrid(false);
  tabela_->horizontalHeader()->hide();
  tabela_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabela_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Every row the same height: a million lines scroll without measuring any of them.
  QHeaderView* numeros = tabela_->verticalHeader();
  numeros->setSectionResizeMode(QHeaderView::Fixed);
  numeros->setDefaultSectionSize(tabela_->fontMetrics().height() + 2);
  numeros->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);

  procura_ = new QLineEdit(this);
  procura_->setObjectName("edtProcura");
  procura_->setPlaceholderText("Localizar no arquivo (Ctrl+F; Enter: próxima)");
  procura_->setClearButtonEnabled(true);
  auto* proxima = new QPushButton("&Próxima", this);
  proxima->setObjectName("btnProxima");
  proxima->setAutoDefault(false);
  situacao_ = new QLabel(this);
  situacao_->setObjectName("lblPrevia");

  auto* localizar = new QAction(this);
  localizar->setShortcut(QKeySequence::Find);
  // The shortcut works only while focus is inside this view, so Ctrl+F can mean something else
  // elsewhere in the window.
  localizar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(localizar, &QAction::triggered, this, [this] {
    procura_->setFocus();
    procura_->selectAll();
  });
  addAction(localizar);
  connect(procura_, &QLineEdit::returnPressed, this, &PreviaView::ProcuraProxima);
  connect(proxima, &QPushButton::clicked, this, &PreviaView::ProcuraProxima);

  auto* barra = new QHBoxLayout;
  barra->addWidget(procura_, 1);
  barra->addWidget(proxima);
  barra->addWidget(situacao_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(barra);
  layout->addWidget(tabela_, 1);
}

PreviaView::~PreviaView() {
  // A worker still indexing is waited for: it holds the file open.
  if (trabalho_) {
    // Disconnecting first keeps the worker's finished slot from running on an object being
    // destroyed.
    disconnect(trabalho_, nullptr, this, nullptr);
    trabalho_->wait();
    delete trabalho_;
  }
}

void PreviaView::Mostra(const std::string& caminho) {
  long long atual = 0;
  // Showing the same file again keeps the place: the line still waiting for the index, or else the
  // selected one; another file starts with no line.
  if (caminho == caminho_) atual = trabalho_ ? irPara_ : LinhaAtual();
  caminho_ = caminho;
  // Each call gets a new number; a worker's finished slot compares its own and drops its index if
  // another Mostra came after it.
  const int geracao = ++geracao_;
  std::error_code ec;
  const std::uintmax_t tamanho = std::filesystem::file_size(caminho, ec);
  // kIndexaNaJanela is 4 MiB: a 3 MiB file is indexed here, a 5 MiB one on the worker. A file
  // whose size can't be read also takes this path.
  if (ec || tamanho < kIndexaNaJanela) {
    if (trabalho_) {
      // The older worker finishes on its own; its index is no longer wanted.
      disconnect(trabalho_, nullptr, this, nullptr);
      connect(trabalho_, &QThread::finished, trabalho_, &QObject::deleteLater);
      trabalho_ = nullptr;
    }
    modelo_->Abre(caminho);
    Exibe(atual);
    return;
  }
  // Indexing reads every byte of the file: the window goes on meanwhile, with the view empty,
  // since the offsets of what it showed may no longer fit the file.
  irPara_ = atual;
  modelo_->Troca(TLinhasArquivo());
  situacao_->setText("Lendo o arquivo...");
  auto linhas = std::make_shared<TLinhasArquivo>();
  // The index is shared by the thread's lambda and the finished slot, so it lives until both are
  // done with it.
  QThread* t = QThread::create([linhas, caminho] { *linhas = TLinhasArquivo(caminho); });
  if (trabalho_) {
    disconnect(trabalho_, nullptr, this, nullptr);
    connect(trabalho_, &QThread::finished, trabalho_, &QObject::deleteLater);
  }
  trabalho_ = t;
  connect(t, &QThread::finished, this, [this, t, linhas, geracao] {
    // Only this worker is forgotten; a newer one started by a later Mostra stays in trabalho_.
    if (trabalho_ == t) trabalho_ = nullptr;
    t->deleteLater();
    if (geracao != geracao_) return;
    modelo_->Troca(std::move(*linhas));
    // trabalho_ is already null here, so IrParaLinha selects the line instead of storing it again.
    Exibe(irPara_);
    irPara_ = 0;
  });
  t->start();
}

void PreviaView::Exibe(long long linha) {
  // Wide enough for the longest of the first lines: measuring them all would read the file. The
  // font is fixed-width and the file one byte a character, so the longest is the one with most
  // bytes, read in one pass and measured once (laying out 500 lines costs the window ~50 ms).
  std::size_t maior = 0;
  std::ifstream in(caminho_, std::ios::binary);
  std::string texto;
  // E.g. if the longest of the first 500 lines has 120 bytes, 120 'M's are measured; the width is
  // at least 200 pixels, plus 16.
  for (int i = 0; i < 500 && std::getline(in, texto); ++i) maior = std::max(maior, texto.size());
  const QFontMetrics fm(tabela_->font());
  const int largura = std::max(200, fm.horizontalAdvance(QString(static_cast<qsizetype>(maior), QLatin1Char('M'))));
  tabela_->setColumnWidth(0, largura + 16);
  situacao_->setText(QString::number(modelo_->rowCount()) + " linhas");
  if (linha > 0) IrParaLinha(linha);
}

void PreviaView::IrParaLinha(long long numero) {
  // During indexing only the latest asked line is kept, for the finished slot to show.
  if (trabalho_) {
    irPara_ = numero;
    return;
  }
  // Lines outside 1..rowCount, such as 0, are ignored.
  if (numero < 1 || numero > modelo_->rowCount()) return;
  const QModelIndex i = modelo_->index(static_cast<int>(numero - 1), 0);
  tabela_->setCurrentIndex(i);
  tabela_->selectRow(i.row());
  tabela_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

long long PreviaView::LinhaAtual() const {
  const QModelIndex i = tabela_->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

bool PreviaView::ProcuraProxima() {
  const std::string texto = S(procura_->text());
  if (texto.empty() || trabalho_) return false;
  const long long achada = modelo_->Linhas().Procura(texto, static_cast<std::size_t>(LinhaAtual()));
  if (achada < 0) {
    situacao_->setText("\"" + procura_->text() + "\" não encontrado");
    return false;
  }
  // Procura answers a 0-based index, shown as a line number from 1.
  IrParaLinha(achada + 1);
  situacao_->setText("Linha " + QString::number(achada + 1) + " de " + QString::number(modelo_->rowCount()));
  return true;
}
