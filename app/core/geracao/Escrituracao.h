#pragma once
// How the month's documents reach the file, decided once per run from the company's regime
// (register 0110) and the window's choices. A combination the program does not write is
// refused with a message before anything is read: an empty block would be revenue lost.
#include <string>

#include "RunOptions.h"

// The "Código Indicador do Critério" item of the cash regime (F500/F510).
inline constexpr int kCriterioCaixa = 0;

// empresa.tp_inctrib, as 0110's COD_INC_TRIB.
enum class TRegimeIncidencia { NaoCumulativo = 1, Cumulativo = 2, Ambos = 3 };

struct TEscrituracao {
  TRegimeIncidencia Regime = TRegimeIncidencia::NaoCumulativo;
  // C180/C190/C490 instead of C100/C170/C400 (the "Indicador da Apuração").
  bool Consolidada = false;
  // The contributions of block M are cumulative (COD_CONT 51..., M205/M605 field 12).
  bool Cumulativa = false;
  // A cumulative company's revenue consolidated in F550 (criterion 2): blocks A, C and D empty.
  bool ReceitaConsolidada = false;
};

// Throws Erro naming the choice and the company's regime when they do not go together.
// `empresa`: the settings row the file's 0110 comes from (the head office's).
TEscrituracao Escrituracao(const TRunOptions& o, const TLinhaLoja& empresa);

// The revenue code M205 (PIS) or M605 (COFINS) carries for the payable field `numCampo`
// ("08" non-cumulative, "12" cumulative): the option's code, or the field's usual code when the
// option's belongs to the other field.
std::string CodigoReceita(bool pis, const std::string& numCampo, const std::string& opcao);
