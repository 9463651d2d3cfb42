// The output file while a generation writes it: the previous file survives until block 9, a
// generation that stops leaves nothing behind, and what is not a writable regular file is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "VornVudiRozAzezav.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
struct ArquivoSaida : ::testing::Test {
  TempDir dir;
  TVornVUDIRozAzezav c;

  void SetUp() override {
    c.SetDT_INI(EncodeDate(2024, 3, 1));
    c.SetDT_FIN(EncodeDate(2024, 3, 31));
    c.SetArquivo(Alvo());
    Registros();
  }
  void Registros() {
    TRegistro0000& r = c.Bloco_0.Registro0000New();
    r.NOME = "EMPRESA TESTE LTDA";
    c.Bloco_0.Registro0001New().IND_MOV = TVornIndMov::imSemDados;
  }
  std::string Alvo() const { return dir.File("efd.txt"); }
  void Anterior() const { std::ofstream(Alvo(), std::ios::binary) << "ARQUIVO ANTERIOR\r\n"; }
  std::vector<std::string> Pasta() const {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(dir.path())) nomes.push_back(e.path().filename().string());
    return nomes;
  }
};
}  // namespace

TEST_F(ArquivoSaida, PreviousFileStaysUntilBlock9AndThePreviewReadsTheFileBeingWritten) {
  Anterior();
  c.IniciaGeracao();
  c.WriteBloco_0();
  c.WriteBloco_M();
  EXPECT_EQ(ReadBytes(Alvo()), "ARQUIVO ANTERIOR\r\n");
  const std::string parcial = c.ArquivoEmGravacao();
  EXPECT_NE(parcial, Alvo());
  EXPECT_EQ(fs::path(parcial).parent_path(), dir.path());
  EXPECT_EQ(ReadBytes(parcial).rfind("|0000|", 0), 0u);
  EXPECT_NE(ReadBytes(parcial).find("|M990|2|"), std::string::npos);
  c.WriteBloco_9();
  EXPECT_EQ(c.ArquivoEmGravacao(), Alvo());
  EXPECT_NE(ReadBytes(Alvo()).find("|9999|"), std::string::npos);
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
}

TEST_F(ArquivoSaida, AGenerationThatStopsLeavesThePreviousFileAndNothingElse) {
  Anterior();
  c.IniciaGeracao();
  c.WriteBloco_0();
  c.DescartaGeracao();
  EXPECT_EQ(ReadBytes(Alvo()), "ARQUIVO ANTERIOR\r\n");
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
  EXPECT_FALSE(c.Inicializado());
  {
    // Destroyed halfway (the program ends during a run).
    TVornVUDIRozAzezav outro;
    outro.SetDT_INI(EncodeDate(2024, 3, 1));
    outro.SetDT_FIN(EncodeDate(2024, 3, 31));
    outro.SetArquivo(Alvo());
    outro.IniciaGeracao();
    EXPECT_EQ(Pasta().size(), 2u);
  }
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
  EXPECT_EQ(ReadBytes(Alvo()), "ARQUIVO ANTERIOR\r\n");
}

TEST_F(ArquivoSaida, WhatIsNotAWritableRegularFileIsRefusedAndKept) {
  fs::create_directory(Alvo());
  try {
    c.IniciaGeracao();
    FAIL() << "a folder at the output path was accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("não é um arquivo comum"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(Alvo()));
  fs::remove(Alvo());

  Anterior();
  fs::permissions(Alvo(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    c.IniciaGeracao();
    FAIL() << "a read-only file was replaced";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("somente leitura"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(Alvo()), "ARQUIVO ANTERIOR\r\n");
  EXPECT_FALSE(c.Inicializado());

  if (fs::exists("/dev/null")) {
    c.SetArquivo("/dev/null");
    EXPECT_THROW(c.IniciaGeracao(), std::runtime_error);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
}

// A write that fails says why at the call that failed (a full disk is "No space left on device").
TEST(LinhaArquivo, AFailingWriteGivesTheSystemReasonOfThatWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TVornTXTClass t;
  t.SetNomeArquivo("/dev/full");
  t.Add("|0000|");
  try {
    t.WriteBuffer();
    FAIL() << "the write to a full device succeeded";
  } catch (const EVornTXTClassErro& e) {
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
  }
  EXPECT_EQ(t.Conteudo.size(), 1u);  // the lines stay for another try
}

// A link to nothing at the output path is refused like any other target that is not a file:
// writing through it would replace the link with a file.
TEST_F(ArquivoSaida, ALinkToNothingIsRefusedAndKept) {
  fs::create_symlink(dir.File("sumiu.txt"), Alvo());
  try {
    c.IniciaGeracao();
    FAIL() << "a dangling link at the output path was accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("link para um arquivo que não existe"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Alvo())));
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
}

// What killed runs left (their processes are gone) is removed by the next run of the same
// target; a live run's file and other targets' files are not touched.
TEST_F(ArquivoSaida, LeftoversOfDeadRunsOfTheSameTargetAreRemoved) {
  Anterior();
  c.IniciaGeracao();
  const std::string nome = fs::path(c.ArquivoEmGravacao()).filename().string();  // .efd.txt.HOST.PID.N.parcial
  c.DescartaGeracao();
  Registros();
  const size_t fimPid = nome.rfind('.', nome.size() - std::string(".parcial").size() - 1);
  const size_t inicioPid = nome.rfind('.', fimPid - 1);
  const std::string prefixo = nome.substr(0, inicioPid + 1);
  // pid_max is at most 2^22 on Linux: this process cannot exist.
  const std::vector<std::string> mortos = {prefixo + "99999999.1.parcial", prefixo + "99999999.2.anterior"};
  const std::vector<std::string> vivos = {prefixo + "1.3.parcial", ".outro.txt" + prefixo.substr(8) + "99999999.1.parcial",
                                          prefixo + "99999999.x.parcial"};
  for (const auto& n : mortos) std::ofstream(dir.File(n)) << "resto";
  for (const auto& n : vivos) std::ofstream(dir.File(n)) << "resto";
  c.IniciaGeracao();
  for (const auto& n : mortos) EXPECT_FALSE(fs::exists(dir.File(n))) << n;
  for (const auto& n : vivos) EXPECT_TRUE(fs::exists(dir.File(n))) << n;
  c.WriteBloco_9();
  EXPECT_NE(ReadBytes(Alvo()).find("|9999|"), std::string::npos);
}

// The file put in place can still be taken back until it is confirmed: the previous file (or
// no file, when there was none) comes back.
TEST_F(ArquivoSaida, AConcludedFileIsUndoneUntilConfirmed) {
  c.SetConclusaoAdiada(true);
  for (bool anterior : {true, false}) {
    fs::remove(Alvo());  // the first round's previous file is back: start each round from its own
    if (anterior) Anterior();
    c.IniciaGeracao();
    c.WriteBloco_9();
    EXPECT_EQ(Pasta().size(), anterior ? 2u : 1u) << "block 9 leaves the target alone";
    c.ConcluiArquivo();
    EXPECT_NE(ReadBytes(Alvo()).find("|9999|"), std::string::npos);
    EXPECT_TRUE(c.DesfazArquivo());
    if (anterior) {
      EXPECT_EQ(ReadBytes(Alvo()), "ARQUIVO ANTERIOR\r\n");
    }
    EXPECT_EQ(Pasta(), anterior ? std::vector<std::string>{"efd.txt"} : std::vector<std::string>{});
    c.DescartaGeracao();
    Registros();
  }
  Anterior();
  c.IniciaGeracao();
  c.WriteBloco_9();
  c.ConcluiArquivo();
  c.ConfirmaArquivo();
  c.DescartaGeracao();
  EXPECT_NE(ReadBytes(Alvo()).find("|9999|"), std::string::npos);
  EXPECT_EQ(Pasta(), std::vector<std::string>{"efd.txt"});
}
