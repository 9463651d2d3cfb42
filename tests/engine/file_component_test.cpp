/*
 * Tests the file component as a whole. Each fixture sets the error callback, a one-month period,
 * an output file in a temporary folder and the 0000 header. It then writes either with SaveFileTXT
 * or with IniciaGeracao followed by WriteBloco_ calls. The written bytes are compared with
 * expected files or split into lines, and FileCountsAgree checks that the counts the file declares
 * match its lines. After a save the component is idle again with its trees emptied, so each save
 * needs its records filled in again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "VornVudiRozAzezav.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"

namespace {
// Expected files are compared byte for byte.
std::string Expected(const std::string& name) {
  return ReadBytes(std::string(TESTS_SOURCE_DIR) + "/engine/expected/" + name);
}

struct Component : ::testing::Test {
  TempDir dir;
  TVornVUDIRozAzezav c;
  std::vector<std::string> errors;

  void SetUp() override {
    c.SetOnError([this](const std::string& m) { errors.push_back(m); });
    Period(2024, 3);
    c.SetArquivo(dir.File("efd.txt"));
    FillHeader();
  }
  void Period(int year, int month) {
    c.SetDT_INI(EncodeDate(year, month, 1));
    // EndOfTheMonth gives the last day of the month, which the initial checks require.
    c.SetDT_FIN(EndOfTheMonth(EncodeDate(year, month, 1)));
  }
  void FillHeader() {
    TRegistro0000& r = c.Bloco_0.Registro0000New();
    r.COD_VER = TVornCodVer::vlVersao320;
    r.TIPO_ESCRIT = TVornTipoEscrit::tpEscrOriginal;
    r.IND_SIT_ESP = TVornIndSitEsp::indNenhum;
    r.NOME = "EMPRESA TESTE LTDA";
    r.CNPJ = "11222333000181";
    r.UF = "SP";
    r.COD_MUN = 3550308;
    r.IND_NAT_PJ = TVornIndNatPJ::indNatPJSocEmpresariaGeral;
    r.IND_ATIV = TVornIndAtiv::indAtivComercio;
  }
  std::string File() const { return dir.File("efd.txt"); }
  std::vector<std::string> Lines() const { return FileLines(File()); }
};
}  // namespace

TEST_F(Component, SmallestFileIsFortyFiveLines) {
  c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imSemDados;
  c.SaveFileTXT();
  EXPECT_EQ(ReadBytes(File()), Expected("smallest_file.txt"));
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // After SaveFileTXT the component is no longer started.
  EXPECT_FALSE(c.Inicializado());
}

TEST_F(Component, SaveTwiceGivesIdenticalFiles) {
  auto fill = [&] {
    FillHeader();
    c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imComDados;
    c.Bloco_0.Registro0140New().NOME = "LOJA";
    c.Bloco_0.Registro0150New().NOME = "FORNECEDOR";
  };
  fill();
  c.SaveFileTXT();
  std::string first = ReadBytes(File());
  // The save emptied the trees, so the header and records are filled in again. Equal bytes show
  // that nothing from the first save remains.
  fill();
  c.SaveFileTXT();
  EXPECT_EQ(ReadBytes(File()), first);
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_NE(first.find("|9900|0150|1|"), std::string::npos);
}

TEST_F(Component, ChainWritesSkippedBlocksInOrderAndEachBlockOnce) {
  c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imSemDados;
  c.IniciaGeracao();
  c.WriteBloco_C();  // writes 0 and A first
  // A second call writes nothing, because block C is already written.
  c.WriteBloco_C();
  // A comes before C, so it is not written again.
  c.WriteBloco_A();
  c.WriteBloco_M();  // writes D and F first
  // Block 9 first writes P and 1, which no call has written yet. The second call adds nothing.
  c.WriteBloco_9();
  c.WriteBloco_9();
  std::vector<std::string> lines = Lines();
  std::vector<std::string> regs;
  for (auto& l : lines) regs.push_back(l.substr(1, 4));
  std::vector<std::string> order = {"0000", "0001", "0990", "A001", "A990", "C001", "C990", "D001", "D990", "F001",
                                    "F990", "I001", "I990", "M001", "M990", "P001", "P990", "1001", "1990", "9001"};
  ASSERT_GE(regs.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(regs.begin(), regs.begin() + order.size()), order);
  EXPECT_TRUE(FileCountsAgree(File()));
  // A concomitant generation stays started after block 9.
  EXPECT_TRUE(c.Inicializado());
}


TEST_F(Component, IniciaGeracaoFailuresKeepTheOldFile) {
  {
    // The inner scope closes the stream, so the old content is on disk before the failed starts.
    std::ofstream(File()) << "old";
  }
  // A zero start date or a zero end date fails before the file is touched.
  struct Case { TDateTime ini, fin; std::string arquivo; const char* msg; } cases[] = {
      {0, 45382, "x.txt", "Informe a data inicial das informações contidas no arquivo!"},
      {45352, 0, "x.txt", "Informe a data final das informações contidas no arquivo!"},
  };
  for (auto& k : cases) {
    TVornVUDIRozAzezav comp;
    comp.SetDT_INI(k.ini);
    comp.SetDT_FIN(k.fin);
    comp.SetArquivo(File());
    try { comp.IniciaGeracao(); FAIL(); } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), k.msg); }
  }
  TVornVUDIRozAzezav semNome;
  semNome.SetDT_INI(45352);
  semNome.SetDT_FIN(45382);
  try { semNome.IniciaGeracao(); FAIL(); } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Caminho ou nome do arquivo não informado!");
  }
  // Writing a block without a started generation throws.
  try { semNome.WriteBloco_0(); FAIL(); } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Métodos \"IniciaGeracao\" não foi executado");
  }
  // None of the failed starts replaced or truncated the existing file.
  EXPECT_EQ(ReadBytes(File()), "old");
}

TEST_F(Component, InitialChecksReportButDoNotStop) {
  c.SetDT_INI(EncodeDate(2024, 3, 2));
  c.SetDT_FIN(EncodeDate(2099, 3, 30));
  c.SaveFileTXT();
  // The checks go to OnError in this order, and the file is still written with counts that agree.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  EXPECT_EQ(errors[1], "CHECAGEM INICIAL: A data final \"30/03/2099\" não pode ser superior a data atual \"" +
                           ShortDate(Today()) + "\"!");
  EXPECT_EQ(errors[2], "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
  EXPECT_TRUE(FileCountsAgree(File()));

  errors.clear();
  // The first save emptied the header, so it is filled in again.
  FillHeader();
  c.SetDT_INI(EncodeDate(2024, 3, 1));
  c.SetDT_FIN(EncodeDate(2024, 2, 29));
  c.SaveFileTXT();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
}

TEST_F(Component, FailedWriteStillEmptiesTreesAndReturnsToIdle) {
  c.SetArquivo(dir.File("no-such-folder/efd.txt"));
  c.Bloco_0.Registro0001New().Registro0100.New().NOME = "X";
  // The missing folder makes the write throw, yet the component still clears 0100 and resets block
  // C's opening to without data.
  EXPECT_THROW(c.SaveFileTXT(), std::exception);
  EXPECT_FALSE(c.Inicializado());
  EXPECT_EQ(c.Bloco_0.Registro0001().Registro0100.Count(), 0);
  EXPECT_EQ(c.Bloco_C.RegistroC001().IND_MOV, TVornIndMov::imSemDados);
}

TEST_F(Component, PropertiesReachEveryBlock) {
  c.SetPath("  /tmp/x ");
  // The path is trimmed and ends with a separator.
  EXPECT_EQ(c.Path(), "/tmp/x/");
  c.SetArquivo("/var/out/arq.txt");
  // A full file name is split: the name stays in Arquivo and the folder becomes the path. A bare
  // name leaves the path as it was.
  EXPECT_EQ(c.Arquivo(), "arq.txt");
  EXPECT_EQ(c.Path(), "/var/out/");
  c.SetArquivo("so.txt");
  EXPECT_EQ(c.Path(), "/var/out/");
  c.SetReplaceDelimitador(true);
  c.SetCurMascara("0.0000");
  // Line settings made on the component reach each block.
  EXPECT_TRUE(c.Bloco_M.ReplaceDelimitador);
  EXPECT_EQ(c.Bloco_9.CurMascara, "0.0000");
  // The component's start date reaches the 0000 header.
  EXPECT_EQ(c.Bloco_0.Registro0000().DT_INI, EncodeDate(2024, 3, 1));
  c.SetLinhasBuffer(-1);
  // A negative buffer size is stored as 0.
  EXPECT_EQ(c.LinhasBuffer(), 0);
  TVornVUDIRozAzezav fresh;
  EXPECT_EQ(fresh.LinhasBuffer(), 1000);
  EXPECT_EQ(fresh.Delimitador(), "|");
  EXPECT_TRUE(fresh.TrimString());
  EXPECT_FALSE(fresh.ReplaceDelimitador());
  EXPECT_EQ(fresh.CurMascara(), "#0.00");
  EXPECT_FALSE(fresh.Path().empty());
  // A fresh component opens block 0 with data and block 1 without.
  EXPECT_EQ(fresh.Bloco_0.Registro0001().IND_MOV, TVornIndMov::imComDados);
  EXPECT_EQ(fresh.Bloco_1.Registro1001().IND_MOV, TVornIndMov::imSemDados);
}
