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
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "QtText.h"

void ModeloPrevia::Abre(const std::string& caminho) {
  beginResetModel();
  linhas_ = TLinhasArquivo(caminho);
  endResetModel();
}

int ModeloPrevia::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(linhas_.Total(), static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

int ModeloPrevia::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant ModeloPrevia::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return Q(linhas_.Linha(static_cast<std::size_t>(index.row())));
}

QVariant ModeloPrevia::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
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

void PreviaView::Mostra(const std::string& caminho) {
  const long long atual = modelo_->Linhas().Caminho() == caminho ? LinhaAtual() : 0;
  modelo_->Abre(caminho);
  // Wide enough for the longest of the first lines: measuring them all would read the file.
  int largura = 200;
  const QFontMetrics fm(tabela_->font());
  for (int i = 0; i < std::min(modelo_->rowCount(), 500); ++i)
    largura = std::max(largura, fm.horizontalAdvance(modelo_->data(modelo_->index(i, 0), Qt::DisplayRole).toString()));
  tabela_->setColumnWidth(0, largura + 16);
  situacao_->setText(QString::number(modelo_->rowCount()) + " linhas");
  if (atual > 0) IrParaLinha(atual);
}

void PreviaView::IrParaLinha(long long numero) {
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
  if (texto.empty()) return false;
  const long long achada = modelo_->Linhas().Procura(texto, static_cast<std::size_t>(LinhaAtual()));
  if (achada < 0) {
    situacao_->setText("\"" + procura_->text() + "\" não encontrado");
    return false;
  }
  IrParaLinha(achada + 1);
  situacao_->setText("Linha " + QString::number(achada + 1) + " de " + QString::number(modelo_->rowCount()));
  return true;
}
