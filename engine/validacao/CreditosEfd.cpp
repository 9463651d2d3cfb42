/*
 * Rebuilds the PIS and COFINS credits that the detail lines of blocks A, C, D and F generate, and
 * compares them with what M100/M105 and M500/M505 declare. It also flags quantity fields filled in
 * credits and contributions computed by value, and positive credit balances with no 1100/1500 of
 * the period. Linha must see every line in file order: 0000 sets the period, M100/M500 point
 * atual_ at the entry their M105/M505 children fill, and detail lines feed gerados_ through
 * Detalhe. Conclui runs once after the last line, and both maps share the key (tax 0 = PIS or 1 =
 * COFINS, COD_CRED after Chave, rate).
 */
#include "CreditosEfd.h"

#include "CreditosPisCofins.h"
#include "EstadoValidacao.h"

namespace {
constexpr TRegraEfd kQuantidadeVazia{"quantidade-vazia", TSeveridade::Erro, TTipoAchado::Apuracao,
                                     "campos de quantidade vazios nos créditos e contribuições apurados pelo valor"};
constexpr TRegraEfd kCreditoDosDetalhes{"credito-dos-detalhes", TSeveridade::Erro, TTipoAchado::Apuracao,
                                        "M100/M105 e M500/M505 iguais ao que os registros com CST de crédito geram"};
constexpr TRegraEfd kSaldoSemControle{"saldo-credito-1100", TSeveridade::Aviso, TTipoAchado::Apuracao,
                                      "saldo de crédito levado por 1100/1500 do período"};

// Returns an empty view when the plan has no such field or the line is shorter than the field's
// position; index 0 is never returned, as it holds the register name.
std::string_view Campo(const TLinhaEfd& l, const TPlanoRegistro& p, std::string_view nome) {
  const int i = p.Indice(nome);
  return i > 0 && static_cast<size_t>(i) < l.Campos.size() ? l.Campos[i] : std::string_view();
}
// LeValor's success flag is dropped, so an absent field gives 0, and so does any field LeValor
// leaves unwritten.
int64_t Valor(const TLinhaEfd& l, const TPlanoRegistro& p, std::string_view nome) {
  int64_t v = 0;
  LeValor(Campo(l, p, nome), v);
  return v;
}
// Credit of a base at a rate (both ten-thousandths): the exact product rounded half up to the
// cent, in ten-thousandths.
int64_t Credito(int64_t base, int64_t aliquota) {
  // Example: base 1000.00 (10000000) at 1.65% (16500) gives 100000 * 16500 = 1650000000 millionths
  // of a cent, which is 1650 cents, returned as 165000 (16.50); base / 100 truncates the base's
  // last two digits first.
  const __int128 p = static_cast<__int128>(base / 100) * aliquota;  // millionths of a cent
  // Rounding the magnitude makes negative credits round half away from zero, mirroring the
  // positive ones.
  const __int128 m = p >= 0 ? p : -p;
  const int64_t c = static_cast<int64_t>((m + 500000) / 1000000);
  return (p >= 0 ? c : -c) * 100;
}
// Presumed credits: other presumed (x07) and agro-industry (x06) are told apart only by the
// activity, so either stands for the lines' presumed credit.
std::string Chave(std::string cod) {
  // Only three-character codes are touched: "206" becomes "207" on both sides of the comparison,
  // and every other code is returned unchanged.
  if (cod.size() == 3 && cod.substr(1) == "06") cod[2] = '7';
  return cod;
}
std::string Nome(const std::tuple<int, std::string, int64_t>& c) {
  return "COD_CRED " + std::get<1>(c) + " à alíquota " + FormataValor(std::get<2>(c), 4);
}
}  // namespace

// A COD_SIT of 02 to 05 marks the document as cancelled, so its own detail lines and its
// children's are skipped until a register of level 2 or less without COD_SIT clears the flag.
void TConferenciaCreditos::Linha(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p,
                                 const TAcha& acha) {
  const std::string& reg = r.Reg;
  if (reg == "0000") {
    const std::string_view dtIni = Campo(l, p, "DT_INI");
    // Drops the first two characters of DT_INI, keeping the six that are compared with
    // PER_APU_CRED of 1100/1500.
    if (dtIni.size() == 8) periodo_ = std::string(dtIni.substr(2));
  }
  if (p.CodSit > 0) {
    const std::string_view sit = l.Campos[p.CodSit];
    cancelado_ = sit == "02" || sit == "03" || sit == "04" || sit == "05";
  } else if (r.Nivel <= 2) {
    cancelado_ = false;
  }
  // Lines of blocks A, C, D and F only ever feed Detalhe, never the M or 1100/1500 branches below.
  if (r.Bloco == 'A' || r.Bloco == 'C' || r.Bloco == 'D' || r.Bloco == 'F') {
    if (!cancelado_) Detalhe(l, p);
    return;
  }
  if (reg == "M100" || reg == "M500") {
    const int t = reg == "M100" ? 0 : 1;
    const std::string s = t == 0 ? "PIS" : "COFINS";
    const std::string cod(Campo(l, p, "COD_CRED"));
    // M100 lines with the same key add into one entry, and linha keeps the last one; atual_ stays
    // valid because std::map nodes do not move on insertion.
    TCreditoM& c = escritos_[{t, Chave(cod), Valor(l, p, "ALIQ_" + s)}];
    c.linha = l.Numero;
    c.base += Valor(l, p, "VL_BC_" + s);
    c.credito += Valor(l, p, "VL_CRED");
    c.saldo += Valor(l, p, "SLD_CRED");
    atual_ = &c;
    const bool quantidade = !Campo(l, p, "QUANT_BC_" + s).empty() || !Campo(l, p, "ALIQ_" + s + "_QUANT").empty();
    if (quantidade && !credito::CodigoPorQuantidade(cod))
      acha(kQuantidadeVazia, l.Numero, reg, "QUANT_BC_" + s, std::string(Campo(l, p, "QUANT_BC_" + s)),
           "campos de quantidade preenchidos num crédito que não é por unidade de produto (COD_CRED " + cod +
               "): devem ficar vazios");
  } else if (reg == "M105" || reg == "M505") {
    // An M105/M505 that comes before any M100/M500 is ignored.
    if (!atual_) return;
    const int t = reg == "M105" ? 0 : 1;
    const std::string s = t == 0 ? "PIS" : "COFINS";
    // Children with the same nature and CST are summed, and the line kept is the last one's.
    auto& b = atual_->bases[{std::string(Campo(l, p, "NAT_BC_CRED")), std::string(Campo(l, p, "CST_" + s))}];
    b.first = l.Numero;
    b.second += Valor(l, p, "VL_BC_" + s);
  } else if (reg == "M210" || reg == "M610") {
    const std::string s = reg == "M210" ? "PIS" : "COFINS";
    const std::string_view cod = Campo(l, p, "COD_CONT");
    const bool quantidade = !Campo(l, p, "QUANT_BC_" + s).empty() || !Campo(l, p, "ALIQ_" + s + "_QUANT").empty();
    // Only these COD_CONT values are checked, since the message treats them as contributions
    // computed by value.
    if (quantidade && (cod == "01" || cod == "02" || cod == "31" || cod == "51" || cod == "52"))
      acha(kQuantidadeVazia, l.Numero, reg, "QUANT_BC_" + s, std::string(Campo(l, p, "QUANT_BC_" + s)),
           "campos de quantidade preenchidos numa contribuição apurada pelo valor (COD_CONT " + std::string(cod) +
               "): devem ficar vazios");
  } else if (reg == "1100" || reg == "1500") {
    // Only a 1100/1500 whose PER_APU_CRED equals the file's period counts as carrying the balance
    // forward.
    if (Campo(l, p, "PER_APU_CRED") == periodo_)
      controle_[{reg == "1100" ? 0 : 1, Chave(std::string(Campo(l, p, "COD_CRED")))}] = true;
  }
}

void TConferenciaCreditos::Detalhe(const TLinhaEfd& l, const TPlanoRegistro& p) {
  const auto em = [&](int i) { return i > 0 ? l.Campos[i] : std::string_view(); };
  const std::string_view cfop = em(p.Cfop), nat = em(p.NatBcCred), origem = em(p.IndOrigCred);
  std::string natureza;
  bool naturezaLida = false;
  for (int t = 0; t < 2; ++t) {
    // Skips a tax whose CST, base or rate has no position in this register's plan.
    if (p.Cst[t] < 0 || p.Base[t] < 0 || p.Aliq[t] < 0) continue;
    const std::string_view cst = l.Campos[p.Cst[t]];
    if (!credito::CstDeCredito(cst)) continue;
    int64_t base = 0, aliq = 0;
    // Unreadable rates or bases, and a zero base, add nothing.
    if (!LeValor(l.Campos[p.Base[t]], base) || !LeValor(l.Campos[p.Aliq[t]], aliq) || base == 0) continue;
    // Lines in a row mostly share what decides the credit: then the sum found last time is it.
    TUltimo& u = ultimo_[t];
    // The temNatureza test keeps registers with a NAT_BC_CRED field from sharing a sum with those
    // that derive the nature from the CFOP; the cached pointer is valid because map nodes are
    // stable.
    if (u.soma && u.temNatureza == (p.NatBcCred > 0) && u.aliq == aliq && u.cst == cst && u.cfop == cfop &&
        u.nat == nat && u.origem == origem) {
      *u.soma += base;
      continue;
    }
    // The nature is looked up at most once per line and shared by the PIS and COFINS passes.
    if (!naturezaLida) {
      naturezaLida = true;
      if (p.NatBcCred > 0) natureza = std::string(nat);
      else if (!cfop.empty()) natureza = std::string(Code(credito::NaturezaDoCfop(cfop)));
    }
    // Without a nature the line adds nothing, and the cache is left as it was.
    if (natureza.empty()) continue;
    const bool importacao = credito::CfopDeImportacao(cfop) || origem == "1";
    const std::string cod = credito::CodigoCredito(cst, importacao, t == 0, aliq);
    // An empty code means the credit cannot be assigned to one code, and this one flag makes
    // Conclui skip every credit comparison.
    if (cod.empty()) {
      variasReceitas_ = true;
      continue;
    }
    int64_t& soma = gerados_[{t, Chave(cod), aliq}][{natureza, std::string(cst)}];
    soma += base;
    u = {&soma, p.NatBcCred > 0, aliq, std::string(cst), std::string(cfop), std::string(nat), std::string(origem)};
  }
}

// The M comparisons below run only when no detail line set variasReceitas_, while the balance
// check that follows always runs.
void TConferenciaCreditos::Conclui(const TAcha& acha) {
  // Credits tied to several revenues are split by shares this check does not know.
  if (!variasReceitas_) {
    for (const auto& [chave, bases] : gerados_) {
      const std::string reg = std::get<0>(chave) == 0 ? "M100" : "M500";
      const std::string filho = std::get<0>(chave) == 0 ? "M105" : "M505";
      const std::string s = std::get<0>(chave) == 0 ? "PIS" : "COFINS";
      int64_t base = 0;
      for (const auto& [_, b] : bases) base += b;
      const auto e = escritos_.find(chave);
      if (e == escritos_.end()) {
        acha(kCreditoDosDetalhes, 0, reg, "COD_CRED", std::get<1>(chave),
             "os registros com CST de crédito geram o crédito " + Nome(chave) + " (base " + FormataValor(base) +
                 ", crédito " + FormataValor(Credito(base, std::get<2>(chave))) + "), ausente dos " + reg);
        continue;
      }
      const TCreditoM& m = e->second;
      if (m.base != base)
        acha(kCreditoDosDetalhes, m.linha, reg, "VL_BC_" + s, FormataValor(m.base),
             "base do crédito " + Nome(chave) + " " + FormataValor(m.base) + "; os registros com CST de crédito somam " +
                 FormataValor(base));
      // The expected credit comes from the generated base, not the declared one, so a base
      // mismatch usually brings a credit mismatch with it.
      const int64_t credito = Credito(base, std::get<2>(chave));
      if (m.credito != credito)
        acha(kCreditoDosDetalhes, m.linha, reg, "VL_CRED", FormataValor(m.credito),
             "crédito " + Nome(chave) + " " + FormataValor(m.credito) + "; os registros geram " + FormataValor(credito));
      // The children are compared in both directions: generated pairs missing or differing in
      // M105/M505 here, then declared pairs that nothing generated.
      for (const auto& [nb, b] : bases) {
        const auto f = m.bases.find(nb);
        const std::string qual = "NAT_BC_CRED " + nb.first + " e CST " + nb.second + " do " + Nome(chave);
        if (f == m.bases.end())
          acha(kCreditoDosDetalhes, m.linha, filho, "NAT_BC_CRED", nb.first,
               "os registros geram a base " + FormataValor(b) + " de " + qual + ", ausente dos " + filho);
        else if (f->second.second != b)
          acha(kCreditoDosDetalhes, f->second.first, filho, "VL_BC_" + s, FormataValor(f->second.second),
               "base de " + qual + " " + FormataValor(f->second.second) + "; os registros somam " + FormataValor(b));
      }
      for (const auto& [nb, f] : m.bases)
        if (!bases.count(nb))
          acha(kCreditoDosDetalhes, f.first, filho, "NAT_BC_CRED", nb.first,
               "NAT_BC_CRED " + nb.first + " e CST " + nb.second + " do " + Nome(chave) +
                   " sem registro com CST de crédito que os gere");
    }
    // Declared credits that no detail line generated.
    for (const auto& [chave, m] : escritos_)
      if (!gerados_.count(chave))
        acha(kCreditoDosDetalhes, m.linha, std::get<0>(chave) == 0 ? "M100" : "M500", "COD_CRED", std::get<1>(chave),
             "crédito " + Nome(chave) + " sem registro com CST de crédito que o gere");
  }
  // Balances are summed per tax and COD_CRED across all rates, and each sum keeps the line of the
  // first M record found in key order.
  std::map<std::pair<int, std::string>, std::pair<int64_t, int64_t>> saldos;  // → (line, balance)
  for (const auto& [chave, m] : escritos_) {
    auto& s = saldos[{std::get<0>(chave), std::get<1>(chave)}];
    if (!s.first) s.first = m.linha;
    s.second += m.saldo;
  }
  for (const auto& [chave, s] : saldos) {
    // Zero or negative totals and codes that have a 1100/1500 of the period are not reported.
    if (s.second <= 0 || controle_.count(chave)) continue;
    const bool pis = chave.first == 0;
    acha(kSaldoSemControle, s.first, pis ? "M100" : "M500", "SLD_CRED", FormataValor(s.second),
         "saldo de crédito " + FormataValor(s.second) + " do COD_CRED " + chave.second + " sem " +
             (pis ? "1100" : "1500") + " do período que o leve aos períodos seguintes");
  }
}

std::vector<const TRegraEfd*> TConferenciaCreditos::Regras() {
  return {&kQuantidadeVazia, &kCreditoDosDetalhes, &kSaldoSemControle};
}
