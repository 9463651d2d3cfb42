#pragma once
// The conference of a file as the command line and the window show it: the file's hash, and the
// comparison with another file named or, by default, the archive's file of the previous period.
#include <optional>
#include <string>
#include <vector>

#include "conferencia/ConferenciaEfd.h"

struct TConferenciaComAnterior {
  TConferencia Atual;
  std::optional<TConferencia> Anterior;
  std::string Erro;                         // why the file (or the one to compare with) could not be read
  std::string Observacao;                   // which previous file was used, or why none
  std::vector<TTabelaConferencia> Tabelas;  // compared when there is a previous file
  bool Ok() const { return Erro.empty(); }
};

// `limite` in percent.
TConferenciaComAnterior ConfereComAnterior(const std::string& arquivo, const std::optional<std::string>& comparar,
                                           Currency limite);

// The three figures of each month the archive holds for the company of `c` (and `c`'s own
// month when the archive lacks it), oldest first.
struct TMesConferido {
  std::string Periodo;  // "AAAAMM"
  Currency Receita, Creditos, Recolher;
};
std::vector<TMesConferido> MesesDoArquivoMensal(const TConferencia& c);
