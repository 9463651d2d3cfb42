// Each detail line's PIS and COFINS against its base × rate, rounded half up at the cent.
#include "VerificacaoEfd.h"

namespace {
using enum TSeveridade;
constexpr TRegraEfd kArredondamento{"arredondamento", Erro, TTipoAchado::Arredondamento,
                                    "VL_PIS/VL_COFINS do detalhe é a base × alíquota (diferença acima de um centavo)"};
constexpr TRegraEfd kArredondamentoCentavo{"arredondamento-centavo", Aviso, TTipoAchado::Arredondamento,
                                           "VL_PIS/VL_COFINS do detalhe arredondado à metade para cima (diferença de um centavo)"};

// The fields of one tax on a detail line; a rate field may have either name by register.
struct TTributo {
  // Field names are built from the tax: for "PIS" they are VL_PIS, VL_BC_PIS, ALIQ_PIS,
  // ALIQ_PIS_PERC, QUANT_BC_PIS, ALIQ_PIS_QUANT and ALIQ_PIS_R.
  TCampoEfd Valor, Base, Aliquota, AliquotaPerc, Quantidade, AliquotaQuant, AliquotaR;
  explicit TTributo(const std::string& t)
      : Valor("VL_" + t), Base("VL_BC_" + t), Aliquota("ALIQ_" + t), AliquotaPerc("ALIQ_" + t + "_PERC"),
        Quantidade("QUANT_BC_" + t), AliquotaQuant("ALIQ_" + t + "_QUANT"), AliquotaR("ALIQ_" + t + "_R") {}
  // Uses whichever of the two rate names the current line's register has, preferring ALIQ_x, and
  // ALIQ_x_QUANT for the unit rate.
  const TCampoEfd& TaxaPercentual(const TLinhaAtual& l) const { return l.Tem(Aliquota) ? Aliquota : AliquotaPerc; }
  const TCampoEfd& TaxaPorUnidade(const TLinhaAtual& l) const { return l.Tem(AliquotaQuant) ? AliquotaQuant : AliquotaR; }
};

class TVerificacaoArredondamento : public TVerificacaoEfd {
 public:
  std::vector<const TRegraEfd*> Regras() const override { return {&kArredondamento, &kArredondamentoCentavo}; }

  // Registers of the detail blocks that carry an amount with its base and rate.
  std::vector<std::string_view> Registros() const override {
    std::vector<std::string_view> regs;
    const auto& todos = TLayoutEfd::Instancia().Registros();
    for (size_t r = 0; r < todos.size(); ++r) {
      if (std::string_view("ACDFI").find(todos[r].Bloco) == std::string_view::npos) continue;
      for (const TTributo* t : {&pis_, &cofins_}) {
        // A position above 0 means the field exists in that register.
        const auto tem = [&](const TCampoEfd& c) { return c.Posicao(static_cast<int>(r), kUltimaVersaoEfd) > 0; };
        if (tem(t->Valor) && ((tem(t->Base) && (tem(t->Aliquota) || tem(t->AliquotaPerc))) ||
                              (tem(t->Quantidade) && (tem(t->AliquotaQuant) || tem(t->AliquotaR))))) {
          regs.push_back(todos[r].Reg);
          break;
        }
      }
    }
    return regs;
  }

  void Linha(const TLinhaAtual& l, TAchadosEfd& a) override {
    // PIS is checked before COFINS, each on its own fields.
    for (const TTributo* t : {&pis_, &cofins_}) Confere(l, *t, a);
  }

 private:
  void Confere(const TLinhaAtual& l, const TTributo& t, TAchadosEfd& a) {
    const TCampoEfd* base = &t.Base;
    const TCampoEfd* taxa = &t.TaxaPercentual(l);
    bool percentual = true;
    // Base × percent rate is tried first; when the base field is absent or empty, or its rate
    // empty, quantity × unit rate is used, and with neither the tax is not checked.
    if (!l.Tem(*base) || l[*base].empty() || l[*taxa].empty()) {
      base = &t.Quantidade;
      taxa = &t.TaxaPorUnidade(l);
      percentual = false;
      if (!l.Tem(*base) || l[*base].empty() || l[*taxa].empty()) return;
    }
    int64_t vBase = 0, vTaxa = 0, informado = 0;
    // A line with any unreadable operand is skipped without a finding.
    if (!LeValor(l[*base], vBase) || !LeValor(l[*taxa], vTaxa) || !LeValor(l[t.Valor], informado)) return;
    const TProdutoAoCentavo esperado = ProdutoAoCentavo(vBase, vTaxa, percentual);
    // A product out of range is always reported as an error.
    if (!esperado.NaFaixa) {
      a.Achado(kArredondamento, l.Numero(), l.Reg(), t.Valor.Nome(), l[t.Valor],
               std::string(t.Valor.Nome()) + " " + FormataValor(informado) + " ≠ " + std::string(base->Nome()) + " × " +
                   std::string(taxa->Nome()) + ", um valor além de qualquer campo do arquivo: corrija a base ou a alíquota");
      return;
    }
    // Absolute difference in raw units; 100 of them are the boundary between the two rules.
    const int64_t diferenca = informado > esperado.Valor ? informado - esperado.Valor : esperado.Valor - informado;
    if (diferenca == 0) return;
    // The base is shown with 2 decimals when it is money and 3 when it is a quantity; the rate
    // always with 4, and with "%" only when percentual.
    const std::string conta = std::string(base->Nome()) + " " + FormataValor(vBase, percentual ? 2 : 3) + " × " +
                              std::string(taxa->Nome()) + " " + FormataValor(vTaxa, 4) + (percentual ? "%" : "");
    std::string mensagem = std::string(t.Valor.Nome()) + " " + FormataValor(informado) + " ≠ " + conta + " = " +
                           FormataValor(esperado.Valor);
    if (diferenca > 100) {
      mensagem += ": informe " + FormataValor(esperado.Valor) + " ou corrija a base ou a alíquota";
    } else if (esperado.Empate && informado < esperado.Valor) {
      mensagem += ": o valor exato termina em meio centavo (empate ,xx5) e foi arredondado para baixo; arredonde à metade para cima";
    } else {
      mensagem += ": diferença de um centavo; arredonde à metade para cima, em aritmética decimal";
    }
    // The same threshold picks the rule: above 100 the error, up to 100 the one-cent warning.
    a.Achado(diferenca > 100 ? kArredondamento : kArredondamentoCentavo, l.Numero(), l.Reg(), t.Valor.Nome(), l[t.Valor],
             std::move(mensagem));
  }

  const TTributo pis_{"PIS"}, cofins_{"COFINS"};
};
}  // namespace

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoArredondamento() { return std::make_unique<TVerificacaoArredondamento>(); }
