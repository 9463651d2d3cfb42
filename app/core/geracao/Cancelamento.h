#pragma once
// Stopping a run from outside it: the operator's Cancel or a signal (SIGINT, SIGTERM, SIGHUP).
// The request only sets a flag; the run looks at it between documents, between steps and around
// the last step, and stops there by throwing EInterrompido. The run then cleans up as after any
// failure: the temporary file removed, the previous file kept (or put back), the NFC-e write-back
// rolled back, the company's lock released.
#include <atomic>
#include <string>

#include "Erro.h"

// A run stopped on request: nothing of it is kept. An Erro, so every handler of a failed step
// cleans up after it as after any failure; the handlers that tell a stop apart catch it first.
class EInterrompido : public Erro {
public:
  explicit EInterrompido(int sinal = 0) : Erro("Geração interrompida"), sinal_(sinal) {}
  // The signal that asked for it; 0 when the operator did.
  int Sinal() const { return sinal_; }
  // "SIGTERM", "SIGINT", "SIGHUP", or "pedido do operador".
  std::string Motivo() const;

private:
  int sinal_;
};

class TCancelamento {
public:
  // Safe inside a signal handler and from another thread. `sinal` 0: the operator asked.
  void Pede(int sinal = 0) noexcept { pedido_.store(sinal == 0 ? kOperador : sinal); }
  bool Pedido() const noexcept { return pedido_.load() != 0; }
  // Throws EInterrompido once a stop was asked for.
  void Verifica() const {
    if (const int s = pedido_.load()) throw EInterrompido(s == kOperador ? 0 : s);
  }
  void Limpa() noexcept { pedido_.store(0); }

private:
  static constexpr int kOperador = -1;
  std::atomic<int> pedido_{0};
  static_assert(std::atomic<int>::is_always_lock_free);
};

// SIGINT, SIGTERM and SIGHUP ask `c` to stop the run; a second one ends the program at once.
void DesviaSinaisPara(TCancelamento& c);
