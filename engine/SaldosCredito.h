#pragma once
// The credit balances a file leaves for the next period: its own credits not deducted
// (M100/M500) and the earlier ones still open (1100/1500), read back from the file itself so
// that the file the accountant actually sent can be the source.
#include <cstdint>
#include <string>
#include <vector>

// One 1100/1500 line to come: a credit of one origin period and COD_CRED. Amounts in cents,
// named after the fields they become.
struct TSaldoCredito {
  bool pis = true;
  int periodo = 0;  // AAAAMM of the period the credit was assessed in
  int origem = 1;   // ORIG_CRED: 01 own operations, 02 succession
  std::string cnpjSuc;
  int codCred = 0;
  int64_t apurado = 0, extemporaneo = 0;              // 06, 07
  int64_t descontadoAntes = 0, ressarcido = 0, compensado = 0;  // 09, 10, 11
  int64_t Disponivel() const { return apurado + extemporaneo - descontadoAntes - ressarcido - compensado; }
};

struct TArquivoAnterior {
  std::string cnpj;  // 0000
  int periodo = 0;   // AAAAMM of 0000 DT_INI
  std::vector<TSaldoCredito> saldos;  // only those with something available
};

// Reads `caminho`; throws std::runtime_error naming the file when it cannot be read or has no
// 0000 line.
TArquivoAnterior LeArquivoAnterior(const std::string& caminho);

// AAAAMM of the month before `aaaamm`.
int PeriodoAnterior(int aaaamm);
