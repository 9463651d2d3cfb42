#pragma once
// One section of the conference as a table: key columns (text) and value columns (exact
// amounts), the shape every output (terminal, CSV, PDF, window) draws and two months compare by.
#include <optional>
#include <string>
#include <vector>

#include "Currency.h"

struct TColunaValor {
  std::string Titulo;
  int Decimais = 2;         // 0 for counts
  bool Percentual = false;  // a change in percent, drawn with "%"
};

struct TLinhaConferencia {
  std::vector<std::string> Chave;
  std::vector<std::optional<Currency>> Valores;  // empty: no figure (a row that is new or gone)
  std::string Situacao;                          // "OK", "DIFERENÇA", "novo", "sumiu", ...
  bool Destaque = false;                         // a difference or a change beyond the limit
};

struct TTabelaConferencia {
  std::string Nome;  // short id, stable: the CSV section and the comparison join by it
  std::string Titulo;
  std::vector<std::string> Chaves;
  std::vector<TColunaValor> Valores;
  bool ComSituacao = false;
  int Principal = 0;  // the value column a change is reported by in the list of changes
  std::vector<TLinhaConferencia> Linhas;

  // The key columns joined, for lookups and messages.
  static std::string ChaveTexto(const TLinhaConferencia& l);
};

// "1.234,56" (milhar: with the thousands dot) or "1234,56"; rounded half up at `decimais`.
std::string FormataDecimal(Currency v, int decimais, bool milhar = false);
// Reads "1234,56" or "-0,5" exactly; false when the text is no number (or has more than four
// decimals, or is beyond any amount).
bool LeDecimal(std::string_view texto, Currency& v);

// Change of `atual` against `anterior` in percent, rounded half up to two decimals; empty when
// the previous figure is 0.
std::optional<Currency> Variacao(Currency atual, Currency anterior);
