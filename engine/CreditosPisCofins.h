#pragma once
// Which detail lines give PIS/COFINS credit and under which codes: the situation codes with
// credit, the nature of the credit base of an entry's CFOP, the credit type (COD_CRED) and the
// rates of imports. The run and the file check both follow these rules, so a file is checked
// against the same credits the run assessed.
#include <cstdint>
#include <string>
#include <string_view>

#include "VornEPCBlocos.h"

namespace credito {

// Rates in ten-thousandths of a percent point (1,65 % is 16500).
constexpr int64_t kPisBasica = 16500, kCofinsBasica = 76000;
// PIS/COFINS-Importação on goods, which is what an import credits.
constexpr int64_t kPisImportacao = 21000, kCofinsImportacao = 96500;

// CSTs 50 to 56 (credit) and 60 to 66 (presumed credit).
bool CstDeCredito(std::string_view cst);
// An entry's nature of credit base from its CFOP ("1102" or "1.102"); bccVazio when the CFOP
// generates no credit.
TVornNatBcCred NaturezaDoCfop(std::string_view cfop);
// CFOP of an import (3xxx).
bool CfopDeImportacao(std::string_view cfop);
// Domestic acquisitions (1xxx/2xxx), whose credit base leaves the ICMS out from May 2023 on.
bool CfopDeAquisicaoInterna(std::string_view cfop);

// COD_CRED of a credit line: the revenue it is tied to (first digit) and its kind (last two).
// Empty when the CST ties the credit to several revenues (53 to 56, 63 to 66): only the
// revenue shares can split it.
std::string CodigoCredito(std::string_view cst, bool importacao, bool pis, int64_t aliquota);
// COD_CRED whose quantity fields (base in quantity, rate per unit) carry values.
bool CodigoPorQuantidade(std::string_view codCred);

}  // namespace credito
