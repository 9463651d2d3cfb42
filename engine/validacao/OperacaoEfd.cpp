// The document's direction (IND_OPER) against its items: CST and CFOP of entry or output, and the
// ICMS left in the credit base of a purchase.
#include "CreditosPisCofins.h"
#include "VerificacaoEfd.h"

namespace {
constexpr TRegraEfd kCstOperacao{"cst-operacao", TSeveridade::Erro, TTipoAchado::Operacao,
                                 "CST de PIS/COFINS de entrada em documento de entrada, de saída em documento de saída"};
constexpr TRegraEfd kCfopOperacao{"cfop-operacao", TSeveridade::Erro, TTipoAchado::Operacao,
                                  "CFOP do item começa por 1, 2 ou 3 na entrada e por 5, 6 ou 7 na saída"};
constexpr TRegraEfd kBaseCreditoIcms{"base-credito-icms", TSeveridade::Aviso, TTipoAchado::Operacao,
                                     "a partir de 05/2023 o ICMS não compõe a base do crédito na aquisição"};

bool CstDeEntrada(std::string_view c) {
  return c.size() == 2 && ((c >= "50" && c <= "56") || (c >= "60" && c <= "67") || (c >= "70" && c <= "75") ||
                           c == "98" || c == "99");
}
bool CstDeSaida(std::string_view c) { return c.size() == 2 && ((c >= "01" && c <= "09") || c == "49" || c == "99"); }
bool CstDeCredito(std::string_view c) {
  return c.size() == 2 && ((c >= "50" && c <= "56") || (c >= "60" && c <= "66"));
}

class TVerificacaoOperacao : public TVerificacaoEfd {
 public:
  std::vector<const TRegraEfd*> Regras() const override { return {&kCstOperacao, &kCfopOperacao, &kBaseCreditoIcms}; }
  std::vector<std::string_view> Registros() const override {
    return {"A100", "C100", "D100", "A170", "C170", "C175", "D101", "D105"};
  }

  void Linha(const TLinhaAtual& l, TAchadosEfd& a) override {
    if (l.Tem(indOper_)) {
      documento_.Linha = l.Numero();
      documento_.IndOper = l[indOper_];
      documento_.Reg = l.Reg();
      documento_.Despesas = 0;
      for (const TCampoEfd* c : {&vlFrete_, &vlSeguro_, &vlOutras_}) {
        int64_t v = 0;
        if (l.Tem(*c) && LeValor(l[*c], v)) documento_.Despesas += v;
      }
      return;
    }
    if (l.LinhaDoPai != documento_.Linha || (documento_.IndOper != "0" && documento_.IndOper != "1")) return;
    const bool entrada = documento_.IndOper == "0";
    const auto origem = [&] {
      return " (" + documento_.Reg + " da linha " + std::to_string(documento_.Linha) + ", IND_OPER " + documento_.IndOper + ")";
    };
    for (const TCampoEfd* campo : {&cstPis_, &cstCofins_}) {
      const std::string_view cst = l[*campo];
      if (cst.empty() || (entrada ? CstDeEntrada(cst) : CstDeSaida(cst))) continue;
      a.Achado(kCstOperacao, l.Numero(), l.Reg(), campo->Nome(), cst,
               "CST " + std::string(cst) + (entrada ? " de saída num documento de entrada" : " de entrada num documento de saída") +
                   origem() + ": use " + (entrada ? "um CST de 50 a 56, 60 a 67, 70 a 75, 98 ou 99" : "um CST de 01 a 09, 49 ou 99"));
    }
    const std::string_view cfop = l[cfop_];
    if (!cfop.empty()) {
      const char d = cfop[0];
      const bool deEntrada = d >= '1' && d <= '3', deSaida = d >= '5' && d <= '7';
      if ((entrada && deSaida) || (!entrada && deEntrada))
        a.Achado(kCfopOperacao, l.Numero(), l.Reg(), "CFOP", cfop,
                 "CFOP " + std::string(cfop) + (entrada ? " de saída num documento de entrada" : " de entrada num documento de saída") +
                     origem() + ": use um CFOP que comece por " + (entrada ? "1, 2 ou 3" : "5, 6 ou 7"));
    }
    if (entrada && l.Reg() == "C170" && l.Arquivo.DtIni >= 20230501 && Aquisicao(cfop)) BaseSemIcms(l, a);
  }

 private:
  // The ICMS of a purchase left in the credit base: the base exceeds what the item cost without it.
  // IPI and ICMS-ST stay in the cost, so they widen the limit, and so does the document's freight,
  // insurance and other expenses, whose share of the item the line does not show.
  void BaseSemIcms(const TLinhaAtual& l, TAchadosEfd& a) {
    int64_t item = 0, desconto = 0, icms = 0, ipi = 0, icmsSt = 0;
    if (!LeValor(l[vlItem_], item) || !LeValor(l[vlDesc_], desconto) || !LeValor(l[vlIcms_], icms) ||
        !LeValor(l[vlIpi_], ipi) || !LeValor(l[vlIcmsSt_], icmsSt) || icms <= 0)
      return;
    const int64_t limite = item - desconto - icms + ipi + icmsSt + documento_.Despesas;
    for (const auto& [cst, base] : {std::pair{&cstPis_, &bcPis_}, std::pair{&cstCofins_, &bcCofins_}}) {
      int64_t vlBase = 0;
      if (!CstDeCredito(l[*cst]) || !LeValor(l[*base], vlBase) || vlBase <= limite) continue;
      a.Achado(kBaseCreditoIcms, l.Numero(), l.Reg(), base->Nome(), l[*base],
               std::string(base->Nome()) + " " + FormataValor(vlBase) + " maior que VL_ITEM - VL_DESC - VL_ICMS" +
                   (ipi || icmsSt ? " + VL_IPI + VL_ICMS_ST" : "") +
                   (documento_.Despesas ? " + frete, seguro e outras despesas do documento" : "") + " = " + FormataValor(limite) +
                   ": tire da base de crédito o ICMS de " + FormataValor(icms) + " (períodos a partir de 05/2023)");
      return;  // one finding per item: the COFINS base has the same fault
    }
  }

  // Goods and services bought (natures 01 to 03); returns of sales keep their base.
  static bool Aquisicao(std::string_view cfop) {
    using N = TVornNatBcCred;
    if (!credito::CfopDeAquisicaoInterna(cfop)) return false;
    const N n = credito::NaturezaDoCfop(cfop);
    return n == N::bccAqBensRevenda || n == N::bccAqBensUtiComoInsumo || n == N::bccAqServUtiComoInsumo;
  }

  // The current document (A100, C100 or D100); its items follow it.
  struct {
    int64_t Linha = -1, Despesas = 0;
    std::string IndOper, Reg;
  } documento_;
  const TCampoEfd indOper_{"IND_OPER"}, cstPis_{"CST_PIS"}, cstCofins_{"CST_COFINS"}, cfop_{"CFOP"};
  const TCampoEfd vlItem_{"VL_ITEM"}, vlDesc_{"VL_DESC"}, vlIcms_{"VL_ICMS"}, vlIpi_{"VL_IPI"}, vlIcmsSt_{"VL_ICMS_ST"};
  const TCampoEfd bcPis_{"VL_BC_PIS"}, bcCofins_{"VL_BC_COFINS"};
  const TCampoEfd vlFrete_{"VL_FRT"}, vlSeguro_{"VL_SEG"}, vlOutras_{"VL_OUT_DA"};
};
}  // namespace

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoOperacao() { return std::make_unique<TVerificacaoOperacao>(); }
