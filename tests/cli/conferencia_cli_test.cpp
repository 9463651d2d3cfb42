// `--conferencia`: the report of a file from the command line, in its three formats, against
// the archive's previous period or a file named, and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "conferencia/SaidaConferencia.h"
#include "support/TempDir.h"

namespace {

// The fixture paths are absolute because every run first changes into the test's temporary folder.
const std::string kFixtures = std::string(VUDI_TESTS_DIR) + "/fixtures/";
const std::string kMarco = kFixtures + "conferencia/conferencia_2024-03.txt";
const std::string kFevereiro = kFixtures + "conferencia/conferencia_2024-02.txt";

// Wraps a word in single quotes for the shell; each quote inside becomes '\'' (close, escaped
// quote, reopen), so it's turns into 'it'\''s'.
std::string Aspas(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Saida {
  // Stays -1 when the process did not end through a normal exit, for example when a signal killed
  // it.
  int codigo = -1;
  std::string texto, erros;
};

struct Conferencia : ::testing::Test {
  TempDir dir;
  // The archive lives in the test's own folder.
  std::string Arquivo() const { return dir.File("dados"); }

  // Runs the CLI inside the test folder, with XDG_DATA_HOME pointing at that folder's dados, so
  // every test starts with an empty archive of its own.
  Saida Roda(const std::vector<std::string>& args) {
    std::string cmd =
        "cd " + Aspas(dir.path().string()) + " && XDG_DATA_HOME=" + Aspas(Arquivo()) + " " + Aspas(VUDI_CLI_PATH);
    for (const std::string& a : args) cmd += " " + Aspas(a);
    // These relative redirections land in the test folder because of the cd; stdin from /dev/null
    // means the CLI can never wait for input.
    cmd += " >saida.txt 2>erros.txt </dev/null";
    Saida s;
    const int r = std::system(cmd.c_str());
    // WEXITSTATUS is only meaningful after WIFEXITED, hence the check before it.
    s.codigo = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    s.texto = ReadBytes(dir.File("saida.txt"));
    s.erros = ReadBytes(dir.File("erros.txt"));
    return s;
  }
  // Runs a helper tool with stderr merged into stdout and ignores its exit status; callers inspect
  // only the captured text.
  std::string Comando(const std::string& cmd) {
    std::system((cmd + " >" + Aspas(dir.File("cmd.txt")) + " 2>&1").c_str());
    return ReadBytes(dir.File("cmd.txt"));
  }
};

TEST_F(Conferencia, TerminalTableOfAFileAndTheArchivesPreviousPeriod) {
  Saida s = Roda({"--conferencia", kMarco});
  ASSERT_EQ(s.codigo, 0) << s.erros;
  EXPECT_NE(s.texto.find("Empresa: MERCADO EXEMPLO LTDA"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("Receitas por CST, CFOP e alíquota"), std::string::npos);
  // Thousands dot on the terminal; the marked difference carries a star.
  EXPECT_NE(s.texto.find("1.290,00"), std::string::npos);
  EXPECT_NE(s.texto.find("* "), std::string::npos);
  EXPECT_EQ(s.texto.find("Mudanças"), std::string::npos) << "no previous period in an empty archive";

  // February in the archive: March is compared with it by default.
  std::filesystem::create_directories(Arquivo() + "/vudirozazezav/11222333");
  // The February file is placed at the archive path where the CLI should find the period before
  // March.
  std::filesystem::copy_file(kFevereiro, Arquivo() + "/vudirozazezav/11222333/202402.txt");
  s = Roda({"--conferencia", kMarco});
  ASSERT_EQ(s.codigo, 0) << s.erros;
  // The file taken for comparison is named on stderr, not in the report.
  EXPECT_NE(s.erros.find("202402.txt"), std::string::npos) << s.erros;
  const size_t mudancas = s.texto.find("Mudanças em relação a 02/2024 acima de 30%");
  ASSERT_NE(mudancas, std::string::npos) << s.texto;
  // The changes section must come before the documents section.
  EXPECT_LT(mudancas, s.texto.find("Documentos por modelo e situação"));
  EXPECT_NE(s.texto.find("sumiu"), std::string::npos);
}

TEST_F(Conferencia, CsvWithAnotherFileAndLimit) {
  const std::string csv = dir.File("conf.csv");
  Saida s =
      Roda({"--conferencia", kMarco, "--comparar", kFevereiro, "--limite", "100%", "--formato", "csv", "--saida", csv});
  ASSERT_EQ(s.codigo, 0) << s.erros;
  std::istringstream in(ReadBytes(csv));
  std::vector<TTabelaConferencia> tabelas;
  ASSERT_TRUE(LeCsvConferencia(in, tabelas));
  // In the CSV the changes table is the first section.
  ASSERT_EQ(tabelas.front().Nome, "mudancas");
  const TTabelaConferencia* rec = nullptr;
  for (const auto& t : tabelas)
    if (t.Nome == "receitas") rec = &t;
  ASSERT_NE(rec, nullptr);
  bool achou = false;
  for (const auto& l : rec->Linhas)
    if (l.Chave == std::vector<std::string>{"Total", "PIS", "01", "5102", "1,6500"}) {
      achou = true;
      // 97.5% stays under a limit of 100%; the figures keep their cents.
      EXPECT_EQ(l.Situacao, "");
      // 790,00 against 400,00 is a change of 390/400 = 97.5%, which is why no situation is marked.
      EXPECT_EQ(FormataDecimal(*l.Valores[3], 2), "790,00");
      EXPECT_EQ(FormataDecimal(*l.Valores[4], 2), "400,00");
    }
  EXPECT_TRUE(achou);
  EXPECT_NE(ReadBytes(csv).find("Seção;receitas;"), std::string::npos);
}

TEST_F(Conferencia, PdfPagesCarryTheHeaderAndTheTotals) {
  const std::string pdf = dir.File("conf.pdf");
#if !VUDI_CLI_COM_PDF
  // Built without Qt: the report says why it cannot be made and writes nothing.
  const Saida sem = Roda({"--conferencia", kMarco, "--formato", "pdf", "--saida", pdf});
  // Exit code 2 is the code for refused arguments or failed input, as in the Errors test.
  EXPECT_EQ(sem.codigo, 2);
  EXPECT_NE(sem.erros.find("--formato pdf não está disponível: este programa foi compilado sem Qt"), std::string::npos)
      << sem.erros;
  EXPECT_FALSE(std::filesystem::exists(pdf));
  GTEST_SKIP() << "built without Qt";
#endif
  // Only pdftotext is checked; pdfinfo is assumed to be present alongside it.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  Saida s = Roda({"--conferencia", kMarco, "--comparar", kFevereiro, "--formato", "pdf", "--saida", pdf});
  ASSERT_EQ(s.codigo, 0) << s.erros;
  // The CLI reports the count as "(N páginas)"; the number is read between the first '(' and that
  // suffix, so "(3 páginas)" gives "3".
  const size_t a = s.texto.find('('), b = s.texto.find(" páginas)");
  ASSERT_NE(b, std::string::npos) << s.texto;
  const int paginas = std::atoi(s.texto.substr(a + 1, b - a - 1).c_str());
  const std::string info = Comando("pdfinfo " + Aspas(pdf));
  const size_t campo = info.find("Pages:");
  ASSERT_NE(campo, std::string::npos) << info;
  // Adding 6 skips the "Pages:" label, and atoi skips the spaces that follow it.
  EXPECT_EQ(std::atoi(info.c_str() + campo + 6), paginas) << info;
  // The comparison's wide tables run to more than one page.
  EXPECT_GE(paginas, 2);
  // The first 64 characters of sha256sum's output are the hex digest; every page must print this
  // hash of the input file.
  const std::string hash = Comando("sha256sum " + Aspas(kMarco)).substr(0, 64);
  for (int p = 1; p <= paginas; ++p) {
    const std::string texto =
        Comando("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " + Aspas(pdf) + " -");
    EXPECT_NE(texto.find("MERCADO EXEMPLO LTDA"), std::string::npos) << "página " << p;
    EXPECT_NE(texto.find(hash), std::string::npos) << "página " << p;
    EXPECT_NE(texto.find("Página " + std::to_string(p) + " de " + std::to_string(paginas)), std::string::npos);
  }
  const std::string tudo = Comando("pdftotext -layout " + Aspas(pdf) + " -");
  EXPECT_NE(tudo.find("conferencia_2024-03.txt"), std::string::npos);
  // The month's totals: what is paid, the credits, the contribution.
  for (const char* total : {"32,79", "4,29", "55,25", "21,29", "98,04", "1.290,00"})
    EXPECT_NE(tudo.find(total), std::string::npos) << total;
}

TEST_F(Conferencia, GoldenFileOfTheDemoMonth) {
  // The expected demo-month file is fed back in as the input of the report.
  Saida s = Roda({"--conferencia", kFixtures + "erp/expected/arquivo_loja001_2024-03.txt"});
  ASSERT_EQ(s.codigo, 0) << s.erros;
  EXPECT_NE(s.texto.find("LOJA CENTRO"), std::string::npos);
  EXPECT_NE(s.texto.find("Bloco M contra os registros de detalhe e o bloco 1"), std::string::npos);
  EXPECT_NE(s.texto.find("Créditos por COD_CRED e NAT_BC_CRED"), std::string::npos);
}

TEST_F(Conferencia, Errors) {
  struct {
    std::vector<std::string> args;
    const char* mensagem;
  } casos[] = {
      {{"--conferencia", dir.File("nao-existe.txt")}, "não foi possível ler"},
      {{"--conferencia", kMarco, "--comparar", dir.File("nao-existe.txt")}, "não foi possível ler"},
      {{"--conferencia", kMarco, "--formato", "pdf"}, "--formato pdf precisa de --saida"},
      {{"--conferencia", kMarco, "--formato", "xls"}, "esperado texto, csv ou pdf"},
      {{"--conferencia", kMarco, "--limite", "muito"}, "valor inválido para --limite"},
      {{"--comparar", kMarco}, "só valem com --conferencia"},
      {{"--conferencia", kMarco, "--saida", dir.File("sem-pasta/x.txt")}, "não foi possível gravar"},
  };
  for (const auto& k : casos) {
    const Saida s = Roda(k.args);
    // Every case must fail with exit 2 and put its own message on stderr.
    EXPECT_EQ(s.codigo, 2) << k.mensagem;
    EXPECT_NE(s.erros.find(k.mensagem), std::string::npos) << s.erros;
  }
  // A text file that is no EFD file.
  std::ofstream(dir.File("outro.txt")) << "nada\n";
  // A file with no EFD content must also be refused; only the exit code is checked.
  EXPECT_EQ(Roda({"--conferencia", dir.File("outro.txt")}).codigo, 2);
}

}  // namespace
