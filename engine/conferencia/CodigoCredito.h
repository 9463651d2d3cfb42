#pragma once
// What a detail line with a credit CST says about its credit, for the lines that do not state
// it: the nature of the base (NAT_BC_CRED) from an entry's CFOP, and the credit type (COD_CRED).
#include <string>
#include <string_view>

// "01" goods for resale, "02" inputs, "03" services used as inputs, "12" returns of sales,
// "13" other operations with right to credit; "" when the CFOP gives no credit.
std::string NaturezaDoCfop(std::string_view cfop);

struct TLinhaCredito {
  int Cst = 0;                // 50 to 56, 60 to 66
  bool PorUnidade = false;    // a rate per unit of product
  bool Basica = false;        // the basic rate of its tax (1,65 or 7,60)
  bool Importacao = false;    // CFOP 3xxx or IND_ORIG_CRED 1
  std::string_view Natureza;  // NAT_BC_CRED
};

// The first digit is the revenue the credit goes with (1 taxed domestic, 2 non-taxed domestic,
// 3 export); the last two its kind (01 basic rate, 02 other rates, 03 per unit, 04 opening stock,
// 06 presumed, 08 import). A CST tied to several revenues gives each of them ("101/201"):
// the file does not say how the credit was shared.
std::string CodigoCredito(const TLinhaCredito& l);
