/*
 * Tests how block P is written, in two ways: a TBloco_P on its own, whose P001 and P990 writers
 * append lines to Conteudo, and a whole file saved by TVornVUDIRozAzezav, from which only the P
 * lines and their 9900 entries are kept. FillTree adds one record of each P register and returns
 * the exact lines expected, so the same tree checks both ways. A child register attaches to the
 * latest parent of its kind, and creating one with no such parent throws std::out_of_range.
 * Problems reach the tests through OnError and do not stop the writing.
 */
#include <gtest/gtest.h>

#include "VornVudiRozAzezav.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"

namespace {
using C = Currency;

// Block P on its own, with the file component's line settings.
struct BlocoP : ::testing::Test {
  TBloco_P b;
  std::vector<std::string> errors;

  // Uses the same delimiter, trimming and mask a fresh file component starts with, so these lines
  // match the ones the component writes.
  void SetUp() override {
    b.Delimitador = "|";
    b.TrimString = true;
    b.CurMascara = "#0.00";
    b.OnError = [this](const std::string& m) { errors.push_back(m); };
  }
  // P001 writes the opening and every record below it. P990 must come after it because it closes
  // the block with the number of lines written: 8 for the full tree, 2 for an empty one.
  std::vector<std::string> Write() {
    b.WriteRegistroP001();
    b.WriteRegistroP990();
    return b.Conteudo;
  }
};

// One record of every register of block P, the P200 created before the P010, with the lines
// they must give.
std::vector<std::string> FillTree(TBloco_P& b) {
  b.RegistroP001New().IND_MOV = TVornIndMov::imComDados;
  // P210 below attaches to this P200. Its line still comes after the P100 group in the output,
  // even though it is created first.
  TRegistroP200& p200 = b.RegistroP200New();
  p200.PER_REF = "032024";
  p200.VL_TOT_CONT_APU = C(45);
  p200.VL_TOT_AJ_REDUC = C(5);
  p200.VL_TOT_CONT_DEV = C(40);
  p200.COD_REC = "2985";
  TRegistroP210& p210 = b.RegistroP210New();
  p210.IND_AJ = "0";
  p210.VL_AJ = C(5);
  p210.COD_AJ = "01";
  p210.NUM_DOC = "D1";
  p210.DESCR_AJ = "AJUSTE";
  p210.DT_REF = EncodeDate(2024, 3, 5);
  b.RegistroP010New().CNPJ = "11222333000181";
  // Attaches to the P010 just created; P110 and P199 then attach to this P100.
  TRegistroP100& p100 = b.RegistroP100New();
  p100.DT_INI = EncodeDate(2024, 3, 1);
  p100.DT_FIM = EncodeDate(2024, 3, 31);
  p100.VL_REC_TOT_EST = C(1500);
  p100.COD_ATIV_ECON = "47113000";
  p100.VL_REC_ATIV_ESTAB = C(1500);
  p100.VL_BC_CONT = C(1500);
  // A rate, written with four decimals (3,0000) even though the mask gives two.
  p100.ALIQ_CONT = C(3);
  p100.VL_CONT_APU = C(45);
  p100.COD_CTA = "3.1";
  TRegistroP110& p110 = b.RegistroP110New();
  p110.NUM_CAMPO = "8";
  p110.COD_DET = "X1";
  p110.DET_VALOR = C(2.5);
  p110.INF_COMPL = "I";
  TRegistroP199& p199 = b.RegistroP199New();
  p199.NUM_PROC = "P1";
  p199.IND_PROC = "3";
  return {
      "|P001|0|",
      "|P010|11222333000181|",
      "|P100|01032024|31032024|1500,00|47113000|1500,00|0,00|1500,00|3,0000|45,00|3.1||",
      "|P110|8|X1|2,50|I|",
      "|P199|P1|3|",
      "|P200|032024|45,00|5,00|0,00|40,00|2985|",
      "|P210|0|5,00|01|D1|AJUSTE|05032024|",
      "|P990|8|",
  };
}

struct BlocoPArquivo : ::testing::Test {
  TempDir dir;
  TVornVUDIRozAzezav c;
  std::vector<std::string> mensagens;

  void SetUp() override {
    c.SetOnError([this](const std::string& m) { mensagens.push_back(m); });
    c.SetDT_INI(EncodeDate(2024, 3, 1));
    c.SetDT_FIN(EncodeDate(2024, 3, 31));
    c.SetArquivo(dir.File("efd.txt"));
    c.Bloco_0.Registro0000New().COD_VER = TVornCodVer::vlVersao320;
    c.Bloco_0.Registro0000New().UF = "SP";
    c.Bloco_0.Registro0000New().COD_MUN = 3550308;
    c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
    c.Bloco_0.Registro0140New().CNPJ = "11222333000181";
  }
  std::vector<std::string> BlocoP() {
    // Checks the file's counts first. Then it keeps lines whose register starts with P, read at
    // the character after the leading delimiter, plus the 9900 entries of P registers.
    EXPECT_TRUE(FileCountsAgree(dir.File("efd.txt")));
    std::vector<std::string> out;
    for (auto& l : FileLines(dir.File("efd.txt")))
      if (l[1] == 'P' || l.compare(0, 7, "|9900|P") == 0) out.push_back(l);
    return out;
  }
};
}  // namespace

TEST_F(BlocoP, EveryRegisterLineInLayoutOrder) {
  std::vector<std::string> expected = FillTree(b);
  EXPECT_EQ(Write(), expected);
  // Every register code of the tree, P001 and P990 included, is counted exactly once.
  for (const TRegisterCount& c : b.ContagemRegistros()) EXPECT_EQ(c.count, 1) << c.code;
  EXPECT_TRUE(errors.empty());
}

TEST_F(BlocoP, WithoutDataTwoLines) {
  FillTree(b);
  // Marking the block as without data after filling it drops every record from the output.
  b.RegistroP001New().IND_MOV = TVornIndMov::imSemDados;
  EXPECT_EQ(Write(), (std::vector<std::string>{"|P001|1|", "|P990|2|"}));
}

TEST_F(BlocoP, ConsolidationsFollowEveryEstablishment) {
  b.RegistroP001New().IND_MOV = TVornIndMov::imComDados;
  b.RegistroP010New().CNPJ = "1";
  // Created while the first establishment is the latest, yet the P200 line comes after both P010
  // groups.
  b.RegistroP200New().PER_REF = "012024";
  b.RegistroP010New().CNPJ = "11222333000182";
  b.RegistroP100New();
  auto lines = Write();
  std::vector<std::string> regs;
  for (auto& l : lines) regs.push_back(l.substr(1, 4));
  EXPECT_EQ(regs, (std::vector<std::string>{"P001", "P010", "P010", "P100", "P200", "P990"}));
  // The short CNPJ is left-padded with zeros to 14 digits. Both invalid CNPJs are reported but
  // still written and counted.
  EXPECT_EQ(lines[1], "|P010|00000000000001|");
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "(P-010) ESTABELECIMENTO: O CNPJ \"1\" digitado é inválido!",
                        "(P-010) ESTABELECIMENTO: O CNPJ \"11222333000182\" digitado é inválido!"}));
  EXPECT_EQ(b.RegistroP010Count, 2);
}

TEST_F(BlocoP, ChildWithoutParentThrows) {
  EXPECT_THROW(b.RegistroP100New(), std::out_of_range);
  EXPECT_THROW(b.RegistroP210New(), std::out_of_range);
  b.RegistroP010New();
  // A P010 alone is not enough for P110 or P199: they need a P100.
  EXPECT_THROW(b.RegistroP110New(), std::out_of_range);
  EXPECT_THROW(b.RegistroP199New(), std::out_of_range);
}

TEST_F(BlocoPArquivo, WithDataAndEstablishmentRevenueTheBlockIsWritten) {
  c.Bloco_0.Registro0145New().COD_INC_TRIB = "1";
  std::vector<std::string> expected = FillTree(c.Bloco_P);
  c.SaveFileTXT();
  auto lines = BlocoP();
  ASSERT_EQ(lines.size(), expected.size() + 8);  // P001, six registers and P990 in block 9
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), expected);
  // Block 9 comes after block P, so the first 9900 entry for P follows the last P line.
  EXPECT_EQ(lines[8], "|9900|P001|1|");
  EXPECT_TRUE(mensagens.empty()) << mensagens.front();
}

// Leaving the block out would drop the contribution silently: it is written and the gap named.
TEST_F(BlocoPArquivo, WithDataButWithoutEstablishmentRevenueTheBlockIsWrittenAndTheGapReported) {
  std::vector<std::string> expected = FillTree(c.Bloco_P);
  c.SaveFileTXT();
  auto lines = BlocoP();
  ASSERT_EQ(lines.size(), expected.size() + 8);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), expected);
  EXPECT_EQ(mensagens, (std::vector<std::string>{"(P-001) O bloco P tem dados, mas o bloco 0 não tem o registro 0145!"}));
}

// Even with nothing filled in, block P appears as P001 1 and P990 2, each with its own 9900 entry.
TEST_F(BlocoPArquivo, WithoutDataTheBlockIsAlwaysWritten) {
  c.SaveFileTXT();
  EXPECT_EQ(BlocoP(), (std::vector<std::string>{"|P001|1|", "|P990|2|", "|9900|P001|1|", "|9900|P990|1|"}));
}
