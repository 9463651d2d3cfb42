// The manual page and the bash completion written by the build from the options table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "Documentacao.h"
#include "Versao.h"
#include "support/TempDir.h"

namespace {

// Collects a command's stdout through popen in 4096-byte reads; if popen fails the result is
// empty, and pclose's status is discarded.
std::string Comando(const std::string& cmd) {
  std::string saida;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
    pclose(p);
  }
  return saida;
}

// Renders an option in roff bold, escaping each hyphen as \-, so --porta becomes \fB\-\-porta\fR.
std::string Negrito(const std::string& opcao) {
  std::string r = "\\fB";
  for (char c : opcao) r += c == '-' ? std::string("\\-") : std::string(1, c);
  return r + "\\fR";
}

// What the installed completion offers for the words of a command line, the last one being completed.
std::vector<std::string> Completa(const std::vector<std::string>& palavras) {
  // The program name fills COMP_WORDS[0], so COMP_CWORD equal to palavras.size() points at the
  // last word; for {"--apuracao", ""} that is COMP_WORDS=(vudirozazezav-cli "--apuracao" "") with
  // COMP_CWORD=2.
  std::string cmd = "bash -c 'source " VUDI_COMPLETACAO_CLI "; COMP_WORDS=(vudirozazezav-cli";
  for (const std::string& p : palavras) cmd += " \"" + p + "\"";
  cmd += "); COMP_CWORD=" + std::to_string(palavras.size()) +
         "; _vudirozazezav_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"'";
  std::vector<std::string> r;
  std::string linha;
  // printf ends each reply with a newline; empty lines are dropped, so an empty COMPREPLY gives an
  // empty vector.
  for (char c : Comando(cmd)) {
    if (c != '\n') linha += c;
    else if (!linha.empty()) r.push_back(linha), linha.clear();
  }
  return r;
}

}  // namespace

TEST(Documentacao, EveryOptionOfTheTableIsInTheManualAndTheCompletion) {
  const std::string manual = ReadBytes(VUDI_MANUAL_CLI), completacao = ReadBytes(VUDI_COMPLETACAO_CLI);
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(completacao.empty());
  const std::vector<TOpcaoDescrita> tabela = TabelaDeOpcoes();
  // Requiring more than 10 options keeps an empty or cut-short table from passing the loop
  // trivially.
  ASSERT_GT(tabela.size(), 10u);
  for (const TOpcaoDescrita& o : tabela) {
    // Each manual entry opens with .TP followed by the option's bold name.
    EXPECT_NE(manual.find(".TP\n" + Negrito(o.Nome)), std::string::npos) << o.Nome << " has no entry in the manual";
    // Offered when its first letters are typed.
    const std::vector<std::string> oferta = Completa({o.Nome.substr(0, o.Nome.size() - 1)});
    EXPECT_NE(std::find(oferta.begin(), oferta.end(), o.Nome), oferta.end()) << o.Nome << " is not completed";
  }
}

TEST(Documentacao, CompletionOffersTheValuesAnOptionTakes) {
  TempDir dir;
  // The file exists so that filename completion has something to match.
  std::ofstream(dir.File("efd-marco.txt")) << "x";
  const std::string arquivo = dir.File("efd-marco.txt");
  struct Caso {
    std::vector<std::string> palavras, esperado;
  } casos[] = {
      {{"--apuracao", ""}, {"consolidada", "individual"}},
      {{"--apuracao", "=", "c"}, {"consolidada"}},  // --apuracao=c: bash splits at "="
      {{"--apuracao", "="}, {"consolidada", "individual"}},
      {{"--bloco-m", "t"}, {"tabelas"}},
      {{"--criterio", "9"}, {"9"}},
      {{"--porta", ""}, {}},  // a free value: no options offered in its place
      {{"--arquivo", arquivo.substr(0, arquivo.size() - 5)}, {arquivo}},
      {{"--validar", arquivo.substr(0, arquivo.size() - 5)}, {arquivo}},  // an option only the help names
      {{"--empresa", "1", "--sem-v"}, {"--sem-validacao"}},
  };
  // The whole vectors are compared, so the order of the offers matters and any extra offer fails
  // the case.
  for (const Caso& c : casos) EXPECT_EQ(Completa(c.palavras), c.esperado) << ::testing::PrintToString(c.palavras);
  const std::vector<std::string> versoes = Completa({"--versao", ""});
  // Only membership is checked, since --versao may offer other values besides 320.
  EXPECT_NE(std::find(versoes.begin(), versoes.end(), "320"), versoes.end());
}

TEST(Documentacao, ManualPageRendersWithoutWarnings) {
  if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "no man";
  TempDir dir;
  // MANWIDTH fixes the line width, --warnings sends groff's warnings to stderr (captured in
  // avisos), and -l reads the page from a local path.
  const std::string texto =
      Comando("MANWIDTH=100 man --warnings -E UTF-8 -l " VUDI_MANUAL_CLI " 2>" + dir.File("avisos"));
  // Any warning text at all fails the test.
  EXPECT_EQ(ReadBytes(dir.File("avisos")), "");
  for (const char* s : {"NOME", "SINOPSE", "OPÇÕES", "CÓDIGOS DE SAÍDA", "--bloco-m apurado|tabelas", "--validar ARQUIVO",
                        "VudiROZAZEZAV " VUDI_VERSAO})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
}

// The help's layout in roff: a text line that would read as a request, backslashes, items
// under an option, exit codes with a continued line, the second form in the synopsis.
TEST(Documentacao, HelpTextBecomesRoff) {
  const std::string ajuda =
      "VudiROZAZEZAV 9.9\n"
      "Uso: vudirozazezav-cli --empresa CÓDIGO [opções]\n\n"
      "Gera um arquivo, como a janela.\n"
      ".pasta c:\\VudiROZAZEZAV com --arquivo\n\n"
      "Opções:\n"
      "  --criterio CÓDIGO\n"
      "      critério\n"
      "        1 - Regime\n"
      "        2 - Detalhado (padrão)\n"
      "  --help\n"
      "      mostra esta ajuda\n\n"
      "Códigos de saída:\n"
      "  0  arquivo gerado\n"
      "  5  outro erro durante\n"
      "     a geração\n\n"
      "vudirozazezav-cli --validar ARQUIVO [--json] valida um arquivo.\n\n"
      "vudirozazezav-cli --conferencia ARQUIVO [--limite 30%] [--formato texto|pdf]\n"
      "[--saida ARQUIVO] mostra a conferência.\n";
  // The help text and the version go in; the version should appear only in the .TH line.
  const std::string m = PaginaDeManual(ajuda, "9.9");
  for (const char* s : {
           ".TH VUDIROZAZEZAV-CLI 1 \"\" \"VudiROZAZEZAV 9.9\"",
           ".SH NOME\nvudirozazezav-cli \\- gera um arquivo\n",
           "\\fBvudirozazezav\\-cli\\fR \\fB\\-\\-empresa\\fR \\fICÓDIGO\\fR [opções]\n.br\n"
           "\\fBvudirozazezav\\-cli\\fR \\fB\\-\\-validar\\fR \\fIARQUIVO\\fR [\\fB\\-\\-json\\fR]\n.br\n"
           "\\fBvudirozazezav\\-cli\\fR \\fB\\-\\-conferencia\\fR \\fIARQUIVO\\fR [\\fB\\-\\-limite\\fR 30%] "
           "[\\fB\\-\\-formato\\fR texto|pdf] [\\fB\\-\\-saida\\fR \\fIARQUIVO\\fR]\n",
           "\\&.pasta c:\\eVudiROZAZEZAV com \\fB\\-\\-arquivo\\fR\n",
           ".SH OPÇÕES\n.TP\n\\fB\\-\\-criterio\\fR \\fICÓDIGO\\fR\ncritério\n.RS\n1 - Regime\n.br\n2 - Detalhado (padrão)\n.RE\n",
           ".SH CÓDIGOS DE SAÍDA\n.TP\n.B 0\narquivo gerado\n.TP\n.B 5\noutro erro durante\na geração\n",
           ".PP\nvudirozazezav-cli \\fB\\-\\-validar\\fR ARQUIVO",
       })
    EXPECT_NE(m.find(s), std::string::npos) << s << "\n---\n" << m;
  // The help's first line ("VudiROZAZEZAV 9.9") must not leak into the body ahead of .SH NOME.
  EXPECT_EQ(m.find("9.9\n.SH NOME"), std::string::npos) << "the version line is no text of the page";
}
