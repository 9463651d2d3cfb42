/*
 * Puts each table of one conference beside the same table of another, matching rows by their
 * joined key. Tables missing from the other conference, or that already have a status column, pass
 * through unchanged. In a compared table, each value column becomes three: current, other and
 * variation. Rows are marked new, vanished or above the limit, and marked rows move ahead of the
 * rest. Every marked figure is also listed in a changes table, inserted first.
 */
#include "ComparacaoConferencia.h"

#include <algorithm>
#include <map>

namespace {

// A missing figure counts as zero, so equal figures, including two missing ones, never exceed.
// Otherwise the magnitude of the variation is compared with limite in the same raw unit; with
// limite 30, a change of -40 exceeds.
bool Excede(const std::optional<Currency>& atual, const std::optional<Currency>& anterior, Currency limite) {
  const Currency a = atual.value_or(Currency()), b = anterior.value_or(Currency());
  if (a == b) return false;
  const auto v = Variacao(a, b);
  if (!v) return true;  // from nothing to something
  return (v->Raw() < 0 ? -v->Raw() : v->Raw()) > limite.Raw();
}

// A separator follows each part, so ["a","bc"] and ["ab","c"] give different keys.
std::string Junta(const std::vector<std::string>& chave) {
  std::string s;
  for (const std::string& c : chave) s += c + '\x1f';
  return s;
}

// Trims the limit for titles: 30 gives "30,00", which becomes "30%", and 12,5 becomes "12,5%".
std::string Percentual(Currency limite) {
  std::string s = FormataDecimal(limite, 2);
  while (s.back() == '0') s.pop_back();
  if (s.back() == ',') s.pop_back();
  return s + "%";
}

}  // namespace

std::vector<TTabelaConferencia> ComparaConferencias(const TConferencia& atual, const TConferencia& anterior,
                                                    Currency limite) {
  TTabelaConferencia mudancas;
  mudancas.Nome = secao::kMudancas;
  mudancas.Titulo = "Mudanças em relação a " + anterior.PeriodoTexto() + " acima de " + Percentual(limite) +
                    ", linhas novas e linhas que sumiram";
  mudancas.Chaves = {"Tabela", "Linha", "Campo"};
  mudancas.Valores = {{"Atual", 2}, {"Anterior", 2}, {"Variação %", 2, true}};
  mudancas.ComSituacao = true;
  mudancas.Principal = 0;

  std::vector<TTabelaConferencia> saida;
  for (const TTabelaConferencia& t : atual.Tabelas) {
    const TTabelaConferencia* a = anterior.Tabela(t.Nome);
    // Differences inside one file are not compared across months.
    if (!a || t.ComSituacao) {
      saida.push_back(t);
      continue;
    }
    TTabelaConferencia c;
    c.Nome = t.Nome;
    c.Titulo = t.Titulo + " (com " + anterior.PeriodoTexto() + ")";
    c.Chaves = t.Chaves;
    for (const TColunaValor& v : t.Valores) {
      c.Valores.push_back(v);
      c.Valores.push_back({v.Titulo + " " + anterior.PeriodoTexto(), v.Decimais});
      c.Valores.push_back({"Var. %", 2, true});
    }
    c.ComSituacao = true;
    // Each source column became three, so the main column index scales by 3: Principal 1 becomes
    // 3, the current value of the second figure.
    c.Principal = t.Principal * 3;
    std::map<std::string, const TLinhaConferencia*> antes;
    // Rows of the other table are indexed by joined key; with a duplicate key, emplace keeps the
    // first row.
    for (const TLinhaConferencia& l : a->Linhas) antes.emplace(Junta(l.Chave), &l);
    std::vector<TLinhaConferencia> destacadas, demais;
    // Merges a current row, a previous row or both, and copies its marked figures into mudancas.
    const auto junta = [&](const TLinhaConferencia* agora, const TLinhaConferencia* antes) {
      TLinhaConferencia l;
      l.Chave = (agora ? agora : antes)->Chave;
      std::vector<std::pair<size_t, std::optional<Currency>>> excedidas;
      for (size_t i = 0; i < t.Valores.size(); ++i) {
        std::optional<Currency> x = agora ? agora->Valores[i] : std::nullopt;
        // The previous row may have fewer values; the missing ones are empty.
        std::optional<Currency> y = antes && i < antes->Valores.size() ? antes->Valores[i] : std::nullopt;
        l.Valores.push_back(x);
        l.Valores.push_back(y);
        l.Valores.push_back(x && y ? Variacao(*x, *y) : std::nullopt);
        // Only rows present on both sides can exceed; new and vanished rows are marked by their
        // status instead.
        if (agora && antes && Excede(x, y, limite)) excedidas.emplace_back(i, l.Valores.back());
      }
      if (!antes)
        l.Situacao = "novo";
      else if (!agora)
        l.Situacao = "sumiu";
      else if (!excedidas.empty())
        l.Situacao = "acima de " + Percentual(limite);
      l.Destaque = !l.Situacao.empty();
      const std::string linha = TTabelaConferencia::ChaveTexto(l);
      const auto lista = [&](size_t i, const std::optional<Currency>& var) {
        TLinhaConferencia m;
        m.Chave = {t.Titulo, linha, t.Valores[i].Titulo};
        m.Valores = {l.Valores[i * 3], l.Valores[i * 3 + 1], var};
        m.Situacao = l.Situacao;
        m.Destaque = true;
        mudancas.Linhas.push_back(std::move(m));
      };
      // A new or vanished row is listed once, by its main figure, with no variation.
      if (!agora || !antes)
        lista(static_cast<size_t>(t.Principal), std::nullopt);
      else
        for (const auto& [i, var] : excedidas) lista(i, var);
      (l.Destaque ? destacadas : demais).push_back(std::move(l));
    };
    for (const TLinhaConferencia& l : t.Linhas) {
      const auto it = antes.find(Junta(l.Chave));
      junta(&l, it == antes.end() ? nullptr : it->second);
      // Erasing matched keys leaves in antes only the rows missing from the current table.
      if (it != antes.end()) antes.erase(it);
    }
    // The previous table is walked in its own order, not the map's, so vanished rows keep that
    // order.
    for (const TLinhaConferencia& l : a->Linhas)
      if (antes.count(Junta(l.Chave))) junta(nullptr, &l);
    c.Linhas = std::move(destacadas);
    for (auto& l : demais) c.Linhas.push_back(std::move(l));
    saida.push_back(std::move(c));
  }
  // The changes table is complete only after every table is merged, yet it is placed first.
  saida.insert(saida.begin(), std::move(mudancas));
  return saida;
}
