#pragma once
// The options of a batch run of store 001 for the fixture month (March 2024), as the command
// line would give them.
#include <string>
#include <vector>

#include "Geracao.h"
#include "LinhaLoja.h"

inline TRunOptions Marco2024(const std::vector<TLinhaLoja>& lojas, const std::string& arquivo) {
  TRunOptions o;
  for (const TLinhaLoja& l : lojas)
    if (l.Texto("cd_loja") == "001") o.Loja = l;
  o.DataInicial = EncodeDate(2024, 3, 1);
  o.DataFinal = EncodeDate(2024, 3, 31);
  o.Detalhamento = DetalhamentoDaLoja(o.Loja, static_cast<int>(TListasGeracao::Detalhamentos().size()));
  o.ReceitaM205 = PadraoDaLoja(o.Loja).ReceitaM205;
  o.ReceitaM605 = PadraoDaLoja(o.Loja).ReceitaM605;
  o.Arquivo = arquivo;
  return o;
}

// Every run of the fixture month reports its own CT-e, whose values the ERP does not keep.
inline const std::string kAvisoCteMarco2024 =
    "AVISO: CT-e 100 da loja 001 (tomador 66677788000183, emitido em 2024-03-13): o ERP não guarda os valores dos "
    "conhecimentos de transporte emitidos (tabela conhec); a receita do frete não está no arquivo: escriture-a em "
    "D200/D201/D205";
