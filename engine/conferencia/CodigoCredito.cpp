/*
 * Derives two credit codes that a detail line does not always state. NaturezaDoCfop looks up an
 * entry's CFOP in a fixed table of natures. CodigoCredito builds COD_CRED from the CST and from
 * the line's rate, origin and nature. The caller passes the nature found by the first into the
 * second through TLinhaCredito.
 */
#include "CodigoCredito.h"

#include <algorithm>
#include <array>

namespace {
struct TNatureza {
  const char* Codigo;
  // Holds up to 36 CFOPs; aggregate initialization fills the rest of a shorter list with zeros.
  std::array<int, 36> Cfops;
};

// The tax authority's table of CFOPs of entries that generate credit.
constexpr std::array<TNatureza, 5> kNaturezas{{
    {"01", {1102, 1113, 1117, 1118, 1121, 1159, 1251, 1403, 1652, 2102, 2113,
            2117, 2118, 2121, 2159, 2251, 2403, 2652, 3102, 3251, 3652}},
    {"02",
     {1101, 1111, 1116, 1120, 1122, 1126, 1128, 1132, 1135, 1401, 1407, 1456, 1556, 1651, 1653, 2101, 2111, 2116,
      2120, 2122, 2126, 2128, 2132, 2135, 2401, 2407, 2456, 2556, 2651, 2653, 3101, 3126, 3128, 3556, 3651, 3653}},
    {"03", {1124, 1125, 1933, 2124, 2125, 2933}},
    {"12", {1201, 1202, 1203, 1204, 1206, 1207, 1215, 1216, 1410, 1411, 1660, 1661,
            1662, 2201, 2202, 2206, 2207, 2215, 2216, 2410, 2411, 2660, 2661, 2662}},
    {"13", {1922, 2922}},
}};
}  // namespace

std::string NaturezaDoCfop(std::string_view cfop) {
  // Only exactly four decimal digits are looked up; any other text gives the empty nature.
  if (cfop.size() != 4) return "";
  int n = 0;
  for (char c : cfop) {
    if (c < '0' || c > '9') return "";
    n = n * 10 + (c - '0');
  }
  // The natures are searched in table order, and the first one listing the number wins.
  for (const TNatureza& nat : kNaturezas)
    if (std::find(nat.Cfops.begin(), nat.Cfops.end(), n) != nat.Cfops.end()) return nat.Codigo;
  return "";
}

std::string CodigoCredito(const TLinhaCredito& l) {
  // CSTs 50 to 56 and 60 to 66 map to 0 to 6 by dropping the tens. For example, 53 gives 3, taxed
  // and non-taxed, and 62 gives 2, export.
  const int vinculo = l.Cst >= 60 ? l.Cst - 60 : l.Cst - 50;
  // Revenues each CST goes with: 0 taxed domestic, 1 non-taxed, 2 export, then the mixes.
  static constexpr const char* kReceitas[] = {"1", "2", "3", "12", "13", "23", "123"};
  // CSTs outside both ranges, such as 57 giving 7, get no code.
  if (vinculo < 0 || vinculo > 6) return "";
  std::string tipo;
  // Kinds are tried in priority order: import, then presumed (CST 6x), then opening stock (nature
  // 18), then per unit, and last basic or other rate.
  if (l.Importacao)
    tipo = "08";
  else if (l.Cst >= 60)
    tipo = "06";
  else if (l.Natureza == "18")
    tipo = "04";
  else if (l.PorUnidade)
    tipo = "03";
  else
    tipo = l.Basica ? "01" : "02";
  std::string codigo;
  // There is one code per digit of the revenue set, joined by '/'. CST 53 at the basic rate reads
  // kReceitas[3] = "12", giving "101/201".
  for (const char* r = kReceitas[vinculo]; *r; ++r) {
    if (!codigo.empty()) codigo += '/';
    codigo += *r;
    codigo += tipo;
  }
  return codigo;
}
