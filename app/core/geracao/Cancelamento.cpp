#include "Cancelamento.h"

#include <csignal>

#ifndef _WIN32
#include <signal.h>
#endif

std::string EInterrompido::Motivo() const {
  switch (sinal_) {
    case 0: return "pedido do operador";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP";
#endif
    default: return "sinal " + std::to_string(sinal_);
  }
}

namespace {
TCancelamento* alvo = nullptr;

extern "C" void PedeParada(int sinal) {
  if (alvo) alvo->Pede(sinal);
}
}  // namespace

void DesviaSinaisPara(TCancelamento& c) {
  alvo = &c;
#ifdef _WIN32
  std::signal(SIGINT, PedeParada);
  std::signal(SIGTERM, PedeParada);
#else
  struct sigaction sa {};
  sa.sa_handler = PedeParada;
  sigemptyset(&sa.sa_mask);
  // Statements in progress go on (the run stops after them); a second signal is not waited for.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
#endif
}
