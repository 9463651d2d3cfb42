// The "Conferência" tab on its own: a file conferred on a worker thread, its sections as tables,
// the differences marked, the archive's months in the chart.
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "ConferenciaWidget.h"
#include "support/TempDir.h"

namespace {
const QString kFixtures = QStringLiteral(VUDI_TESTS_DIR "/fixtures/conferencia/");
}

class ConferenciaGuiTest : public QObject {
  Q_OBJECT
 private slots:
  void showsTheSectionsOfAFileAgainstTheArchivesPreviousMonth();
};

void ConferenciaGuiTest::showsTheSectionsOfAFileAgainstTheArchivesPreviousMonth() {
  TempDir dados;
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dados.path().string()));
  const auto pasta = dados.path() / "vudirozazezav" / "11222333";
  std::filesystem::create_directories(pasta);
  std::filesystem::copy_file((kFixtures + "conferencia_2024-02.txt").toStdString(), pasta / "202402.txt");

  ConferenciaWidget w;
  w.resize(1000, 700);
  w.show();
  QSignalSpy concluida(&w, &ConferenciaWidget::Concluida);
  w.ConfereArquivo(kFixtures + "conferencia_2024-03.txt");
  QVERIFY(concluida.wait(20000));
  QVERIFY(!w.Ocupado());

  auto* secoes = w.findChild<QTabWidget*>("secoesConferencia");
  QVERIFY(secoes);
  // The changes against February first, then the seven sections of the file.
  QCOMPARE(secoes->count(), 8);
  QVERIFY(secoes->widget(0)->objectName() == "tabela_mudancas");
  auto* registros = w.findChild<QTableWidget*>("tabela_bloco_m_registros");
  QVERIFY(registros);
  int diferencas = 0;
  const int situacao = registros->columnCount() - 1;
  for (int i = 0; i < registros->rowCount(); ++i) diferencas += registros->item(i, situacao)->text() == "DIFERENÇA";
  QCOMPARE(diferencas, 1);
  QVERIFY(w.findChild<QLabel*>("lblConferencia")->text().contains("202402.txt"));
  QVERIFY(w.findChild<QPushButton*>("btnSalvarPdf")->isEnabled());
  QVERIFY(w.findChild<QPushButton*>("btnSalvarCsv")->isEnabled());

  // The chart holds both months of the archive, oldest first.
  auto* grafico = w.findChild<QChartView*>("graficoConferencia");
  QVERIFY(grafico && grafico->chart());
  const auto eixos = grafico->chart()->axes(Qt::Horizontal);
  QCOMPARE(eixos.size(), 1);
  QCOMPARE(qobject_cast<QBarCategoryAxis*>(eixos.first())->categories(), QStringList({"02/2024", "03/2024"}));

  // The same unchanged file after a run's step is not read again.
  w.ArquivoGerado(kFixtures + "conferencia_2024-03.txt");
  QVERIFY(!w.Ocupado());
  qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(ConferenciaGuiTest)
#include "conferencia_gui_test.moc"
