// "Bloco 0": the company, accountant, regime, establishment, participants, units, items,
// operation natures, complementary information and chart of accounts.
#include <charconv>
#include <set>

#include "ExtracaoBloco0.h"
#include "ConsultaErp.h"
#include "Funcoes.h"
#include "TextUtil.h"

namespace {
// A municipality or similar code read as text; a text that is not an integer stops the block
// with a message naming the value and where it came from.
int Inteiro(const std::string& text, const std::string& onde) {
  // std::from_chars takes no leading blanks or plus sign. A value beyond int sets ec, and trailing
  // text leaves p short of the end. Either case, like an empty text, throws an Erro. For example,
  // "35503 08" stops at the blank.
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size())
    throw Erro("\"" + text + "\" não é um valor inteiro válido (" + onde + ")");
  return v;
}

TVornIndAtiv IndAtiv(const std::string& text, TVornIndAtiv atual) {
  // An unknown code keeps `atual`, the value the record already holds.
  if (text == "0") return TVornIndAtiv::indAtivIndustrial;
  if (text == "1") return TVornIndAtiv::indAtivPrestadorServico;
  if (text == "2") return TVornIndAtiv::indAtivComercio;
  if (text == "3") return TVornIndAtiv::indAtivoFincanceira;
  if (text == "4") return TVornIndAtiv::indAtivoImobiliaria;
  if (text == "9") return TVornIndAtiv::indAtivoOutros;
  return atual;
}

TVornTipoItem TipoItem(const std::string& text, TVornTipoItem atual) {
  if (text.empty() || text == "00") return TVornTipoItem::tiMercadoriaRevenda;
  if (text == "99") return TVornTipoItem::tiOutras;
  // The enumeration's members 1 to 10 must follow the order "01".."10", because the list position
  // plus one is cast.
  static const char* kCodigos[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
  for (int i = 0; i < 10; ++i)
    if (text == kCodigos[i]) return static_cast<TVornTipoItem>(i + 1);
  return atual;
}

// The country code is accepted with or without its leading zero.
bool Brasil(const std::string& pais) { return pais == "01058" || pais == "1058"; }
}  // namespace

// Builds records in this order: 0000, 0001, 0100, 0110, one 0140 per establishment, then the
// per-establishment lists 0150, 0200, 0190, 0400 and 0450, and finally 0500. The 0140 records must
// exist before any list is added under them. qr1 is reused for each statement, so every section
// closes and clears it first.
void TExtracaoBloco0::Executa() {
  TBloco_0& b0 = VornVUDIRozAzezav1.Bloco_0;
  const std::string loja = Empresa("cd_loja");

  // 0000
  TRegistro0000& r0000 = b0.Registro0000New();
  const int versao = opcoes_.Versao;
  // A negative version leaves COD_VER at the record's default.
  if (versao >= 0) r0000.COD_VER = static_cast<TVornCodVer>(versao);
  SetCaption("Dados da Empresa");
  // A substitute file names the receipt of the one it replaces.
  r0000.TIPO_ESCRIT = opcoes_.Substituto ? TVornTipoEscrit::tpEscrRetificadora : TVornTipoEscrit::tpEscrOriginal;
  // A regular month declares no special situation (opening, split, merger, closing).
  r0000.IND_SIT_ESP = TVornIndSitEsp::indNenhum;
  // An original file carries an empty receipt number.
  r0000.NUM_REC_ANTERIOR = opcoes_.Substituto ? opcoes_.ReciboAnterior : std::string();
  r0000.NOME = Empresa("nm_emp");
  r0000.CNPJ = Empresa("nr_cgc");
  r0000.UF = Empresa("nm_uf");
  // A municipality that is not an integer stops the whole block with an Erro naming the store.
  r0000.COD_MUN = Inteiro(Empresa("cd_cidade"), "município da loja " + loja);
  r0000.SUFRAMA.clear();
  r0000.IND_NAT_PJ = TVornIndNatPJ::indNatPJSocEmpresariaGeral;
  r0000.IND_ATIV = IndAtiv(Empresa("tp_ativvudirozazezav"), r0000.IND_ATIV);

  b0.Registro0001New().IND_MOV = TVornIndMov::imComDados;

  // 0100
  SetCaption("Dados do Contador");
  qr1->Close();
  qr1->Clear();
  // Counting first tells an empty contador table apart from one with rows, and ifnull guarantees a
  // number.
  qr1->Add("select ifnull(count(*),0) as qt from contador");
  qr1->Open();
  const int64_t qt = qr1->FieldByName("qt").AsInteger();
  if (qt > 0) {
    qr1->Close();
    qr1->Clear();
    // The fields come from the row the query stands on after Open, and the values are kept in
    // geracao_.Contador.
    qr1->Add("select * from contador");
    qr1->Open();
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome).AsString(); };
    geracao_.Contador.nome = campo("nm_contador");
    geracao_.Contador.cpf = campo("nr_cpf");
    geracao_.Contador.crc = campo("nr_crc");
    geracao_.Contador.cnpj = campo("nr_cnpj");
    geracao_.Contador.cep = campo("nr_cep");
    geracao_.Contador.endereco = campo("nm_end");
    geracao_.Contador.nro = campo("nr_nro");
    geracao_.Contador.complemento = campo("nm_compl");
    geracao_.Contador.bairro = campo("nm_bairro");
    geracao_.Contador.fone = campo("nr_fone");
    geracao_.Contador.fax = campo("nr_fax");
    geracao_.Contador.email = campo("nm_email");
    geracao_.Contador.cidade = campo("cd_municipio");
  } else if (geracao_.Contador.nome.empty() && geracao_.Contador.cidade.empty()) {
    // Otherwise the empty municipality would be blamed for the missing row.
    throw Erro("nenhum contador cadastrado (a tabela contador está vazia): o registro 0100 precisa dos dados do contador");
  }
  // When the table is empty but geracao_.Contador already holds a name or a city, those kept
  // values are written. Only when both are empty does the run stop.
  TRegistro0100& r0100 = b0.Registro0100New();
  r0100.NOME = geracao_.Contador.nome;
  r0100.CPF = geracao_.Contador.cpf;
  r0100.CRC = geracao_.Contador.crc;
  r0100.CNPJ = geracao_.Contador.cnpj;
  r0100.CEP = geracao_.Contador.cep;
  r0100.END = geracao_.Contador.endereco;
  r0100.NUM = geracao_.Contador.nro;
  r0100.COMPL = geracao_.Contador.complemento;
  r0100.BAIRRO = geracao_.Contador.bairro;
  r0100.FONE = geracao_.Contador.fone;
  r0100.FAX = geracao_.Contador.fax;
  r0100.EMAIL = geracao_.Contador.email;
  // A non-integer municipality still throws here, naming the accountant.
  r0100.COD_MUN = Inteiro(geracao_.Contador.cidade, "município do contador " + geracao_.Contador.nome);

  // 0110
  SetCaption("Regime de apuração");
  TRegistro0110& r0110 = b0.Registro0110New();
  const std::string inctrib = Empresa("tp_inctrib");
  // Codes other than those tested leave COD_INC_TRIB, IND_APRO_CRED and COD_TIPO_CONT at their
  // defaults.
  if (inctrib == "1") r0110.COD_INC_TRIB = TVornCodIncTrib::codEscrOpIncNaoCumulativo;
  else if (inctrib == "2") r0110.COD_INC_TRIB = TVornCodIncTrib::codEscrOpIncCumulativo;
  else if (inctrib == "3") r0110.COD_INC_TRIB = TVornCodIncTrib::codEscrOpIncAmbos;
  const std::string metodo = Empresa("tp_metodoaprop");
  if (metodo == "1") r0110.IND_APRO_CRED = TVornIndAproCred::indMetodoApropriacaoDireta;
  else if (metodo == "2") r0110.IND_APRO_CRED = TVornIndAproCred::indMetodoDeRateioProporcional;
  const std::string contrib = Empresa("tp_contribapurada");
  if (contrib == "1") r0110.COD_TIPO_CONT = TVornCodTipoCont::codIndTipoConExclAliqBasica;
  else if (contrib == "2") r0110.COD_TIPO_CONT = TVornCodTipoCont::codIndTipoAliqEspecificas;
  // A Criterio outside 0..2 leaves IND_REG_CUM untouched.
  if (opcoes_.Criterio == 0) r0110.IND_REG_CUM = TVornIndRegCum::codRegimeCaixa;
  else if (opcoes_.Criterio == 1) r0110.IND_REG_CUM = TVornIndRegCum::codRegimeCompetEscritConsolidada;
  else if (opcoes_.Criterio == 2) r0110.IND_REG_CUM = TVornIndRegCum::codRegimeCompetEscritDetalhada;

  // 0140: the head office and every establishment with documents, in CNPJ order; under each the
  // participants, units, items, natures and notes its own documents use.
  int codEst = 0;
  // Index i in this list matches the i-th 0140 created below, because both follow the same order.
  // r0140(i) relies on this.
  const std::vector<const TEstabelecimento*> estabelecimentos = geracao_.Empresa().NoArquivo();
  auto doEstabelecimento = [&](const std::string& cdFil) -> size_t {
    const TEstabelecimento* e = geracao_.Empresa().DaLoja(cdFil);
    for (size_t i = 0; i < estabelecimentos.size(); ++i)
      if (estabelecimentos[i] == e) return i;
    // A store not found in the file falls to index 0, so its rows go under the first 0140.
    return 0;
  };
  // This is valid only after the loop below has created one 0140 per establishment.
  auto r0140 = [&](size_t i) -> TRegistro0140& { return b0.Registro0001().Registro0140[static_cast<int>(i)]; };
  for (const TEstabelecimento* e : estabelecimentos) {
    const TLinhaLoja& l = e->Linha;
    TRegistro0140& r0140 = b0.Registro0140New();
    // COD_EST is numbered "1", "2" and so on, in list order.
    r0140.COD_EST = std::to_string(++codEst);
    r0140.NOME = l.Texto("nm_emp");
    r0140.CNPJ = l.Texto("nr_cgc");
    r0140.UF = l.Texto("nm_uf");
    r0140.IE = l.Texto("nr_ie");
    r0140.COD_MUN = Inteiro(l.Texto("cd_cidade"), "município da loja " + l.Texto("cd_loja"));
    r0140.IM.clear();
    r0140.SUFRAMA.clear();
  }

  // 0150
  qr1->Close();
  qr1->Clear();
  // Grouping by store gives one row per store and participant. Several stores of one establishment
  // can still repeat a participant.
  qr1->Add("select * from participantes group by cd_fil, cd_part order by cd_part");
  qr1->Open();
  // Each pair of establishment index and code is listed once. If stores 1 and 2 share an
  // establishment and both have participant P, only the first row is written. The set is cleared
  // and reused for 0200, 0190 and 0400.
  std::set<std::pair<size_t, std::string>> listados;
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome).AsString(); };
    const size_t est = doEstabelecimento(campo("cd_fil"));
    if (!listados.emplace(est, campo("cd_part")).second) continue;
    SetCaption("Registro 0150 - Participantes " + campo("nm_part"));
    TRegistro0150& p = r0140(est).Registro0150.New();
    p.COD_PART = campo("cd_part");
    p.NOME = campo("nm_part");
    p.COD_PAIS = campo("cd_pais");
    p.CNPJ = campo("nr_cnpj");
    p.CPF = campo("nr_cpf");
    p.IE = campo("nr_ie");
    // The municipality is written only for Brazilian participants: abroad it may be anything.
    const std::string cidade = campo("cd_cid");
    if (Brasil(p.COD_PAIS)) {
      p.COD_MUN = Inteiro(cidade, "município do participante " + p.COD_PART + " " + p.NOME);
    } else {
      int v = 0;
      auto [ptr, ec] = std::from_chars(cidade.data(), cidade.data() + cidade.size(), v);
      // Abroad, a municipality that is not an integer becomes 0 instead of stopping the block.
      p.COD_MUN = ec == std::errc() && ptr == cidade.data() + cidade.size() && !cidade.empty() ? v : 0;
    }
    p.SUFRAMA = campo("nr_suframa");
    p.END = campo("nm_end");
    p.NUM = campo("nr_nro");
    p.COMPL.clear();
    p.BAIRRO = campo("nm_bai");
  }

  // 0200, before 0190: every unit an item is kept in must be listed too.
  std::vector<std::set<std::string>> unidadesItens(estabelecimentos.size());
  listados.clear();
  qr1->Close();
  qr1->Clear();
  // The left join keeps units whose product has no material row; their nm_prod comes back empty
  // and sends them to the grade lookup.
  for (const char* l : {"select", "unidade.cd_prod,", "unidade.un_prod,", "unidade.cd_fil,", "material.nm_mat as nm_prod,",
                        "material.cd_class as cd_cfiscal,", "material.tx_icms as aliq,", "material.tp_item,",
                        "material.cd_gen,", "material.cd_lst as cd_lst", "from unidade",
                        "left join material on material.cd_mat = unidade.cd_prod", "where", "unidade.cd_prod <> \"\"",
                        "group by unidade.cd_fil, unidade.cd_prod", "order by unidade.cd_prod"})
    qr1->Add(l);
  qr1->Open();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    SetCaption("Registro 0200 - Item (Produtos e Serviços)");
    const std::string cdProd = qr1->FieldByName("cd_prod").AsString();
    const size_t est = doEstabelecimento(qr1->FieldByName("cd_fil").AsString());
    if (!listados.emplace(est, cdProd).second) continue;
    std::string nmProd = qr1->FieldByName("nm_prod").AsString();
    std::string unProd = qr1->FieldByName("un_prod").AsString();
    std::string cfiscal = qr1->FieldByName("cd_cfiscal").AsString();
    std::string tpItem = qr1->FieldByName("tp_item").AsString();
    std::string cdGen = qr1->FieldByName("cd_gen").AsString();
    double aliq = tpItem == "09" ? 0 : qr1->FieldByName("aliq").AsFloat();
    std::string cdLst = qr1->FieldByName("cd_lst").AsString();
    if (nmProd.empty()) {
      // Not a product: maybe a variant registered in grade.
      const erp::TProdutoVariante v = erp::ProdutoVariante(db0, cdProd);
      nmProd = v.nome;
      unProd = v.unidade;
      cfiscal = v.ncm;
      tpItem = v.tipo;
      cdGen = v.genero;
      cdLst = v.lst;
      aliq = v.aliquota;
    }
    TRegistro0200& item = r0140(est).Registro0200.New();
    item.COD_ITEM = cdProd;
    item.DESCR_ITEM = nmProd;
    // The product code doubles as the bar code.
    item.COD_BARRA = cdProd;
    item.COD_ANT_ITEM.clear();
    item.UNID_INV = unProd.empty() ? "UN" : unProd;
    // This unit is collected so that 0190 lists it even when unidade has no row of its own for it.
    unidadesItens[est].insert(item.UNID_INV);
    // An unknown item type keeps the record's default.
    item.TIPO_ITEM = TipoItem(tpItem, item.TIPO_ITEM);
    item.COD_NCM = cfiscal.empty() ? "10000000" : cfiscal;
    item.EX_IPI.clear();
    item.COD_GEN = cdGen;
    item.COD_LST = cdLst;
    item.ALIQ_ICMS = Variant(aliq);
  }

  // 0190
  {
    TDbQuery ins(db0);
    // Each collected unit is inserted into unidade with an empty cd_prod, under the first store of
    // its establishment. This lets the 0190 query below return it. All units go in one multi-row
    // VALUES statement.
    ins.Add("insert into unidade (cd_prod, un_prod, cd_fil) values");
    bool primeira = true;
    for (size_t est = 0; est < unidadesItens.size(); ++est)
      for (const std::string& u : unidadesItens[est]) {
        ins.Add(std::string(primeira ? "" : ",") + "(\"\", \"" + db0.Escape(u) + "\", \"" +
                db0.Escape(estabelecimentos[est]->Lojas.front()) + "\")");
        primeira = false;
      }
    // The statement runs only if at least one unit was added; otherwise it would end at "values".
    if (!primeira) ins.ExecSQL();
  }
  qr1->Close();
  qr1->Clear();
  // Rows with an empty unit are left out. Repeats across the stores of one establishment are
  // dropped by listados.
  for (const char* l : {"select * from unidade", "where", "un_prod <> \"\"", "group by cd_fil, un_prod", "order by un_prod"})
    qr1->Add(l);
  qr1->Open();
  listados.clear();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    const size_t est = doEstabelecimento(qr1->FieldByName("cd_fil").AsString());
    if (!listados.emplace(est, qr1->FieldByName("un_prod").AsString()).second) continue;
    SetCaption("Registro 0190 - Unidades");
    TRegistro0190& u = r0140(est).Registro0190.New();
    u.UNID = qr1->FieldByName("un_prod").AsString();
    u.DESCR = "DESCR: " + u.UNID;
  }

  // 0400
  qr1->Close();
  qr1->Clear();
  for (const char* l : {"select * from natope", "where", "cd_natope <> \"\"", "group by cd_fil, cd_natope",
                        "order by cd_natope"})
    qr1->Add(l);
  qr1->Open();
  listados.clear();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    const std::string cd = qr1->FieldByName("cd_natope").AsString();
    const size_t est = doEstabelecimento(qr1->FieldByName("cd_fil").AsString());
    if (!listados.emplace(est, cd).second) continue;
    SetCaption("Registro 0400 - Natureza de Operacao");
    TRegistro0400& n = r0140(est).Registro0400.New();
    const std::string nm = qr1->FieldByName("nm_natope").AsString();
    // The code is prefixed with the head office's cd_loja. For example, store "01" and nature
    // "5102" give "015102".
    n.COD_NAT = loja + cd;
    // An unnamed nature uses its code as its description.
    n.DESCR_NAT = nm.empty() ? cd : nm;
  }

  // 0450
  qr1->Close();
  qr1->Clear();
  // These are the stores with entries in the period that have nfentantec rows.
  for (const char* l : {"select distinct nfent.cd_fil from nfent,nfentantec", "where", "nfent.nr_nfent = nfentantec.nr_nfent", "and"})
    qr1->Add(l);
  // Both date bounds are inclusive.
  qr1->Add("nfent.dt_entrada >= \"" + DataSQL(opcoes_.DataInicial) + "\"");
  qr1->Add("and");
  qr1->Add("nfent.dt_entrada <= \"" + DataSQL(opcoes_.DataFinal) + "\"");
  qr1->Add("and " + DaEmpresa("nfent.cd_fil"));
  qr1->Open();
  std::set<size_t> comInformacao;
  for (qr1->First(); !qr1->Eof(); qr1->Next()) comInformacao.insert(doEstabelecimento(qr1->FieldByName("cd_fil").AsString()));
  // Each establishment gets one 0450 with the fixed code "000001", however many of its stores
  // qualify.
  for (size_t est : comInformacao) {
    SetCaption("Registro 0450 - Tabela de Informação Complementar do Documento Fiscal");
    TRegistro0450& inf = r0140(est).Registro0450.New();
    inf.COD_INF = "000001";
    inf.TXT = "DOCUMENTO REFERENTE";
  }

  // 0500
  qr1->Close();
  qr1->Clear();
  qr1->Add("select * from contascontabeis");
  qr1->Add("where");
  // Only the head office CNPJ's accounts are read. They go into block 0 itself, not under a 0140.
  qr1->Add("cnpj_est = \"" + db0.Escape(Empresa("nr_cgc")) + "\"");
  qr1->Add("order by cod_cta");
  qr1->Open();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    // One account with a code outside the layout's lists is reported and left out; the file goes on.
    TVornNaturezaConta natureza{};
    TVornIndCTA indicador{};
    // A nature or indicator code outside the layout's lists throws std::runtime_error. That one
    // account is reported through Falha and skipped, and the loop goes on.
    try {
      natureza = NaturezaContaDeTexto(qr1->FieldByName("COD_NAT_CC").AsString());
      indicador = IndCTADeTexto(qr1->FieldByName("IND_CTA").AsString());
    } catch (const std::runtime_error& e) {
      geracao_.Falha("a conta contábil \"" + qr1->FieldByName("cod_cta").AsString() + "\" (contascontabeis, cnpj_est " +
                     qr1->FieldByName("cnpj_est").AsString() + "): " + e.what() +
                     "; a conta ficou fora do registro 0500");
      continue;
    }
    TRegistro0500& c = b0.Registro0500New();
    c.DT_ALT = qr1->FieldByName("dt_alt").AsDate();
    c.COD_NAT_CC = natureza;
    c.IND_CTA = indicador;
    c.NIVEL = qr1->FieldByName("nivel").AsString();
    c.COD_CTA = qr1->FieldByName("cod_cta").AsString();
    c.NOME_CTA = qr1->FieldByName("nome_cta").AsString();
    c.COD_CTA_REF = qr1->FieldByName("cod_cta_ref").AsString();
    c.CNPJ_EST = qr1->FieldByName("cnpj_est").AsString();
  }
  qr1->Close();
}
