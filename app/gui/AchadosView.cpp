/*
 * Shows validation findings in a table, with a severity filter, a status line and CSV export. The
 * view holds a pointer to the result, and the model holds another plus the indices of the findings
 * that pass the filter. The result must therefore outlive both, and Mostra must be called again
 * when it changes. Filtra is the single path that refreshes the model, the status and the save
 * button. Picking a row that has a file line emits LinhaEscolhida.
 */
#include "AchadosView.h"

#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <fstream>

#include "AchadosPlanilha.h"
#include "QtText.h"

namespace {
// The model's column order; kColunas is the count and sizes the header names.
enum Coluna { cSeveridade, cLinha, cRegistro, cCampo, cValor, cMensagem, kColunas };
}

void ModeloAchados::Mostra(const TResultadoValidacao* r, std::optional<TSeveridade> severidade) {
  // A full reset, since the filtered index list changes size; attached views re-read all rows
  // afterwards.
  beginResetModel();
  r_ = r;
  indices_.clear();
  if (r_)
    for (size_t i = 0; i < r_->Achados.size(); ++i)
      if (!severidade || r_->Achados[i].Severidade == *severidade) indices_.push_back(static_cast<int>(i));
  endResetModel();
}

const TAchado* ModeloAchados::Achado(int linha) const {
  if (!r_ || linha < 0 || linha >= static_cast<int>(indices_.size())) return nullptr;
  // Maps a visible row through indices_ back to its finding in the unfiltered list.
  return &r_->Achados[static_cast<size_t>(indices_[static_cast<size_t>(linha)])];
}

int ModeloAchados::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(indices_.size());
}

int ModeloAchados::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColunas; }

QVariant ModeloAchados::data(const QModelIndex& index, int role) const {
  const TAchado* a = Achado(index.row());
  if (!a) return {};
  if (role == Qt::ForegroundRole && index.column() == cSeveridade && a->Severidade == TSeveridade::Erro)
    return QColor(Qt::red);
  // Only the line column is right-aligned. Roles other than display and tooltip get no data, so
  // the tooltip repeats the cell text.
  if (role == Qt::TextAlignmentRole && index.column() == cLinha) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case cSeveridade: return QString(NomeSeveridade(a->Severidade));
    // A finding with no file line (0 or less) leaves this cell empty.
    case cLinha: return a->Linha > 0 ? QVariant(static_cast<qlonglong>(a->Linha)) : QVariant();
    case cRegistro: return Q(a->Reg);
    case cCampo: return Q(a->Campo);
    case cValor: return Q(a->Valor);
    case cMensagem: return Q(a->Mensagem);
  }
  return {};
}

QVariant ModeloAchados::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const nomes[kColunas] = {"Severidade", "Linha", "Registro", "Campo", "Valor", "Mensagem"};
  return section >= 0 && section < kColunas ? QString(nomes[section]) : QVariant();
}

AchadosView::AchadosView(QWidget* parent) : QWidget(parent) {
  modelo_ = new ModeloAchados(this);
  tabela_ = new QTableView(this);
  tabela_->setObjectName("tabelaAchados");
  tabela_->setModel(modelo_);
  tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabela_->setWordWrap(false);
  tabela_->verticalHeader()->hide();
  tabela_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of font height plus 4 pixels, and wrapping is off, so long messages
  // stay on one line.
  tabela_->verticalHeader()->setDefaultSectionSize(tabela_->fontMetrics().height() + 4);
  tabela_->horizontalHeader()->setStretchLastSection(true);
  tabela_->setColumnWidth(cSeveridade, 80);
  tabela_->setColumnWidth(cLinha, 70);
  tabela_->setColumnWidth(cRegistro, 70);
  tabela_->setColumnWidth(cCampo, 140);
  tabela_->setColumnWidth(cValor, 160);
  connect(tabela_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    const TAchado* a = modelo_->Achado(i.row());
    if (a && a->Linha > 0) emit LinhaEscolhida(a->Linha);
  });
  // Enter on a finding does what a double-click does.
  connect(tabela_, &QTableView::activated, this, [this](const QModelIndex& i) {
    const TAchado* a = modelo_->Achado(i.row());
    if (a && a->Linha > 0) emit LinhaEscolhida(a->Linha);
  });

  filtro_ = new QComboBox(this);
  filtro_->setObjectName("filtroAchados");
  filtro_->addItems({"Erros e avisos", "Só erros", "Só avisos"});
  connect(filtro_, &QComboBox::currentIndexChanged, this, &AchadosView::Filtra);
  auto* rotulo = new QLabel("Fi&ltrar:", this);
  rotulo->setBuddy(filtro_);
  auto* salva = new QPushButton("&Salvar CSV...", this);
  salva->setObjectName("btnSalvarAchados");
  salva->setAutoDefault(false);
  connect(salva, &QPushButton::clicked, this, &AchadosView::Salva);
  situacao_ = new QLabel(this);
  situacao_->setObjectName("lblAchados");

  auto* barra = new QHBoxLayout;
  barra->addWidget(rotulo);
  barra->addWidget(filtro_);
  barra->addWidget(situacao_, 1);
  barra->addWidget(salva);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(barra);
  layout->addWidget(tabela_, 1);
  // Runs once so the status and the save button start in the no-result state.
  Filtra();
}

std::optional<TSeveridade> AchadosView::Severidade() const {
  // Follows the combo's item order: 0 all, 1 errors only, 2 warnings only.
  switch (filtro_->currentIndex()) {
    case 1: return TSeveridade::Erro;
    case 2: return TSeveridade::Aviso;
    default: return std::nullopt;
  }
}

void AchadosView::Mostra(const TResultadoValidacao* r) {
  r_ = r;
  Filtra();
}

void AchadosView::Filtra() {
  modelo_->Mostra(r_, Severidade());
  QString texto;
  if (r_) {
    texto = QString("%1 erros, %2 avisos").arg(r_->Erros).arg(r_->Avisos);
    // Achados can hold fewer findings than Total() counts; the status then says only the first
    // ones are listed.
    if (static_cast<int64_t>(r_->Achados.size()) < r_->Total())
      texto += QString(" (listados os primeiros %1)").arg(r_->Achados.size());
    texto += " · duplo clique leva à linha do arquivo";
  }
  situacao_->setText(texto);
  // The button is found by object name because no member holds it; a null or empty result disables
  // it.
  findChild<QPushButton*>("btnSalvarAchados")->setEnabled(r_ && !r_->Achados.empty());
}

QString AchadosView::SalvaCsv(const QString& caminho) {
  if (!r_) return "Nenhuma validação para salvar";
  std::ofstream out(caminho.toStdString(), std::ios::binary);
  if (!out) return "Não foi possível criar o arquivo " + caminho;
  try {
    // The current filter is passed along with the result.
    GravaAchadosCsv(*r_, Severidade(), out);
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
  return {};
}

void AchadosView::Salva() {
  const QString caminho =
      QFileDialog::getSaveFileName(this, "Salvar validação", "validacao.csv", "Planilha CSV (*.csv)");
  if (caminho.isEmpty()) return;
  // Empty text means success; any other text is shown as an error.
  const QString erro = SalvaCsv(caminho);
  if (!erro.isEmpty()) MostraErro(this, S(erro));
}
