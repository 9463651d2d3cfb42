/*
 * Reads an EFD-Contribuições file on a worker thread and shows what comes back: a header line, one
 * read-only table per section in tabs, and a bar chart of revenue, credits and amount to pay per
 * month, with PDF and CSV export of the last good result. ConfereArquivo starts a QThread that
 * fills a shared result. The thread's finished handler runs back on the widget's thread and hands
 * that result to Mostra only while its generation number is still the latest. Mostra rebuilds the
 * tabs and calls MostraGrafico. ArquivoGerado skips a file whose path, modification time and size
 * match the last one conferred.
 */
#include "ConferenciaWidget.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include "ConferenciaComAnterior.h"
#include "QtText.h"
#include "RelatorioPdf.h"
#include "conferencia/SaidaConferencia.h"

// Filled on the worker thread and read on the widget's thread only after the thread's finished
// signal. It is shared through a shared_ptr, so a worker whose result is no longer wanted still
// writes into a live object.
struct TResultadoConferenciaGui {
  TConferenciaComAnterior Conferencia;
  std::vector<TMesConferido> Meses;
};

namespace {
double Reais(Currency v) { return v.ToDouble(); }  // only to draw a bar

// Builds a read-only table for one section: its columns come from TitulosDaTabela, and each line
// gets one row of CelulasDaLinha cells. Highlighted lines get a light orange background.
QTableWidget* Tabela(const TTabelaConferencia& t, QWidget* pai) {
  const auto titulos = TitulosDaTabela(t);
  auto* w = new QTableWidget(static_cast<int>(t.Linhas.size()), static_cast<int>(titulos.size()), pai);
  w->setObjectName(Q("tabela_" + t.Nome));
  QStringList cab;
  for (const auto& s : titulos) cab << Q(s);
  w->setHorizontalHeaderLabels(cab);
  w->verticalHeader()->setVisible(false);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setSelectionBehavior(QAbstractItemView::SelectRows);
  w->setAlternatingRowColors(true);
  for (int i = 0; i < static_cast<int>(t.Linhas.size()); ++i) {
    const auto cel = CelulasDaLinha(t, t.Linhas[i], true);
    for (int j = 0; j < static_cast<int>(cel.size()); ++j) {
      auto* item = new QTableWidgetItem(Q(cel[j]));
      // Value columns follow the key columns. With 2 keys and 3 values, j = 2, 3 and 4 are
      // right-aligned, and columns 0, 1 and any after 4 stay left-aligned.
      const bool valor =
          j >= static_cast<int>(t.Chaves.size()) && j < static_cast<int>(t.Chaves.size() + t.Valores.size());
      item->setTextAlignment((valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      if (t.Linhas[i].Destaque) item->setBackground(QColor(255, 228, 196));
      w->setItem(i, j, item);
    }
  }
  w->resizeColumnsToContents();
  w->horizontalHeader()->setStretchLastSection(true);
  return w;
}
}  // namespace

ConferenciaWidget::ConferenciaWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Conferencia");
  cabecalho_ = new QLabel("Nenhum arquivo conferido: gere um arquivo ou abra um.", this);
  cabecalho_->setObjectName("lblConferencia");
  cabecalho_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cabecalho_->setWordWrap(true);
  abrir_ = new QPushButton("Abrir arquivo...", this);
  abrir_->setObjectName("btnAbrirConferencia");
  pdf_ = new QPushButton("Salvar PDF", this);
  pdf_->setObjectName("btnSalvarPdf");
  csv_ = new QPushButton("Salvar CSV", this);
  csv_->setObjectName("btnSalvarCsv");
  // Export stays off until Mostra has a good result to save.
  pdf_->setEnabled(false);
  csv_->setEnabled(false);
  connect(abrir_, &QPushButton::clicked, this, &ConferenciaWidget::Abrir);
  connect(pdf_, &QPushButton::clicked, this, &ConferenciaWidget::SalvarPdf);
  connect(csv_, &QPushButton::clicked, this, &ConferenciaWidget::SalvarCsv);

  secoes_ = new QTabWidget(this);
  secoes_->setObjectName("secoesConferencia");
  grafico_ = new QChartView(this);
  grafico_->setObjectName("graficoConferencia");
  grafico_->setRenderHint(QPainter::Antialiasing);
  grafico_->setMinimumHeight(160);

  auto* topo = new QHBoxLayout;
  topo->addWidget(cabecalho_, 1);
  topo->addWidget(abrir_);
  topo->addWidget(pdf_);
  topo->addWidget(csv_);
  auto* divisor = new QSplitter(Qt::Vertical, this);
  divisor->addWidget(secoes_);
  divisor->addWidget(grafico_);
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 1);
  divisor->setSizes({3000, 1000});  // the tables first; the chart below
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addLayout(topo);
  l->addWidget(divisor, 1);
}

ConferenciaWidget::~ConferenciaWidget() {
  // A worker still reading a big file is waited for: it writes into a result this widget owns.
  if (trabalho_) {
    // Disconnected first, so the finished handler queued for this widget is never called once the
    // widget is gone.
    disconnect(trabalho_, nullptr, this, nullptr);
    trabalho_->wait();
    delete trabalho_;
  }
}

// Does nothing for a path that is not a regular file. It also does nothing when path, modification
// time and size all equal what the last ConfereArquivo recorded, so repeated calls for an
// unchanged file cost only a stat.
void ConferenciaWidget::ArquivoGerado(const QString& caminho) {
  const QFileInfo info(caminho);
  if (!info.isFile()) return;
  if (caminho == arquivo_ && info.lastModified() == modificado_ && info.size() == tamanho_) return;
  ConfereArquivo(caminho);
}

// Time and size are recorded before the read starts, so a later ArquivoGerado compares against the
// file as it was asked for, even while the worker still runs.
void ConferenciaWidget::ConfereArquivo(const QString& caminho) {
  const QFileInfo info(caminho);
  arquivo_ = caminho;
  modificado_ = info.lastModified();
  tamanho_ = info.size();
  // Suppose file A starts as generation 1 and file B as generation 2 before A ends. Then 1 differs
  // from geracao_ when A's result arrives, and only B's result is shown.
  const int geracao = ++geracao_;
  cabecalho_->setText("Conferindo " + caminho + "...");
  abrir_->setEnabled(false);
  auto resultado = std::make_shared<TResultadoConferenciaGui>();
  const std::string arquivo = S(caminho);
  QThread* t = QThread::create([resultado, arquivo] {
    resultado->Conferencia = ConfereComAnterior(arquivo, std::nullopt, Currency(30));
    // The months are derived only from a conference that succeeded.
    if (resultado->Conferencia.Ok()) resultado->Meses = MesesDoArquivoMensal(resultado->Conferencia.Atual);
  });
  if (trabalho_) {
    // The older worker finishes on its own; its result is no longer wanted.
    QThread* velho = trabalho_;
    disconnect(velho, nullptr, this, nullptr);
    // The replaced thread now deletes itself when it ends, since it no longer reaches the handler
    // that would have deleted it.
    connect(velho, &QThread::finished, velho, &QObject::deleteLater);
  }
  trabalho_ = t;
  // This runs on this widget's thread because this is the context object, so it may touch widgets.
  // trabalho_ is cleared only if no newer worker took its place, so Ocupado stays true while the
  // latest one runs. Concluida is emitted even when the conference failed.
  connect(t, &QThread::finished, this, [this, t, resultado, geracao] {
    if (trabalho_ == t) trabalho_ = nullptr;
    t->deleteLater();
    abrir_->setEnabled(true);
    if (geracao == geracao_) Mostra(resultado);
    emit Concluida();
  });
  t->start(QThread::LowPriority);
}

// A failed result only puts its error in the header and disables export. atual_, the tabs and the
// chart keep the previous good result.
void ConferenciaWidget::Mostra(const std::shared_ptr<TResultadoConferenciaGui>& r) {
  const TConferenciaComAnterior& c = r->Conferencia;
  if (!c.Ok()) {
    cabecalho_->setText(Q("Conferência: " + c.Erro));
    pdf_->setEnabled(false);
    csv_->setEnabled(false);
    return;
  }
  atual_ = r;
  QString texto;
  for (const auto& [rotulo, valor] : CabecalhoConferencia(c.Atual)) {
    // The line count is left out of the header.
    if (rotulo == "Linhas") continue;
    texto += Q(rotulo) + ": " + Q(valor) + "   ";
  }
  if (!c.Observacao.empty()) texto += "\n" + Q(c.Observacao);
  cabecalho_->setText(texto);
  // The open tab's index is kept, so the same section reopens when the new result has enough tabs.
  // removeTab does not delete the page, so each page is deleted here.
  const int aba = secoes_->currentIndex();
  while (secoes_->count() > 0) {
    QWidget* w = secoes_->widget(0);
    secoes_->removeTab(0);
    delete w;
  }
  for (const TTabelaConferencia& t : c.Tabelas) {
    QString nome = Q(t.Titulo);
    // A title longer than 40 characters is cut to 38 plus an ellipsis. The tooltip keeps the full
    // title.
    if (nome.size() > 40) nome = nome.left(38) + "…";
    const int i = secoes_->addTab(Tabela(t, secoes_), nome);
    secoes_->setTabToolTip(i, Q(t.Titulo));
  }
  if (aba >= 0 && aba < secoes_->count()) secoes_->setCurrentIndex(aba);
  pdf_->setEnabled(true);
  csv_->setEnabled(true);
  MostraGrafico();
}

// Builds a new chart on each call and swaps it into the view, then deletes the chart that was
// shown before.
void ConferenciaWidget::MostraGrafico() {
  auto* receita = new QBarSet("Receita");
  auto* creditos = new QBarSet("Créditos");
  auto* recolher = new QBarSet("A recolher");
  QStringList meses;
  double maximo = 0;
  for (const TMesConferido& m : atual_->Meses) {
    // The first four characters of Periodo go after the slash: "202403" becomes "03/2024".
    meses << Q(m.Periodo.substr(4) + "/" + m.Periodo.substr(0, 4));
    *receita << Reais(m.Receita);
    *creditos << Reais(m.Creditos);
    *recolher << Reais(m.Recolher);
    maximo = std::max({maximo, Reais(m.Receita), Reais(m.Creditos), Reais(m.Recolher)});
  }
  auto* serie = new QBarSeries;
  serie->append(receita);
  serie->append(creditos);
  serie->append(recolher);
  auto* grafico = new QChart;
  grafico->addSeries(serie);
  grafico->setTitle("Receita, créditos e valor a recolher (PIS + COFINS) nos meses do arquivo mensal");
  auto* eixoX = new QBarCategoryAxis;
  eixoX->append(meses);
  grafico->addAxis(eixoX, Qt::AlignBottom);
  serie->attachAxis(eixoX);
  auto* eixoY = new QValueAxis;
  // A 10% margin above the tallest bar: a maximum of 2000 gives an axis up to 2200. With no months
  // or all zeros, the range is 0 to 1.
  eixoY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
  eixoY->setLabelFormat("%.0f");
  grafico->addAxis(eixoY, Qt::AlignLeft);
  serie->attachAxis(eixoY);
  grafico->legend()->setAlignment(Qt::AlignRight);
  QChart* velho = grafico_->chart();
  grafico_->setChart(grafico);
  delete velho;
}

void ConferenciaWidget::Abrir() {
  const QString caminho =
      QFileDialog::getOpenFileName(this, "Conferir arquivo EFD-Contribuições", QFileInfo(arquivo_).absolutePath(),
                                   "Arquivos texto (*.txt);;Todos (*)");
  // A cancelled dialog returns an empty path and leaves the current conference as it is.
  if (!caminho.isEmpty()) ConfereArquivo(caminho);
}

void ConferenciaWidget::SalvarPdf() {
  if (!atual_) return;
  const QString caminho = QFileDialog::getSaveFileName(
      this, "Salvar PDF",
      QFileInfo(arquivo_).absolutePath() + "/conferencia_" + Q(atual_->Conferencia.Atual.Periodo) + ".pdf",
      "PDF (*.pdf)");
  if (caminho.isEmpty()) return;
  std::string erro;
  if (!GravaPdfConferencia(atual_->Conferencia.Atual, atual_->Conferencia.Tabelas, S(caminho), erro))
    MostraErro(this, erro);
}

void ConferenciaWidget::SalvarCsv() {
  if (!atual_) return;
  const QString caminho = QFileDialog::getSaveFileName(
      this, "Salvar CSV",
      QFileInfo(arquivo_).absolutePath() + "/conferencia_" + Q(atual_->Conferencia.Atual.Periodo) + ".csv",
      "CSV (*.csv)");
  if (caminho.isEmpty()) return;
  const std::string csv = CsvConferencia(atual_->Conferencia.Atual, atual_->Conferencia.Tabelas);
  QSaveFile f(caminho);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file untouched.
  if (!f.open(QIODevice::WriteOnly) || f.write(csv.data(), static_cast<qint64>(csv.size())) < 0 || !f.commit())
    MostraErro(this, "Não foi possível gravar " + S(caminho));
}
