// Block C fiscal coupon reductions (C400/C405/C481/C485), when chosen.
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCRegras.h"

using namespace blococ;

// This method writes nothing unless IncluiCupomFiscal is set. The order of qr5 is the order for
// everything else: the C400s, the reductions walked through qr2 and the coupon items streamed
// through qr6.
void TExtracaoBlocoC::Cupons() {
  if (!opcoes_.IncluiCupomFiscal) return;
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);
  qr5->Clear();
  Linhas(*qr5, {"select", "ze12.nr_loja,", "ze12.dt_mov,", "ze12.nr_fab,", "ze12.nr_ecf,", "ze01.tp_ecf,",
                "empresa.nm_emp", "from ze12", "left join ze01 on ze01.nr_fab = ze12.nr_fab",
                "left join empresa on empresa.cd_loja = ze12.nr_loja", "where"});
  qr5->Add("ze12.dt_mov >= \"" + ini + "\"");
  qr5->Add("and");
  qr5->Add("ze12.dt_mov <= \"" + fin + "\"");
  Linhas(*qr5, {"and", "empresa.sn_lojavenda = \"1\""});
  qr5->Add("and " + DoEstabelecimento("ze12.nr_loja"));
  // Grouping by nr_fab gives one row per printer, and nr_ecf orders the printers.
  Linhas(*qr5, {"group by ze12.nr_fab", "order by ze12.nr_ecf"});
  qr5->Open();

  const std::string contaC481 = ContaContabil("C481"), contaC485 = ContaContabil("C485");

  // The period is read in three statements, not three per printer and day: the reductions
  // (kept, a row per printer and day), the grand totals, and the coupon items as a stream in
  // the order the printers and their days are written.
  std::map<std::string, std::size_t> posicao;  // a printer's place in qr5
  std::string listaFab;
  for (qr5->First(); !qr5->Eof(); qr5->Next()) {
    const std::string nrFab = Txt(*qr5, "nr_fab");
    // Only a printer's first appearance gets a place, numbered 0, 1, 2 in qr5 order. The same pass
    // builds the quoted, escaped list such as "A","B" used in the IN and FIELD clauses.
    if (posicao.emplace(nrFab, posicao.size()).second)
      listaFab += (listaFab.empty() ? "\"" : ",\"") + db0.Escape(nrFab) + "\"";
  }
  // With no printers the other statements are never opened, so none of them runs with an empty IN
  // list.
  if (posicao.empty()) {
    qr5->Close();
    return;
  }
  const std::string periodo = "dt_mov >= \"" + ini + "\" and dt_mov <= \"" + fin + "\"";
  qr2->Clear();
  qr2->Add("select * from ze12 where " + periodo + " and nr_fab in (" + listaFab + ") order by nr_fab,dt_mov,nr_ecf");
  qr2->Open();
  // The reductions are ordered by nr_fab, so each printer's rows are contiguous; the map is used
  // with VoltaA below to go back to a printer's first row.
  const auto reducoes = InicioDeCada(*qr2, "nr_fab");

  std::map<std::string, double> grandeTotal;  // by printer and day
  qr3->Clear();
  qr3->Add("select nr_fab, dt_mov, sum(vl_gt) as vlgt from ze02 where " + periodo + " and nr_fab in (" + listaFab +
           ") group by nr_fab, dt_mov");
  qr3->Open();
  // The key is nr_fab and dt_mov joined by "|", built from the same text as the lookup in the day
  // loop, so the two must keep the same format.
  for (qr3->First(); !qr3->Eof(); qr3->Next())
    grandeTotal[Txt(*qr3, "nr_fab") + "|" + Txt(*qr3, "dt_mov")] = Num(*qr3, "vlgt");
  qr3->Close();

  qr6->Clear();
  Linhas(*qr6, {"select", "ze15.nr_fab,", "ze15.dt_mov,", "ze15.cd_prod,", "ze15.vl_total as vltotal,",
                "(ze14.vl_liquido/ze14.vl_subtotal) as txdesc,", "produto.cd_pis,", "produto.tx_pis,",
                "produto.cd_cofins,", "produto.tx_cofins,", "cfop.nr_cfop", "from ze15",
                "left join ze14 on (ze14.nr_coo=ze15.nr_coo and ze14.nr_fab=ze15.nr_fab and ze14.dt_mov=ze15.dt_mov)",
                "left join produto on produto.cd_prod = ze15.cd_prod",
                "left join cfop on cfop.cd_cfop = produto.cd_cfop", "where"});
  qr6->Add("ze15.dt_mov >= \"" + ini + "\" and ze15.dt_mov <= \"" + fin + "\"");
  qr6->Add("and ze15.nr_fab in (" + listaFab + ")");
  Linhas(*qr6, {"and", "ze15.cd_prod <> \"\"", "and", "ze14.sn_canc = \"N\"", "and", "ze15.sn_canc = \"N\""});
  // FIELD orders the items by the printers' places in listaFab, then by day and product, which is
  // the order the loops below consume them. The stream is read forward only, so any other order
  // would make the matching below lose items.
  qr6->Add("order by field(ze15.nr_fab," + listaFab + "),ze15.dt_mov,ze15.cd_prod");
  qr6->OpenStreamed();

  struct ItemCupom {
    std::string cdProd, cdPis, cdCofins;
    double txPis = 0, txCofins = 0, valor = 0;
  };
  std::vector<ItemCupom> itens;
  std::size_t ecf = 0;
  // ecf advances together with qr5, so it equals the place that posicao gave the current printer.
  for (qr5->First(); !qr5->Eof(); qr5->Next(), ++ecf) {
    const std::string nrFab = Txt(*qr5, "nr_fab");
    SetCaption("Registro C400 " + Txt(*qr5, "nr_ecf") + " " + nrFab);
    Lendo("ECF", nrFab, Txt(*qr5, "nr_loja"));
    AbreC010();
    TRegistroC400& c400 = bc.RegistroC400New();
    c400.COD_MOD = "2D";
    c400.ECF_MOD = Txt(*qr5, "tp_ecf");
    c400.ECF_FAB = nrFab;
    c400.ECF_CX = static_cast<int>(Inteiro(*qr5, "nr_ecf"));

    const auto reducao = reducoes.find(nrFab);
    // A printer with no reduction in the period keeps its C400 but gets no C405. Its items are
    // passed over by the skip below when a later printer's day is read.
    if (reducao == reducoes.end()) continue;
    for (qr2->VoltaA(reducao->second); !qr2->Eof() && Txt(*qr2, "nr_fab") == nrFab; qr2->Next()) {
      const TDateTime dia = qr2->FieldByName("dt_mov").AsDate();
      const std::string diaTxt = Txt(*qr2, "dt_mov");
      SetCaption("Registro C405 " + Txt(*qr2, "nr_ecf") + " " + diaTxt);
      TRegistroC405& c405 = bc.RegistroC405New();
      c405.DT_DOC = dia;
      c405.CRO = static_cast<int>(Inteiro(*qr2, "nr_cro"));
      c405.CRZ = static_cast<int>(Inteiro(*qr2, "nr_crz"));
      c405.NUM_COO_FIN = static_cast<int>(Inteiro(*qr2, "nr_coo"));
      const auto gt = grandeTotal.find(nrFab + "|" + diaTxt);
      // A printer and day with no ze02 row gets a grand total of 0.
      c405.GT_FIN = Currency(gt == grandeTotal.end() ? 0 : gt->second);
      c405.VL_BRT = Currency(Num(*qr2, "vl_vendabruta"));

      // This day's coupon items: the stream stands on them, past those of days without a reduction.
      itens.clear();
      // Each item is compared by printer place and day with the current reduction. For ecf 1 and
      // day 05: an item at place 1 on day 04 is skipped, one on day 05 is kept, and one on day 06
      // stops the loop and stays in the stream for that day.
      for (; !qr6->Eof(); qr6->Next()) {
        const auto lugar = posicao.find(Txt(*qr6, "nr_fab"));
        if (lugar == posicao.end()) continue;  // the printer's code written otherwise than in its reductions
        const std::size_t p = lugar->second;
        const std::string d = Txt(*qr6, "dt_mov");
        if (p > ecf || (p == ecf && d > diaTxt)) break;
        if (p < ecf || d < diaTxt) continue;
        // The item's value is its total scaled by its coupon's net-to-subtotal ratio, rounded:
        // 10.00 with a ratio of 0.9 gives 9.00.
        itens.push_back({Txt(*qr6, "cd_prod"), Txt(*qr6, "cd_pis"), Txt(*qr6, "cd_cofins"), Num(*qr6, "tx_pis"),
                         Num(*qr6, "tx_cofins"), Arredonda(2, Num(*qr6, "vltotal") * Num(*qr6, "txdesc"))});
      }

      // The day's items are walked twice: the pass with pis 1 writes C481s and the pass with pis 0
      // writes C485s.
      for (int pis = 1; pis >= 0; --pis) {
        std::string prod, codigo;
        double taxa = 0, valor = 0;
        bool aberto = false;
        // fecha writes one register for the open group and then closes it. Calling it with no
        // group open does nothing, which makes the call after the item loop harmless on a day with
        // no items.
        auto fecha = [&]() {
          if (!aberto) return;
          const Variant zero(Currency(0));
          if (pis) {
            TRegistroC481& r = bc.RegistroC481New();
            const int64_t c = StrToInt(codigo);
            // The CST is set only for codes 1 to 9, 49 and 99; any other code leaves the
            // register's CST as RegistroC481New made it.
            if ((c >= 1 && c <= 9) || c == 49 || c == 99) r.CST_PIS = Cst<TVornCstPis>(c, r.CST_PIS);
            r.VL_ITEM = Currency(valor);
            if (taxa > 0) {
              r.VL_BC_PIS = Currency(valor);
              r.ALIQ_PIS = Currency(taxa);
              // The value is the base times the rate over 100: 200.00 at 0.65 gives 1.30.
              r.VL_PIS = NumeroDe(r.VL_BC_PIS) * NumeroDe(r.ALIQ_PIS) / 100;
            } else {
              // With no positive rate, the base, rate and value are all written as zero.
              r.VL_BC_PIS = r.ALIQ_PIS = r.VL_PIS = zero;
            }
            r.COD_ITEM = prod;
            r.COD_CTA = Conta(contaC481, "C481");
            geracao_.Apuracao.Soma(r);
          } else {
            TRegistroC485& r = bc.RegistroC485New();
            const int64_t c = StrToInt(codigo);
            if ((c >= 1 && c <= 9) || c == 49 || c == 99) r.CST_COFINS = Cst<TVornCstCofins>(c, r.CST_COFINS);
            r.VL_ITEM = Currency(valor);
            if (taxa > 0) {
              r.VL_BC_COFINS = Currency(valor);
              r.ALIQ_COFINS = Currency(taxa);
              r.VL_COFINS = NumeroDe(r.VL_BC_COFINS) * NumeroDe(r.ALIQ_COFINS) / 100;
            } else {
              r.VL_BC_COFINS = r.ALIQ_COFINS = r.VL_COFINS = zero;
            }
            r.COD_ITEM = prod;
            r.COD_CTA = Conta(contaC485, "C485");
            geracao_.Apuracao.Soma(r);
          }
          aberto = false;
        };
        for (const ItemCupom& item : itens) {
          const std::string& cd = item.cdProd;
          SetCaption(std::string(pis ? "Registro C481 " : "Registro C485 ") + diaTxt + " " + cd);
          // Items come sorted by product within a day, so each product forms one group per day.
          // Its code and rate are taken from its first item, and the values of all its items are
          // summed.
          if (aberto && cd != prod) fecha();
          if (!aberto) {
            prod = cd;
            codigo = pis ? item.cdPis : item.cdCofins;
            taxa = pis ? item.txPis : item.txCofins;
            valor = 0;
            aberto = true;
          }
          valor += item.valor;
        }
        // This closes the last product's group of the pass.
        fecha();
      }
    }
  }
  // Each query is closed only after every printer has been written.
  qr6->Close();
  qr2->Close();
  qr5->Close();
}
