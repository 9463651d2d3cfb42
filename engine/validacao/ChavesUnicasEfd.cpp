// Lines that must be unique under their parent by a set of fields: the tax authority's validator
// refuses the file when two of them repeat the key.
#include <charconv>
#include <unordered_map>

#include "VerificacaoEfd.h"

namespace {
using enum TSeveridade;
constexpr TRegraEfd kUnicoC175{"unico-c175", Erro, TTipoAchado::Duplicidade, "um C175 por CFOP, CST e alíquotas em cada C100"};
constexpr TRegraEfd kUnicoM210{"unico-m210", Erro, TTipoAchado::Duplicidade, "um M210/M610 por COD_CONT e alíquotas"};
constexpr TRegraEfd kUnicoM400{"unico-m400", Erro, TTipoAchado::Duplicidade, "um M400/M800 por CST"};
constexpr TRegraEfd kUnicoM410{"unico-m410", Erro, TTipoAchado::Duplicidade, "um M410/M810 por NAT_REC, COD_CTA e DESC_COMPL em cada M400/M800"};
constexpr TRegraEfd kUnicoM105{"unico-m105", Erro, TTipoAchado::Duplicidade, "um M105/M505 por NAT_BC_CRED e CST em cada M100/M500"};
constexpr TRegraEfd kNumItem{"num-item", Erro, TTipoAchado::Duplicidade, "um NUM_ITEM por item em cada documento"};

struct TChave {
  const TRegraEfd& Regra;
  std::string_view Reg;
  std::vector<std::string_view> Campos;
  std::string_view Conselho;  // what to do about it
};

const std::vector<TChave>& Chaves() {
  static const std::vector<TChave> chaves{
      {kUnicoC175, "C175", {"CFOP", "CST_PIS", "ALIQ_PIS", "ALIQ_PIS_QUANT", "CST_COFINS", "ALIQ_COFINS", "ALIQ_COFINS_QUANT"}, "junte os valores numa linha só"},
      {kUnicoM210, "M210", {"COD_CONT", "ALIQ_PIS", "ALIQ_PIS_QUANT"}, "junte as bases numa linha só"},
      {kUnicoM210, "M610", {"COD_CONT", "ALIQ_COFINS", "ALIQ_COFINS_QUANT"}, "junte as bases numa linha só"},
      {kUnicoM400, "M400", {"CST_PIS"}, "junte as receitas num M400 só"},
      {kUnicoM400, "M800", {"CST_COFINS"}, "junte as receitas num M800 só"},
      {kUnicoM410, "M410", {"NAT_REC", "COD_CTA", "DESC_COMPL"}, "junte as receitas numa linha só"},
      {kUnicoM410, "M810", {"NAT_REC", "COD_CTA", "DESC_COMPL"}, "junte as receitas numa linha só"},
      {kUnicoM105, "M105", {"NAT_BC_CRED", "CST_PIS"}, "junte as bases numa linha só"},
      {kUnicoM105, "M505", {"NAT_BC_CRED", "CST_COFINS"}, "junte as bases numa linha só"},
      {kNumItem, "C170", {"NUM_ITEM"}, "numere os itens do documento sem repetir"},
      {kNumItem, "A170", {"NUM_ITEM"}, "numere os itens do documento sem repetir"},
  };
  return chaves;
}

class TVerificacaoChavesUnicas : public TVerificacaoEfd {
 public:
  TVerificacaoChavesUnicas() {
    for (const TChave& c : Chaves()) {
      TEstadoChave& e = estados_[c.Reg];
      e.Chave = &c;
      for (std::string_view nome : c.Campos) e.Campos.emplace_back(nome);
      for (std::string_view nome : c.Campos) {
        const TRegistroLayout* r = TLayoutEfd::Instancia().Busca(c.Reg);
        bool numero = false;
        for (const TCampoLayout& f : r->Campos) numero |= f.Nome == nome && f.Tipo == TTipoCampo::Numero;
        e.Numerico.push_back(numero);
      }
    }
  }
  std::vector<const TRegraEfd*> Regras() const override {
    return {&kUnicoC175, &kUnicoM210, &kUnicoM400, &kUnicoM410, &kUnicoM105, &kNumItem};
  }
  std::vector<std::string_view> Registros() const override {
    std::vector<std::string_view> regs;
    for (const TChave& c : Chaves()) regs.push_back(c.Reg);
    return regs;
  }

  void Linha(const TLinhaAtual& l, TAchadosEfd& a) override {
    TEstadoChave& e = estados_.find(l.Reg())->second;
    if (e.Pai != l.LinhaDoPai) {
      e.Pai = l.LinhaDoPai;
      e.Vistas.Limpa();
    }
    // Numbers are compared as numbers: "1,65" and "1,6500" are one rate, "1" and "001" one item.
    chave_.clear();
    for (size_t i = 0; i < e.Campos.size(); ++i) {
      const std::string_view v = l[e.Campos[i]];
      int64_t n = 0;
      if (e.Numerico[i] && !v.empty() && LeValor(v, n)) {
        char numero[24];
        chave_.append(numero, std::to_chars(numero, numero + sizeof numero, n).ptr);
      } else {
        chave_ += v;
      }
      chave_ += '|';
    }
    const int64_t antes = e.Vistas.Insere(chave_, l.Numero());
    if (antes == 0) return;
    std::string campos;
    for (size_t i = 0; i < e.Campos.size(); ++i) {
      if (i) campos += ", ";
      campos += std::string(e.Campos[i].Nome()) + " " + Utf8DoArquivo(l[e.Campos[i]]);
    }
    a.Achado(e.Chave->Regra, l.Numero(), l.Reg(), e.Campos[0].Nome(), l[e.Campos[0]],
             std::string(l.Reg()) + " repetido: a linha " + std::to_string(antes) + " já tem " + campos +
                 (l.LinhaDoPai ? " sob o mesmo registro pai" : "") + "; " + std::string(e.Chave->Conselho));
  }

 private:
  // Keys seen under one parent → the line of the first. A parent has a few lines as a rule:
  // their keys sit in a list reused from parent to parent, without an allocation per line; a
  // parent with many lines also gets a hash table.
  class TVistas {
   public:
    // The line that already has `chave`, or 0 after noting it at `linha`.
    int64_t Insere(const std::string& chave, int64_t linha) {
      if (usadas_ <= kLista) {
        for (size_t i = 0; i < usadas_; ++i)
          if (lista_[i].first == chave) return lista_[i].second;
        if (usadas_ < kLista) {
          if (usadas_ == lista_.size()) lista_.emplace_back();
          lista_[usadas_].first.assign(chave);
          lista_[usadas_++].second = linha;
          return 0;
        }
        for (const auto& [c, n] : lista_) mapa_.emplace(c, n);
        ++usadas_;  // from here on, the table
      }
      const auto [it, nova] = mapa_.try_emplace(chave, linha);
      return nova ? 0 : it->second;
    }
    void Limpa() {
      if (usadas_ > kLista) mapa_.clear();
      usadas_ = 0;
    }

   private:
    static constexpr size_t kLista = 16;
    std::vector<std::pair<std::string, int64_t>> lista_;
    size_t usadas_ = 0;
    std::unordered_map<std::string, int64_t> mapa_;
  };
  struct TEstadoChave {
    const TChave* Chave = nullptr;
    std::vector<TCampoEfd> Campos;
    std::vector<bool> Numerico;
    int64_t Pai = -1;
    TVistas Vistas;  // under the current parent
  };
  std::unordered_map<std::string_view, TEstadoChave> estados_;
  std::string chave_;
};
}  // namespace

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoChavesUnicas() { return std::make_unique<TVerificacaoChavesUnicas>(); }
