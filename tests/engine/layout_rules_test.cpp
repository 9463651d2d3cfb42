// What the layout demands of a written file beyond the register model: the blocks every file
// has, opening indicators that match the content, fields with their own decimals, integers,
// empty fields for unset values, limits of texts and registers by layout version. Each table
// compares whole lines of a file written by the file component, whose counts must agree.
#include <gtest/gtest.h>

#include <functional>

#include "TextUtil.h"
#include "VornVudiRozAzezav.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"

namespace {

// A CNPJ written without a validation message, used for every establishment here.
const char* kCnpj = "11222333000181";

// One file of the component, for March 2024 unless told otherwise.
struct Arquivo {
  TempDir dir;
  TVornVUDIRozAzezav c;
  // Messages from OnError, collected but not checked by these tables.
  std::vector<std::string> mensagens;

  // Defaults to March 2024, with the period spanning the whole month. Block 0 opens without data
  // unless a case marks it otherwise, as the 0100 and 0140 cases do.
  explicit Arquivo(int ano = 2024, int mes = 3) {
    c.SetOnError([this](const std::string& m) { mensagens.push_back(m); });
    c.SetDT_INI(EncodeDate(ano, mes, 1));
    c.SetDT_FIN(EndOfTheMonth(EncodeDate(ano, mes, 1)));
    c.SetArquivo(dir.File("efd.txt"));
    TRegistro0000& h = c.Bloco_0.Registro0000New();
    // vlVersao320 is written as 006 in the 0000 line, as the 0000 case below shows.
    h.COD_VER = TVornCodVer::vlVersao320;
    h.NOME = "EMPRESA TESTE LTDA";
    h.CNPJ = kCnpj;
    h.UF = "SP";
    h.COD_MUN = 3550308;
    h.IND_NAT_PJ = TVornIndNatPJ::indNatPJSocEmpresariaGeral;
    h.IND_ATIV = TVornIndAtiv::indAtivComercio;
    c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imSemDados;
  }
  // Saves once and returns every line. Each call writes the file again, so a case calls it, or
  // Linhas, only once per Arquivo.
  std::vector<std::string> Escreve() {
    c.SaveFileTXT();
    EXPECT_TRUE(FileCountsAgree(dir.File("efd.txt")));
    return FileLines(dir.File("efd.txt"));
  }
  // The lines of the registers whose code starts with `prefixo` ("I" for block I, "C600").
  std::vector<std::string> Linhas(const std::string& prefixo) {
    std::vector<std::string> out;
    for (const std::string& l : Escreve())
      if (l.compare(1, prefixo.size(), prefixo) == 0) out.push_back(l);
    return out;
  }
};

using Preenche = std::function<void(TVornVUDIRozAzezav&)>;

}  // namespace

// Block I is mandatory from 2014: an empty one opens with IND_MOV 1; before 2014 there is none.
TEST(LayoutRules, BlockIInEveryFileFrom2014) {
  struct Caso {
    int ano, mes;
    bool comDados;
    std::vector<std::string> linhas;  // of block I and its 9900 entries
  };
  // In the with-data case, I010 and I100 are written in full, unset fields show as 0,00 or empty,
  // and I990 counts 4 lines.
  const Caso casos[] = {
      {2013, 12, false, {}},
      {2013, 12, true, {}},
      {2014, 1, false, {"|I001|1|", "|I990|2|"}},
      {2024, 3, false, {"|I001|1|", "|I990|2|"}},
      {2024, 3, true, {"|I001|0|", "|I010|11222333000181|01||", "|I100|10,00|01|0,00|0,00|0,00|0,0000|0,00|0,00|0,0000|0,00||", "|I990|4|"}},
  };
  for (const Caso& k : casos) {
    // Names the period, and whether records were added, in any failure.
    SCOPED_TRACE(std::to_string(k.mes) + "/" + std::to_string(k.ano) + (k.comDados ? ", with I010 and I100" : ""));
    Arquivo a(k.ano, k.mes);
    if (k.comDados) {
      // Marked with data; the records below make the block open with 0.
      a.c.Bloco_I.RegistroI001New().IND_MOV = TVornIndMov::imComDados;
      TRegistroI010& r = a.c.Bloco_I.RegistroI010New();
      r.CNPJ = kCnpj;
      // IND_ATIV 1 is written with two digits, as 01.
      r.IND_ATIV = 1;
      a.c.Bloco_I.RegistroI100New().VL_REC = 10;
    }
    const std::vector<std::string> linhas = a.Escreve();
    std::vector<std::string> blocoI, entradas;
    for (const std::string& l : linhas) {
      // l[1] is the first character of the register; block I's 9900 entries are gathered
      // separately.
      if (l[1] == 'I') blocoI.push_back(l);
      if (l.compare(0, 7, "|9900|I") == 0) entradas.push_back(l);
    }
    EXPECT_EQ(blocoI, k.linhas);
    EXPECT_EQ(entradas.size(), k.linhas.size());
  }
}

// The concomitant chain (block by block) writes block I between F and M as well.
TEST(LayoutRules, BlockIInTheChainOfBlocks) {
  Arquivo a;
  // Starts a generation by hand instead of calling SaveFileTXT, so the chain of blocks can be
  // checked.
  a.c.IniciaGeracao();
  a.c.WriteBloco_F();
  a.c.WriteBloco_M();
  a.c.WriteBloco_9();
  std::vector<std::string> regs;
  for (const std::string& l : FileLines(a.dir.File("efd.txt"))) regs.push_back(l.substr(1, 4));
  // Positions 9 to 14 follow the nine lines of 0000, 0001 and 0990 and the openings and closings
  // of A, C and D.
  const std::vector<std::string> meio(regs.begin() + 9, regs.begin() + 15);
  EXPECT_EQ(meio, (std::vector<std::string>{"F001", "F990", "I001", "I990", "M001", "M990"}));
  EXPECT_TRUE(FileCountsAgree(a.dir.File("efd.txt")));
}

// IND_MOV follows the content whatever the filler set: a block marked with data whose
// establishment is missing, or holds no record, is written as an empty block, not left halfway.
TEST(LayoutRules, OpeningIndicatorFollowsTheContent) {
  struct Caso {
    const char* bloco;
    TVornIndMov marcado;
    Preenche preenche;  // nothing: the tree stays empty
    std::vector<std::string> inicio;  // the block's first lines
  };
  // Sets the opening record's indicator on whichever block the case names.
  auto marca = [](TVornSPED& b, TVornIndMov m) { b.Abertura().IND_MOV = m; };
  const TVornIndMov com = TVornIndMov::imComDados, sem = TVornIndMov::imSemDados;
  // Each case marks a block with or without data, then leaves it empty, gives it only an
  // establishment, or gives it records. In every case the written indicator follows the records.
  const std::vector<Caso> casos = {
      {"A", com, nullptr, {"|A001|1|", "|A990|2|"}},
      {"A", com, [](TVornVUDIRozAzezav& c) { c.Bloco_A.RegistroA010New().CNPJ = kCnpj; }, {"|A001|1|", "|A990|2|"}},
      {"A", sem, [](TVornVUDIRozAzezav& c) {
         c.Bloco_A.RegistroA010New().CNPJ = kCnpj;
         // An A100 under the establishment is enough to open the block with data, even though it
         // was marked without.
         c.Bloco_A.RegistroA100New();
       }, {"|A001|0|", "|A010|11222333000181|"}},
      {"C", com, nullptr, {"|C001|1|", "|C990|2|"}},
      {"C", com, [](TVornVUDIRozAzezav& c) { c.Bloco_C.RegistroC010New().CNPJ = kCnpj; }, {"|C001|1|", "|C990|2|"}},
      {"C", sem, [](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         // The C010 line carries a second field, 1, which the A010, D010 and F010 lines do not
         // have.
         c.Bloco_C.RegistroC500New();
       }, {"|C001|0|", "|C010|11222333000181|1|"}},
      {"D", com, nullptr, {"|D001|1|", "|D990|2|"}},
      {"D", com, [](TVornVUDIRozAzezav& c) { c.Bloco_D.RegistroD010New().CNPJ = kCnpj; }, {"|D001|1|", "|D990|2|"}},
      {"D", sem, [](TVornVUDIRozAzezav& c) {
         c.Bloco_D.RegistroD010New().CNPJ = kCnpj;
         c.Bloco_D.RegistroD500New().COD_MOD = "22";
       }, {"|D001|0|", "|D010|11222333000181|"}},
      {"F", com, nullptr, {"|F001|1|", "|F990|2|"}},
      {"F", sem, [](TVornVUDIRozAzezav& c) {
         c.Bloco_F.RegistroF010New().CNPJ = kCnpj;
         // F120 alone is enough to open F with data.
         c.Bloco_F.RegistroF120New();
       }, {"|F001|0|", "|F010|11222333000181|"}},
      {"I", com, [](TVornVUDIRozAzezav& c) { c.Bloco_I.RegistroI010New().CNPJ = kCnpj; }, {"|I001|1|", "|I990|2|"}},
      // Block M with nothing to assess is empty; M200 and M600 come with any content.
      {"M", com, nullptr, {"|M001|1|", "|M990|2|"}},
      {"M", sem, [](TVornVUDIRozAzezav& c) { c.Bloco_M.RegistroM400New().VL_TOT_REC = Currency(10); },
       {"|M001|0|", "|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|", "|M400|01|10,00|||"}},
      {"M", com, [](TVornVUDIRozAzezav& c) { c.Bloco_M.RegistroM200New().VL_TOT_CONT_NC_PER = Currency(5); },
       {"|M001|0|", "|M200|5,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"}},
      {"P", com, [](TVornVUDIRozAzezav& c) { c.Bloco_P.RegistroP010New().CNPJ = kCnpj; }, {"|P001|1|", "|P990|2|"}},
      {"1", com, nullptr, {"|1001|1|", "|1990|2|"}},
      {"1", sem, [](TVornVUDIRozAzezav& c) { c.Bloco_1.Registro1900New().CNPJ = kCnpj; },
       {"|1001|0|", "|1900|11222333000181||||00|0,00|0|01|01||||"}},
  };

  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string("bloco ") + k.bloco + (k.marcado == com ? " marcado com dados" : " marcado sem dados") +
                 (k.preenche ? ", com registros" : ", vazio"));
    // Uses a fresh file for each case, since a save empties the component.
    Arquivo a;
    // The blocks a case can name; the loop marks only the one whose letter matches.
    TVornSPED* blocos[] = {&a.c.Bloco_A, &a.c.Bloco_C, &a.c.Bloco_D, &a.c.Bloco_F,
                           &a.c.Bloco_I, &a.c.Bloco_M, &a.c.Bloco_P, &a.c.Bloco_1};
    // The block is chosen by the letter returned by Bloco().
    for (TVornSPED* b : blocos)
      if (b->Bloco() == k.bloco) marca(*b, k.marcado);
    if (k.preenche) k.preenche(a.c);
    std::vector<std::string> linhas = a.Linhas(k.bloco);
    // Only the block's first lines are compared; a block shorter than expected still fails on
    // length.
    linhas.resize(std::min(linhas.size(), k.inicio.size()));
    EXPECT_EQ(linhas, k.inicio);
  }
}

// Rates with four decimals and quantities with three keep them (1,2375 and 1234,567), where
// the default mask wrote 1,24 and 1234,57.
TEST(LayoutRules, FieldsWithThreeOrFourDecimalsKeepThem) {
  struct Caso {
    const char* reg;
    Preenche preenche;
    const char* linha;
  };
  // Doubles assigned to the fields. Each expected line shows rates keeping four decimals and
  // quantities keeping three.
  const double q = 1234.567, t = 1.2375;
  // Each case names a register, builds it and its parents, and gives the one line it must produce.
  const std::vector<Caso> casos = {
      {"A170", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_A.RegistroA010New().CNPJ = kCnpj;
         c.Bloco_A.RegistroA100New();
         // A170 needs an A100 under an A010; every case builds the parents its register needs
         // first.
         TRegistroA170& r = c.Bloco_A.RegistroA170New();
         r.ALIQ_PIS = t;
         // A whole rate still gets four decimals: 7.6 is written 7,6000.
         r.ALIQ_COFINS = 7.6;
       }, "|A170|0|||0,00|0,00||0|01|0,00|1,2375|0,00|01|0,00|7,6000|0,00|||"},
      {"C175", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC100New();
         TRegistroC175& r = c.Bloco_C.RegistroC175New();
         r.ALIQ_PIS = t;
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
         r.ALIQ_COFINS = 7.6;
         r.QUANT_BC_COFINS = q;
         // 0.5 as a rate is written 0,5000.
         r.ALIQ_COFINS_QUANT = 0.5;
       }, "|C175|0000|||01||1,2375|1234,567|1,2375||01||7,6000|1234,567|0,5000||||"},
      {"C181", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC180New();
         TRegistroC181& r = c.Bloco_C.RegistroC181New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
       }, "|C181|01|0000|0,00||||1234,567|1,2375|||"},
      {"C185", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC180New();
         TRegistroC185& r = c.Bloco_C.RegistroC185New();
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|C185|01|0000|0,00||||1234,567|1,2375|||"},
      {"C191", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC190New();
         TRegistroC191& r = c.Bloco_C.RegistroC191New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
       }, "|C191||01|0000|0,00||||1234,567|1,2375|||"},
      {"C195", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC190New();
         TRegistroC195& r = c.Bloco_C.RegistroC195New();
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|C195||01|0000|0,00||||1234,567|1,2375|0,00||"},
      {"C381", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC380New();
         TRegistroC381& r = c.Bloco_C.RegistroC381New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
       }, "|C381|01||0,00|||1234,567|1,2375|||"},
      {"C385", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC380New();
         TRegistroC385& r = c.Bloco_C.RegistroC385New();
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|C385|01||0,00|||1234,567|1,2375|||"},
      {"C880", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         c.Bloco_C.RegistroC860New();
         TRegistroC880& r = c.Bloco_C.RegistroC880New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|C880||0000|0,00|0,00|01|1234,567|1,2375|0,00|01|1234,567|1,2375|0,00||"},
      {"D350", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_D.RegistroD010New().CNPJ = kCnpj;
         // D350 sits directly under D010, with no record in between.
         TRegistroD350& r = c.Bloco_D.RegistroD350New();
         r.COD_MOD = "2E";
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|D350|2E||||000|000000|000000|0,00|0,00|01|||1234,567|1,2375||01|||1234,567|1,2375|||"},
      {"F510", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_F.RegistroF010New().CNPJ = kCnpj;
         TRegistroF510& r = c.Bloco_F.RegistroF510New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|F510|0,00|01|0,00|1234,567|1,2375|0,00|01|0,00|1234,567|1,2375|0,00|||||"},
      {"M100", [&](TVornVUDIRozAzezav& c) {
         // M100 needs no parent; the M115 case below needs M110 under M100.
         TRegistroM100& r = c.Bloco_M.RegistroM100New();
         r.QUANT_BC_PIS = q;
         r.ALIQ_PIS_QUANT = t;
       }, "|M100||0|||1234,567|1,2375|0,00|0,00|0,00|0,00|0,00|0||0,00|"},
      {"M500", [&](TVornVUDIRozAzezav& c) {
         TRegistroM500& r = c.Bloco_M.RegistroM500New();
         r.QUANT_BC_COFINS = q;
         r.ALIQ_COFINS_QUANT = t;
       }, "|M500||0|||1234,567|1,2375|0,00|0,00|0,00|0,00|0,00|0||0,00|"},
      {"M115", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_M.RegistroM100New();
         c.Bloco_M.RegistroM110New();
         TRegistroM115& r = c.Bloco_M.RegistroM115New();
         r.DET_BC_CRED = q;
         r.DET_ALIQ = t;
       }, "|M115|0,00|01|1234,567|1,2375|||||"},
      {"M225", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_M.RegistroM210New();
         c.Bloco_M.RegistroM220New();
         TRegistroM225& r = c.Bloco_M.RegistroM225New();
         r.DET_BC_CRED = q;
         r.DET_ALIQ = t;
       }, "|M225|0,00|01|1234,567|1,2375|||||"},
      {"M515", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_M.RegistroM500New();
         c.Bloco_M.RegistroM510New();
         TRegistroM515& r = c.Bloco_M.RegistroM515New();
         r.DET_BC_CRED = q;
         r.DET_ALIQ = t;
       }, "|M515|0,00|01|1234,567|1,2375|||||"},
      {"M625", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_M.RegistroM610New();
         c.Bloco_M.RegistroM620New();
         TRegistroM625& r = c.Bloco_M.RegistroM625New();
         r.DET_BC_CRED = q;
         r.DET_ALIQ = t;
       }, "|M625|0,00|01|1234,567|1,2375|||||"},
      {"1210", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_1.Registro1200New();
         TRegistro1210& r = c.Bloco_1.Registro1210New();
         r.VL_BC_PIS = q;
         r.ALIQ_PIS = t;
       }, "|1210||01|||0,00|1234,567|1,2375|0,00|||"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.reg);
    // A fresh component for each case, so no register from one case reaches another.
    Arquivo a;
    k.preenche(a.c);
    const std::vector<std::string> linhas = a.Linhas(k.reg);
    // Exactly one line must match the prefix, so no parent record shares it.
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0], k.linha);
  }
}

// C600's counts are integers and its series is written as given.
TEST(LayoutRules, UtilityBillCountsAreIntegersAndTheSeriesIsAsGiven) {
  struct Caso {
    const char* ser;
    int qtdCons, qtdCanc, cons;
    const char* linha;
  };
  const Caso casos[] = {
      {"U", 12, 0, 3500, "|C600|06|3550308|U|000|01|12|0|31032024|0,00|0,00|3500|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
      {"", 1, 2, 0, "|C600|06|3550308||000|01|1|2|31032024|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
      {"A1", 150000, 3, 987654, "|C600|06|3550308|A1|000|01|150000|3|31032024|0,00|0,00|987654|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ser);
    Arquivo a;
    // C600 is created under a C010, as in the other block C cases.
    a.c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
    TRegistroC600& r = a.c.Bloco_C.RegistroC600New();
    r.COD_MOD = "06";
    r.COD_MUN = 3550308;
    // An empty series stays an empty field.
    r.SER = k.ser;
    // COD_CONS 1 is written with two digits, as 01.
    r.COD_CONS = 1;
    // Counts and consumption are integers written without decimals or padding, so 150000 and
    // 987654 appear as given.
    r.QTD_CONS = k.qtdCons;
    r.QTD_CANC = k.qtdCanc;
    r.CONS = k.cons;
    // The document date is written as ddmmyyyy: 31032024.
    r.DT_DOC = EncodeDate(2024, 3, 31);
    EXPECT_EQ(a.Linhas("C600"), (std::vector<std::string>{k.linha}));
  }
}

// The accountant's phones keep their 11 characters; an unset CEP, phone or municipality is an
// empty field, never zeros.
TEST(LayoutRules, AccountantPhonesAndUnsetFields) {
  struct Caso {
    const char* cep;
    const char* fone;
    const char* fax;
    int codMun;
    const char* linha;
  };
  const Caso casos[] = {
      {"01310100", "11987654321", "1133334444", 3550308,
       "|0100|CONTADOR|12345678909|SP123456O1||01310100|||||11987654321|1133334444||3550308|"},
      {"1310100", "33334444", "", 3550308, "|0100|CONTADOR|12345678909|SP123456O1||01310100|||||33334444|||3550308|"},
      {"", "", "", 0, "|0100|CONTADOR|12345678909|SP123456O1|||||||||||"},
      {"", "119876543210", "(11) 3333-4444", 0, "|0100|CONTADOR|12345678909|SP123456O1|||||||11987654321|(11) 3333-4|||"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.fone);
    Arquivo a;
    // Block 0 is marked with data here, unlike the fixture's default.
    a.c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
    TRegistro0100& r = a.c.Bloco_0.Registro0100New();
    r.NOME = "CONTADOR";
    r.CPF = "12345678909";
    r.CRC = "SP123456O1";
    // A 7-digit CEP such as 1310100 is left-padded to 01310100; an empty one stays empty.
    r.CEP = k.cep;
    // Phone and fax are cut at 11 characters: 119876543210 becomes 11987654321, and (11) 3333-4444
    // becomes (11) 3333-4.
    r.FONE = k.fone;
    r.FAX = k.fax;
    // A municipality code of 0 is written as an empty field.
    r.COD_MUN = k.codMun;
    EXPECT_EQ(a.Linhas("0100"), (std::vector<std::string>{k.linha}));
  }
}

// C120's drawback act: empty stays empty, a number is written as given within its 20 characters.
TEST(LayoutRules, ImportDrawbackActAsGiven) {
  const std::pair<const char*, const char*> casos[] = {
      {"", "|C120|0||0,00|0,00||"},
      {"2024001234", "|C120|0||0,00|0,00|2024001234|"},
      {"1234567890123456789012345", "|C120|0||0,00|0,00|12345678901234567890|"},
  };
  for (auto [ato, linha] : casos) {
    SCOPED_TRACE(ato);
    Arquivo a;
    a.c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
    // C120 hangs under C100, which hangs under C010.
    a.c.Bloco_C.RegistroC100New();
    // 25 digits are cut to the first 20; an empty act stays empty.
    a.c.Bloco_C.RegistroC120New().NUM_ACDRAW = ato;
    EXPECT_EQ(a.Linhas("C120"), (std::vector<std::string>{linha}));
  }
}

// Texts longer than the layout allows are cut at its limit, counting characters: an accented
// letter is one character though two bytes in memory.
TEST(LayoutRules, LongTextsAreCutAtTheLayoutLimit) {
  // É is the only multibyte character, so cutting at 100 bytes instead of characters would drop
  // the last A.
  const std::string nome100 = "JOSÉ " + std::string(95, 'A');  // 100 characters, 101 bytes
  // 4 + 55 + 1 = 60 characters, the limit of the address fields.
  const std::string rua60 = "RUA " + std::string(55, 'B') + "Ç";
  // 44 characters, the limit of CHV_NFE.
  const std::string chave = "35240311222333000181550010001234561000012345";
  struct Caso {
    const char* reg;
    Preenche preenche;
    std::string linha;
  };
  const std::vector<Caso> casos = {
      {"0000", [&](TVornVUDIRozAzezav& c) { c.Bloco_0.Registro0000New().NOME = nome100 + "XYZ"; },
       "|0000|006|0|0||01032024|31032024|" + nome100 + "|11222333000181|SP|3550308||00|2|"},
      {"0140", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
         TRegistro0140& r = c.Bloco_0.Registro0140New();
         // One character over the limit, so the written name is nome100.
         r.NOME = nome100 + "Z";
         r.CNPJ = kCnpj;
         r.UF = "SP";
         r.COD_MUN = 3550308;
       }, "|0140||" + nome100 + "|11222333000181|SP||3550308|||"},
      {"0150", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
         c.Bloco_0.Registro0140New().CNPJ = kCnpj;
         TRegistro0150& r = c.Bloco_0.Registro0150New();
         r.COD_PART = "F1";
         // The two accented letters past the limit are dropped whole, never left as half a
         // character.
         r.NOME = nome100 + "ÃÃ";
         r.COD_PAIS = "01058";
         r.COD_MUN = 3550308;
         r.END = rua60 + "X";
         // 11 digits, cut to 10.
         r.NUM = "12345678901";
         r.COMPL = rua60 + "YY";
         // Exactly at the limit, so it is written unchanged.
         r.BAIRRO = rua60;
       }, "|0150|F1|" + nome100 + "|01058||||3550308||" + rua60 + "|1234567890|" + rua60 + "|" + rua60 + "|"},
      {"0100", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
         TRegistro0100& r = c.Bloco_0.Registro0100New();
         r.NOME = nome100 + "!";
         r.CPF = "12345678909";
         r.END = rua60 + "X";
         r.COD_MUN = 3550308;
       }, "|0100|" + nome100 + "|12345678909||||" + rua60 + "|||||||3550308|"},
      {"C100", [&](TVornVUDIRozAzezav& c) {
         c.Bloco_C.RegistroC010New().CNPJ = kCnpj;
         TRegistroC100& r = c.Bloco_C.RegistroC100New();
         r.COD_MOD = "55";
         // The extra 9 goes past the key's limit and is dropped.
         r.CHV_NFE = chave + "9";
       }, "|C100|0|0||55|00|||" + chave + "|||0,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.reg);
    // Each case saves a fresh file and keeps the lines of its own register.
    Arquivo a;
    k.preenche(a.c);
    // The file's bytes are Windows-1252, where each of these letters is one byte, so the expected
    // text is converted before comparing.
    EXPECT_EQ(a.Linhas(k.reg), (std::vector<std::string>{ToWindows1252(k.linha)}));
  }
}
