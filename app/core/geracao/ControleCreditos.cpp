/*
 * Keeps the earlier balances in deduction order and the period's own credits. Carrega must come
 * before Desconta, and each Desconta call rewrites the deducted share of every balance of its tax.
 */
#include "ControleCreditos.h"

#include <algorithm>
#include <tuple>

void TControleCreditos::Limpa() {
  anteriores_.clear();
  proprios_.clear();
  carregado_ = false;
}

void TControleCreditos::Carrega(const std::vector<TSaldoCredito>& saldos) {
  anteriores_.clear();
  for (const TSaldoCredito& s : saldos) anteriores_.push_back({s, 0});
  // The sort is stable, so balances with equal keys keep the order they were read in.
  std::stable_sort(anteriores_.begin(), anteriores_.end(), [](const TAnterior& a, const TAnterior& b) {
    return std::tie(a.saldo.periodo, a.saldo.origem, a.saldo.cnpjSuc, a.saldo.codCred) <
           std::tie(b.saldo.periodo, b.saldo.origem, b.saldo.cnpjSuc, b.saldo.codCred);
  });
  carregado_ = true;
}

int64_t TControleCreditos::Desconta(bool pis, int64_t restante) {
  int64_t total = 0;
  for (TAnterior& a : anteriores_) {
    if (a.saldo.pis != pis) continue;
    a.descontado = 0;
    if (restante <= 0) continue;
    // Example: balances of 300 and 500 against 600 deduct 300 and then 300, a total of 600; once
    // nothing remains, later balances show 0.
    a.descontado = std::min(a.saldo.Disponivel(), restante);
    restante -= a.descontado;
    total += a.descontado;
  }
  return total;
}

void TControleCreditos::Proprio(bool pis, int codCred, int64_t disponivel, int64_t descontado) {
  TProprio& p = proprios_[{pis, codCred}];
  p.disponivel += disponivel;
  p.descontado += descontado;
}
