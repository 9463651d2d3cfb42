/*
 * Reads a previous period's EFD-Contribuições file and turns it into the credit balances still
 * available. The 0000 line gives the period and the CNPJ. M100/M500 lines are summed per tax and
 * COD_CRED into the file's own credits, while 1100/1500 lines of earlier periods are taken one by
 * one. Only balances with something left are kept, the earlier ones first and then the file's own.
 */
#include "SaldosCredito.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <tuple>

#include "validacao/EstadoValidacao.h"
#include "validacao/LeitorEfd.h"

namespace {
int64_t Centavos(std::string_view campo) {
  int64_t v = 0;
  if (!LeValor(campo, v)) return 0;
  return v / 100;
}

// Any non-digit, including a sign or a space, makes the whole field 0, and so does an empty field.
int Inteiro(std::string_view campo) {
  int v = 0;
  for (char c : campo) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "ddmmaaaa" → AAAAMM; "mmaaaa" → AAAAMM.
int PeriodoDeData(std::string_view d) { return d.size() == 8 ? Inteiro(d.substr(4, 4)) * 100 + Inteiro(d.substr(2, 2)) : 0; }
// "022024" gives 202402; any other length gives 0.
int PeriodoDeMesAno(std::string_view d) { return d.size() == 6 ? Inteiro(d.substr(2, 4)) * 100 + Inteiro(d.substr(0, 2)) : 0; }

// A line shorter than the field asked for yields an empty field, which Centavos and Inteiro read
// as 0.
std::string_view Campo(const TLinhaEfd& l, size_t i) { return i < l.Campos.size() ? l.Campos[i] : std::string_view(); }
}  // namespace

int PeriodoAnterior(int aaaamm) {
  const int ano = aaaamm / 100, mes = aaaamm % 100;
  // January rolls back into December of the year before: 202401 gives 202312.
  return mes == 1 ? (ano - 1) * 100 + 12 : ano * 100 + mes - 1;
}

TArquivoAnterior LeArquivoAnterior(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("não foi possível ler o arquivo do período anterior \"" + caminho + "\"");
  TArquivoAnterior a;
  // The file's own credits by (tax, COD_CRED): available and deducted.
  std::map<std::pair<bool, int>, std::pair<int64_t, int64_t>> proprios;
  TLeitorEfd leitor(f);
  TLinhaEfd l;
  bool comAbertura = false;
  while (leitor.Proxima(l)) {
    if (l.Campos.empty()) continue;
    const std::string_view reg = l.Campos[0];
    if (reg == "0000") {
      comAbertura = true;
      a.periodo = PeriodoDeData(Campo(l, 5));
      a.cnpj = std::string(Campo(l, 8));
    } else if (reg == "M100" || reg == "M500") {
      // The key is true for PIS (M100); several lines with the same COD_CRED add up into one
      // balance.
      auto& p = proprios[{reg == "M100", Inteiro(Campo(l, 1))}];
      p.first += Centavos(Campo(l, 11));
      p.second += Centavos(Campo(l, 13));
    } else if (reg == "1100" || reg == "1500") {
      TSaldoCredito s;
      s.pis = reg == "1100";
      s.periodo = PeriodoDeMesAno(Campo(l, 1));
      // The file's own period comes from its M100/M500.
      if (s.periodo == a.periodo) continue;
      s.origem = Inteiro(Campo(l, 2));
      s.cnpjSuc = std::string(Campo(l, 3));
      s.codCred = Inteiro(Campo(l, 4));
      s.apurado = Centavos(Campo(l, 5));
      s.extemporaneo = Centavos(Campo(l, 6));
      // What left the balance in that period (deducted, refunded, offset, transferred or
      // otherwise used) joins what had left it before.
      s.descontadoAntes = Centavos(Campo(l, 8)) + Centavos(Campo(l, 12)) + Centavos(Campo(l, 15)) + Centavos(Campo(l, 16));
      s.ressarcido = Centavos(Campo(l, 9)) + Centavos(Campo(l, 13));
      s.compensado = Centavos(Campo(l, 10)) + Centavos(Campo(l, 14));
      if (s.Disponivel() > 0) a.saldos.push_back(s);
    }
  }
  // Checked after the loop, so a file with no 0000 is rejected even if it carried balances.
  if (leitor.ErroDeLeitura() || !comAbertura)
    throw std::runtime_error("o arquivo do período anterior \"" + caminho + "\" não é um arquivo EFD-Contribuições legível");
  for (const auto& [k, v] : proprios) {
    TSaldoCredito s;
    s.pis = k.first;
    s.periodo = a.periodo;
    s.codCred = k.second;
    s.apurado = v.first;
    s.descontadoAntes = v.second;
    if (s.Disponivel() > 0) a.saldos.push_back(s);
  }
  return a;
}
