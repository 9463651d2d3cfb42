#pragma once
// The "Conferência" tab: the conference of the run's file (or of any file opened) in one table per
// section, a chart of revenue, credits and amount paid over the months the archive holds, and
// "Salvar PDF" / "Salvar CSV". The file is read on a worker thread: the window never waits on it.
#include <QDateTime>
#include <QWidget>
#include <memory>

class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
class QThread;
struct TResultadoConferenciaGui;

class ConferenciaWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ConferenciaWidget(QWidget* parent = nullptr);
  ~ConferenciaWidget() override;

  // Starts the conference of a file; a conference still running is left to finish unseen.
  void ConfereArquivo(const QString& caminho);
  // After a step of a run: confers the file again only when it changed since the last time.
  void ArquivoGerado(const QString& caminho);
  bool Ocupado() const { return trabalho_ != nullptr; }

 signals:
  void Concluida();

 private:
  void Mostra(const std::shared_ptr<TResultadoConferenciaGui>& r);
  void MostraGrafico();
  void Abrir();
  void SalvarPdf();
  void SalvarCsv();

  QLabel* cabecalho_ = nullptr;
  QPushButton *abrir_ = nullptr, *pdf_ = nullptr, *csv_ = nullptr;
  QTabWidget* secoes_ = nullptr;
  QChartView* grafico_ = nullptr;
  QThread* trabalho_ = nullptr;
  int geracao_ = 0;  // the last conference asked for; older results are dropped
  std::shared_ptr<TResultadoConferenciaGui> atual_;
  QString arquivo_;
  QDateTime modificado_;
  qint64 tamanho_ = -1;
};
