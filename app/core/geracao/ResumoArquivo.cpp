/*
 * Reads a finished file line by line to summarise it. It counts lines per run of the same block
 * letter, and from registers of blocks M and 1 it sums amounts in cents into the PIS and Cofins
 * totals. Fields are split on '|' and amounts are parsed from comma-decimal text, so a malformed
 * value adds zero instead of failing. TextoResumo then formats those totals with Reais.
 */
#include "ResumoArquivo.h"

#include <fstream>

#include "LinhasEmBlocos.h"

namespace {

// Starts after the leading '|' and keeps only fields closed by a later '|': "|M200|10,00|" gives
// {"M200","10,00"}, and any text after the last bar is dropped.
std::vector<std::string> Campos(const std::string& linha) {
  std::vector<std::string> campos;
  size_t inicio = 1;
  while (inicio <= linha.size()) {
    const size_t fim = linha.find('|', inicio);
    if (fim == std::string::npos) break;
    campos.push_back(linha.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return campos;  // campos[0] is the register
}

// "1234,56" in cents; anything else counts as zero (the check reports it).
int64_t Centavos(const std::string& valor) {
  int64_t inteiro = 0, fracao = 0;
  int casas = 0;
  bool virgula = false, negativo = false;
  for (char c : valor) {
    // A minus counts only before the comma while the integer part is still zero. Digits past the
    // second decimal are ignored, so "-1,239" gives -123.
    if (c == '-' && inteiro == 0 && !virgula) negativo = true;
    else if (c == ',') virgula = true;
    else if (c >= '0' && c <= '9') {
      if (!virgula) inteiro = inteiro * 10 + (c - '0');
      else if (casas < 2) fracao = fracao * 10 + (c - '0'), ++casas;
    } else return 0;
  }
  while (casas < 2) fracao *= 10, ++casas;
  const int64_t v = inteiro * 100 + fracao;
  return negativo ? -v : v;
}

int64_t Campo(const std::vector<std::string>& c, size_t i) { return i < c.size() ? Centavos(c[i]) : 0; }

void Apuracao(TResumoContribuicao& t, const std::vector<std::string>& c) {
  t.Contribuicao += Campo(c, 1) + Campo(c, 8);
  t.CreditosDescontados += Campo(c, 2) + Campo(c, 3);
  t.ARecolher += Campo(c, 12);
}

void Receita(TResumoContribuicao& t, const std::vector<std::string>& c) {
  const std::string codigo = c.size() > 2 ? c[2] : std::string();
  for (auto& [cod, valor] : t.PorReceita)
    if (cod == codigo) return void(valor += Campo(c, 3));
  t.PorReceita.push_back({codigo, Campo(c, 3)});
}

}  // namespace

std::string Reais(int64_t centavos) {
  const bool negativo = centavos < 0;
  // Gets the magnitude as -(c+1)+1 in unsigned form, which stays in range even for the most
  // negative int64_t.
  const uint64_t v = negativo ? static_cast<uint64_t>(-(centavos + 1)) + 1 : static_cast<uint64_t>(centavos);
  std::string inteiro = std::to_string(v / 100);
  // Inserts a dot every three digits from the right: 123456789 cents becomes "1.234.567,89".
  for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<size_t>(i), ".");
  const unsigned cent = static_cast<unsigned>(v % 100);
  return (negativo ? "-" : "") + inteiro + "," + (cent < 10 ? "0" : "") + std::to_string(cent);
}

TResumoArquivo LeResumoArquivo(const std::string& path) {
  TResumoArquivo r;
  std::ifstream in(path, std::ios::binary);
  if (!in) return r;
  r.Legivel = true;
  ParaCadaLinha(in, [&r](std::string_view linha) {
    const char bloco = linha.size() > 1 && linha[0] == '|' ? linha[1] : '?';
    // A new entry starts whenever the block letter changes, so a block that appears again later
    // counts as a separate run. Lines that do not start with a bar fall under '?'.
    if (r.LinhasPorBloco.empty() || r.LinhasPorBloco.back().first != bloco) r.LinhasPorBloco.push_back({bloco, 0});
    ++r.LinhasPorBloco.back().second;
    ++r.Linhas;
    if (bloco != 'M' && bloco != '1') return;
    const std::vector<std::string> c = Campos(std::string(linha));
    if (c.empty()) return;
    const std::string& reg = c[0];
    if (reg == "M200") Apuracao(r.Pis, c);
    else if (reg == "M600") Apuracao(r.Cofins, c);
    else if (reg == "M205") Receita(r.Pis, c);
    else if (reg == "M605") Receita(r.Cofins, c);
    else if (reg == "1100") r.Pis.CreditoATransportar += Campo(c, 17);
    else if (reg == "1500") r.Cofins.CreditoATransportar += Campo(c, 17);
  });
  return r;
}

std::vector<std::string> TextoResumo(const TResumoArquivo& r) {
  if (!r.Legivel) return {"O arquivo não pôde ser lido"};
  std::vector<std::string> linhas;
  std::string blocos = "Linhas por bloco:";
  for (size_t i = 0; i < r.LinhasPorBloco.size(); ++i)
    blocos += std::string(i ? "," : "") + " " + r.LinhasPorBloco[i].first + " " +
              std::to_string(r.LinhasPorBloco[i].second);
  linhas.push_back(blocos + "; total " + std::to_string(r.Linhas));
  for (const TResumoContribuicao* t : {&r.Pis, &r.Cofins}) {
    std::string l = t->Nome + ": contribuição do mês " + Reais(t->Contribuicao) + ", créditos descontados " +
                    Reais(t->CreditosDescontados) + ", a recolher " + Reais(t->ARecolher);
    if (!t->PorReceita.empty()) {
      l += " (";
      for (size_t i = 0; i < t->PorReceita.size(); ++i)
        l += (i ? "; " : "") + std::string("código ") + t->PorReceita[i].first + ": " + Reais(t->PorReceita[i].second);
      l += ")";
    }
    l += "; crédito a transportar " + Reais(t->CreditoATransportar);
    linhas.push_back(l);
  }
  return linhas;
}
