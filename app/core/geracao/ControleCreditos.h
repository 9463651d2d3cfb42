#pragma once
// The credit balances of one run across periods: the earlier periods' balances read from the
// previous period's file, what block M deducts from each (after the period's own credits,
// oldest first), and the period's own credits by COD_CRED; block 1 writes them as 1100/1500.
#include <cstdint>
#include <map>
#include <vector>

#include "SaldosCredito.h"

class TControleCreditos {
public:
  struct TAnterior {
    TSaldoCredito saldo;
    int64_t descontado = 0;  // this period, cents
  };
  struct TProprio {
    int64_t disponivel = 0, descontado = 0;  // cents
  };

  void Limpa();
  void Carrega(const std::vector<TSaldoCredito>& saldos);
  // Deducts the earlier balances of one tax, oldest first, from `restante` (cents); returns
  // the total deducted.
  int64_t Desconta(bool pis, int64_t restante);
  // The period's own credit of one COD_CRED (summed over its rates).
  void Proprio(bool pis, int codCred, int64_t disponivel, int64_t descontado);

  const std::vector<TAnterior>& Anteriores() const { return anteriores_; }
  const std::map<std::pair<bool, int>, TProprio>& Proprios() const { return proprios_; }
  bool Carregado() const { return carregado_; }

private:
  std::vector<TAnterior> anteriores_;
  std::map<std::pair<bool, int>, TProprio> proprios_;  // (PIS?, COD_CRED)
  bool carregado_ = false;
};
