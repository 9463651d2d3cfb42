/*
 * Builds the operator's credit report per tax, PIS first and then Cofins. It combines credit bases
 * from the assessment, grouped by COD_CRED and NAT_BC_CRED, the month's own credits from the
 * control, and the earlier balances used this month. A tax with neither own credits nor earlier
 * balances gets no lines.
 */
#include "ResumoCreditos.h"

#include <cstdlib>
#include <map>

namespace {
// Unlike the Reais of the file summary, this one has no thousands dots: 123456 cents gives
// "1234,56".
std::string Reais(int64_t centavos) {
  const bool negativo = centavos < 0;
  const int64_t a = std::llabs(centavos);
  const int64_t c = a % 100;
  return (negativo ? "-" : "") + std::to_string(a / 100) + "," + (c < 10 ? "0" : "") + std::to_string(c);
}
std::string MesAno(int aaaamm) {
  const int mes = aaaamm % 100;
  return (mes < 10 ? "0" : "") + std::to_string(mes) + "/" + std::to_string(aaaamm / 100);
}
}  // namespace

std::vector<std::string> ResumoCreditos(const TApuracao& apuracao, const TControleCreditos& controle) {
  std::vector<std::string> linhas;
  for (const bool pis : {true, false}) {
    const TTributo t = pis ? TTributo::Pis : TTributo::Cofins;
    std::map<int, std::string> bases;  // COD_CRED → "01 941,86; 03 925,00"
    std::map<std::pair<int, std::string>, int64_t> porNatureza;
    for (const auto& [k, base] : apuracao.Creditos())
      if (k.tributo == t) porNatureza[{std::atoi(k.codCred.c_str()), k.natureza}] += base;
    for (const auto& [k, base] : porNatureza)
      bases[k.first] += (bases[k.first].empty() ? "" : "; ") + k.second + " " + Reais(base);
    int64_t apurado = 0, descontado = 0, anteriores = 0, levar = 0;
    std::vector<std::string> detalhe;
    for (const auto& [k, p] : controle.Proprios()) {
      if (k.first != pis) continue;
      apurado += p.disponivel;
      descontado += p.descontado;
      levar += p.disponivel - p.descontado;
      detalhe.push_back("  COD_CRED " + std::to_string(k.second) + ": apurado " + Reais(p.disponivel) +
                        ", descontado " + Reais(p.descontado) + ", a levar " + Reais(p.disponivel - p.descontado) +
                        " (bases por NAT_BC_CRED: " + bases[k.second] + ")");
    }
    for (const TControleCreditos::TAnterior& a : controle.Anteriores()) {
      if (a.saldo.pis != pis) continue;
      anteriores += a.descontado;
      // The carry-forward adds what remains of both the month's credits and the earlier balances
      // after their deductions.
      levar += a.saldo.Disponivel() - a.descontado;
      detalhe.push_back("  saldo de " + MesAno(a.saldo.periodo) + ", COD_CRED " + std::to_string(a.saldo.codCred) +
                        ": descontado " + Reais(a.descontado) + ", a levar " + Reais(a.saldo.Disponivel() - a.descontado));
    }
    if (detalhe.empty()) continue;
    linhas.push_back(std::string("Créditos de ") + (pis ? "PIS" : "COFINS") + ": apurados " + Reais(apurado) +
                     ", descontados no mês " + Reais(descontado) + ", descontados de períodos anteriores " +
                     Reais(anteriores) + ", a levar " + Reais(levar));
    linhas.insert(linhas.end(), detalhe.begin(), detalhe.end());
  }
  return linhas;
}
