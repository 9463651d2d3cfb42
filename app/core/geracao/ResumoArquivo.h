#pragma once
// What a written file says at a glance, read from its own lines: lines per block and, per
// contribution, what the month assessed, the credits it used, what it pays per revenue code and
// the credit it carries to the next month.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TResumoContribuicao {
  explicit TResumoContribuicao(std::string nome) : Nome(std::move(nome)) {}
  std::string Nome;                  // "PIS/Pasep" or "Cofins"
  int64_t Contribuicao = 0;          // M200/M600: contribution of the period (both regimes), cents
  int64_t CreditosDescontados = 0;   // credits of the period and earlier ones used
  int64_t ARecolher = 0;             // VL_TOT_CONT_REC
  std::vector<std::pair<std::string, int64_t>> PorReceita;  // M205/M605: revenue code, debit
  int64_t CreditoATransportar = 0;   // 1100/1500: SLD_CRED_FIM summed
};

struct TResumoArquivo {
  bool Legivel = false;
  // (block letter, lines) in the order the blocks appear; a line's block is the first character
  // of its register code.
  std::vector<std::pair<char, int>> LinhasPorBloco;
  int64_t Linhas = 0;
  TResumoContribuicao Pis{"PIS/Pasep"}, Cofins{"Cofins"};
};

TResumoArquivo LeResumoArquivo(const std::string& path);
// The summary as the operator reads it, one line per subject.
std::vector<std::string> TextoResumo(const TResumoArquivo& r);
// Cents as the file shows amounts: "1.234,56".
std::string Reais(int64_t centavos);
