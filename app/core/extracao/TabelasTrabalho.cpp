// The working tables rebuilt at every "Inicio" from the period's documents.
#include "TabelasTrabalho.h"
#include "SqlLinhas.h"

namespace {
// Own NF-e headers whose situation code is any of the four listed are left out. The same text is
// pasted into the unit, nature, entry-credit form D, contribution and participant queries, so
// changing it changes all five together.
const std::string kSitDocNf =
    "(nf.cd_sitdoc<>\"02\" and nf.cd_sitdoc<>\"03\" and nf.cd_sitdoc<>\"04\" and nf.cd_sitdoc<>\"05\")";
// The same exclusion for NFC-e headers. Only the NFC-e passes of M200600 use it; the NFC-e pass of
// M400800 instead requires the code "00".
const std::string kSitDocNfce =
    "(nfce.cd_sitdoc<>\"02\" and nfce.cd_sitdoc<>\"03\" and nfce.cd_sitdoc<>\"04\" and nfce.cd_sitdoc<>\"05\")";

// The documents each block writes, so that block 0 lists exactly the codes they use: purchases
// only under the real-profit taxation, as block C reads them; own NF-e by issue date, transmitted
// and not disabled; service invoices of the stock stores, as block A reads them.
struct Documentos {
  // Set from the company's regime in Executa. When false, the purchase units are skipped, purchase
  // natures are read only under the consolidated method, and supplier participants leave sn_nf "1"
  // out.
  bool compras;  // block C reads purchase invoices
  bool nfce;
  // Only decides whether Unidade reads the coupon items (ze15).
  bool cupons;
  // An SQL expression, not a value: it is spliced in as a column and as a group-by key into
  // queries over nf, so any query using it must join nf under that name.
  std::string lojaNf;  // the store an own NF-e is listed under (its key's establishment)
};

// Rebuilds unidade from up to five sources in order: purchase items (only with compras), service
// entry items, own NF-e items, NFS-e items and coupon items (only with cupons). The table has no
// key, so a product appears once per document line that uses it, not once per store.
void Unidade(TSqlLinhas& s, const Documentos& d) {
  // cd_fil: the store whose document uses the unit, for the lists of each establishment.
  s("drop temporary table if exists unidade").Fim();
  s({"create temporary table unidade(", "cd_prod varchar(60) default \"\",",
     "un_prod varchar(60) default \"\",", "cd_fil varchar(10) default \"\")"}).Fim();
  s("delete from unidade").Fim();
  // The unit of a purchase item is its own, else its product's (as C170 writes it).
  if (d.compras)
    s({"insert into unidade select nfentit.cd_mat,if(TRIM(ifnull(nfentit.un_prod,\"\"))=\"\",material.nm_unid,nfentit.un_prod),filial.cd_fil from nfentit",
       "left join nfent on nfent.nr_nfent=nfentit.nr_nfent",
       "left join material on material.cd_mat = nfentit.cd_mat",
       "left join filial on filial.cd_fil = nfent.cd_fil", "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
        .Where({s.Periodo1("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_nf = \"1\""},
                {"nfent.sn_canc = \"0\""}, {"filial.sn_lojaestoque = \"1\""}, {"cfop.sn_efdcontrib = \"0\""},
                {"(nfent.cd_sitdoc<>\"02\" and nfent.cd_sitdoc<>\"03\" and nfent.cd_sitdoc<>\"04\" and nfent.cd_sitdoc<>\"05\")"}})
        .Fim();
  // Service entry items (sn_nf "6") take their unit as stored, with no fallback to the product's,
  // so a blank unit stays blank.
  s({"insert into unidade select nfentsv.cd_serv,nfentsv.un_prod,filial.cd_fil from nfentsv",
     "left join nfent on nfent.nr_nfent=nfentsv.nr_nfent",
     "left join material on material.cd_mat = nfentsv.cd_serv",
     "left join filial on filial.cd_fil = nfent.cd_fil", "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
      .Where({s.Periodo1("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_nf = \"6\""},
              {"nfent.sn_canc = \"0\""}, {"filial.sn_lojaestoque = \"1\""}, {"cfop.sn_efdcontrib = \"0\""}})
      .Fim();
  // The store column is the lojaNf expression rather than filial.cd_fil, so an own NF-e's unit is
  // listed under the establishment of its key, which can differ from the store that issued it.
  s({"insert into unidade select nfitem.cd_mat,nfitem.nm_unid," + d.lojaNf + " from nfitem",
     "left join nf on (nf.nr_nf=nfitem.nr_nf and nf.cd_fil=nfitem.cd_fil)",
     "left join material on material.cd_mat = nfitem.cd_mat", "left join filial on filial.cd_fil=nf.cd_fil",
     "left join cfop on cfop.cd_cfop=nf.cd_cfop"})
      .Where({s.Periodo1("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""},
              {"nf.sn_canc = \"0\""}, {"filial.sn_lojavenda = \"1\""}, {kSitDocNf}, {"cfop.sn_efdcontrib = \"0\""}})
      .Fim();
  // NFS-e items take the product's unit. Their period comes from s.Entre rather than Periodo1, and
  // their filters compare numbers, not quoted texts.
  s({"insert into unidade select nfseitem.cd_serv, material.nm_unid, filial.cd_fil from nfseitem",
     "left join nfse on nfse.cd_fil = nfseitem.cd_fil and nfse.nr_rps = nfseitem.nr_rps",
     "left join material on material.cd_mat = nfseitem.cd_serv", "left join filial on filial.cd_fil = nfse.cd_fil"})
      .Where({s.Entre("nfse.dt_emis"), {"nfse.cd_situacao = 4"}, {"nfse.sn_enc = 1"}, {"filial.sn_lojaestoque = 1"}})
      .Fim();
  // Without coupons the function ends here, so the coupon pass must stay last.
  if (!d.cupons) return;
  // A coupon item is matched to its header (ze14) by COO, fabrication number and date, and to its
  // day (ze12) by fabrication number and date. The store is ze12.nr_loja, items with an empty
  // product are dropped, and both item and header must carry "N" in sn_canc.
  s({"insert into unidade select ze15.cd_prod,material.nm_unid,filial.cd_fil from ze15",
     "left join ze14 on (ze14.nr_coo=ze15.nr_coo and ze14.nr_fab=ze15.nr_fab and ze14.dt_mov=ze15.dt_mov)",
     "left join ze12 on (ze12.nr_fab=ze15.nr_fab and ze12.dt_mov=ze15.dt_mov)",
     "left join empresa on empresa.cd_loja = ze12.nr_loja", "left join material on material.cd_mat = ze15.cd_prod",
     "left join filial on filial.cd_fil = ze12.nr_loja"})
      .Where({s.Periodo1("ze15.dt_mov"), {"ze15.cd_prod <> \"\""}, {"ze14.sn_canc = \"N\""}, {"ze15.sn_canc = \"N\""},
              {"empresa.sn_lojavenda = \"1\""}})
      .Fim();
}

// The natures of the C170 lines: the item's CFOP, of documents chosen by their header's CFOP.
// NFC-e lines (C175) carry no nature.
void Natope(TSqlLinhas& s, bool individual, const Documentos& d) {
  // Purchase natures are read when compras is set or under the consolidated method. Individual
  // with compras reads every model; consolidated reads only models other than "55", whatever
  // compras is; individual without compras reads none. Each pass groups by store and item CFOP, so
  // natope holds one row per store and CFOP, with the number and date taken from one of the
  // group's rows.
  s("drop temporary table if exists natope").Fim();
  s({"create temporary table natope (", "cd_natope varchar(60) default \"\",",
     "nm_natope varchar(100) default \"\",", "nr_nf varchar(60) default \"\",", "dt_natope date,",
     "cd_fil varchar(10) default \"\")"})
      .Fim();
  // The purchase nature name is the item CFOP's, falling back to the header CFOP's when the item's
  // finds no row, cut to 30 characters; the document number is cut to 6.
  s("delete from natope;");
  // The consolidated method still lists the purchases of models other than the NF-e one by one.
  if (d.compras || !individual)
    s({"insert into natope select nfentit.nr_cfop,SUBSTRING(ifnull(cfopit.nm_cfop,cfop.nm_cfop),1,30),SUBSTRING(nfent.nr_nf,1,6),nfent.dt_entrada,filial.cd_fil from nfentit",
       "left join nfent on nfent.nr_nfent = nfentit.nr_nfent", "left join cfop on cfop.nr_cfop = nfent.nr_cfop",
       "left join cfop cfopit on cfopit.nr_cfop = nfentit.nr_cfop",
       "left join filial on filial.cd_fil = nfent.cd_fil"})
        .Where({s.Periodo2("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_nf = \"1\""},
                {"nfent.sn_canc = \"0\""}, {"filial.sn_lojaestoque = \"1\""}, {"cfop.sn_efdcontrib = \"0\""},
                {"(nfent.cd_sitdoc<>\"02\" and nfent.cd_sitdoc<>\"03\" and nfent.cd_sitdoc<>\"04\" and nfent.cd_sitdoc<>\"05\")"},
                {individual ? "1 = 1" : "nfent.cd_modelo <> \"55\""}})
        ("group by filial.cd_fil,nfentit.nr_cfop")
        .Fim();
  // Own NF-e natures are listed only under the individual method.
  if (!individual) return;
  // Invoices are chosen by their header's CFOP (cfopnf), but the nature written is the item's
  // CFOP, grouped under the lojaNf store. A header CFOP with sn_efdcontrib other than "0" drops
  // the whole invoice.
  s({"insert into natope select cfop.nr_cfop,SUBSTRING(cfop.nm_cfop,1,30),SUBSTRING(nf.nr_nf,1,6),nf.dt_emis," + d.lojaNf + " from nfitem",
     "left join nf on (nf.nr_nf=nfitem.nr_nf and nf.cd_fil=nfitem.cd_fil)",
     "left join cfop on cfop.cd_cfop = nfitem.cd_cfop", "left join cfop cfopnf on cfopnf.cd_cfop = nf.cd_cfop",
     "left join filial on filial.cd_fil=nf.cd_fil"})
      .Where({s.Periodo2("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""},
              {"nf.sn_canc = \"0\""}, {"filial.sn_lojavenda = \"1\""}, {kSitDocNf}, {"cfopnf.sn_efdcontrib = \"0\""}})
      ("group by " + d.lojaNf + ",cfop.nr_cfop")
      .Fim();
}

void C490(TSqlLinhas& s) {
  // c490 is only created here, empty; after the drop above, the "if not exists" always creates it.
  s("drop temporary table if exists c490").Fim();
  s({"create temporary table if not exists c490 (", "nr_coo varchar(60) default \"\",",
     "cd_prod varchar(60) default \"\",", "vl_total decimal(13,2) default 0,", "sn_canc varchar(60) default \"\",",
     "tx_icms decimal(6,2) default 0,", "sit_b varchar(60) default \"\",", "nr_cfop varchar(60) default \"\")"})
      .Fim();
}

// Block C's revenue without contribution, read by block M. Private to the run's connection:
// two runs on one company never see each other's rows.
void M400800Temp(TSqlLinhas& s) {
  // Re-created on each file run, so earlier rows are gone and the id counter starts again from 1.
  s("drop temporary table if exists m400800temp;");
  s({"create temporary table if not exists m400800temp (", "id int(11) not null auto_increment primary key,",
     "tp_doc tinyint(1) default 0,", "nat_rec varchar(60) default \"\",", "cd_cod varchar(60) default \"\",",
     "cd_prod varchar(60) default \"\",", "vl_cod decimal(13,2) default 0)"})
      .Fim();
}

void M400800(TSqlLinhas& s, bool nfce) {
  // Unlike the tables above, m400800 is not dropped: one left on the connection keeps its columns
  // and is only emptied by the delete.
  s({"create temporary table if not exists m400800 (", "tp_doc int(1) default 0,", "cd_prod varchar(60) default \"\",",
     "nat_rec varchar(60) default \"\",", "cd_cod varchar(60) default \"\",", "tx_cod decimal(6,2) default 0,",
     "vl_cod decimal(13,2) default 0,", "nr_doc varchar(60) default \"\",", "tx_desc decimal(12,4) default 0)"})
      .Fim();
  s("delete from m400800;");
  // Own NF-e outputs (tp_nf "1") of situation "00" whose item PIS code is one of the six listed.
  // tp_doc is 1, the PIS rate goes to tx_cod, the item total to vl_cod, and tx_desc is fixed at 1;
  // only the PIS code and rate are read.
  s({"insert into m400800 select 1,nfitem.cd_mat,material.nat_rec,nfitem.cd_pis,nfitem.tx_pis,nfitem.vl_totalnf,nf.nr_nf,1 from nfitem",
     "left join nf on (nf.nr_nf=nfitem.nr_nf and nf.cd_fil=nfitem.cd_fil)", "left join cfop on cfop.cd_cfop=nf.cd_cfop",
     "left join material on material.cd_mat = nfitem.cd_mat", "left join filial on filial.cd_fil=nf.cd_fil"})
      .Where({s.Periodo1("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""},
              {"nf.sn_canc = \"0\""}, {"nf.tp_nf = \"1\""}, {"nf.cd_sitdoc = \"00\""}, {"filial.sn_lojavenda = \"1\""},
              {"(nfitem.cd_pis=\"04\" or nfitem.cd_pis=\"05\" or nfitem.cd_pis=\"06\" or nfitem.cd_pis=\"07\" or nfitem.cd_pis=\"08\" or nfitem.cd_pis=\"09\")"},
              {"cfop.sn_efdcontrib = \"0\""}})
      .Fim();
  // NFC-e rows are added only when the run includes NFC-e. They are tp_doc 3, and their code and
  // rate come from the product, not from the item.
  if (!nfce) return;
  // "ignore": an NFC-e with a zero total would otherwise stop the script at its division.
  s({"insert ignore into m400800 select 3,nfceitem.cd_mat,material.nat_rec,material.cd_pis,material.tx_pis,nfceitem.tt_item,nfce.nr_nfce,round(((nfce.vl_nf-nfce.vl_desc)/nfce.vl_nf)) from nfceitem",
     "left join nfce on (nfce.nr_nfce=nfceitem.nr_nfce and nfce.cd_fil=nfceitem.cd_fil and nfce.nr_serie=nfceitem.nr_serie)",
     "left join cfop on cfop.cd_cfop=nfce.cd_cfop", "left join material on material.cd_mat = nfceitem.cd_mat",
     "left join filial on filial.cd_fil = nfce.cd_fil"})
      .Where({s.Periodo1("nfce.dt_emis"), {"nfce.sn_transmitida = \"1\""}, {"nfce.sn_inutil = \"0\""},
              {"nfce.sn_canc = \"0\""}, {"nfce.cd_sitdoc = \"00\""}, {"filial.sn_lojavenda = \"1\""},
              {"(material.cd_pis=\"04\" or material.cd_pis=\"05\" or material.cd_pis=\"06\" or material.cd_pis=\"07\" or material.cd_pis=\"08\" or material.cd_pis=\"09\")"},
              {"cfop.sn_efdcontrib = \"0\""}})
      .Fim();
}

// One "insert ignore into m100500" statement of each form, PIS or COFINS.
struct Tributo {
  // True writes the PIS form of a statement, false the COFINS one; each caller loops over both.
  bool pis;
  // The literal written into tp_piscofins, already quoted for the SQL: "1" for PIS, "2" for
  // COFINS.
  const char* tipo() const { return pis ? "\"1\"" : "\"2\""; }
};

void M100500(TSqlLinhas& s) {
  // Created only if missing, then emptied. Each form below runs once per tax, so PIS and COFINS
  // rows sit side by side, told apart by tp_piscofins.
  s({"create temporary table if not exists m100500 (", "nr_nf varchar(60) default \"\",", "dt_entrada date,",
     "cd_prod varchar(60) default \"\",", "tx_desc decimal(13,2) default 0,", "vl_bruto decimal(13,2) default 0,",
     "vl_item decimal(13,2) default 0,", "cd_cod varchar(60) default \"\",", "tx_cod decimal(6,2) default 0,",
     "cd_tpcred varchar(60) default \"\",", "cd_bccredito varchar(60) default \"\",", "nr_cfop varchar(60) default \"\",",
     "sn_lojaestoque tinyint(1) default 0,", "tp_piscofins tinyint(1) default 0)"})
      .Fim();
  s("delete from m100500;");

  // Form A: entry items.
  for (Tributo t : {Tributo{true}, Tributo{false}}) {
    // Column suffix: cd_pis/tx_pis or cd_cofins/tx_cofins, with "2" appended for the product's
    // fallback columns.
    const std::string c = t.pis ? "pis" : "cofins";
    // Purchase items (sn_nf "1") take code and rate from the item, unless its code is blank; then
    // they come from the product's "2" columns. Example: quantity 2 at 50.00 with tx_desc 10 gives
    // txdesc 0.1, vlbruto 100.00 and ttitem 90.00. Only items whose PIS code is "50" qualify, in
    // the COFINS pass too. Grouping by entry and item keeps one row per item and tax.
    s({"insert ignore into m100500", "select", "nfent.nr_nf,", "nfent.dt_entrada,", "nfentit.cd_mat,",
       "(nfentit.tx_desc/100) as txdesc,", "(nfentit.qt_prod * nfentit.vl_compra) as vlbruto,",
       "((nfentit.qt_prod * nfentit.vl_compra) * (1-(nfentit.tx_desc/100))) as ttitem,",
       "if(TRIM(ifnull(nfentit.cd_" + c + ",\"\"))=\"\",material.cd_" + c + "2,nfentit.cd_" + c + ") as cd_" + c + ",",
       "if(TRIM(ifnull(nfentit.cd_" + c + ",\"\"))=\"\",material.tx_" + c + "2,nfentit.tx_" + c + ") as tx_" + c + ",",
       "if(nfentit.tx_pis>0,\"101\",\"201\"),", "if(nfentit.cd_" + c + "=\"50\",\"\",\"\"),", "nfentit.nr_cfop,",
       "filial.sn_lojaestoque,", t.tipo(), "from nfentit", "left join nfent on nfent.nr_nfent = nfentit.nr_nfent",
       "left join material on material.cd_mat = nfentit.cd_mat", "left join filial on filial.cd_fil = nfent.cd_fil",
       "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
        .Where({s.Periodo2("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_canc = \"0\""},
                {"nfent.sn_nf = \"1\""}, {"material.cd_tpcred<>\"\""}, {"filial.sn_lojaestoque = \"1\""},
                {"cfop.sn_efdcontrib=\"0\""}, {"nfentit.cd_pis=\"50\""}})
        ("group by nfentit.nr_nfent,nfentit.item")
        .Fim();
  }

  // Form B: entry headers of freight, energy and other invoice types.
  struct FormaB { const char* snNf; const char* base; const char* valor; const char* item; };
  // Header value less the header's discount share: vl_nota 200, vl_desc 10 and vl_prod 100 give
  // 200 × 0.9 = 180.
  const char* itemNota = "(nfent.vl_nota * (1-(nfent.vl_desc / nfent.vl_prod)))as ttitem,";
  // Three header-only invoice kinds, each writing its own literal to cd_bccredito. Kind "5" takes
  // vl_prod as gross where the other two take vl_nota. The product column is left empty since no
  // item is read.
  for (FormaB f : {FormaB{"nfent.sn_nf = \"2\"", "\"03\",", "nfent.vl_nota,", itemNota},
                   FormaB{"nfent.sn_nf = \"3\"", "\"14\",", "nfent.vl_nota,", itemNota},
                   FormaB{"nfent.sn_nf = \"5\"", "\"04\",", "nfent.vl_prod,",
                          "(nfent.vl_prod * (1-(nfent.vl_desc / nfent.vl_prod))) as ttitem,"}}) {
    for (Tributo t : {Tributo{true}, Tributo{false}}) {
      // One row per qualifying header and tax, with no grouping. Code and rate come from the
      // header's "2" columns, and the header's PIS code must be "50".
      s({"insert ignore into m100500", "select", "nfent.nr_nf,", "nfent.dt_entrada,", "\"\",",
         "(nfent.vl_desc / nfent.vl_prod) as txdesc,", f.valor, f.item, t.pis ? "nfent.cd_pis2," : "nfent.cd_cofins2,",
         t.pis ? "nfent.tx_pis2," : "nfent.tx_cofins2,", "if(nfent.tx_pis2>0,\"101\",\"201\"),", f.base,
         "nfent.nr_cfop,", "filial.sn_lojaestoque,", t.tipo(), "from nfent",
         "left join filial on filial.cd_fil = nfent.cd_fil", "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
          .Where({s.Periodo2("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_canc = \"0\""}, {f.snNf},
                  {"filial.sn_lojaestoque = \"1\""}, {"cfop.sn_efdcontrib=\"0\""}, {"nfent.cd_pis2=\"50\""}})
          .Fim();
    }
  }

  // Form C: entry service items.
  for (Tributo t : {Tributo{true}, Tributo{false}}) {
    const std::string c = t.pis ? "pis" : "cofins";
    // Service items (sn_nf "6"): the gross is the item total and the discount share is the
    // header's. Codes and rates come only from the product's "2" columns, and the credit type from
    // the product. Grouping by the entry alone keeps one row per entry and tax.
    s({"insert ignore into m100500", "select", "nfent.nr_nf,", "nfent.dt_entrada,", "nfentsv.cd_serv,",
       "(nfent.vl_desc / nfent.vl_prod) as txdesc,", "nfentsv.tt_item,",
       "((nfentsv.tt_item) * (1-(nfent.vl_desc / nfent.vl_prod))) as ttitem,",
       "material.cd_" + c + "2 as cd_" + c + ",", "material.tx_" + c + "2 as tx_" + c + ",", "material.cd_tpcred,",
       "if(material.cd_" + c + "2=\"50\",\"\",\"\"),", "nfent.nr_cfop,", "filial.sn_lojaestoque,", t.tipo(),
       "from nfentsv", "left join nfent on nfent.nr_nfent = nfentsv.nr_nfent",
       "left join material on material.cd_mat = nfentsv.cd_serv", "left join filial on filial.cd_fil = nfent.cd_fil",
       "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
        .Where({s.Periodo2("nfent.dt_entrada"), {"nfent.sn_enc = \"1\""}, {"nfent.sn_canc = \"0\""},
                {"nfent.sn_nf = \"6\""}, {"material.cd_tpcred<>\"\""}, {"filial.sn_lojaestoque = \"1\""},
                {"cfop.sn_efdcontrib=\"0\""}, {"material.cd_pis2=\"50\""}})
        ("group by nfentsv.nr_nfent")
        .Fim();
  }

  // Form D: own invoices of type entry.
  for (Tributo t : {Tributo{true}, Tributo{false}}) {
    const std::string c = t.pis ? "pis" : "cofins";
    // Own NF-e of type "0" store dt_saida as their date while the period is tested on dt_emis. The
    // credit type is "101" only with a positive rate and a legal-person client ("J"), else "201".
    // Grouping by number and item keeps one row per item and tax.
    s({"insert ignore into m100500", "select", "nf.nr_nf,", "nf.dt_saida,", "nfitem.cd_mat,",
       "(nf.vl_desc / nf.vl_prod) as txdesc,", "nfitem.vl_totalnf,",
       "((nfitem.vl_totalnf) * (1-(nf.vl_desc / nf.vl_prod)))as ttitem,",
       "if(TRIM(ifnull(nfitem.cd_" + c + ",\"\"))=\"\",material.cd_" + c + "2,nfitem.cd_" + c + ") as cd_" + c + ",",
       "if(TRIM(ifnull(nfitem.cd_" + c + ",\"\"))=\"\",material.tx_" + c + "2,nfitem.tx_" + c + ") as tx_" + c + ",",
       "if((nfitem.tx_" + c + ">0 and cliente.tp_cli=\"J\"),\"101\",\"201\"),",
       "if((nfitem.cd_" + c + "=\"50\" and cliente.tp_cli=\"J\"),\"\",\"\"),", "cfop.nr_cfop,", "filial.sn_lojavenda,",
       t.tipo(), "from nfitem", "left join nf on (nf.nr_nf=nfitem.nr_nf and nf.cd_fil=nfitem.cd_fil)",
       "left join cliente on cliente.cd_cli = nf.cd_cli", "left join material on material.cd_mat = nfitem.cd_mat",
       "left join cfop on cfop.cd_cfop = nf.cd_cfop", "left join filial on filial.cd_fil = nf.cd_fil"})
        .Where({s.Periodo2("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""},
                {"nf.sn_canc = \"0\""}, {"nf.tp_nf = \"0\""}, {"material.cd_tpcred<>\"\""},
                {"filial.sn_lojaestoque = \"1\""}, {kSitDocNf}, {"cfop.sn_efdcontrib=\"0\""}, {"nfitem.cd_pis=\"50\""}})
        ("group by nfitem.nr_nf,nfitem.nr_item")
        .Fim();
  }
}

void M200600(TSqlLinhas& s, bool nfce) {
  // Both m200600temp and m200600 are dropped and re-created, so earlier rows and columns are gone;
  // m200600temp is left empty here.
  s("drop temporary table if exists m200600temp;");
  s({"create temporary table m200600temp(", "tp_doc int(1) default 0,", "cd_prod varchar(60) default \"\",",
     "vl_icms decimal(10,2) default 0,", "vl_bc decimal(15,2) default 0,", "tx_cod decimal(6,2) default 0,",
     "tp_piscofins tinyint(1) default 0)"})
      .Fim();
  s("delete from m200600temp;");
  s("drop temporary table if exists m200600;");
  s({"create temporary table if not exists m200600 (", "tp_doc int(1) default 0,", "nr_nf varchar(60) default \"\",",
     "dt_nf date,", "cd_prod varchar(60) default \"\",", "tx_desc decimal(10,4) default 0,",
     "vl_icms decimal(10,2) default 0,", "vl_item decimal(15,2) default 0,", "vl_bc decimal(15,2) default 0,",
     "cd_codrec varchar(60) default \"\",", "cd_codcont varchar(60) default \"\",", "cd_cod varchar(60) default \"\",",
     "tx_cod decimal(6,2) default 0,", "sn_lojaestoque tinyint(1) default 0,", "tp_piscofins tinyint(1) default 0)"})
      .Fim();
  s("delete from m200600").Fim();

  for (Tributo t : {Tributo{true}, Tributo{false}}) {
    const std::string c = t.pis ? "pis" : "cofins";
    // Own NF-e outputs (tp_nf "1") whose item code for the tax is "01" with a positive rate.
    // vlicms is total × ICMS% × (1 − discount share) × (100 − tx_cfop)%, to 2 places. Total
    // 100.00, ICMS 18, vl_desc 10 of vl_prod 100 and tx_cfop 0 give 100 × 0.18 × 0.9 × 1 = 16.20,
    // and ttitem 90.00. The code comes from the item; the rate does too, falling back to the
    // product's when blank.
    s({"insert ignore into m200600", "select", "1,", "nf.nr_nf,", "nf.dt_emis,", "nfitem.cd_mat,",
       "(nf.vl_desc / nf.vl_prod) as txdesc,",
       "round((nfitem.vl_totalnf * (nfitem.tx_icms/100) * (1-(nf.vl_desc / nf.vl_prod)) * ((100-cfop.tx_cfop)/100)),2) as vlicms,",
       "nfitem.vl_totalnf,",
       t.pis ? "round(((nfitem.vl_totalnf) * (1-(nf.vl_desc / nf.vl_prod))),2) as ttitem,"
             : "round((((nfitem.vl_totalnf) * (1-(nf.vl_desc / nf.vl_prod)))),2) as ttitem,",
       "\"08\",", "\"01\",", "nfitem.cd_" + c + ",",
       "if(TRIM(ifnull(nfitem.tx_" + c + ",\"\"))=\"\",material.tx_" + c + ",nfitem.tx_" + c + ") as tx_" + c + ",",
       "filial.sn_lojavenda,", t.tipo(), "from nfitem", "left join nf on (nf.nr_nf=nfitem.nr_nf and nf.cd_fil=nfitem.cd_fil)",
       "left join material on material.cd_mat = nfitem.cd_mat", "left join filial on filial.cd_fil = nf.cd_fil",
       "left join cfop on cfop.cd_cfop = nf.cd_cfop"})
        .Where({s.Periodo2("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""},
                {"nf.sn_canc = \"0\""}, {"nf.tp_nf = \"1\""}, {"nfitem.cd_" + c + "=\"01\""}, {"nfitem.tx_" + c + ">0"},
                {"filial.sn_lojaestoque = \"1\""}, {kSitDocNf}, {"cfop.sn_efdcontrib = \"0\""}})
        .Fim();
  }
  // NFC-e contribution rows are made only when the run includes NFC-e.
  if (!nfce) return;
  for (Tributo t : {Tributo{true}, Tributo{false}}) {
    // NFC-e items take the ICMS rate and the tax code and rate from the product, not the item, and
    // are written as tp_doc 3. Their header must pass kSitDocNfce rather than require situation
    // "00".
    s({"insert ignore into m200600", "select", "3,", "nfce.nr_nfce,", "nfce.dt_emis,", "nfceitem.cd_mat,",
       t.pis ? "round((nfce.vl_desc / nfce.vl_prod),4) as txdesc," : "(nfce.vl_desc / nfce.vl_prod) as txdesc,",
       "round((nfceitem.tt_item * (material.tx_icms/100) * (1-(nfce.vl_desc / nfce.vl_prod)) * ((100-cfop.tx_cfop)/100)),2) as vlicms,",
       t.pis ? "round(nfceitem.tt_item,2)," : "nfceitem.tt_item,",
       "round(((nfceitem.tt_item) * (1-(nfce.vl_desc / nfce.vl_prod))),2) as ttitem,", "\"08\",", "\"01\",",
       t.pis ? "material.cd_pis," : "material.cd_cofins,",
       t.pis ? "round(material.tx_pis,2) as tx_pis," : "material.tx_cofins as tx_cofins,", "filial.sn_lojavenda,",
       t.tipo(), "from nfceitem",
       "left join nfce on (nfce.nr_nfce=nfceitem.nr_nfce and nfce.cd_fil=nfceitem.cd_fil and nfce.nr_serie=nfceitem.nr_serie)",
       "left join material on material.cd_mat = nfceitem.cd_mat", "left join filial on filial.cd_fil = nfce.cd_fil",
       "left join cfop on cfop.cd_cfop = nfce.cd_cfop"})
        .Where({s.Periodo2("nfce.dt_emis"), {"nfce.sn_transmitida = \"1\""}, {"nfce.sn_inutil = \"0\""},
                {"nfce.sn_canc = \"0\""}, {t.pis ? "material.cd_pis=\"01\"" : "material.cd_cofins=\"01\""},
                {t.pis ? "material.tx_pis>0" : "material.tx_cofins>0"}, {"filial.sn_lojaestoque = \"1\""},
                {kSitDocNfce}, {"cfop.sn_efdcontrib = \"0\""}})
        .Fim();
  }
}

// The client columns in participantes' order up to nm_bai, each fragment ending in a comma so the
// caller can append the store column. The CNPJ column gets cd_cli only for tp_cli "J" and the CPF
// column only for "F", leaving the other empty; the complement is always empty.
const char* kClienteCampos[] = {
    "cliente.cd_cli,cliente.nm_cli,cliente.cd_pais,if(cliente.tp_cli=\"J\",cliente.cd_cli,\"\"),",
    "if(cliente.tp_cli=\"F\",cliente.cd_cli,\"\"),cliente.nr_ie,cliente.cd_cid,cliente.nr_suframa,",
    "cliente.nm_end,cliente.nr_nro,\"\",cliente.nm_bai,"};

// The participants of A100, C100, C500, D100 and D500, from the same documents those registers
// come from.
void Participantes(TSqlLinhas& s, const Documentos& d) {
  s("drop temporary table if exists participantes").Fim();
  // participantes has no key, so "insert ignore" rejects no duplicates: a supplier or client
  // appears once per matching document.
  s({"create temporary table participantes (", "cd_part varchar(60) default \"\",",
     "nm_part varchar(100) default \"\",", "cd_pais varchar(60) default \"\",", "nr_cnpj varchar(60) default \"\",",
     "nr_cpf varchar(60) default \"\",", "nr_ie varchar(60) default \"\",", "cd_cid varchar(60) default \"\",",
     "nr_suframa varchar(60) default \"\",", "nm_end varchar(100) default \"\",", "nr_nro varchar(60) default \"\",",
     "nm_compl varchar(100) default \"\",", "nm_bai varchar(100) default \"\",", "cd_fil varchar(10) default \"\")"})
      .Fim();
  // Suppliers of entries: sn_nf "1" is included only with compras, and sn_nf "2" only when its
  // cd_pis2 is one of the listed codes. The other kinds qualify whatever their code.
  s("delete from participantes").Fim();
  // Entries: goods (block C), communication (D500), transport (D100), utility bills (C500), services (A100).
  s({"insert ignore into participantes select",
     "forn.cd_forn,forn.nm_forn,forn.cd_pais,if(forn.tp_forn=\"J\",forn.cd_forn,\"\"),if(forn.tp_forn=\"F\",forn.cd_forn,\"\"),",
     "forn.nr_ie,forn.cd_cid,forn.nr_suframa,forn.nm_end,forn.nr_nro,\"\",forn.nm_bai,filial.cd_fil from forn",
     "left join nfent on nfent.cd_forn = forn.cd_forn", "left join filial on filial.cd_fil = nfent.cd_fil",
     "left join cfop on cfop.nr_cfop = nfent.nr_cfop"})
      .Where({s.Periodo2("nfent.dt_entrada"), {"filial.sn_lojaestoque = \"1\""}, {"nfent.sn_enc = \"1\""},
              {"nfent.sn_canc = \"0\""}, {"cfop.sn_efdcontrib = \"0\""},
              {d.compras ? "nfent.sn_nf in (\"1\",\"2\",\"3\",\"5\",\"6\")" : "nfent.sn_nf in (\"2\",\"3\",\"5\",\"6\")"},
              {"(nfent.sn_nf <> \"2\" or nfent.cd_pis2 in (\"50\",\"51\",\"52\",\"53\",\"54\",\"55\",\"56\"))"}})
      .Fim();
  // Writes the insert head, the shared client columns, and the store column followed by "from
  // cliente"; each caller must then add its joins and filter, in that order, before Fim().
  auto clientes = [&](const char* insert, const std::string& loja) {
    s(insert);
    for (const char* l : kClienteCampos) s(l);
    s(loja + " from cliente");
  };
  // Own NF-e buyers, under the lojaNf store. Since lojaNf reads nf columns, the nf join that
  // follows is required.
  clientes("insert ignore into participantes select", d.lojaNf);
  s({"left join nf on nf.cd_cli = cliente.cd_cli", "left join filial on filial.cd_fil = nf.cd_fil",
     "left join cfop on cfop.cd_cfop = nf.cd_cfop"})
      .Where({s.Periodo2("nf.dt_emis"), {"nf.sn_transmitida = \"1\""}, {"nf.sn_inutil = \"0\""}, {kSitDocNf},
              {"nf.sn_canc = \"0\""}, {"filial.sn_lojavenda = \"1\""}, {"cfop.sn_efdcontrib = \"0\""}})
      .Fim();
  // NFS-e buyers use a plain insert and the store of the NFS-e itself.
  clientes("insert into participantes select", "filial.cd_fil");
  s({"left join nfse on nfse.cd_cli = cliente.cd_cli", "left join filial on filial.cd_fil = nfse.cd_fil"});
  // The filter is written by hand here: the lines of s.Entre, then each condition, all joined by
  // "and", ending with s.Escopo().
  s("where ");
  for (const auto& l : s.Entre("nfse.dt_emis")) s(l);
  s({"and", "nfse.sn_enc = 1", "and", "nfse.cd_situacao = 4", "and", "filial.sn_lojaestoque = 1", "and", s.Escopo()}).Fim();
  // NFC-e name no participant (C100 of model 65 leaves COD_PART empty): their buyers are not listed.
}
}  // namespace

void TTabelasTrabalho::Executa() {
  const TDateTime ini = opcoes_.DataInicial, fin = opcoes_.DataFinal;
  // Any value other than 1 counts as the consolidated method.
  const bool individual = opcoes_.Apuracao == 1;
  const bool nfce = opcoes_.IncluiNfce;
  // Never guessed: without a regime the purchases' rows would be left out in silence.
  const bool real = EmpresaInt("tp_tributacao") == 2;
  const Documentos docs{real, nfce, opcoes_.IncluiCupomFiscal,
                        geracao_.Empresa().LojaDoDocumentoProprio("nf.cd_fil", "nf.nr_chavenfe")};
  // Each group of statements runs as one script. z1 is cleared, filled with the group's lines and
  // a final commit, then executed. A failure therefore leaves that group's text in z1 for the
  // error handlers below.
  auto roda = [&](const char* caption, auto build) {
    SetCaption(caption);
    // Only the company's stores: another root in the same database is another company.
    TSqlLinhas s(ini, fin, DaEmpresa("filial.cd_fil"));
    build(s);
    z1->Clear();
    for (const auto& l : s.Linhas()) z1->Add(l);
    z1->Add("commit;");
    z1->Execute();
  };
  // The file run builds the four tables its blocks read, then continues below. DaApuracao skips
  // these and goes straight to the block M lines.
  if (parte_ == TParte::DoArquivo) {
    roda("Aguarde... Criando Arquivo Temporario Unidade", [&](TSqlLinhas& s) { Unidade(s, docs); });
    roda("Aguarde... Criando Arquivo Temporario NatOpe", [&](TSqlLinhas& s) { Natope(s, individual, docs); });
    roda("Aguarde... Criando Arquivo Temporario C490", [](TSqlLinhas& s) { C490(s); });
    roda("Aguarde... Criando Arquivo Temporario M400 e M800", [](TSqlLinhas& s) { M400800Temp(s); });
  }
  // The sales and purchase lines for block M by the tables and for the SQL console: three passes
  // over a month's NFC-e items, made only when something reads them.
  if (parte_ == TParte::DaApuracao || opcoes_.BlocoMTabelas) {
    // An M400800 failure is reported with its script text before the run fails; the other two
    // block M groups run without this handler.
    try {
      roda("Aguarde... Criando Arquivo Temporario M400 e M800", [&](TSqlLinhas& s) { M400800(s, nfce); });
    } catch (const EDatabaseError& e) {
      geracao_.Aviso(e.what());
      geracao_.Script(z1->Text());
      geracao_.Falha(e.what());
    }
    roda("Aguarde... Criando Arquivo Temporario M100 e M500", [](TSqlLinhas& s) { M100500(s); });
    // No index: every later read takes all of m200600 or half of it (group by, tp_piscofins),
    // where the server scans and sorts anyway; an index took 25 s to build on a supermarket's
    // month and was not used.
    roda("Aguarde... Criando Arquivo Temporario M200 e M600", [&](TSqlLinhas& s) { M200600(s, nfce); });
  }
  // The SQL console's part stops here: participants are built only for the file.
  if (parte_ == TParte::DaApuracao) return;
  try {
    // Reported as for M400800, except that the script is saved before the warning here.
    roda("Aguarde... Criando Arquivo Temporario Participantes", [&](TSqlLinhas& s) { Participantes(s, docs); });
  } catch (const EDatabaseError& e) {
    geracao_.Script(z1->Text());
    geracao_.Aviso(e.what());
    geracao_.Falha(e.what());
  }
}
