/*
 * Checks the ERP's data for the run's period and company for documents the blocks would leave out,
 * miscount or write with impossible amounts. Confere runs one query in which each row is a problem
 * and passes each row to Falha with a message built by a lambda. The CT-e list instead goes to
 * Mensagem as warnings. The three period filters built at the start of Executa are shared by many
 * checks, and some checks run only when the options include NFC-e or coupons.
 */
#include "ConferenciaErp.h"

#include "ConsultaErp.h"
#include "Funcoes.h"
#include "TextoVisivel.h"

using namespace erp;

namespace {
// An amount as the server gives it ("1500.00"), with the decimal comma; NULL as "nulo".
std::string Valor(const TDbQuery& q, const std::string& campo) {
  // NULL is tested before the text is read, so it shows as "nulo"; "1500.00" becomes "1500,00".
  if (q.FieldByName(campo).IsNull()) return "nulo";
  std::string v = Txt(q, campo);
  for (char& c : v)
    if (c == '.') c = ',';
  return v;
}

// Every identifying field in a message passes through TextoVisivel with 60.
std::string Texto(const TDbQuery& q, const std::string& campo) { return TextoVisivel(Txt(q, campo), 60); }

// These builders name a document the way each message starts: its number, its store and, for
// purchases, the supplier. Item appends the item number and its product column.
std::string Entrada(const TDbQuery& q) {
  return "NF de entrada " + Texto(q, "nr_nf") + " da loja " + Texto(q, "cd_fil") + " (fornecedor " +
         Texto(q, "cd_forn") + ")";
}
std::string Saida(const TDbQuery& q) { return "NF-e " + Texto(q, "nr_nf") + " da loja " + Texto(q, "cd_fil"); }
std::string Nfce(const TDbQuery& q) {
  return "NFC-e " + Texto(q, "nr_nfce") + " série " + Texto(q, "nr_serie") + " da loja " + Texto(q, "cd_fil");
}
std::string Item(const TDbQuery& q, const char* produto = "cd_mat") {
  return ", item " + Texto(q, "nr_item") + " (produto " + Texto(q, produto) + ")";
}

// The documents a run reads, by the family's own period column.
std::string Periodo(const std::string& coluna, const std::string& ini, const std::string& fin) {
  // Both ends are included, compared against the text DataSQL gives for the run's dates.
  return coluna + " >= \"" + ini + "\" and " + coluna + " <= \"" + fin + "\"";
}

// A date that cannot place its document in any period.
std::string SemData(const std::string& coluna) { return "(" + coluna + " is null or " + coluna + " < \"1900-01-01\")"; }
}  // namespace

// F is any callable that takes the query row and returns its message. There is one Falha per row,
// so a query with no rows reports nothing.
template <typename F>
void TConferenciaErp::Confere(const std::string& sql, F mensagem) {
  TDbQuery q(db0);
  q.Add(sql);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) geracao_.Falha(mensagem(q));
  q.Close();
}

void TConferenciaErp::Executa() {
  SetCaption("Conferindo os dados do ERP");
  // ini and fin are the run's first and last dates as DataSQL text, used by every period filter
  // below.
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);
  // Only the company's stores: another company's data is not this file's.
  const std::string entradas = "nfent.sn_enc = \"1\" and nfent.sn_canc = \"0\" and " +
                               Periodo("nfent.dt_entrada", ini, fin) + " and " + DaEmpresa("nfent.cd_fil");
  // entradas, saidas and nfces are also embedded in the master-table subqueries below, so changing
  // them changes which keys those checks look at.
  const std::string saidas = "nf.sn_transmitida = \"1\" and nf.sn_canc = \"0\" and nf.sn_inutil = \"0\" and " +
                             Periodo("nf.dt_emis", ini, fin) + " and " + DaEmpresa("nf.cd_fil");
  const std::string nfces = "nfce.sn_transmitida = \"1\" and nfce.sn_canc = \"0\" and nfce.sn_inutil = \"0\" and " +
                            Periodo("nfce.dt_emis", ini, fin) + " and " + DaEmpresa("nfce.cd_fil");

  // Purchases: the header against its items, as C100 and C170 would write them.
  Confere("select nfent.nr_nf, nfent.cd_fil, nfent.cd_forn, nfent.vl_prod, nfent.vl_desc, "
          "sum(round(nfentit.qt_prod * nfentit.vl_compra, 2)) as soma, count(nfentit.item) as itens "
          "from nfent join nfentit on nfentit.nr_nfent = nfent.nr_nfent where nfent.sn_nf = \"1\" and " + entradas +
          " group by nfent.nr_nfent having sum(nfentit.vl_compra is null or nfentit.qt_prod is null) = 0 and "
          "(nfent.vl_prod is null or abs(soma - nfent.vl_prod) > 0.01 * itens)",
          [](const TDbQuery& q) {
            // A note is reported when every item has a value and a quantity, and the header total
            // is either NULL or differs from the sum of the items' rounded value times quantity by
            // more than 0.01 per item. With 3 items, a difference of 0.03 passes and 0.04 is
            // reported. Notes with a NULL item value or quantity are left to the item check below.
            return Entrada(q) + ": total dos produtos " + Valor(q, "vl_prod") + " no cabeçalho (nfent.vl_prod) e " +
                   Valor(q, "soma") + " na soma dos itens (nfentit): os itens são gravados como estão no ERP";
          });
  Confere("select nfent.nr_nf, nfent.cd_fil, nfent.cd_forn, nfent.vl_prod, nfent.vl_desc from nfent "
          "where nfent.sn_nf = \"1\" and " + entradas +
          " and (nfent.vl_prod < 0 or nfent.vl_desc < 0 or nfent.vl_desc > nfent.vl_prod)",
          [](const TDbQuery& q) {
            // Reports headers with a negative product total or discount, or with a discount larger
            // than the products.
            return Entrada(q) + ": valores impossíveis no cabeçalho: produtos (nfent.vl_prod) " + Valor(q, "vl_prod") +
                   ", desconto (nfent.vl_desc) " + Valor(q, "vl_desc");
          });
  Confere("select nfent.nr_nf, nfent.cd_fil, nfent.cd_forn, nfentit.item as nr_item, nfentit.cd_mat, "
          "nfentit.qt_prod, nfentit.vl_compra from nfentit join nfent on nfent.nr_nfent = nfentit.nr_nfent "
          "where nfent.sn_nf = \"1\" and " + entradas +
          " and (nfentit.vl_compra is null or nfentit.qt_prod is null or nfentit.vl_compra < 0 or nfentit.qt_prod < 0)",
          [](const TDbQuery& q) {
            // Each item whose value or quantity is NULL or negative is listed on its own, with its
            // item number.
            return Entrada(q) + Item(q) + ": valor (nfentit.vl_compra) " + Valor(q, "vl_compra") +
                   " e quantidade (nfentit.qt_prod) " + Valor(q, "qt_prod") + ": nulos ou negativos";
          });

  // Own NF-e: amounts, and the item's own rates and codes (a NULL one would be taken from the
  // product's register, which may not be the invoice's).
  Confere("select nf.nr_nf, nf.cd_fil, nf.vl_prod, nf.vl_desc from nf where " + saidas +
          " and (nf.vl_prod is null or nf.vl_prod < 0 or nf.vl_desc < 0 or nf.vl_desc > nf.vl_prod)",
          [](const TDbQuery& q) {
            // Here a NULL product total is itself reported.
            return Saida(q) + ": valores impossíveis no cabeçalho: produtos (nf.vl_prod) " + Valor(q, "vl_prod") +
                   ", desconto (nf.vl_desc) " + Valor(q, "vl_desc");
          });
  Confere("select nf.nr_nf, nf.cd_fil, nfitem.nr_item, nfitem.cd_mat, nfitem.vl_totalnf, nfitem.cd_pis, "
          "nfitem.tx_pis, nfitem.cd_cofins, nfitem.tx_cofins from nfitem join nf on nf.cd_fil = nfitem.cd_fil and "
          "nf.nr_nf = nfitem.nr_nf where " + saidas +
          " and (nfitem.vl_totalnf is null or nfitem.vl_totalnf < 0 or nfitem.cd_pis is null or nfitem.tx_pis is null "
          "or nfitem.cd_cofins is null or nfitem.tx_cofins is null)",
          [](const TDbQuery& q) {
            // An item is reported when its total is NULL or negative, or when any of its PIS or
            // COFINS code and rate columns is NULL.
            return Saida(q) + Item(q) + ": valor (nfitem.vl_totalnf) " + Valor(q, "vl_totalnf") + ", PIS " +
                   Valor(q, "cd_pis") + "/" + Valor(q, "tx_pis") + ", COFINS " + Valor(q, "cd_cofins") + "/" +
                   Valor(q, "tx_cofins") + " (código/alíquota): nenhum pode ser nulo nem negativo";
          });

  // NFC-e.
  Confere("select nfce.nr_nfce, nfce.nr_serie, nfce.cd_fil, nfce.vl_prod, nfce.vl_desc from nfce where " + nfces +
          " and (nfce.vl_prod is null or nfce.vl_prod < 0 or nfce.vl_desc < 0 or nfce.vl_desc > nfce.vl_prod)",
          [](const TDbQuery& q) {
            // These NFC-e checks run whatever IncluiNfce says; only the CFOP and date checks below
            // depend on it.
            return Nfce(q) + ": valores impossíveis no cabeçalho: produtos (nfce.vl_prod) " + Valor(q, "vl_prod") +
                   ", desconto (nfce.vl_desc) " + Valor(q, "vl_desc");
          });
  Confere("select nfce.nr_nfce, nfce.nr_serie, nfce.cd_fil, nfceitem.nr_item, nfceitem.cd_mat, nfceitem.tt_item "
          "from nfceitem join nfce on nfce.cd_fil = nfceitem.cd_fil and nfce.nr_serie = nfceitem.nr_serie and "
          "nfce.nr_nfce = nfceitem.nr_nfce where " + nfces + " and (nfceitem.tt_item is null or nfceitem.tt_item < 0)",
          [](const TDbQuery& q) {
            // Items are joined to their header by store, series and number, so two series that use
            // the same number stay apart.
            return Nfce(q) + Item(q) + ": valor (nfceitem.tt_item) " + Valor(q, "tt_item") + ": nulo ou negativo";
          });

  // Coupons whose subtotal is 0 have their sales divided by it.
  if (opcoes_.IncluiCupomFiscal)
    Confere("select ze14.nr_fab, ze14.dt_mov, ze14.nr_coo, ze14.vl_subtotal, sum(ze15.vl_total) as itens from ze14 "
            "join ze15 on ze15.nr_fab = ze14.nr_fab and ze15.dt_mov = ze14.dt_mov and ze15.nr_coo = ze14.nr_coo "
            "where ze14.sn_canc = \"N\" and ze15.sn_canc = \"N\" and " + Periodo("ze14.dt_mov", ini, fin) + " and " +
                DaEmpresa("ze14.nr_loja") +
            " group by ze14.nr_fab, ze14.dt_mov, ze14.nr_coo having (ze14.vl_subtotal is null or ze14.vl_subtotal = 0) "
            "and itens <> 0",
            [](const TDbQuery& q) {
              // A coupon is reported when its subtotal is NULL or 0 while its items sum to
              // something other than 0. Only coupon and item rows with sn_canc "N" are counted.
              return "cupom " + Texto(q, "nr_coo") + " do ECF " + Texto(q, "nr_fab") + " de " + Texto(q, "dt_mov") +
                     ": subtotal (ze14.vl_subtotal) " + Valor(q, "vl_subtotal") + " com itens de " + Valor(q, "itens") +
                     ": as vendas do cupom ficariam fora do arquivo";
            });

  // Documents the blocks would leave out: a CFOP that is not registered.
  const std::string semCfop = ": o CFOP não está cadastrado na tabela cfop e o documento ficaria fora do arquivo";
  // Purchases look their CFOP up in cfop.nr_cfop; sales and NFC-e look theirs up in cfop.cd_cfop.
  Confere("select nfent.nr_nf, nfent.cd_fil, nfent.cd_forn, nfent.nr_cfop from nfent where " + entradas +
          " and not exists (select 1 from cfop where cfop.nr_cfop = nfent.nr_cfop)",
          [&](const TDbQuery& q) { return Entrada(q) + ", CFOP " + Texto(q, "nr_cfop") + semCfop; });
  Confere("select nf.nr_nf, nf.cd_fil, nf.cd_cfop from nf where " + saidas +
          " and not exists (select 1 from cfop where cfop.cd_cfop = nf.cd_cfop)",
          [&](const TDbQuery& q) { return Saida(q) + ", CFOP " + Texto(q, "cd_cfop") + semCfop; });
  if (opcoes_.IncluiNfce)
    Confere("select nfce.nr_nfce, nfce.nr_serie, nfce.cd_fil, nfce.cd_cfop from nfce where " + nfces +
            " and not exists (select 1 from cfop where cfop.cd_cfop = nfce.cd_cfop)",
            [&](const TDbQuery& q) { return Nfce(q) + ", CFOP " + Texto(q, "cd_cfop") + semCfop; });

  // Documents without a date belong to no period: no file would ever list them.
  const std::string semData = ": sem data válida, o documento não entra no arquivo de nenhum período";
  // These checks keep the status and company conditions but drop the period. A document with no
  // valid date matches no period, so it is found here or nowhere.
  Confere("select nfent.nr_nf, nfent.cd_fil, nfent.cd_forn from nfent where nfent.sn_enc = \"1\" and "
          "nfent.sn_canc = \"0\" and " + DaEmpresa("nfent.cd_fil") + " and " + SemData("nfent.dt_entrada"),
          [&](const TDbQuery& q) { return Entrada(q) + ", data de entrada (nfent.dt_entrada)" + semData; });
  Confere("select nf.nr_nf, nf.cd_fil from nf where nf.sn_transmitida = \"1\" and nf.sn_canc = \"0\" and " +
              DaEmpresa("nf.cd_fil") + " and " + SemData("nf.dt_emis"),
          [&](const TDbQuery& q) { return Saida(q) + ", data de emissão (nf.dt_emis)" + semData; });
  if (opcoes_.IncluiNfce)
    Confere("select nfce.nr_nfce, nfce.nr_serie, nfce.cd_fil from nfce where nfce.sn_transmitida = \"1\" and "
            "nfce.sn_canc = \"0\" and " + DaEmpresa("nfce.cd_fil") + " and " + SemData("nfce.dt_emis"),
            [&](const TDbQuery& q) { return Nfce(q) + ", data de emissão (nfce.dt_emis)" + semData; });
  Confere("select nfse.nr_rps, nfse.cd_fil from nfse where nfse.sn_enc = 1 and nfse.sn_canc = 0 and " +
              DaEmpresa("nfse.cd_fil") + " and " + SemData("nfse.dt_emis"),
          [&](const TDbQuery& q) {
            return "NFS-e (RPS " + Texto(q, "nr_rps") + ") da loja " + Texto(q, "cd_fil") +
                   ", data de emissão (nfse.dt_emis)" + semData;
          });
  // Base adjustments are checked by company and reference date only, with no status condition.
  Confere("select id, nr_loja, nr_documento from ajustesBCpiscofins where " + DaEmpresa("nr_loja") + " and " +
              SemData("dt_ref"),
          [&](const TDbQuery& q) {
            return "ajuste da base de PIS/COFINS " + Texto(q, "id") + " (documento " + Texto(q, "nr_documento") +
                   ") da loja " + Texto(q, "nr_loja") + ", data de referência (ajustesBCpiscofins.dt_ref)" + semData;
          });
  if (opcoes_.IncluiCupomFiscal)
    Confere("select nr_fab, nr_loja from ze12 where " + DaEmpresa("nr_loja") + " and " + SemData("dt_mov"), [&](const TDbQuery& q) {
      return "redução Z do ECF " + Texto(q, "nr_fab") + " da loja " + Texto(q, "nr_loja") +
             ", data do movimento (ze12.dt_mov)" + semData;
    });

  // Master rows stored twice multiply every document joined to them.
  struct Cadastro {
    const char* tabela;
    const char* chave;
    std::string usados;  // the keys the period's documents use; empty: every row
  };
  // filial, empresa and cfop are checked whole. The other tables are checked only for keys the
  // period's documents use, and produto keys are matched against the sales items' cd_mat.
  const Cadastro cadastros[] = {
      {"forn", "cd_forn", "select nfent.cd_forn from nfent where " + entradas},
      {"cliente", "cd_cli",
       "select nf.cd_cli from nf where " + saidas + " union select nfce.cd_cli from nfce where " + nfces},
      {"material", "cd_mat",
       "select nfentit.cd_mat from nfentit join nfent on nfent.nr_nfent = nfentit.nr_nfent where " + entradas +
           " union select nfitem.cd_mat from nfitem join nf on nf.cd_fil = nfitem.cd_fil and nf.nr_nf = nfitem.nr_nf "
           "where " + saidas},
      {"produto", "cd_prod",
       "select nfitem.cd_mat from nfitem join nf on nf.cd_fil = nfitem.cd_fil and nf.nr_nf = nfitem.nr_nf where " +
           saidas},
      {"filial", "cd_fil", ""},
      {"empresa", "cd_loja", ""},
      {"cfop", "cd_cfop", ""},
  };
  for (const Cadastro& c : cadastros) {
    // t and k are copied into strings that this table's message lambda captures.
    const std::string t = c.tabela, k = c.chave;
    // The table's repeated keys first (a master table is read once): a supermarket's month of
    // purchase items tested against every product row took minutes.
    const std::string repetidos = "select " + k + " as chave, count(*) as vezes from " + t + " group by " + k + " having count(*) > 1";
    // With usados, repeated keys are grouped once in d and then kept only when a period document
    // uses them, listed in key order. Without usados, every repeated key is reported.
    Confere(c.usados.empty() ? repetidos
                             : "select d.chave, d.vezes from (" + repetidos + ") d where d.chave in (" + c.usados +
                                   ") order by d.chave",
            [&](const TDbQuery& q) {
              // vezes is printed straight from count(*), unformatted.
              return "cadastro duplicado: " + t + "." + k + " \"" + Texto(q, "chave") + "\" está " + Txt(q, "vezes") +
                     " vezes na tabela " + t + ": os documentos que o usam seriam contados mais de uma vez";
            });
  }

  // The company's own transport documents: the ERP keeps no value for them (conhec holds the
  // taker, CFOP and date only), so the file cannot carry their revenue. The accountant is told
  // which ones, to add them in D200/D201/D205 by hand; the rest of the file is right.
  {
    // This uses its own query rather than Confere because these rows are warnings passed to
    // Mensagem with "AVISO:", not to Falha.
    TDbQuery q(db0);
    // Rows whose cd_sitdoc is one of the four listed codes are left out; the rest are ordered by
    // store and then number.
    q.Add("select conhec.nr_conhec, conhec.cd_fil, conhec.cd_tomador, conhec.dt_emis from conhec where "
          "conhec.sn_enc = \"1\" and conhec.sn_canc = \"0\" and conhec.cd_sitdoc not in (\"02\", \"03\", \"04\", "
          "\"05\") and " + Periodo("conhec.dt_emis", ini, fin) + " and " + DaEmpresa("conhec.cd_fil") +
          " order by conhec.cd_fil, conhec.nr_conhec");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      geracao_.Mensagem("AVISO: CT-e " + Texto(q, "nr_conhec") + " da loja " + Texto(q, "cd_fil") + " (tomador " +
                        Texto(q, "cd_tomador") + ", emitido em " + Texto(q, "dt_emis") +
                        "): o ERP não guarda os valores dos conhecimentos de transporte emitidos (tabela conhec); "
                        "a receita do frete não está no arquivo: escriture-a em D200/D201/D205");
    q.Close();
  }

  // One access key on two documents: the same purchase stored twice.
  Confere("select nfent.nr_chave, group_concat(concat(nfent.nr_nf, \" da loja \", nfent.cd_fil) order by "
          "nfent.nr_nfent separator \", \") as notas, count(*) as vezes from nfent where nfent.nr_chave <> \"\" and " +
              entradas + " group by nfent.nr_chave having count(*) > 1",
          [](const TDbQuery& q) {
            // Only notes with a non-empty key inside the period are grouped, so a key shared by
            // notes of different periods is not reported. notas lists each note as number and
            // store, in nr_nfent order.
            return "chave de acesso " + Texto(q, "nr_chave") + " em " + Txt(q, "vezes") +
                   " notas de entrada: " + TextoVisivel(Txt(q, "notas")) + " (a mesma nota gravada mais de uma vez?)";
          });
}
