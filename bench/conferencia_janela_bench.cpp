// Whether the window goes on while it confers a big file: opens the "Conferência" tab on the
// file given, ticks a timer every 10 ms meanwhile and prints how long the conference took and
// the longest the event loop went without a tick.
//
//   QT_QPA_PLATFORM=offscreen conferencia_janela_bench FILE
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "ConferenciaWidget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s ARQUIVO\n", argv[0]);
    return 2;
  }
  ConferenciaWidget w;
  w.resize(1100, 700);
  w.show();
  QElapsedTimer relogio, ultimo;
  qint64 maiorIntervalo = 0;
  QTimer tique;
  QObject::connect(&tique, &QTimer::timeout, [&] {
    maiorIntervalo = std::max(maiorIntervalo, ultimo.restart());
  });
  QObject::connect(&w, &ConferenciaWidget::Concluida, [&] {
    std::printf("conferência: %.2f s; maior intervalo do laço de eventos: %lld ms\n", relogio.elapsed() / 1000.0,
                static_cast<long long>(maiorIntervalo));
    app.quit();
  });
  relogio.start();
  ultimo.start();
  tique.start(10);
  w.ConfereArquivo(QString::fromLocal8Bit(argv[1]));
  return app.exec();
}
