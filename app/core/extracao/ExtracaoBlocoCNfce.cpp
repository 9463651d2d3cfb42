// Block C NFC-e (C100/C175 by item group), their recomputed PIS/COFINS kept for the ERP. The
// period's NFC-e are read with their items in one streamed statement, in document order.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCRegras.h"
#include "Decimal.h"
#include "IndicesErp.h"

using namespace blococ;

namespace {
// A number of the statement as the server orders it: NULL first.
struct NumeroOrdenado {
  bool nulo;
  long double valor;
  explicit NumeroOrdenado(const TDbField& f)
      : nulo(f.IsNull()), valor(nulo ? 0 : std::strtold(f.AsString().c_str(), nullptr)) {}
  int Compara(const NumeroOrdenado& o) const {
    if (nulo || o.nulo) return static_cast<int>(!nulo) - static_cast<int>(!o.nulo);
    return (valor > o.valor) - (valor < o.valor);
  }
};

// An NFC-e item as the statement gave it, kept while its document's items are put in order,
// with its numbers read once for the ordering.
struct ItemNfce {
  TDbField nrItem, cfop, cdProd, cdPis, txPis, cdCofins, txCofins, ttItem;
  NumeroOrdenado ordemItem{nrItem}, ordemTxPis{txPis}, ordemTxCofins{txCofins};
};

int ComparaTexto(const TDbField& a, const TDbField& b) {
  if (a.IsNull() || b.IsNull()) return static_cast<int>(!a.IsNull()) - static_cast<int>(!b.IsNull());
  return a.Texto().compare(b.Texto());
}
// The items of one document in the order of their C175 groups: CFOP, CST, rates, then item.
bool AntesNoGrupo(const ItemNfce& a, const ItemNfce& b) {
  if (int c = ComparaTexto(a.cfop, b.cfop)) return c < 0;
  if (int c = ComparaTexto(a.cdPis, b.cdPis)) return c < 0;
  if (int c = a.ordemTxPis.Compara(b.ordemTxPis)) return c < 0;
  if (int c = a.ordemTxCofins.Compara(b.ordemTxCofins)) return c < 0;
  return a.ordemItem.Compara(b.ordemItem) < 0;
}
}  // namespace

void TExtracaoBlocoC::Nfce() {
  if (!opcoes_.IncluiNfce || Estabelecimento().SemNfce) return;
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const std::string contaC175 = ContaContabilMov("C175", "1");
  // One pass: the headers in key order (along their primary key, no sort), each joined to its
  // items by the items' primary key; a document's items are put in the order of their groups here.
  qr1->Clear();
  // Only the columns the registers use: the header's are repeated on every item row.
  Linhas(*qr1, {"select", "nfce.nr_nfce,", "nfce.dt_emis,", "nfce.dt_saida,", "nfce.cd_sitdoc,", "nfce.cd_modelo,",
                "nfce.nr_serie,", "nfce.nr_chave,", "nfce.vl_desc,", "nfce.vl_prod,", "nfce.vl_seguro,",
                "nfce.vl_outras,", "nfce.vl_bc,", "nfce.vl_icms,", "nfce.vl_icmsst,", "nfce.vl_pis,",
                "nfce.vl_cofins,", "nfce.sn_transmitida,", "nfce.cd_fil,", "nfceitem.nr_item,", "nfceitem.cd_prod,", "nfceitem.cd_pis,", "nfceitem.tx_pis,",
                "nfceitem.cd_cofins,", "nfceitem.tx_cofins,", "nfceitem.tt_item,", "cfopitem.nr_cfop", "from nfce"});
  if (juncoesNfce_.empty())
    juncoesNfce_ = {"left join filial" + PelaChavePrimaria(db0, "filial") + " on filial.cd_fil = nfce.cd_fil",
                    "left join cfop" + PelaChavePrimaria(db0, "cfop") + " on cfop.cd_cfop = nfce.cd_cfop"};
  for (const std::string& juncao : juncoesNfce_) qr1->Add(juncao);
  Linhas(*qr1, {// By the header's primary key: another store's NFC-e with the same store number,
                // series and number would otherwise repeat every item.
                "left join nfceitem on (nfceitem.nr_nfce = nfce.nr_nfce and nfceitem.cd_fil = nfce.cd_fil and "
                "nfceitem.nr_serie = nfce.nr_serie)",
                "left join cfop cfopitem on cfopitem.cd_cfop = nfceitem.cd_cfop", "where"});
  qr1->Add("nfce.dt_emis >= \"" + DataSQL(opcoes_.DataInicial) + "\"");
  qr1->Add("and");
  qr1->Add("nfce.dt_emis <= \"" + DataSQL(opcoes_.DataFinal) + "\"");
  NfceQueContam(*qr1);
  qr1->Add("and " + DoEstabelecimentoProprio("nfce.cd_fil", "nfce.nr_chave"));
  // The documents' key: the file's order.
  qr1->Add("order by nfce.cd_fil,nfce.nr_serie,nfce.nr_nfce");
  qr1->OpenStreamed();
  {
    // Positions looked up once: the loop below runs for every item of the month.
    const int colNfce = qr1->Coluna("nr_nfce"), colSerie = qr1->Coluna("nr_serie"), colFil = qr1->Coluna("cd_fil"),
              colItem = qr1->Coluna("nr_item"), colCfop = qr1->Coluna("nr_cfop"), colProd = qr1->Coluna("cd_prod"),
              colPis = qr1->Coluna("cd_pis"), colTxPis = qr1->Coluna("tx_pis"), colCofins = qr1->Coluna("cd_cofins"),
              colTxCofins = qr1->Coluna("tx_cofins"), colTotal = qr1->Coluna("tt_item");
    std::vector<ItemNfce> itens;
    std::vector<std::size_t> ordem;
    while (!qr1->Eof()) {
      const TDbQuery& n = *qr1;
      const std::string nrNfce = Txt(n, "nr_nfce"), serie = Txt(n, "nr_serie"),
                        dtEmis = Txt(n, "dt_emis"), cdSitdoc = Txt(n, "cd_sitdoc"), cdFil = Txt(n, "cd_fil"),
                        transmitida = Txt(n, "sn_transmitida");
      // This NFC-e's rows: the cursor stays on them until the next document's first row.
      auto doDocumento = [&] {
        return !qr1->Eof() && n.Texto(colNfce) == nrNfce && n.Texto(colSerie) == serie && n.Texto(colFil) == cdFil;
      };
      SetCaption("Registro C100 Saidas (65): " + serie + " " + Txt(n, "dt_saida") + " " + nrNfce);
      Lendo("NFC-e", nrNfce + " série " + serie, cdFil);
      AbreC010();
      TRegistroC100& c100 = bc.RegistroC100New();
      const int64_t sit = Inteiro(n, "cd_sitdoc");
      if (sit >= 0 && sit <= 8) c100.COD_SIT = static_cast<TVornCodSit>(sit);
      const bool semValores = SituacaoSemValores(c100.COD_SIT);
      c100.IND_OPER = TVornIndTipoOper::tpSaidaPrestacao;
      c100.IND_EMIT = TVornEmitente::edEmissaoPropria;
      // An NFC-e names no participant: its buyer is a consumer the file need not register.
      c100.COD_PART.clear();
      c100.COD_MOD = Txt(n, "cd_modelo");
      c100.SER = SeriePropria(serie);
      c100.NUM_DOC = nrNfce.empty() ? "0" : nrNfce;
      c100.CHV_NFE = Txt(n, "nr_chave");
      ConfereChave(c100);
      c100.DT_DOC = n.FieldByName("dt_emis").AsDate();
      c100.DT_E_S = n.FieldByName("dt_saida").AsDate();
      c100.IND_PGTO = TVornIndPgto::tpSemPagamento;
      c100.IND_FRT = TVornIndFrt::tfSemCobrancaFrete;
      c100.VL_FRT = c100.VL_ABAT_NT = c100.VL_BC_ICMS_ST = c100.VL_ICMS_ST = c100.VL_IPI = c100.VL_PIS_ST =
          c100.VL_COFINS_ST = Currency(0);
      c100.VL_PIS = Currency(Num(n, "vl_pis"));
      c100.VL_COFINS = Currency(Num(n, "vl_cofins"));
      if (semValores) {
        c100.VL_DOC = c100.VL_DESC = c100.VL_MERC = c100.VL_SEG = c100.VL_OUT_DA = c100.VL_BC_ICMS = c100.VL_ICMS =
            Currency(0);
      } else {
        c100.VL_DOC = c100.COD_SIT == TVornCodSit::sdfComplementar
                          ? Currency(0)
                          : Currency(Num(n, "vl_prod") - Num(n, "vl_desc") + Num(n, "vl_seguro") + Num(n, "vl_outras") +
                                     Num(n, "vl_icmsst"));
        c100.VL_DESC = Currency(Num(n, "vl_desc"));
        c100.VL_MERC = Currency(Num(n, "vl_prod"));
        c100.VL_SEG = Currency(Num(n, "vl_seguro"));
        c100.VL_OUT_DA = Currency(Num(n, "vl_outras"));
        c100.VL_BC_ICMS = Currency(Num(n, "vl_bc"));
        c100.VL_ICMS = Currency(Num(n, "vl_icms"));
      }
      Currency somaPis = c100.VL_PIS, somaCofins = c100.VL_COFINS;
      const Currency vlProd = n.FieldByName("vl_prod").AsCurrency(), vlDesc = n.FieldByName("vl_desc").AsCurrency();
      const Currency pisGravado = somaPis, cofinsGravado = somaCofins;
      bool comItens = false;

      if (!semValores) {
        somaPis = somaCofins = Currency(0);
        struct Grupo {
          std::string cfop, cdPis, cdCofins, cdProd;
          Currency txPis{0}, txCofins{0}, opr{0}, desc{0}, base{0};
        } g;
        bool aberto = false;
        std::string runCfop, runPis;
        auto fecha = [&]() {
          if (!aberto) return;
          TRegistroC175& c175 = bc.RegistroC175New();
          c175.CFOP = g.cfop;
          c175.VL_OPR = g.opr;
          c175.VL_DESC = g.desc;
          const int64_t cst = StrToInt(g.cdPis, "cd_pis");
          c175.CST_PIS = Cst<TVornCstPis>(cst, c175.CST_PIS);
          if (cst >= 4 && cst <= 9 && cdSitdoc == "00" && transmitida == "1")
            GravaM400800(3, g.cdProd, g.opr, g.cdPis);
          auto base = [&]() {
            Currency b = g.base;
            if (liminar_ && b > c100.VL_ICMS) b -= c100.VL_ICMS;
            return b;
          };
          if (g.txPis > Currency(0)) {
            const Currency b = base();
            c175.VL_BC_PIS = b;
            c175.ALIQ_PIS = g.txPis;
            c175.QUANT_BC_PIS = c175.ALIQ_PIS_QUANT = Variant();
            c175.VL_PIS = decimal::Tributo(b, g.txPis);
          } else {
            c175.VL_BC_PIS = c175.ALIQ_PIS = c175.VL_PIS = Currency(0);
          }
          somaPis += Currency(NumeroDe(c175.VL_PIS));
          geracao_.vlpisM200 += NumeroDe(c175.VL_PIS);
          c175.CST_COFINS = Cst<TVornCstCofins>(StrToInt(g.cdCofins, "cd_cofins"), c175.CST_COFINS);
          if (g.txCofins > Currency(0)) {
            const Currency b = base();
            c175.VL_BC_COFINS = b;
            c175.ALIQ_COFINS = g.txCofins;
            c175.QUANT_BC_COFINS = c175.ALIQ_COFINS_QUANT = Variant();
            c175.VL_COFINS = decimal::Tributo(b, g.txCofins);
          } else {
            c175.VL_BC_COFINS = c175.ALIQ_COFINS = c175.VL_COFINS = Currency(0);
          }
          somaCofins += Currency(NumeroDe(c175.VL_COFINS));
          geracao_.vlcofinsM200 += NumeroDe(c175.VL_COFINS);
          c175.COD_CTA = Conta(contaC175, "C175", "1");
          c175.INFO_COMPL.clear();
          geracao_.Apuracao.Soma(c175, g.cdProd);
          aberto = false;
        };
        itens.clear();
        for (; doDocumento(); qr1->Next()) {
          const TDbQuery& it = *qr1;
          TDbField nrItem = it.Field(colItem);
          if (nrItem.IsNull()) continue;  // an NFC-e without items
          itens.push_back({std::move(nrItem), it.Field(colCfop), it.Field(colProd), it.Field(colPis),
                           it.Field(colTxPis), it.Field(colCofins), it.Field(colTxCofins), it.Field(colTotal)});
        }
        // The items stay where they are: only their positions are sorted.
        ordem.resize(itens.size());
        for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](std::size_t a, std::size_t b) { return AntesNoGrupo(itens[a], itens[b]); });
        int64_t item = 0;
        for (std::size_t posicao : ordem) {
          const ItemNfce& it = itens[posicao];
          comItens = true;
          const std::string cfop = it.cfop.AsString(), cdPis = it.cdPis.AsString();
          // Checked on the item's own row, so that an error names it; its group uses them later.
          LendoItem(++item, it.cdProd.AsString());
          StrToInt(cdPis, "cd_pis");
          StrToInt(it.cdCofins.AsString(), "cd_cofins");
          const Currency txPis = it.txPis.AsCurrency();
          const bool novaCfop = !aberto || cfop != g.cfop;
          const bool novoRun = novaCfop || cdPis != runPis;
          if (aberto && (novoRun || txPis != g.txPis)) fecha();
          if (novaCfop)
            SetCaption("Registro C175 Saidas (65): " + ZeroEsquerdaInt(1, 4) + " " + it.cdProd.AsString() + " " + cfop +
                       " " + nrNfce + " " + dtEmis);
          if (novoRun) {
            runPis = cdPis;
            g.cdProd = it.cdProd.AsString();
            g.cdCofins = it.cdCofins.AsString();
          }
          if (!aberto) {
            g.cfop = cfop;
            g.cdPis = cdPis;
            g.txPis = txPis;
            g.opr = g.desc = g.base = Currency(0);
            aberto = true;
          }
          // The operation's gross value, the item's share of the document's discount beside it.
          const Currency tt = it.ttItem.AsCurrency();
          const Currency desc = decimal::Rateio(vlDesc, tt, vlProd);
          g.opr += tt;
          g.desc += desc;
          g.base += tt - desc;
          g.txPis = txPis;
          g.txCofins = it.txCofins.AsCurrency();
        }
        fecha();
        // The header's stored values are those of the previous run's write-back.
        if (comItens) {
          c100.VL_PIS = somaPis;
          c100.VL_COFINS = somaCofins;
        }
      }
      while (doDocumento()) qr1->Next();

      // Written to the ERP once the file is complete; an NFC-e whose items are not found keeps
      // its stored values.
      if (comItens)
        geracao_.RetornoNfce.Adiciona(cdFil, serie, nrNfce, dtEmis, somaPis.ToExtended(), somaCofins.ToExtended(),
                                      pisGravado.ToExtended(), cofinsGravado.ToExtended());
      DocumentoPronto();
    }
    qr1->Close();
  }
}
