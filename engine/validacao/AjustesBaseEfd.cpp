// Adjustments of the contribution base (M215 for PIS, M615 for COFINS): each one in both taxes,
// not used for what belongs to the month, and detailed in 1050.
#include <map>
#include <tuple>

#include "VerificacaoEfd.h"

namespace {
using enum TSeveridade;
constexpr TRegraEfd kAjustePar{"ajuste-bc-par", Aviso, TTipoAchado::Ajuste,
                               "todo M215 tem o M615 do mesmo código, documento e valor, e vice-versa"};
constexpr TRegraEfd kAjusteDoPeriodo{"ajuste-bc-periodo", Aviso, TTipoAchado::Ajuste,
                                     "ajuste 01/02 (períodos anteriores) não cita documento do próprio período"};
constexpr TRegraEfd kAjusteSem1050{"ajuste-bc-1050", Aviso, TTipoAchado::Ajuste,
                                   "a partir de 2019 os ajustes de base são detalhados no registro 1050"};

// E.g. "15032024" → 20240315, comparable as a number with the file's DtIni and DtFin; anything not
// eight digits gives 0.
int DataNumerica(std::string_view d) {  // ddmmyyyy → yyyymmdd, 0 when not 8 digits
  if (d.size() != 8) return 0;
  int n = 0;
  for (char c : d) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return (n % 10000) * 10000 + (n / 10000 % 100) * 100 + n / 1000000;
}

class TVerificacaoAjustesBase : public TVerificacaoEfd {
 public:
  std::vector<const TRegraEfd*> Regras() const override { return {&kAjustePar, &kAjusteDoPeriodo, &kAjusteSem1050}; }
  std::vector<std::string_view> Registros() const override { return {"M215", "M615", "1050"}; }

  void Linha(const TLinhaAtual& l, TAchadosEfd& a) override {
    // A 1050 only marks that the file has one; none of its fields is read.
    if (l.Reg() == "1050") {
      tem1050_ = true;
      return;
    }
    // The first M215 or M615 line is kept so the missing-1050 finding points at it.
    if (primeiro_ == 0) {
      primeiro_ = l.Numero();
      primeiroReg_ = l.Reg();
    }
    const std::string_view codigo = l[codAj_];
    int64_t valor = 0;
    LeValor(l[vlAj_], valor);
    // t is 0 for M215 and 1 for M615, the index into pendentes_.
    const int t = l.Reg() == "M215" ? 0 : 1;
    // Keyed by code, document and amount; a multimap, so two identical M215 need two matching
    // M615.
    pendentes_[t].emplace(std::make_tuple(std::string(codigo), std::string(l[numDoc_]), valor), l.Numero());

    const int data = DataNumerica(l[dtRef_]);
    // Only codes 01 and 02 with a readable date inside the file's own period are flagged; an
    // unreadable DT_REF gives 0 and is passed over.
    if ((codigo == "01" || codigo == "02") && data > 0 && data >= l.Arquivo.DtIni && data <= l.Arquivo.DtFin)
      a.Achado(kAjusteDoPeriodo, l.Numero(), l.Reg(), "DT_REF", l[dtRef_],
               "ajuste " + std::string(codigo) + " (" + (codigo == "01" ? "vendas canceladas" : "devoluções de vendas") +
                   " de períodos anteriores) cita um documento de " + std::string(l[dtRef_].substr(0, 2)) + "/" +
                   std::string(l[dtRef_].substr(2, 2)) + "/" + std::string(l[dtRef_].substr(4)) +
                   ", do próprio período: o cancelamento ou a devolução do mês sai da receita do mês, não se ajusta a base");
  }

  void Conclui(const TArquivoEfd& arquivo, TAchadosEfd& a) override {
    // Pair each M215 with an M615 of the same adjustment; what is left has no partner.
    for (auto it = pendentes_[0].begin(); it != pendentes_[0].end();) {
      // Each M215 removes at most one equal M615, so the pairing is one to one; unmatched M215
      // stay in pendentes_[0].
      const auto par = pendentes_[1].find(it->first);
      if (par == pendentes_[1].end()) {
        ++it;
        continue;
      }
      pendentes_[1].erase(par);
      it = pendentes_[0].erase(it);
    }
    // Leftovers of both registers are sorted by line, so the findings follow the file's order; the
    // key pointers stay valid because pendentes_ is not changed from here on.
    std::multimap<int64_t, std::pair<int, const TChave*>> sobras;
    for (int t = 0; t < 2; ++t)
      for (const auto& [chave, linha] : pendentes_[t]) sobras.emplace(linha, std::make_pair(t, &chave));
    for (const auto& [linha, s] : sobras) {
      const auto& [codigo, documento, valor] = *s.second;
      const char* reg = s.first == 0 ? "M215" : "M615";
      const char* outro = s.first == 0 ? "M615" : "M215";
      a.Achado(kAjustePar, linha, reg, "COD_AJ_BC", codigo,
               std::string(reg) + " sem o " + outro + " do mesmo ajuste (COD_AJ_BC " + codigo + ", NUM_DOC \"" +
                   Utf8DoArquivo(documento) + "\", VL_AJ_BC " + FormataValor(valor) +
                   "): a base do PIS e a da COFINS se ajustam juntas; informe o " + outro + " ou retire o " + reg);
    }
    // Needs at least one M215 or M615 and a period starting in 2019 or later; a single finding for
    // the whole file, placed at the first adjustment.
    if (primeiro_ > 0 && !tem1050_ && arquivo.DtIni >= 20190101)
      a.Achado(kAjusteSem1050, primeiro_, primeiroReg_, "", "",
               "ajustes de base em " + primeiroReg_ + " sem o registro 1050 que os detalha (obrigatório a partir de 2019): "
               "informe no bloco 1 um 1050 por ajuste, com os valores por CST");
  }

 private:
  using TChave = std::tuple<std::string, std::string, int64_t>;  // COD_AJ_BC, NUM_DOC, VL_AJ_BC
  std::multimap<TChave, int64_t> pendentes_[2];                    // [0] M215, [1] M615 → line
  bool tem1050_ = false;
  int64_t primeiro_ = 0;
  std::string primeiroReg_;
  const TCampoEfd codAj_{"COD_AJ_BC"}, vlAj_{"VL_AJ_BC"}, numDoc_{"NUM_DOC"}, dtRef_{"DT_REF"};
};
}  // namespace

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoAjustesBase() { return std::make_unique<TVerificacaoAjustesBase>(); }
