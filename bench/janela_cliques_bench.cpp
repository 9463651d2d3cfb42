// Whether the main window answers the operator while "TODOS" runs: opens the real window on the
// month that bench/mes_erp_gera.sh loaded (company 001, store 001, March 2024), presses "TODOS"
// and, every 20 ms from a thread of its own (as the window system would, whatever the window's
// thread is doing), posts a click on a tab, a wheel turn or a key press to the preview or the
// findings. For each it notes the time from posting until the window's thread has handled it,
// and the longest the window's thread went without a 10 ms timer tick. It goes on after the run
// until the "Conferência" tab has read the file, since the end of a run is work for the window too.
//
//   bench/janela_cliques_mede.sh                 (reads the server's connection.env)
//   VUDI_TEST_DB_SOCKET=... VUDI_TEST_DB_USER=... VUDI_TEST_DB_PASSWORD=... build/bench/janela_cliques_bench [ARQUIVO_SAIDA]
//
// BENCH_BANCO names the databases as for the generator (default "bench"). The file goes to a
// temporary folder unless ARQUIVO_SAIDA is given; the program's archive and remembered choices go
// to a temporary folder too. Exit 1 when the run did not end with its file and result panel.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ConferenciaWidget.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "PreviaView.h"
#include "AchadosView.h"

namespace {
using Relogio = std::chrono::steady_clock;

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum Tipo { kCliqueAba, kRodaPrevia, kTeclaPrevia, kCliqueAbaAchados, kRodaAchados, kTeclaAchados, kTipos };
const char* const kNomes[kTipos] = {"clique na aba Arquivo", "roda na prévia",     "tecla na prévia",
                                    "clique na aba Validação", "roda nos achados", "tecla nos achados"};

struct Sonda {
  Tipo tipo;
  Relogio::time_point postada;
  bool depoisDaGeracao;  // posted once the run had ended (the window's own end-of-run work)
  bool medida;           // false: the release that goes with a measured press
};

struct Medida {
  Tipo tipo;
  double ms;
  double aos;  // seconds since "TODOS", when posted
  bool depoisDaGeracao;
};

// Notes when each posted probe has been handled by the window's thread. A handler that runs the
// event loop itself, as the window does to repaint during a step, takes no user input there: the
// window system keeps it until the handler returns. Probes reaching such a nested loop wait the
// same way, and so do the timer ticks that count (Profundidade).
class Aplicacao : public QApplication {
public:
  using QApplication::QApplication;

  void Posta(QObject* alvo, QEvent* e, Tipo tipo, bool depois, bool medida = true) {
    {
      std::lock_guard l(m_);
      pendentes_[e] = {tipo, Relogio::now(), depois, medida};
    }
    QCoreApplication::postEvent(alvo, e);
  }

  bool notify(QObject* o, QEvent* e) override {
    const auto t = e->type();
    Sonda s{};
    bool sonda = false;
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::Wheel ||
        t == QEvent::KeyPress) {
      std::lock_guard l(m_);
      auto i = pendentes_.find(e);
      if (i != pendentes_.end()) {
        s = i->second;
        pendentes_.erase(i);
        sonda = true;
      }
    }
    if (sonda && (profundidade_ > 0 || !adiadas_.empty())) {
      adiadas_.push_back({o, e->clone(), s});
      return true;
    }
    const bool r = Entrega(o, e, sonda ? &s : nullptr);
    if (profundidade_ == 0)
      while (!adiadas_.empty()) {
        Adiada a = adiadas_.front();
        adiadas_.pop_front();
        Entrega(a.alvo, a.evento, &a.sonda);
        delete a.evento;
      }
    return r;
  }

  // How many handlers are running on the window's thread (1 inside a handler the loop called).
  int Profundidade() const { return profundidade_; }

  std::vector<Medida> Medidas() {
    std::lock_guard l(m_);
    return medidas_;
  }
  std::size_t Pendentes() {
    std::lock_guard l(m_);
    return pendentes_.size() + adiadas_.size();
  }

  Relogio::time_point inicio;

private:
  struct Adiada {
    QObject* alvo;
    QEvent* evento;
    Sonda sonda;
  };

  bool Entrega(QObject* o, QEvent* e, const Sonda* s) {
    ++profundidade_;
    const bool r = QApplication::notify(o, e);
    --profundidade_;
    if (s && s->medida) {
      const auto agora = Relogio::now();
      std::lock_guard l(m_);
      medidas_.push_back({s->tipo, Ms(agora - s->postada), std::chrono::duration<double>(s->postada - inicio).count(),
                          s->depoisDaGeracao});
    }
    return r;
  }

  std::mutex m_;
  std::unordered_map<QEvent*, Sonda> pendentes_;
  std::vector<Medida> medidas_;
  std::deque<Adiada> adiadas_;  // window's thread only
  int profundidade_ = 0;        // window's thread only
};

template <class W>
W* Acha(QWidget& janela, const char* nome) {
  W* w = janela.findChild<W*>(nome);
  if (!w) {
    std::fprintf(stderr, "a janela não tem %s\n", nome);
    std::exit(2);
  }
  return w;
}

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void Resume(const char* titulo, const std::vector<Medida>& medidas, bool depois) {
  std::vector<double> ms;
  const Medida* pior = nullptr;
  for (const Medida& m : medidas)
    if (m.depoisDaGeracao == depois) {
      ms.push_back(m.ms);
      if (!pior || m.ms > pior->ms) pior = &m;
    }
  if (ms.empty()) {
    std::printf("%s nenhuma sonda\n", qPrintable(QString::fromUtf8(titulo).leftJustified(28)));
    return;
  }
  std::printf("%s %5zu sondas  máx %7.1f ms  p95 %6.1f ms  p50 %5.1f ms  (pior: %s aos %.2f s)\n",
              qPrintable(QString::fromUtf8(titulo).leftJustified(28)),
              ms.size(), pior->ms, Percentil(ms, 0.95), Percentil(ms, 0.5), kNomes[pior->tipo], pior->aos);
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's archive and remembered choices stay in a folder of the benchmark's own.
  QTemporaryDir pasta;
  qputenv("XDG_DATA_HOME", (pasta.path() + "/dados").toLocal8Bit());
  Aplicacao app(argc, argv);
  QCoreApplication::setOrganizationName("VudiROZAZEZAV-bench");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta.path() + "/preferencias");
  const QString arquivo = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()
                                   : pasta.path() + "/efd-janela.txt";

  TAppSettings s;
  const QByteArray banco = qEnvironmentVariableIsEmpty("BENCH_BANCO") ? "bench" : qgetenv("BENCH_BANCO");
  s.Conexao.Database = (banco + "_kivo").toStdString();
  s.Conexao.Socket = qgetenv("VUDI_TEST_DB_SOCKET").toStdString();
  if (!qEnvironmentVariableIsEmpty("VUDI_TEST_DB_HOST")) s.Conexao.HostName = qgetenv("VUDI_TEST_DB_HOST").toStdString();
  if (!qEnvironmentVariableIsEmpty("VUDI_TEST_DB_PORT")) s.Conexao.Port = qgetenv("VUDI_TEST_DB_PORT").toUInt();
  s.Conexao.User = qgetenv("VUDI_TEST_DB_USER").toStdString();
  s.Conexao.Password = qgetenv("VUDI_TEST_DB_PASSWORD").toStdString();
  s.PastaUsuario = pasta.path().toStdString();

  // The login dialog is answered as the operator would; any other box is noted and closed.
  QStringList caixas;
  QTimer responde;
  QObject::connect(&responde, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (auto* d = qobject_cast<LoginDialog*>(w)) {
      d->edtEmpresa()->setText("001");
      d->edtUsuario()->setText("operador");
      d->edtSenha()->setText("kivo123");
      d->btnOK()->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
      caixas << box->text();
      box->accept();
    }
  });
  responde.start(15);

  MainWindow janela(s);
  if (!janela.Iniciar()) {
    std::fprintf(stderr, "não entrou no banco %s_kivo: %s\n", banco.constData(), qPrintable(caixas.join("; ")));
    return 1;
  }
  janela.show();
  if (!QTest::qWaitForWindowExposed(&janela)) return 2;

  auto* loja = Acha<QComboBox>(janela, "RxDBLookupCombo1");
  const int i = loja->findData("001");
  if (i < 0) {
    std::fprintf(stderr, "a loja 001 não está na lista\n");
    return 1;
  }
  loja->setCurrentIndex(i);
  Acha<QDateEdit>(janela, "DateEdit1")->setDate(QDate(2024, 3, 1));
  Acha<QDateEdit>(janela, "DateEdit2")->setDate(QDate(2024, 3, 31));
  auto* edtFile = Acha<QLineEdit>(janela, "edtFile");
  edtFile->selectAll();
  QTest::keyClicks(edtFile, arquivo);

  // Where the probes go; the widgets stay enabled during a run.
  auto* abas = Acha<QTabWidget>(janela, "abas");
  QTabBar* barra = abas->tabBar();
  QWidget* previa = janela.Previa()->Tabela();
  QTableView* achados = Acha<QTableView>(janela, "tabelaAchados");
  int abaArquivo = -1, abaAchados = -1;
  for (int a = 0; a < abas->count(); ++a) {
    if (abas->widget(a)->objectName() == "painelArquivo") abaArquivo = a;
    if (abas->widget(a) == janela.Achados()) abaAchados = a;
  }
  // Positions are taken here: the probing thread must not read the widgets.
  const QPointF pontoArquivo = barra->tabRect(abaArquivo).center();
  const QPointF pontoAchados = barra->tabRect(abaAchados).center();
  const QPointF globalArquivo = barra->mapToGlobal(pontoArquivo), globalAchados = barra->mapToGlobal(pontoAchados);
  QWidget* viewportPrevia = static_cast<QTableView*>(previa)->viewport();
  QWidget* viewportAchados = achados->viewport();
  const QPointF meioPrevia = QRectF(viewportPrevia->rect()).center();
  const QPointF meioAchados = QRectF(viewportAchados->rect()).center();
  const QPointF globalPrevia = viewportPrevia->mapToGlobal(meioPrevia);
  const QPointF globalMeioAchados = viewportAchados->mapToGlobal(meioAchados);
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();

  std::atomic<bool> parar{false}, depois{false};
  std::mutex mp;
  std::condition_variable cv;
  auto posta = [&](int n) {
    const auto tipo = static_cast<Tipo>(n % kTipos);
    const bool d = depois.load();
    // The wheel turns down and up in turn, so the view stays near the top.
    const int sentido = (n / kTipos) % 2 ? 120 : -120;
    switch (tipo) {
      case kCliqueAba:
      case kCliqueAbaAchados: {
        const QPointF p = tipo == kCliqueAba ? pontoArquivo : pontoAchados;
        const QPointF g = tipo == kCliqueAba ? globalArquivo : globalAchados;
        app.Posta(barra, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton,
                                         Qt::NoModifier, mouse),
                  tipo, d);
        app.Posta(barra, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                                         Qt::NoModifier, mouse),
                  tipo, d, false);
        break;
      }
      case kRodaPrevia:
      case kRodaAchados: {
        QWidget* alvo = tipo == kRodaPrevia ? viewportPrevia : viewportAchados;
        const QPointF p = tipo == kRodaPrevia ? meioPrevia : meioAchados;
        const QPointF g = tipo == kRodaPrevia ? globalPrevia : globalMeioAchados;
        app.Posta(alvo,
                  new QWheelEvent(p, g, QPoint(), QPoint(0, sentido), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, mouse),
                  tipo, d);
        break;
      }
      default:
        app.Posta(tipo == kTeclaPrevia ? previa : static_cast<QWidget*>(achados),
                  new QKeyEvent(QEvent::KeyPress, sentido < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier), tipo, d);
        break;
    }
  };

  // The timer gaps of the window's thread, and when the run and the conference ended.
  QElapsedTimer ultimo;
  qint64 maiorIntervalo = 0, maiorIntervaloDepois = 0;
  double aosMaiorIntervalo = 0;
  // The long gaps, to find with a profiler what the window's thread was doing then.
  std::vector<std::pair<double, qint64>> longos;
  bool depoisNoTique = false;
  QTimer tique;
  QObject::connect(&tique, &QTimer::timeout, [&] {
    if (app.Profundidade() > 1) return;  // a handler's own loop: the window is still busy
    const qint64 gap = ultimo.restart();
    // A gap belongs to the part of the run it began in.
    const bool depoisDoGap = depoisNoTique;
    depoisNoTique = depois;
    if (gap >= 50) longos.emplace_back(std::chrono::duration<double>(Relogio::now() - app.inicio).count() - gap / 1000.0, gap);
    qint64& maior = depoisDoGap ? maiorIntervaloDepois : maiorIntervalo;
    if (gap > maior) {
      maior = gap;
      if (!depoisDoGap) aosMaiorIntervalo = std::chrono::duration<double>(Relogio::now() - app.inicio).count();
    }
  });
  bool conferida = false;
  Relogio::time_point fimGeracao{}, fimConferencia{};
  auto terminou = [&] {
    if (depois) return;
    fimGeracao = Relogio::now();
    depois = true;
    // Without a file there is no conference to wait for; a conference that never ends is not waited for.
    QTimer::singleShot(QFileInfo(arquivo).isFile() ? 300000 : 1000, &app, [&] { app.quit(); });
  };
  QObject::connect(janela.Conferencia(), &ConferenciaWidget::Concluida, [&] {
    if (janela.Ocupado() || conferida) return;
    terminou();
    conferida = true;
    fimConferencia = Relogio::now();
    // A moment more for the window to settle, with probes still going.
    QTimer::singleShot(1000, &app, [&] { app.quit(); });
  });
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (!janela.Ocupado()) terminou();
  });

  auto* todos = Acha<QPushButton>(janela, "BitBtn1");
  app.inicio = Relogio::now();
  ultimo.start();
  tique.start(10);
  QTest::mouseClick(todos, Qt::LeftButton);
  if (!janela.Ocupado()) {
    std::fprintf(stderr, "\"TODOS\" não começou a geração: %s\n", qPrintable(caixas.join("; ")));
    return 1;
  }
  vigia.start(5);
  std::thread usuario([&] {
    auto proxima = Relogio::now();
    for (int n = 0; !parar; ++n) {
      proxima += std::chrono::milliseconds(20);
      posta(n);
      std::unique_lock l(mp);
      cv.wait_until(l, proxima, [&] { return parar.load(); });
    }
  });
  // The longest a month may take, conference included.
  QTimer::singleShot(30 * 60 * 1000, &app, [&] { app.quit(); });
  app.exec();
  {
    std::lock_guard l(mp);
    parar = true;
  }
  cv.notify_all();
  usuario.join();
  // The probes still queued are handled before the window goes.
  QElapsedTimer espera;
  espera.start();
  while (app.Pendentes() > 0 && espera.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const std::size_t perdidas = app.Pendentes();
  tique.stop();
  vigia.stop();

  const auto medidas = app.Medidas();
  const QFileInfo gerado(arquivo);
  const QString painel = Acha<QLabel>(janela, "lblArquivoGerado")->text();
  const QString passo = Acha<QLabel>(janela, "lblPasso")->text();
  const bool ok = depois && gerado.isFile() && gerado.size() > 0 && painel == arquivo && passo.startsWith("Concluído");

  std::printf("banco %s_kivo, loja 001, março de 2024\n", banco.constData());
  if (depois)
    std::printf("geração: %.2f s (do clique em \"TODOS\" à janela livre)\n",
                std::chrono::duration<double>(fimGeracao - app.inicio).count());
  if (conferida)
    std::printf("conferência: pronta %.2f s depois da geração\n",
                std::chrono::duration<double>(fimConferencia - fimGeracao).count());
  std::vector<double> todas;
  for (const Medida& m : medidas) todas.push_back(m.ms);
  const double maximo = todas.empty() ? 0 : *std::max_element(todas.begin(), todas.end());
  std::printf("sondas: %zu  latência máx %.1f ms  p95 %.1f ms  p50 %.1f ms\n", todas.size(), maximo,
              Percentil(todas, 0.95), Percentil(todas, 0.5));
  if (perdidas) std::printf("sondas sem resposta 10 s depois do fim: %zu\n", perdidas);
  Resume("  durante a geração:", medidas, false);
  Resume("  depois (fim, prévia...):", medidas, true);
  for (int t = 0; t < kTipos; ++t) {
    double maior = 0;
    int n = 0;
    for (const Medida& m : medidas)
      if (m.tipo == t) {
        maior = std::max(maior, m.ms);
        ++n;
      }
    // Padded as text: the names carry accented letters.
    std::printf("    %s %5d  máx %7.1f ms\n", qPrintable(QString::fromUtf8(kNomes[t]).leftJustified(26)), n, maior);
  }
  std::printf("maior intervalo entre tiques de 10 ms: %lld ms durante a geração (aos %.2f s), %lld ms depois\n",
              static_cast<long long>(maiorIntervalo), aosMaiorIntervalo, static_cast<long long>(maiorIntervaloDepois));
  std::sort(longos.begin(), longos.end(), [](auto& a, auto& b) { return a.second > b.second; });
  if (!longos.empty()) {
    std::printf("intervalos de 50 ms ou mais: %zu; os maiores (início, ms):", longos.size());
    for (std::size_t k = 0; k < std::min<std::size_t>(longos.size(), 8); ++k)
      std::printf(" %.2f s %lld;", longos[k].first, static_cast<long long>(longos[k].second));
    std::printf("\n");
  }
  // steady_clock is the monotonic clock profilers can be set to (perf record -k CLOCK_MONOTONIC).
  std::fprintf(stderr, "\"TODOS\" no relógio monotônico: %.6f s\n",
               std::chrono::duration<double>(app.inicio.time_since_epoch()).count());
  std::printf("mensagens: %d linhas; achados na validação: %s\n",
              Acha<QPlainTextEdit>(janela, "memoError")->document()->blockCount(),
              qPrintable(Acha<QLabel>(janela, "lblAchados")->text()));
  for (const QString& c : caixas) std::printf("caixa de mensagem: %s\n", qPrintable(c));
  std::printf("arquivo: %s (%lld bytes)\n", qPrintable(arquivo), static_cast<long long>(gerado.size()));
  std::printf("resultado: %s\n", ok ? "OK (painel de resultado e arquivo gravado)" : qPrintable("FALHOU: " + passo));
  return ok ? 0 : 1;
}
