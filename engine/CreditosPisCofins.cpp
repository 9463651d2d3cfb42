/*
 * Classifies PIS/COFINS credit data: whether a CST gives credit, which nature of credit base an
 * entry CFOP belongs to, and which three-character credit code follows from a CST, the import flag
 * and the rate. CodigoCredito relies on the CST test, and CodigoPorQuantidade reads codes of the
 * same form.
 */
#include "CreditosPisCofins.h"

#include <algorithm>
#include <array>

namespace credito {
namespace {
int Numero(std::string_view cst) {
  // Anything that is not exactly two digits gives -1, which CstDeCredito then rejects.
  if (cst.size() != 2 || cst[0] < '0' || cst[0] > '9' || cst[1] < '0' || cst[1] > '9') return -1;
  return (cst[0] - '0') * 10 + (cst[1] - '0');
}

// Dropping the dots lets "1.102" and "1102" find the same table entry.
std::string Digitos(std::string_view cfop) {
  std::string d;
  for (char c : cfop)
    if (c != '.') d += c;
  return d;
}

struct Natureza {
  TVornNatBcCred natureza;
  std::initializer_list<int> cfops;
};
// The tax authority's table of entry CFOPs that generate credit.
const std::array<Natureza, 5>& Tabela() {
  static const std::array<Natureza, 5> t{{
      {TVornNatBcCred::bccAqBensRevenda,
       {1102, 1113, 1117, 1118, 1121, 1159, 1251, 1403, 1652, 2102, 2113, 2117, 2118, 2121, 2159, 2251, 2403, 2652,
        3102, 3251, 3652}},
      {TVornNatBcCred::bccAqBensUtiComoInsumo,
       {1101, 1111, 1116, 1120, 1122, 1126, 1128, 1132, 1135, 1401, 1407, 1456, 1556, 1651, 1653, 2101, 2111, 2116,
        2120, 2122, 2126, 2128, 2132, 2135, 2401, 2407, 2456, 2556, 2651, 2653, 3101, 3126, 3128, 3556, 3651, 3653}},
      {TVornNatBcCred::bccAqServUtiComoInsumo, {1124, 1125, 1933, 2124, 2125, 2933}},
      {TVornNatBcCred::bccDevolucaoSujeita,
       {1201, 1202, 1203, 1204, 1206, 1207, 1215, 1216, 1410, 1411, 1660, 1661, 1662, 2201, 2202, 2206, 2207, 2215,
        2216, 2410, 2411, 2660, 2661, 2662}},
      {TVornNatBcCred::bccOutrasOpeComDirCredito, {1922, 2922}},
  }};
  return t;
}
}  // namespace

bool CstDeCredito(std::string_view cst) {
  const int n = Numero(cst);
  return (n >= 50 && n <= 56) || (n >= 60 && n <= 66);
}

TVornNatBcCred NaturezaDoCfop(std::string_view cfop) {
  const std::string d = Digitos(cfop);
  // After the dots are dropped, anything other than four digits, such as "11020" or "1a02", has no
  // nature.
  if (d.size() != 4 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return TVornNatBcCred::bccVazio;
  const int n = std::stoi(d);
  for (const Natureza& e : Tabela())
    if (std::find(e.cfops.begin(), e.cfops.end(), n) != e.cfops.end()) return e.natureza;
  return TVornNatBcCred::bccVazio;
}

bool CfopDeImportacao(std::string_view cfop) { return !cfop.empty() && cfop.front() == '3'; }

bool CfopDeAquisicaoInterna(std::string_view cfop) {
  return !cfop.empty() && (cfop.front() == '1' || cfop.front() == '2');
}

std::string CodigoCredito(std::string_view cst, bool importacao, bool pis, int64_t aliquota) {
  const int n = Numero(cst);
  if (!CstDeCredito(cst)) return {};
  const int receita = n % 10;  // 0 taxed, 1 non-taxed, 2 export; 3 to 6 several of them
  // Only units digits 0 to 2 lead to a code, so CSTs 53 to 56 and 63 to 66 give none.
  if (receita > 2) return {};
  const char* tipo = "02";
  if (importacao) tipo = "08";
  else if (n >= 60) tipo = "07";
  else if (aliquota == (pis ? kPisBasica : kCofinsBasica)) tipo = "01";
  // CST 51 on an internal entry at a non-basic rate gives "2" plus "02", so "202". CST 60 gives
  // "107".
  return std::to_string(receita + 1) + tipo;
}

bool CodigoPorQuantidade(std::string_view codCred) {
  if (codCred.size() != 3) return false;
  const std::string_view tipo = codCred.substr(1);
  // The type is the last two characters, so "108" is by quantity and "101" is not.
  return tipo == "03" || tipo == "05" || tipo == "08";
}

}  // namespace credito
