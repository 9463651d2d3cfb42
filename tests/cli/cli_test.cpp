// The built vudirozazezav-cli, run as a batch job would run it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "DbQuery.h"
#include "support/ErpDatabase.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"

// The child gets this process's own environment, with HOME replaced.
extern char** environ;

namespace {

// codigo stays -1 when the program could not be started or waitpid failed; the outputs are then
// whatever the files hold.
struct Resultado {
  int codigo = -1;
  std::string saida, erros;
};

// The program started with `entrada` as its standard input and HOME inside `dir`; its output
// goes to files of `dir`.
struct Processo {
  // pid 0 means the spawn failed; Espera then skips waiting and only reads the output files.
  pid_t pid = 0;
  std::string saida, erros;
  // This reads the stderr file while the child is still running; the signal test polls it for
  // progress lines.
  std::string Erros() const { return ReadBytes(erros); }
  Resultado Espera() const {
    Resultado r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
      r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.saida = ReadBytes(saida);
    r.erros = ReadBytes(erros);
    return r;
  }
};

// stdin is written to a regular file in dir before the spawn. The stdout and stderr files are
// truncated on each start, so every run in the same dir replaces the previous run's output.
Processo Inicia(const std::vector<std::string>& args, const std::string& entrada, const TempDir& dir) {
  const std::string in = dir.File("stdin"), out = dir.File("stdout"), err = dir.File("stderr");
  std::ofstream(in, std::ios::binary) << entrada;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The file actions open the three files as descriptors 0, 1 and 2 in the child only; the test's
  // own descriptors are left untouched.
  posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // No terminal: a prompt for a password must fail instead of waiting.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

  // Every variable except HOME is passed on, and HOME points at dir. That way the settings file
  // under .config and the default output folder are looked up inside the temporary folder.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
  env.push_back("HOME=" + dir.path().string());
  std::vector<char*> envp, argv;
  // envp and argv hold pointers into env and copia. Those must stay alive and unchanged until
  // posix_spawn returns, which they do because all of them are locals of this function.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The program path comes from VUDI_CLI_PATH and is also passed as argv[0].
  std::string prog = VUDI_CLI_PATH;
  argv.push_back(prog.data());
  std::vector<std::string> copia = args;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);

  Processo p{0, out, err};
  // On failure p.pid may hold nothing meaningful, so it is reset to 0; Espera relies on that
  // value.
  if (posix_spawn(&p.pid, prog.c_str(), &fa, &attr, argv.data(), envp.data()) != 0) p.pid = 0;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  return p;
}

// Runs the program to its end.
Resultado Roda(const std::vector<std::string>& args, const std::string& entrada, const TempDir& dir) {
  return Inicia(args, entrada, dir).Espera();
}

// Options reaching the fixture's catalogue on the private server.
std::vector<std::string> Conexao(const ErpDatabase& erp) {
  // Both passwords are read from standard input: the ERP user's password on the first line and the
  // catalogue's on the second, which is the order Senhas writes them.
  TDbSettings s = erp.CatalogSettings();
  std::vector<std::string> a = {"--host", s.HostName, "--porta", std::to_string(s.Port), "--banco", s.Database,
                                "--usuario-banco", s.User, "--senha-banco-stdin", "--senha-stdin"};
  // --socket is added only when the fixture's settings name a socket.
  if (!s.Socket.empty()) a.insert(a.end(), {"--socket", s.Socket});
  return a;
}

// Takes the left operand by value and appends to it, so chains such as Login() + {...} + {...}
// build a new argument list without changing their parts.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Cli : ::testing::Test {
  // This is an optional so the database is created only in SetUp, after REQUIRE_ERP_SERVER.
  std::optional<ErpDatabase> erp;
  TempDir dir;
  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
  }
  // By default this is the right ERP password. Refused-login tests pass a wrong or empty one,
  // while the catalogue password stays right.
  std::string Senhas(const std::string& senhaErp = ErpDatabase::kPassword) {
    return senhaErp + "\n" + erp->CatalogSettings().Password + "\n";
  }
  std::vector<std::string> Login() {
    return Conexao(*erp) + std::vector<std::string>{"--empresa", "1", "--usuario", ErpDatabase::kUser};
  }
};

}  // namespace

TEST_F(Cli, WritesTheMonthOfAStoreAndSummarisesIt) {
  const std::string arquivo = dir.File("efd.txt");
  Resultado r = Roda(Login() + std::vector<std::string>{"--loja", "001", "--periodo", "2024-03", "--arquivo", arquivo},
                     Senhas(), dir);
  // The fixture month's file passes the check (with warnings only): written, exit 0.
  ASSERT_EQ(r.codigo, 0) << r.erros;
  EXPECT_TRUE(FileCountsAgree(arquivo));
  std::vector<std::string> linhas = FileLines(arquivo);
  ASSERT_FALSE(linhas.empty());
  // Block 0 is the expected one for this store and month.
  const std::vector<std::string> bloco0 = SplitCrLf(ReadErpFixture("expected/bloco0_loja001_2024-03.txt"), nullptr);
  ASSERT_GE(linhas.size(), bloco0.size());
  // Only the first bloco0.size() lines of the written file are compared, so the rest of the file
  // can vary.
  EXPECT_EQ(std::vector<std::string>(linhas.begin(), linhas.begin() + static_cast<long>(bloco0.size())), bloco0);

  // The summary: path, lines per block adding up to the file, the timing message last.
  EXPECT_NE(r.saida.find("Arquivo gerado: " + arquivo + "\n"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find(" (raiz 12345678), 3 estabelecimentos no arquivo: 12345678000195, 12345678000276, "
                         "12345678000357\n"),
            std::string::npos)
      << r.saida;
  int blocoZero = 0;
  // l[1] is the character after the leading '|', the block letter: "|0000|..." counts toward block
  // 0.
  for (const std::string& l : linhas) blocoZero += l[1] == '0';
  EXPECT_NE(r.saida.find("  Bloco 0: " + std::to_string(blocoZero) + "\n"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("  Total: " + std::to_string(linhas.size()) + "\n"), std::string::npos) << r.saida;
  // The check's findings among the messages, its summary after the lines per block.
  EXPECT_NE(r.saida.find("  (VALIDAÇÃO) linha 46, 0500: código \"1\" do registro 0500 (conta contábil) não é usado"),
            std::string::npos)
      << r.saida;
  // "referência" is a kind of finding; its summary line counts errors and warnings separately.
  EXPECT_NE(r.saida.find("  referência: 0 erros, 3 avisos"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("\nArquivo validado: 0 erros, "), std::string::npos) << r.saida;
  // The validation summary must follow the lines per block.
  EXPECT_LT(r.saida.find("  Total: "), r.saida.find("\nArquivo validado: ")) << r.saida;
  EXPECT_NE(r.saida.find("\nIniciou as "), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find(" * Finalizou as "), std::string::npos) << r.saida;
  // Progress on standard error, plain lines when it is no terminal.
  EXPECT_NE(r.erros.find("[100%] "), std::string::npos) << r.erros;
  // No carriage return means progress is not redrawn in place when stderr is a file.
  EXPECT_EQ(r.erros.find('\r'), std::string::npos);
}

// Without the check the same run ends as a written file, with no findings and no summary line.
TEST_F(Cli, SemValidacaoSkipsTheCheck) {
  const std::string arquivo = dir.File("efd.txt");
  // No --loja is given here, unlike the first test.
  Resultado r = Roda(Login() + std::vector<std::string>{"--periodo", "2024-03", "--arquivo", arquivo, "--sem-validacao"},
                     Senhas(), dir);
  EXPECT_EQ(r.codigo, 0) << r.erros;
  EXPECT_TRUE(FileCountsAgree(arquivo));
  EXPECT_EQ(r.saida.find("VALIDAÇÃO"), std::string::npos) << r.saida;
  EXPECT_EQ(r.saida.find("Arquivo validado"), std::string::npos) << r.saida;
  // Its findings are still there for anyone who asks.
  const Resultado validar = Roda({"--validar", arquivo}, "", dir);
  EXPECT_EQ(validar.codigo, 0);
  EXPECT_NE(validar.saida.find("Arquivo validado: 0 erros, "), std::string::npos) << validar.saida;
}

// Without --arquivo, the file goes to the user's folder under a name with the company's root and
// the month, whichever of its stores was chosen.
TEST_F(Cli, DefaultFileNameSaysTheCompanyAndTheMonth) {
  Resultado r = Roda(Login() + std::vector<std::string>{"--loja", "003", "--periodo", "2024-03", "--sem-validacao"},
                     Senhas(), dir);
  EXPECT_EQ(r.codigo, 0) << r.erros;
  std::vector<std::string> nomes;
  // The file is looked for under HOME, which Inicia set to dir.
  for (const auto& f : std::filesystem::directory_iterator(dir.path() / "VudiROZAZEZAV"))
    if (f.path().extension() == ".txt") nomes.push_back(f.path().filename().string());
  ASSERT_EQ(nomes.size(), 1u) << r.saida;
  // The name carries the company root 12345678, not store 003's full CNPJ.
  EXPECT_NE(nomes[0].find("_12345678_2024-03.txt"), std::string::npos) << nomes[0];
}

TEST_F(Cli, WindowChoicesReachTheRun) {
  // All at once, consolidated: block D follows block C (the criterion does not apply to a
  // non-cumulative company).
  const std::string arquivo = dir.File("efd.txt");
  // Store "3" is given without leading zeros; --de and --ate cover only half the month.
  Resultado r = Roda(Login() + std::vector<std::string>{"--loja", "3", "--de", "2024-03-01", "--ate", "2024-03-15",
                                                        "--de-uma-vez", "--criterio", "2", "--apuracao",
                                                        "consolidada", "--versao", "310", "--arquivo", arquivo},
                     Senhas(), dir);
  // Store 3 chooses its company: the head office's file, with its chart of accounts, passes the check.
  ASSERT_EQ(r.codigo, 0) << r.erros << r.saida;
  EXPECT_TRUE(FileCountsAgree(arquivo));
  std::vector<std::string> linhas = FileLines(arquivo);
  ASSERT_FALSE(linhas.empty());
  // The dates in the 0000 line are the --de and --ate values in ddmmyyyy.
  EXPECT_EQ(linhas[0].substr(0, 31), "|0000|005|0|||01032024|15032024");
  EXPECT_NE(linhas[0].find("LOJA CENTRO|12345678000195"), std::string::npos) << linhas[0];
  // Block D follows block C whatever the criterion of a non-cumulative company.
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "|D001|0|"), linhas.end());
}

TEST_F(Cli, RefusedLoginsEndWithTheirMessage) {
  struct Caso {
    std::string empresa, senha, mensagem;
  } casos[] = {
      {"1", "errada", "USUARIO E/OU SENHA INVÁLIDOS"},
      {"1", "", "SENHA EM BRANCO"},
      {"9", ErpDatabase::kPassword, "CÓDIGO DA EMPRESA INVÁLIDO!"},
  };
  // Each case uses its own company and ERP password, while the catalogue password is right. A
  // refused login ends with exit 3, and no file is created.
  for (const Caso& c : casos) {
    Resultado r = Roda(Conexao(*erp) + std::vector<std::string>{"--empresa", c.empresa, "--usuario", ErpDatabase::kUser,
                                                                 "--arquivo", dir.File("efd.txt")},
                       Senhas(c.senha), dir);
    EXPECT_EQ(r.codigo, 3) << c.mensagem << "\n" << r.erros;
    EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << r.erros;
    EXPECT_FALSE(std::filesystem::exists(dir.File("efd.txt")));
  }
}

TEST_F(Cli, StoreThatDoesNotExistIsABadOption) {
  // An unknown store exits with 2. The message quotes the value given and lists the stores that do
  // exist.
  Resultado r = Roda(Login() + std::vector<std::string>{"--loja", "009", "--arquivo", dir.File("efd.txt")}, Senhas(), dir);
  EXPECT_EQ(r.codigo, 2) << r.erros;
  EXPECT_NE(r.erros.find("\"009\""), std::string::npos) << r.erros;
  EXPECT_NE(r.erros.find("001 LOJA CENTRO"), std::string::npos) << r.erros;
}

TEST_F(Cli, FolderThatDoesNotExistFailsTheGeneration) {
  Resultado r = Roda(Login() + std::vector<std::string>{"--periodo", "2024-03", "--arquivo", dir.File("nao/existe.txt")},
                     Senhas(), dir);
  // An output folder that is missing gives exit 5, and the run does not create that folder.
  EXPECT_EQ(r.codigo, 5) << r.erros;
  EXPECT_FALSE(std::filesystem::exists(dir.File("nao")));
}

TEST(CliSemServidor, UnreachableServerIsADatabaseError) {
  TempDir dir;
  // Nothing listens on port 1.
  Resultado r = Roda({"--host", "127.0.0.1", "--porta", "1", "--empresa", "1", "--usuario", "x", "--senha-stdin"},
                     "senha\n", dir);
  // A failed connection exits with 4. The message includes the server's reason and host:port.
  EXPECT_EQ(r.codigo, 4) << r.erros;
  EXPECT_NE(r.erros.find("NÃO FOI POSSIVEL CONECTAR AO BANCO DE DADOS! ("), std::string::npos) << r.erros;
  EXPECT_NE(r.erros.find(") (servidor 127.0.0.1:1)"), std::string::npos) << r.erros;
}

TEST(CliSemServidor, BadOptionsNameTheBadValue) {
  // Port 1 makes any connection attempt fail with "CONECTAR", so the absence of that word proves
  // the option was refused before connecting.
  const std::vector<std::string> login = {"--empresa", "1", "--usuario", "x", "--senha-stdin", "--porta", "1"};
  struct Caso {
    std::vector<std::string> args;
    std::string entrada, mensagem;
  } casos[] = {
      {login + std::vector<std::string>{"--versao", "330"}, "s\n", "\"330\""},
      {login + std::vector<std::string>{"--periodo", "2024-13"}, "s\n", "\"2024-13\""},
      {login + std::vector<std::string>{"--de", "31/02/2024"}, "s\n", "\"31/02/2024\""},
      {login + std::vector<std::string>{"--de", "2024-03-10", "--ate", "2024-03-01"}, "s\n", "10/03/2024"},
      {login + std::vector<std::string>{"--periodo", "2024-03", "--de", "2024-03-02"}, "s\n", "--periodo"},
      {login + std::vector<std::string>{"--criterio", "3"}, "s\n", "\"3\""},
      {login + std::vector<std::string>{"--detalhamento", "10"}, "s\n", "\"10\""},
      {login + std::vector<std::string>{"--apuracao", "mensal"}, "s\n", "\"mensal\""},
      {login + std::vector<std::string>{"--bloco-m", "tabela"}, "s\n", "\"tabela\""},
      {login + std::vector<std::string>{"--buffer-linhas", "mil"}, "s\n", "\"mil\""},
      {login + std::vector<std::string>{"--porta", "70000"}, "s\n", "\"70000\""},
      {login + std::vector<std::string>{"--senha", "kivo123"}, "s\n", "--senha"},
      {login + std::vector<std::string>{"--loja"}, "s\n", "--loja"},
      {{"--empresa", "12a", "--usuario", "x"}, "s\n", "\"12a\""},
      {{"--usuario", "x", "--senha-stdin"}, "s\n", "--empresa"},
      // Both passwords on standard input, only one line there.
      {login + std::vector<std::string>{"--senha-banco-stdin"}, "s\n", "senha do banco"},
      // No terminal to ask for the password.
      {{"--empresa", "1", "--usuario", "x"}, "", "--senha-stdin"},
  };
  for (const Caso& c : casos) {
    // Each case gets a fresh dir, so HOME has no settings file that could supply values.
    TempDir dir;
    Resultado r = Roda(c.args, c.entrada, dir);
    EXPECT_EQ(r.codigo, 2) << c.mensagem << "\n" << r.erros;
    EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << r.erros;
    EXPECT_EQ(r.erros.find("CONECTAR"), std::string::npos) << "checked only after connecting: " << r.erros;
  }
}

TEST(CliSemServidor, HelpListsTheExitCodes) {
  TempDir dir;
  Resultado r = Roda({"--help"}, "", dir);
  EXPECT_EQ(r.codigo, 0);
  // "  2  " to "  6  " are the exit codes as they appear in the help's list.
  for (const char* s : {"--senha-stdin", "--senha-banco-stdin", "--periodo", "320", "--sem-validacao", "--validar",
                        "  2  ", "  3  ", "  4  ", "  5  ", "  6  "})
    EXPECT_NE(r.saida.find(s), std::string::npos) << s;
}

// Checking a file needs no server: findings, the summary per kind and the exit code.
TEST(CliSemServidor, ValidarChecksAnyFileWithoutADatabase) {
  TempDir dir;
  const std::string arquivo = dir.File("efd.txt");
  {
    std::ofstream f(arquivo, std::ios::binary);
    // The file has only a header and a 9999 line with CRLF endings, so most structure rules fail.
    f << "|0000|006|0|||01032024|31032024|EMPRESA|11222333000181|SP|3550308||00|2|\r\n|9999|2|\r\n";
  }
  Resultado r = Roda({"--validar", arquivo}, "", dir);
  // Findings that include errors end in exit 6, both as text and with --json.
  EXPECT_EQ(r.codigo, 6);
  EXPECT_NE(r.saida.find("(VALIDAÇÃO) arquivo, A001: bloco A ausente"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("estrutura: 10 erros, 0 avisos"), std::string::npos) << r.saida;
  EXPECT_NE(r.saida.find("Arquivo validado: "), std::string::npos) << r.saida;

  Resultado json = Roda({"--validar", arquivo, "--json"}, "", dir);
  EXPECT_EQ(json.codigo, 6);
  EXPECT_NE(json.saida.find("{\"linha\":0,\"registro\":\"A001\",\"campo\":\"\",\"valor\":\"\",\"tipo\":\"estrutura\","
                            "\"severidade\":\"erro\",\"mensagem\":\"bloco A ausente\",\"regra\":\"bloco-ausente\"}"),
            std::string::npos)
      << json.saida;

  // A missing path and a directory are both refused as bad options, with exit 2.
  EXPECT_EQ(Roda({"--validar", dir.File("nao-existe.txt")}, "", dir).codigo, 2);
  EXPECT_EQ(Roda({"--validar", dir.path().string()}, "", dir).codigo, 2);
}

// Safe runs: failures that were passed over, the reasons and the secrets in what is printed.
TEST_F(Cli, AScriptFailurePassedOverEndsAsAFileWrittenWithErrors) {
  TDbConnection db(erp->CompanySettings());
  db.Connect();
  // A rate the non-contribution revenue table cannot hold stops its script.
  db.ExecSQL("update nfitem set tx_pis = 50000 where cd_pis in ('04','05','06','07','08','09')");
  db.Commit();
  // Without the file check: exit 6 comes from the failure alone. Block M by the tables makes
  // that table.
  Resultado r = Roda(Login() + std::vector<std::string>{"--periodo", "2024-03", "--arquivo", dir.File("efd.txt"),
                                                        "--sem-validacao", "--bloco-m", "tabelas"},
                     Senhas(), dir);
  // With --sem-validacao, exit 6 can only come from the script's failure; the ERRO line is in
  // stdout.
  EXPECT_EQ(r.codigo, 6) << r.erros;
  EXPECT_NE(r.saida.find("ERRO: "), std::string::npos) << r.saida;
  EXPECT_EQ(r.saida.find("Mensagens de validação: nenhuma"), std::string::npos) << r.saida;
}

TEST_F(Cli, StartUpFailuresGiveTheServersReasonWithoutThePasswordDigest) {
  TDbConnection db(erp->CompanySettings());
  db.Connect();
  // A user query that fails quotes its statement: the digest must not show.
  db.ExecSQL("alter table sec_users drop column name");
  Resultado r = Roda(Login() + std::vector<std::string>{"--arquivo", dir.File("efd.txt")}, Senhas(), dir);
  EXPECT_EQ(r.codigo, 4) << r.erros;
  // The quoted statement shows the password comparison masked.
  EXPECT_NE(r.erros.find("pswd = '***'"), std::string::npos) << r.erros;
  EXPECT_EQ(r.erros.find("12f5efd6e2a66838c4e0570b3a946cfe"), std::string::npos) << r.erros;

  TDbConnection catalogo(erp->CatalogSettings());
  catalogo.Connect();
  // The catalogue now points the company at a database that does not exist; that name must appear
  // among the reasons.
  catalogo.ExecSQL("update kivo_empresa set nm_db = 'empresa_que_sumiu'");
  catalogo.Commit();
  r = Roda(Login() + std::vector<std::string>{"--arquivo", dir.File("efd.txt")}, Senhas(), dir);
  EXPECT_EQ(r.codigo, 4) << r.erros;
  EXPECT_NE(r.erros.find("NÃO FOI POSSIVEL CONECTAR AO BANCO DE DADOS! ("), std::string::npos) << r.erros;
  EXPECT_NE(r.erros.find("empresa_que_sumiu"), std::string::npos) << r.erros;
}

TEST_F(Cli, TheUserNameIsMatchedExactly) {
  // The trailing space is kept, so the name does not match the fixture's user and the login is
  // refused with exit 3.
  Resultado r = Roda(Conexao(*erp) + std::vector<std::string>{"--empresa", "1", "--usuario", "operador ",
                                                              "--arquivo", dir.File("efd.txt")},
                     Senhas(), dir);
  EXPECT_EQ(r.codigo, 3) << r.erros;
  EXPECT_NE(r.erros.find("USUARIO E/OU SENHA INVÁLIDOS"), std::string::npos) << r.erros;
}

// No connection options are given, so host, port, catalogue and catalogue password come from the
// ini file under HOME. stdin carries only the ERP password.
TEST_F(Cli, TheSettingsFileGivesTheConnectionWhenOnlyItsOwnerCanReadIt) {
  const TDbSettings s = erp->CatalogSettings();
  const std::filesystem::path ini = dir.path() / ".config/vudirozazezav/conexao.ini";
  std::filesystem::create_directories(ini.parent_path());
  std::ofstream(ini) << "# ERP\n[conexao]\nhost=" << s.HostName << "\nporta=" << s.Port << "\nsocket=" << s.Socket
                     << "\nbanco=" << s.Database << "\nusuario=" << s.User << "\nsenha=" << s.Password << "\n";
  const std::vector<std::string> args = {"--empresa", "1", "--usuario", ErpDatabase::kUser, "--senha-stdin",
                                         "--periodo", "2024-03", "--arquivo", dir.File("efd.txt"),
                                         "--sem-validacao"};
  // Group read permission alone is enough for the run to be refused with exit 2 and a hint to run
  // chmod 600, before any file is written.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read);
  Resultado r = Roda(args, std::string(ErpDatabase::kPassword) + "\n", dir);
  EXPECT_EQ(r.codigo, 2) << r.erros;
  EXPECT_NE(r.erros.find("chmod 600"), std::string::npos) << r.erros;
  EXPECT_FALSE(std::filesystem::exists(dir.File("efd.txt")));

  // With owner-only permissions, the same arguments produce a complete file.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  r = Roda(args, std::string(ErpDatabase::kPassword) + "\n", dir);
  EXPECT_EQ(r.codigo, 0) << r.erros;
  EXPECT_TRUE(FileCountsAgree(dir.File("efd.txt")));
}

TEST(CliSemServidor, OptionValuesAreCheckedAndNeverEchoedRaw) {
  const std::vector<std::string> login = {"--empresa", "1", "--usuario", "x", "--senha-stdin", "--porta", "1"};
  struct Caso {
    std::vector<std::string> args;
    std::string mensagem;
  } casos[] = {
      {login + std::vector<std::string>{"--receita-m205", "69120"}, "\"69120\""},
      {login + std::vector<std::string>{"--receita-m605", "5856010"}, "\"5856010\""},
      {login + std::vector<std::string>{"--host", "127.0.0.1;port=3306"}, "--host"},
      {login + std::vector<std::string>{"--host", "a=b"}, "--host"},
      {login + std::vector<std::string>{"--versao", "\x1b[2J320"}, "\"\\x1b[2J320\""},
      {login + std::vector<std::string>{"--apuracao", "x\ny"}, "\"x\\x0ay\""},
  };
  for (const Caso& c : casos) {
    TempDir dir;
    Resultado r = Roda(c.args, "s\n", dir);
    EXPECT_EQ(r.codigo, 2) << c.mensagem << "\n" << r.erros;
    EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << r.erros;
    EXPECT_EQ(r.erros.find('\x1b'), std::string::npos) << r.erros;
  }
}

// Periods and messages refused before anything connects: the period is named, a password typed
// as an option is never echoed, a hostile or huge value is shown escaped and cut.
TEST(CliSemServidor, PeriodsAndMessagesOfBadInvocations) {
  const std::vector<std::string> login = {"--empresa", "1", "--usuario", "x", "--senha-stdin", "--porta", "1"};
  struct Caso {
    std::vector<std::string> args;
    std::string mensagem, nunca;
  } casos[] = {
      {login + std::vector<std::string>{"--periodo", "1900-01"}, "período de 01/01/1900 a 31/01/1900", ""},
      {login + std::vector<std::string>{"--periodo", "9999-12"}, "período de 01/12/9999 a 31/12/9999", ""},
      {login + std::vector<std::string>{"--de", "2023-03-01", "--ate", "2024-03-31"},
       "período de 01/03/2023 a 31/03/2024: o arquivo é de um mês só", ""},
      {login + std::vector<std::string>{"--ate", "2010-12-31"}, "período de 01/12/2010 a 31/12/2010", ""},
      {login + std::vector<std::string>{"--socket", ""}, "--socket", ""},
      {login + std::vector<std::string>{"--senha=kivo123"}, "opção desconhecida: --senha (senhas nunca", "kivo123"},
      {login + std::vector<std::string>{"-pkivo123"}, "opção desconhecida: -p (senhas nunca", "kivo123"},
      {login + std::vector<std::string>{"--db-password=segredo"}, "--db-password", "segredo"},
      {login + std::vector<std::string>{"--versao", "\x1b]0;titulo\x07" + std::string(10000, '9')},
       "\"\\x1b]0;titulo\\x07999", "\x1b"},
  };
  for (const Caso& c : casos) {
    TempDir dir;
    Resultado r = Roda(c.args, "s\n", dir);
    EXPECT_EQ(r.codigo, 2) << c.mensagem << "\n" << r.erros;
    EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << r.erros.substr(0, 500);
    if (!c.nunca.empty()) {
      EXPECT_EQ(r.erros.find(c.nunca), std::string::npos) << r.erros.substr(0, 500);
    }
    EXPECT_LT(r.erros.size(), 1000u) << c.mensagem;
  }

  // A settings file that is a folder is a mistake, not a missing file.
  TempDir dir;
  // A directory at the settings path is refused with exit 2 rather than treated as having no
  // settings.
  std::filesystem::create_directories(dir.path() / ".config/vudirozazezav/conexao.ini");
  Resultado r = Roda(login, "s\n", dir);
  EXPECT_EQ(r.codigo, 2) << r.erros;
  EXPECT_NE(r.erros.find("conexao.ini\": não é um arquivo comum"), std::string::npos) << r.erros;
}

TEST_F(Cli, ConnectionFailuresCarryTheServersReason) {
  struct Caso {
    std::vector<std::string> args;
    std::string senhaBanco, motivo;
  } casos[] = {
      {{"--banco", "catalogo_que_nao_existe"}, erp->CatalogSettings().Password, "catalogo_que_nao_existe"},
      {{}, "senha-errada", "Access denied"},
  };
  for (const Caso& c : casos) {
    // The ERP password is right and the catalogue password varies. The wrong password must not
    // appear in the server's reason that is printed.
    Resultado r = Roda(Login() + c.args + std::vector<std::string>{"--arquivo", dir.File("efd.txt")},
                       std::string(ErpDatabase::kPassword) + "\n" + c.senhaBanco + "\n", dir);
    EXPECT_EQ(r.codigo, 4) << r.erros;
    EXPECT_NE(r.erros.find("NÃO FOI POSSIVEL CONECTAR AO BANCO DE DADOS! ("), std::string::npos) << r.erros;
    EXPECT_NE(r.erros.find(c.motivo), std::string::npos) << r.erros;
    EXPECT_EQ(r.erros.find("senha-errada"), std::string::npos) << r.erros;
  }
}

// A file name with escape sequences is written, and shown escaped.
TEST_F(Cli, APathWithControlCharactersIsShownEscaped) {
  const std::string arquivo = dir.File("efd\x1b]0;titulo\x07.txt");
  Resultado r = Roda(Login() + std::vector<std::string>{"--periodo", "2024-03", "--arquivo", arquivo, "--sem-validacao"},
                     Senhas(), dir);
  EXPECT_EQ(r.codigo, 0) << r.erros;
  EXPECT_TRUE(FileCountsAgree(arquivo));
  // The file is written under its raw name, but the summary shows the escaped form, and neither
  // output carries ESC.
  EXPECT_NE(r.saida.find("Arquivo gerado: " + dir.File("efd\\x1b]0;titulo\\x07.txt")), std::string::npos) << r.saida;
  EXPECT_EQ(r.saida.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.erros.find('\x1b'), std::string::npos);
}

// SIGTERM, SIGINT and SIGHUP during a run: "interrompido" with 128 + the signal, what was done,
// the previous file kept, no temporary file left, the NFC-e as they were, the company free.
TEST_F(Cli, ASignalStopsTheRunAndSaysSo) {
  {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    // These values are checked after all three interrupted runs, to show that no run changed the
    // NFC-e.
    db.ExecSQL("update nfce set vl_pis = 9.99, vl_cofins = 8.88 where nr_nfce = '5001'");
    db.Commit();
  }
  const std::filesystem::path saida = dir.path() / "saida";
  std::filesystem::create_directory(saida);
  const std::string arquivo = (saida / "efd.txt").string();
  for (auto [sinal, codigo] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}, std::pair{SIGHUP, 129}}) {
    // "ANTERIOR" is written before each run, so every run has an earlier file to keep.
    std::ofstream(arquivo, std::ios::binary) << "ANTERIOR";
    Processo p = Inicia(Login() + std::vector<std::string>{"--periodo", "2024-03", "--arquivo", arquivo}, Senhas(), dir);
    // New positions are shown at once: the run is in its first blocks.
    for (int i = 0; i < 3000 && p.Erros().find("[ 30%]") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(p.pid, sinal);
    Resultado r = p.Espera();
    // The expected codes are 128 + 15, 128 + 2 and 128 + 1.
    EXPECT_EQ(r.codigo, codigo) << r.erros;
    EXPECT_NE(r.erros.find("interrompido (SIG"), std::string::npos) << r.erros;
    EXPECT_NE(r.erros.find("nada foi gravado: o arquivo \"" + arquivo + "\" não foi substituído e o ERP não foi alterado"),
              std::string::npos)
        << r.erros;
    EXPECT_EQ(ReadBytes(arquivo), "ANTERIOR");
    // A single entry in the folder means no temporary file was left beside efd.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(saida), std::filesystem::directory_iterator()), 1);
  }
  TDbConnection db(erp->CompanySettings());
  db.Connect();
  TDbQuery q(db);
  // is_free_lock returns 1 only when no session holds the named lock "vudirozazezav." plus the
  // database name.
  q.Add("select concat(vl_pis, '/', vl_cofins) as v, is_free_lock(concat('vudirozazezav.', database())) as livre "
        "from nfce where nr_nfce = '5001'");
  q.Open();
  EXPECT_EQ(q.FieldByName("v").AsString(), "9.99/8.88");
  EXPECT_EQ(q.FieldByName("livre").AsString(), "1");
}
