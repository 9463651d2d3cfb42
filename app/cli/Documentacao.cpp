/*
 * Turns the --help text into a roff manual page, and builds a bash completion script from the
 * options table plus that help. PaginaDeManual reads the help's layout line by line. The usage
 * line and each "vudirozazezav-cli -..." paragraph give the synopsis, the first paragraph after
 * the usage gives the NAME summary, and indentation decides what each later line becomes. OpcaoEm
 * recognises "--name" tokens: it drives bolding in the page and finds the help-only options the
 * completion adds. The page depends on TextoAjuda keeping its indentation: two spaces for entries,
 * eight for value lists.
 */
#include "Documentacao.h"

#include <set>
#include <sstream>

namespace {

const std::string kPrograma = "vudirozazezav-cli";

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  return linhas;
}

size_t Recuo(const std::string& l) {
  size_t n = l.find_first_not_of(' ');
  return n == std::string::npos ? l.size() : n;
}

std::string SemRecuo(const std::string& l) { return l.substr(Recuo(l)); }

bool LetraDeOpcao(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// The length of the option name ("--abc-d") starting at `i`, 0 when there is none.
size_t OpcaoEm(const std::string& s, size_t i) {
  // A name needs a lowercase letter or digit right after "--", so "---" and "-- " are not options.
  // It must also not continue a word, so "a--b" and "X--y" both give 0.
  if (s.compare(i, 2, "--") != 0 || i + 2 >= s.size() || !LetraDeOpcao(s[i + 2]) || s[i + 2] == '-') return 0;
  if (i > 0 && (LetraDeOpcao(s[i - 1]) || (s[i - 1] >= 'A' && s[i - 1] <= 'Z'))) return 0;
  size_t j = i + 2;
  while (j < s.size() && LetraDeOpcao(s[j])) ++j;
  while (s[j - 1] == '-') --j;
  return j - i;
}

// Every option name the text mentions, in order of first mention.
std::vector<std::string> OpcoesCitadas(const std::string& texto) {
  std::vector<std::string> nomes;
  std::set<std::string> vistos;
  for (size_t i = 0; i < texto.size(); ++i)
    if (size_t n = OpcaoEm(texto, i)) {
      if (vistos.insert(texto.substr(i, n)).second) nomes.push_back(texto.substr(i, n));
      i += n - 1;
    }
  return nomes;
}

std::string Negrito(const std::string& opcao) {
  std::string r = "\\fB";
  // Each hyphen becomes roff's "\-" so the name prints with real minus signs; \fB and \fR switch
  // to bold and back.
  for (char c : opcao) r += c == '-' ? std::string("\\-") : std::string(1, c);
  return r + "\\fR";
}

// Running text for roff: backslashes escaped, option names in bold, no line taken for a request.
std::string Roff(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size();) {
    if (size_t n = OpcaoEm(s, i)) {
      r += Negrito(s.substr(i, n));
      i += n;
      continue;
    }
    // \e prints a literal backslash; every other character passes unchanged.
    r += s[i] == '\\' ? std::string("\\e") : std::string(1, s[i]);
    ++i;
  }
  // A line starting with '.' or '\'' would be read as a roff request; the zero-width \& in front
  // prevents that.
  if (!r.empty() && (r[0] == '.' || r[0] == '\'')) r = "\\&" + r;
  return r;
}

// True when the word has an uppercase ASCII letter and no lowercase one. Other bytes are ignored,
// so "CÓDIGO" and "N%" count but "30%" does not.
bool Maiusculo(const std::string& palavra) {
  bool letra = false;
  for (unsigned char c : palavra) {
    if (c >= 'a' && c <= 'z') return false;
    letra = letra || (c >= 'A' && c <= 'Z');
  }
  return letra;
}

// A value's placeholder in italics: "CAMINHO", "apurado|tabelas".
std::string Italico(const std::string& valor) {
  std::string r, parte;
  auto fecha = [&] {
    // Each alternative is set in italics on its own while the bars stay roman: "apurado|tabelas"
    // gives \fIapurado\fR|\fItabelas\fR.
    if (!parte.empty()) r += "\\fI" + Roff(parte) + "\\fR";
    parte.clear();
  };
  for (char c : valor) {
    if (c == '|') {
      fecha();
      r += '|';
    } else {
      parte += c;
    }
  }
  fecha();
  return r;
}

// "--validar ARQUIVO [--json]": options bold, placeholders italic, brackets plain.
std::string Sinopse(const std::string& argumentos) {
  std::istringstream in(argumentos);
  std::string r;
  for (std::string p; in >> p;) {
    // Brackets are peeled off each word before styling: "[--json]" gives antes "[", meio "--json"
    // and depois "]".
    size_t a = p.find_first_not_of('['), b = p.find_last_not_of(']');
    std::string antes = p.substr(0, a), meio = a == std::string::npos ? "" : p.substr(a, b - a + 1),
                depois = b == std::string::npos ? "" : p.substr(b + 1);
    if (!r.empty()) r += ' ';
    // Option names are set in bold, all-uppercase placeholders in italics, and anything else as
    // plain running text.
    r += antes + (meio.rfind("--", 0) == 0 ? Negrito(meio) : Maiusculo(meio) ? Italico(meio) : Roff(meio)) + depois;
  }
  return r;
}

// The leading options, placeholders and bracketed parts of a paragraph such as
// "vudirozazezav-cli --conferencia ARQUIVO [--limite 30%] [--formato texto|csv|pdf]\n[--saida ARQUIVO] mostra ...".
std::string ArgumentosDaForma(const std::string& paragrafo) {
  // Callers pass a paragraph that starts with the program name, so that many characters are
  // skipped.
  std::istringstream in(paragrafo.substr(kPrograma.size()));
  std::string r;
  int colchetes = 0;
  for (std::string p; in >> p;) {
    // Outside brackets, the first word that is not an option, a bracketed part or an uppercase
    // placeholder ends the form. In the example above that word is "mostra", while
    // "texto|csv|pdf]" is kept because its bracket is still open.
    if (colchetes == 0 && p[0] != '[' && p[0] != '-' && !Maiusculo(p)) break;
    for (char c : p) colchetes += c == '[' ? 1 : c == ']' ? -1 : 0;
    r += (r.empty() ? "" : " ") + p;
  }
  return r;
}

std::string Titulo(const std::string& s) {
  std::string r = s;
  for (size_t i = 0; i < r.size(); ++i) {
    unsigned char c = r[i];
    // ASCII letters move up by 32. Two-byte UTF-8 letters led by 0xC3 have their second byte
    // lowered by 0x20, so "Opções" becomes "OPÇÕES".
    if (c >= 'a' && c <= 'z') {
      r[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < r.size()) {  // à..þ to À..Þ, ÷ aside
      unsigned char d = r[i + 1];
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) r[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    }
  }
  return r;
}

// "Gera o arquivo ..., como ..." -> "gera o arquivo ...": the NAME line's summary.
std::string Resumo(const std::vector<std::string>& descricao) {
  std::string texto;
  for (const std::string& l : descricao) texto += (texto.empty() ? "" : " ") + l;
  // Cuts at the first comma, period or semicolon (keeping the whole text when there is none), then
  // lowercases a leading ASCII capital. "Gera o arquivo EFD-Contribuições de uma loja e um
  // período, como ..." gives "gera o arquivo EFD-Contribuições de uma loja e um período".
  texto = texto.substr(0, texto.find_first_of(",.;"));
  if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z') texto[0] = static_cast<char>(texto[0] + 32);
  return texto;
}

}  // namespace

std::string PaginaDeManual(const std::string& ajuda, const std::string& versao) {
  const std::vector<std::string> linhas = Linhas(ajuda);
  size_t i = 0;
  while (i < linhas.size() && linhas[i].rfind("Uso: ", 0) != 0) ++i;
  std::vector<std::string> formas;
  // 5 is the length of "Uso: "; the rest, which starts with a space, is the first synopsis form.
  if (i < linhas.size()) formas.push_back(linhas[i++].substr(5 + kPrograma.size()));
  for (size_t k = i; k < linhas.size(); ++k)
    if (linhas[k].rfind(kPrograma + " -", 0) == 0) {
      std::string paragrafo = linhas[k];
      while (k + 1 < linhas.size() && !linhas[k + 1].empty()) paragrafo += "\n" + linhas[++k];
      formas.push_back(ArgumentosDaForma(paragrafo));
    }

  std::vector<std::string> descricao;  // the first paragraph after the usage
  size_t k = i;
  while (k < linhas.size() && linhas[k].empty()) ++k;
  while (k < linhas.size() && !linhas[k].empty()) descricao.push_back(linhas[k++]);

  std::ostringstream m;
  // The .TH fields are the title, section 1, an empty date, the source with the version, and the
  // manual's name.
  m << ".TH " << Titulo(kPrograma) << " 1 \"\" \"VudiROZAZEZAV " << versao << "\" \"Comandos do usuário\"\n"
    << ".nh\n.ad l\n"  // English hyphenation patterns; ragged right as in most generated pages
    << ".SH NOME\n" << Roff(kPrograma) << " \\- " << Roff(Resumo(descricao)) << "\n"
    << ".SH SINOPSE\n";
  for (size_t f = 0; f < formas.size(); ++f)
    m << (f ? ".br\n" : "") << "\\fB" << "vudirozazezav\\-cli" << "\\fR " << Sinopse(formas[f]) << "\n";
  m << ".SH DESCRIÇÃO\n";
  while (i < linhas.size() && linhas[i].empty()) ++i;

  // What the last lines were: text at the margin, an option's entry, an exit code, items.
  enum { kTexto, kOpcao, kCodigo } item = kTexto;
  // paragrafo marks a blank line since the last text. itens marks an open .RS list, which
  // fechaItens closes with .RE.
  bool paragrafo = false, itens = false;
  auto fechaItens = [&] {
    if (itens) m << ".RE\n";
    itens = false;
  };
  for (; i < linhas.size(); ++i) {
    const std::string& l = linhas[i];
    const size_t recuo = Recuo(l);
    // Blank or all-space lines close any value list and make the next margin text start a new
    // paragraph.
    if (l.empty() || recuo == l.size()) {
      fechaItens();
      paragrafo = true;
      continue;
    }
    const std::string texto = SemRecuo(l);
    // A heading is an unindented line ending in ':' whose next line is indented, such as "Opções:"
    // and "Códigos de saída:". Here texto is never empty, because the line holds a nonspace
    // character.
    const bool titulo = recuo == 0 && texto.back() == ':' && i + 1 < linhas.size() && Recuo(linhas[i + 1]) > 0 &&
                        !linhas[i + 1].empty();
    if (titulo) {
      fechaItens();
      m << ".SH " << Roff(Titulo(texto.substr(0, texto.size() - 1))) << "\n";
      item = kTexto;
      paragrafo = false;
    } else if (recuo == 0) {
      fechaItens();
      // After a blank line, or after an option or exit-code entry, margin text needs .PP to leave
      // the indented .TP body.
      if (paragrafo || item != kTexto) m << ".PP\n";
      m << Roff(texto) << "\n";
      item = kTexto;
      paragrafo = false;
    } else if (recuo == 2 && OpcaoEm(texto, 0)) {
      fechaItens();
      const size_t n = OpcaoEm(texto, 0);
      const std::string valor = texto.size() > n ? SemRecuo(texto.substr(n)) : "";
      m << ".TP\n" << Negrito(texto.substr(0, n)) << (valor.empty() ? "" : " " + Italico(valor)) << "\n";
      item = kOpcao;
    } else if (recuo == 2 && texto[0] >= '0' && texto[0] <= '9') {
      fechaItens();
      const size_t fim = texto.find(' ');
      m << ".TP\n.B " << texto.substr(0, fim) << "\n" << Roff(SemRecuo(texto.substr(fim))) << "\n";
      item = kCodigo;
    } else if (item == kOpcao && recuo >= 8) {
      m << (itens ? ".br\n" : ".RS\n");
      itens = true;
      m << Roff(texto) << "\n";
    } else {
      // Other lines, such as the six-space option descriptions, are running text that fills the
      // current paragraph or .TP body.
      fechaItens();
      m << Roff(texto) << "\n";
    }
  }
  // Closes a list still open at the end of the help.
  fechaItens();
  // The files, environment and see-also sections are fixed text, not taken from the help.
  m << ".SH ARQUIVOS\n"
       ".TP\n\\fI~/.config/vudirozazezav/conexao.ini\\fR\n"
       "Conexão com o servidor do ERP, em linhas \\fIchave\\fR=\\fIvalor\\fR (host, porta, socket, banco, usuario,\n"
       "senha), que valem sobre as da compilação. Como guarda uma senha, só o dono pode ler o arquivo\n"
       "(chmod 600); do contrário o programa não começa.\n"
       ".SH AMBIENTE\n"
       ".TP\n.B VUDI_CONEXAO_INI\nOutro arquivo de conexão no lugar do acima.\n"
       ".TP\n.B XDG_CONFIG_HOME\nPasta que substitui \\fI~/.config\\fR no caminho do arquivo de conexão.\n"
       ".SH VEJA TAMBÉM\n.BR vudirozazezav (1)\n";
  return m.str();
}

namespace {

// 'texto' for the shell, whatever it holds.
std::string Aspas(const std::string& texto) {
  // Single-quoted for the shell. Each embedded quote closes the string, adds an escaped quote and
  // reopens it, so d'a gives 'd'\''a'.
  std::string r = "'";
  for (char c : texto) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

std::string Palavras(const std::vector<std::string>& palavras) {
  std::string r;
  for (const std::string& p : palavras) r += (r.empty() ? "" : " ") + p;
  // All the words go into one quoted argument, the form compgen -W expects.
  return Aspas(r);
}

bool ValorDeCaminho(const std::string& valor) {
  return valor == "CAMINHO" || valor == "ARQUIVO" || valor == "PASTA";
}

std::vector<std::string> Alternativas(const std::string& valor) {
  std::vector<std::string> r;
  // Only "a|b" values yield alternatives, with empty pieces dropped: "texto|csv|pdf" gives three
  // words and "N%" gives none.
  if (valor.find('|') == std::string::npos) return r;
  std::string parte;
  for (char c : valor + "|") {
    if (c == '|') {
      if (!parte.empty()) r.push_back(parte);
      parte.clear();
    } else {
      parte += c;
    }
  }
  return r;
}

}  // namespace

std::string CompletacaoBash(const std::vector<TOpcaoDescrita>& tabela, const std::string& ajuda,
                            const TValoresDeOpcao& valores) {
  // The table, then what only the help names (the file check's options), with the placeholder
  // the help writes after them.
  std::vector<TOpcaoDescrita> opcoes = tabela;
  std::set<std::string> daTabela;
  for (const TOpcaoDescrita& o : tabela) daTabela.insert(o.Nome);
  // A help-only option such as --validar takes as its value the first word after its first "name "
  // occurrence, but only when that word is an uppercase placeholder. "[--json]" has no space after
  // the name, so it gets no value.
  for (const std::string& nome : OpcoesCitadas(ajuda)) {
    if (daTabela.count(nome)) continue;
    const size_t p = ajuda.find(nome + " ");
    std::string seguinte;
    if (p != std::string::npos) {
      std::istringstream in(ajuda.substr(p + nome.size()));
      in >> seguinte;
    }
    opcoes.push_back({nome, Maiusculo(seguinte) ? seguinte : "", ""});
  }

  std::vector<std::string> nomes, caminhos, livres;
  std::ostringstream casos;
  for (const TOpcaoDescrita& o : opcoes) {
    nomes.push_back(o.Nome);
    // Switches are only offered as names; nothing is completed after them.
    if (o.Valor.empty()) continue;
    std::vector<std::string> lista = Alternativas(o.Valor);
    // A list from valores replaces the alternatives written in the placeholder.
    if (auto v = valores.find(o.Nome); v != valores.end()) lista = v->second;
    // Each option with known values gets its own case branch. Path placeholders share one branch
    // with file completion, and the remaining valued options share one that offers nothing, so
    // option names are never offered where a value is due.
    if (!lista.empty())
      casos << "    " << o.Nome << ") _vudirozazezav_cli_palavras " << Palavras(lista) << " \"$cur\"; return ;;\n";
    else if (ValorDeCaminho(o.Valor))
      caminhos.push_back(o.Nome);
    else
      livres.push_back(o.Nome);
  }
  auto alternativas = [](const std::vector<std::string>& v) {
    std::string r;
    for (const std::string& s : v) r += (r.empty() ? "" : "|") + s;
    return r;
  };

  std::ostringstream s;
  // IFS is reset locally because compgen -W splits its word list with IFS. With "--formato=c",
  // bash's split at '=' gives the words "--formato", "=", "c", so prev is taken from two words
  // back.
  s << "# bash completion for " << kPrograma << ", written at build time from its options table.\n"
       "_vudirozazezav_cli_palavras() {\n"
       "  local IFS=$' \\t\\n'\n"
       "  mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$2\")\n"
       "}\n"
       "_vudirozazezav_cli() {\n"
       "  local i=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
       "  ((i > 0)) && prev=${COMP_WORDS[i-1]}\n"
       "  # \"--opcao=valor\": bash splits the word at \"=\".\n"
       "  if [[ $cur == = ]]; then\n"
       "    cur=\n"
       "  elif [[ $prev == = ]] && ((i > 1)); then\n"
       "    prev=${COMP_WORDS[i-2]}\n"
       "  fi\n"
       "  case $prev in\n"
    << casos.str();
  if (!caminhos.empty())
    s << "    " << alternativas(caminhos)
      << ")\n      compopt -o filenames 2>/dev/null\n"
         "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); return ;;\n";
  if (!livres.empty()) s << "    " << alternativas(livres) << ") COMPREPLY=(); return ;;\n";
  // When prev is no valued option, the option names themselves are offered.
  s << "  esac\n"
       "  _vudirozazezav_cli_palavras "
    << Palavras(nomes)
    << " \"$cur\"\n"
       "}\n"
       "complete -F _vudirozazezav_cli "
    << kPrograma << "\n";
  return s.str();
}
