/*
 * Parses the command line against one table of option definitions. Each definition holds a name, a
 * value placeholder, a help line and a lambda that checks the value and either stores it in
 * TOpcoes or throws EOpcaoInvalida. LerOpcoes looks each argument up in that table, takes the
 * value after '=' or from the next argument, applies it, and then checks the rules that span
 * several options. TextoAjuda prints the same table as the help and TabelaDeOpcoes exposes it to
 * the build-time manual and completion, so parsing and documentation share one list. Dates are
 * read as AAAA-MM-DD or DD/MM/AAAA, and periods as AAAA-MM or MM/AAAA.
 */
#include "Opcoes.h"

#include "Periodo.h"
#include "TextoVisivel.h"

#include <charconv>
#include <functional>
#include <sstream>

#include "Versao.h"

namespace {

// True only for a nonempty string of ASCII digits: no sign, space or separator.
bool Digitos(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Inteiro(const std::string& s, int min, int max, int& out) {
  // At most 9 digits keeps the value below 10^9, inside int, so from_chars cannot overflow.
  // Leading zeros are allowed ("007" gives 7), and the range check is inclusive.
  if (!Digitos(s) || s.size() > 9) return false;
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  if (v < min || v > max) return false;
  out = v;
  return true;
}

// "2024-03-05": parts split at `sep`, each all digits.
bool Partes(const std::string& text, char sep, std::vector<std::string>& out) {
  // Every separator ends a part, so empty parts survive and then fail the digit check: "2024--05"
  // gives "2024", "" and "05". Text with no separator is one part.
  out.clear();
  std::string cur;
  for (char c : text) {
    if (c == sep) { out.push_back(cur); cur.clear(); } else cur += c;
  }
  out.push_back(cur);
  for (const std::string& p : out)
    if (!Digitos(p)) return false;
  return true;
}

bool Data(int ano, int mes, int dia, TDateTime& out) {
  // Only the year range is checked here; whether month and day form a date is left to
  // TryEncodeDate.
  return ano >= 1900 && ano <= 9999 && TryEncodeDate(ano, mes, dia, out);
}

// One option: nome is matched exactly, valor is the placeholder shown in the help and manual, and
// aplica validates the value and stores it, throwing EOpcaoInvalida on a bad one.
struct TDef {
  const char* nome;
  const char* valor;  // nullptr: a switch without value
  const char* ajuda;
  std::function<void(TOpcoes&, const std::string&)> aplica;
};

[[noreturn]] void Invalido(const std::string& opcao, const std::string& valor, const std::string& esperado) {
  // The rejected value is passed through Visivel before it is quoted, as every echoed argument is
  // in this file.
  throw EOpcaoInvalida("valor inválido para " + opcao + ": \"" + Visivel(valor) + "\" (" + esperado + ")");
}

std::string SeisDigitos(const std::string& opcao, const std::string& v) {
  // Exactly six digits, kept as text so that leading zeros stay.
  if (!Digitos(v) || v.size() != 6) Invalido(opcao, v, "esperado um código de 6 dígitos");
  return v;
}

std::string Codigo(const std::string& opcao, const std::string& v) {
  // One or more digits, of any length.
  if (!Digitos(v)) Invalido(opcao, v, "esperado um código só de dígitos");
  return v;
}

std::string NaoNegativo(const std::string& opcao, const std::string& v) {
  int n = 0;
  // Only the range 0 to 999999999 is checked. The original text is returned, so "0010" is stored
  // as "0010".
  if (!Inteiro(v, 0, 999999999, n)) Invalido(opcao, v, "esperado um número inteiro não negativo");
  return v;
}

const std::vector<TDef>& Definicoes() {
  // Built once, on first use. Its order is the order of the help text, the manual and the
  // completion's option list.
  static const std::vector<TDef> defs = {
      // Connection
      {"--host", "ENDEREÇO", "servidor do banco do ERP",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--host", v, "esperado um endereço");
         // The client library would read "a=b;c=d" as a connection string and go elsewhere.
         if (v.find_first_of(";=") != std::string::npos) Invalido("--host", v, "endereço sem \";\" nem \"=\"");
         o.Conexao.HostName = v;
       }},
      {"--porta", "N", "porta TCP do servidor",
       [](TOpcoes& o, const std::string& v) {
         int n = 0;
         // Ports 1 to 65535; 0 is refused.
         if (!Inteiro(v, 1, 65535, n)) Invalido("--porta", v, "esperado um número de 1 a 65535");
         o.Conexao.Port = static_cast<unsigned>(n);
       }},
      {"--socket", "CAMINHO", "socket unix do servidor (no lugar de host e porta)",
       [](TOpcoes& o, const std::string& v) {
         // Empty would mean TCP to the build's host: not what the operator asked for.
         if (v.empty()) Invalido("--socket", v, "esperado o caminho do socket");
         o.Conexao.Socket = v;
       }},
      {"--banco", "NOME", "banco de dados do catálogo de empresas",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--banco", v, "esperado um nome");
         o.Conexao.Database = v;
       }},
      {"--usuario-banco", "NOME", "usuário do banco de dados",
       [](TOpcoes& o, const std::string& v) { o.Conexao.User = v; }},
      {"--pedir-senha-banco", nullptr, "pede a senha do banco no terminal (sem eco)",
       [](TOpcoes& o, const std::string&) { o.PedirSenhaBanco = true; }},
      {"--senha-banco-stdin", nullptr,
       "lê a senha do banco da entrada padrão (na segunda linha quando --senha-stdin também é dado)",
       [](TOpcoes& o, const std::string&) { o.SenhaBancoStdin = true; }},
      {"--tempo-conexao", "SEGUNDOS", "tempo máximo para conectar",
       [](TOpcoes& o, const std::string& v) {
         int n = 0;
         if (!Inteiro(v, 1, 3600, n)) Invalido("--tempo-conexao", v, "esperado um número de 1 a 3600");
         o.Conexao.ConnectTimeoutSeconds = static_cast<unsigned>(n);
       }},
      // Login
      {"--empresa", "CÓDIGO", "código da empresa (até 3 dígitos; \"1\" vale \"001\") [obrigatório]",
       [](TOpcoes& o, const std::string& v) {
         // One to three digits, stored exactly as given.
         if (!Digitos(v) || v.size() > 3) Invalido("--empresa", v, "esperado um código de 1 a 3 dígitos");
         o.Empresa = v;
       }},
      {"--usuario", "LOGIN", "usuário do ERP, exatamente como cadastrado [obrigatório]",
       [](TOpcoes& o, const std::string& v) { o.Usuario = v; }},
      {"--senha-stdin", nullptr, "lê a senha do usuário da primeira linha da entrada padrão",
       [](TOpcoes& o, const std::string&) { o.SenhaStdin = true; }},
      // Run
      {"--loja", "CÓDIGO",
       "uma loja da empresa: o arquivo é o da empresa dessa loja (mesma raiz de CNPJ), com todos os "
       "estabelecimentos; os cupons fiscais são os dessa loja (padrão: 001)",
       [](TOpcoes& o, const std::string& v) { o.Loja = Codigo("--loja", v); }},
      {"--periodo", "AAAA-MM", "mês do arquivo (também MM/AAAA; padrão: o mês corrente; de 2011-01 até o mês corrente)",
       [](TOpcoes& o, const std::string& v) {
         TDateTime de = 0, ate = 0;
         // LerPeriodo gives the first and last day of the month. A --de or --ate seen earlier
         // makes --periodo fail here, and LerOpcoes refuses them when they come after it.
         if (!LerPeriodo(v, de, ate)) Invalido("--periodo", v, "esperado AAAA-MM ou MM/AAAA");
         if (o.De || o.Ate) throw EOpcaoInvalida("--periodo não combina com --de/--ate");
         o.De = de;
         o.Ate = ate;
       }},
      {"--de", "DATA", "primeiro dia (AAAA-MM-DD ou DD/MM/AAAA; sem --ate, vai até o fim do mês; --de e --ate no mesmo mês)",
       [](TOpcoes& o, const std::string& v) {
         TDateTime d = 0;
         // Only the start is set; a missing end is filled in after all arguments are read.
         if (!LerData(v, d)) Invalido("--de", v, "esperado AAAA-MM-DD ou DD/MM/AAAA");
         o.De = d;
       }},
      {"--ate", "DATA", "último dia (sem --de, começa no primeiro dia do mês)",
       [](TOpcoes& o, const std::string& v) {
         TDateTime d = 0;
         if (!LerData(v, d)) Invalido("--ate", v, "esperado AAAA-MM-DD ou DD/MM/AAAA");
         o.Ate = d;
       }},
      {"--versao", "CÓDIGO", "versão do leiaute",
       [](TOpcoes& o, const std::string& v) { o.Versao = v; }},
      {"--arquivo", "CAMINHO", "arquivo gerado (padrão: o da empresa, com a raiz do CNPJ e o mês no nome, na pasta VudiROZAZEZAV do usuário)",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--arquivo", v, "esperado um caminho");
         o.Arquivo = v;
       }},
      {"--concomitante", nullptr, "grava cada bloco assim que é extraído (padrão)",
       [](TOpcoes& o, const std::string&) { o.Concomitante = true; }},
      {"--de-uma-vez", nullptr, "extrai todos os blocos e grava o arquivo inteiro no fim",
       [](TOpcoes& o, const std::string&) { o.Concomitante = false; }},
      {"--buffer-linhas", "N", "linhas guardadas antes de cada gravação (padrão 1000)",
       [](TOpcoes& o, const std::string& v) { o.BufferLinhas = NaoNegativo("--buffer-linhas", v); }},
      {"--buffer-notas", "N", "buffer de notas do bloco C (padrão 1000)",
       [](TOpcoes& o, const std::string& v) { o.BufferNotas = NaoNegativo("--buffer-notas", v); }},
      {"--num-notas", "N", "número de notas do bloco C (padrão 1000000)",
       [](TOpcoes& o, const std::string& v) { o.NumNotas = NaoNegativo("--num-notas", v); }},
      {"--apuracao", "consolidada|individual",
       "Indicador da Apuração: consolidada (C180, C190, C490) ou individual (C100, C170, C400; padrão)",
       [](TOpcoes& o, const std::string& v) {
         // The indicator is stored as 0 for consolidada and 1 for individual; any other word is
         // refused.
         if (v == "consolidada") o.Apuracao = 0;
         else if (v == "individual") o.Apuracao = 1;
         else Invalido("--apuracao", v, "esperado consolidada ou individual");
       }},
      {"--criterio", "CÓDIGO", "Critério de Escrituração e Apuração",
       [](TOpcoes& o, const std::string& v) { o.Criterio = v; }},
      {"--nfce", nullptr, "inclui NFC-e (padrão)", [](TOpcoes& o, const std::string&) { o.NFCe = true; }},
      {"--sem-nfce", nullptr, "não inclui NFC-e", [](TOpcoes& o, const std::string&) { o.NFCe = false; }},
      {"--cupom-fiscal", nullptr, "inclui cupom fiscal",
       [](TOpcoes& o, const std::string&) { o.CupomFiscal = true; }},
      {"--sem-cupom-fiscal", nullptr, "não inclui cupom fiscal (padrão)",
       [](TOpcoes& o, const std::string&) { o.CupomFiscal = false; }},
      {"--f120", nullptr, "inclui F120 (crédito de depreciação)",
       [](TOpcoes& o, const std::string&) { o.F120 = true; }},
      {"--sem-f120", nullptr, "não inclui F120 (padrão)", [](TOpcoes& o, const std::string&) { o.F120 = false; }},
      {"--bloco-m", "apurado|tabelas",
       "contribuições do bloco M pelos registros gravados nos blocos A, C, D e F (apurado, padrão) ou pelas "
       "tabelas de trabalho e totais do bloco C (tabelas: Bloco M pelas tabelas de trabalho)",
       [](TOpcoes& o, const std::string& v) {
         // apurado clears BlocoMTabelas and tabelas sets it.
         if (v == "apurado") o.BlocoMTabelas = false;
         else if (v == "tabelas") o.BlocoMTabelas = true;
         else Invalido("--bloco-m", v, "esperado apurado ou tabelas");
       }},
      {"--anterior", "ARQUIVO",
       "arquivo do período anterior cujos saldos de créditos este leva adiante (padrão: o guardado pelo programa)",
       [](TOpcoes& o, const std::string& v) { o.Anterior = v; }},
      {"--receita-m205", "CÓDIGO", "Código da Receita (M205) (padrão: o do regime da loja)",
       [](TOpcoes& o, const std::string& v) { o.ReceitaM205 = SeisDigitos("--receita-m205", v); }},
      {"--receita-m605", "CÓDIGO", "Código da Receita (M605) (padrão 585601)",
       [](TOpcoes& o, const std::string& v) { o.ReceitaM605 = SeisDigitos("--receita-m605", v); }},
      {"--detalhamento", "CÓDIGO", "M205/605 Detalhamento Código Receita (padrão: o da empresa)",
       [](TOpcoes& o, const std::string& v) { o.Detalhamento = v; }},
      {"--sem-validacao", nullptr, "não valida o arquivo gerado",
       [](TOpcoes& o, const std::string&) { o.SemValidacao = true; }},
      // Conference of a file
      {"--conferencia", "ARQUIVO",
       "mostra a conferência de um arquivo EFD-Contribuições qualquer (sem banco de dados): documentos, receitas, "
       "créditos, bloco M contra os registros e saldos de créditos",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--conferencia", v, "esperado um caminho");
         o.Conferencia = v;
       }},
      {"--comparar", "ARQUIVO",
       "com --conferencia: compara com outro arquivo (padrão: o do período anterior no arquivo mensal, quando há)",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--comparar", v, "esperado um caminho");
         o.Comparar = v;
       }},
      {"--limite", "N%", "com --comparar: variação que põe a linha entre as mudanças (padrão 30%)",
       [](TOpcoes& o, const std::string& v) {
         std::string n = v;
         // One trailing '%' is optional and dropped. The integer part takes 1 to 6 digits,
         // optionally followed by a comma and 1 or 2 digits. So "12,5%" is stored as "12,5", while
         // "12,", ",5" and "1.5" are refused.
         if (!n.empty() && n.back() == '%') n.pop_back();
         const size_t virgula = n.find(',');
         const std::string inteiro = n.substr(0, virgula);
         const std::string fracao = virgula == std::string::npos ? "" : n.substr(virgula + 1);
         if (!Digitos(inteiro) || inteiro.size() > 6 || (virgula != std::string::npos && !Digitos(fracao)) ||
             fracao.size() > 2)
           Invalido("--limite", v, "esperado um percentual como 30% ou 12,5%");
         o.Limite = n;
       }},
      {"--formato", "texto|csv|pdf", "com --conferencia: tabela no terminal (padrão), CSV ou PDF (com --saida)",
       [](TOpcoes& o, const std::string& v) {
         // Only these three formats are accepted. Whether pdf has --saida is checked in LerOpcoes,
         // and whether this build has PDF is checked when the conference runs.
         if (v != "texto" && v != "csv" && v != "pdf") Invalido("--formato", v, "esperado texto, csv ou pdf");
         o.Formato = v;
       }},
      {"--saida", "ARQUIVO", "com --conferencia: grava o relatório neste arquivo em vez da saída padrão",
       [](TOpcoes& o, const std::string& v) {
         if (v.empty()) Invalido("--saida", v, "esperado um caminho");
         o.Saida = v;
       }},
      {"--help", nullptr, "mostra esta ajuda", [](TOpcoes& o, const std::string&) { o.Ajuda = true; }},
  };
  return defs;
}

// An unknown option is named without its value: "--senha=segredo" must not be echoed back.
std::string OpcaoDesconhecida(const std::string& arg) {
  // For "--" arguments the name ends at '='. For anything else only the first two characters are
  // kept, so "-psegredo" is reported as "-p".
  std::string nome = arg.rfind("--", 0) == 0 ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
  std::string minusculo;
  // ASCII-only lowercasing is enough for the password words checked below: "--Senha=x" is caught
  // by "senha".
  for (char c : nome) minusculo += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const bool senha = minusculo == "-p" || minusculo.find("senha") != std::string::npos ||
                     minusculo.find("pass") != std::string::npos || minusculo.find("pwd") != std::string::npos;
  std::string m = "opção desconhecida: " + Visivel(nome);
  if (senha) m += " (senhas nunca vão na linha de comando: use --senha-stdin, ou digite-a quando pedida)";
  return m + " (veja --help)";
}

std::string Junta(const std::vector<std::string>& itens, const char* sep) {
  std::string s;
  for (size_t i = 0; i < itens.size(); ++i) s += (i ? sep : "") + itens[i];
  return s;
}

}  // namespace

std::string Visivel(const std::string& texto) { return TextoVisivel(texto); }

bool LerData(const std::string& text, TDateTime& out) {
  std::vector<std::string> p;
  int a = 0, m = 0, d = 0;
  // The year-first form needs a four-digit year followed by a one- or two-digit month and day; the
  // day-first form mirrors it. "05/03/2024" gives 2024, 3, 5, and "2024-3-5" is accepted too.
  if (Partes(text, '-', p) && p.size() == 3 && p[0].size() == 4 && p[1].size() <= 2 && p[2].size() <= 2) {
    // The Inteiro results need no check: Partes has proved every part is digits, and the length
    // limits keep each value inside its range.
    Inteiro(p[0], 0, 9999, a), Inteiro(p[1], 0, 99, m), Inteiro(p[2], 0, 99, d);
  } else if (Partes(text, '/', p) && p.size() == 3 && p[2].size() == 4 && p[0].size() <= 2 && p[1].size() <= 2) {
    Inteiro(p[2], 0, 9999, a), Inteiro(p[1], 0, 99, m), Inteiro(p[0], 0, 99, d);
  } else {
    return false;
  }
  // Months or days out of range are left to Data to refuse.
  return Data(a, m, d, out);
}

bool LerPeriodo(const std::string& text, TDateTime& de, TDateTime& ate) {
  std::vector<std::string> p;
  int a = 0, m = 0;
  // Accepts AAAA-MM or MM/AAAA with a one-digit month allowed, so "3/2024" means March 2024.
  if (Partes(text, '-', p) && p.size() == 2 && p[0].size() == 4 && p[1].size() <= 2) {
    Inteiro(p[0], 0, 9999, a), Inteiro(p[1], 0, 99, m);
  } else if (Partes(text, '/', p) && p.size() == 2 && p[1].size() == 4 && p[0].size() <= 2) {
    Inteiro(p[1], 0, 9999, a), Inteiro(p[0], 0, 99, m);
  } else {
    return false;
  }
  if (!Data(a, m, 1, de)) return false;
  // de is the month's first day and ate its last, taken from EndOfTheMonth.
  ate = EndOfTheMonth(de);
  return true;
}

TOpcoes LerOpcoes(const std::vector<std::string>& args, const TDbSettings& padrao) {
  TOpcoes o;
  // Connection defaults come first, so each connection option overrides only its own field.
  o.Conexao = padrao;
  std::optional<TDateTime> de, ate;
  bool periodo = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Matched exactly: "-h" takes no value and has no table entry.
    if (arg == "-h") {
      o.Ajuda = true;
      continue;
    }
    std::string nome = arg, valor;
    bool temValor = false;
    // Only "--" arguments are split, and only at the first '=', so "--arquivo=a=b" has the value
    // "a=b".
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      nome = arg.substr(0, eq);
      valor = arg.substr(eq + 1);
      temValor = true;
    }
    const TDef* def = nullptr;
    for (const TDef& d : Definicoes())
      if (nome == d.nome) def = &d;
    if (!def) {
      // Anything starting with '-' is reported as an unknown option, without its value; any other
      // word is a stray argument.
      if (arg.rfind("-", 0) == 0) throw EOpcaoInvalida(OpcaoDesconhecida(arg));
      throw EOpcaoInvalida("argumento inesperado: \"" + Visivel(arg) + "\" (veja --help)");
    }
    // A valued option written without '=' takes the next argument as is, even when that argument
    // starts with '-'.
    if (def->valor && !temValor) {
      if (i + 1 >= args.size()) throw EOpcaoInvalida("falta o valor de " + nome + " (" + def->valor + ")");
      valor = args[++i];
    } else if (!def->valor && temValor) {
      // A switch written with "=value" is refused rather than ignored.
      throw EOpcaoInvalida("a opção " + Visivel(nome) + " não leva valor");
    }
    if (nome == "--periodo") periodo = true;
    // Together with the check inside --periodo, this refuses --periodo and --de/--ate in either
    // order.
    if (periodo && (nome == "--de" || nome == "--ate")) throw EOpcaoInvalida("--periodo não combina com --de/--ate");
    def->aplica(o, valor);
  }
  // Help skips every check below, so --help works even with incomplete or conflicting options.
  if (o.Ajuda) return o;
  // A conference needs no login or period, so the ERP options are not checked then.
  if (o.Conferencia) {
    if (o.Formato == "pdf" && !o.Saida) throw EOpcaoInvalida("--formato pdf precisa de --saida ARQUIVO");
    return o;
  }
  // Conference-only options are refused without --conferencia, and a --formato other than texto
  // counts as one of them.
  if (o.Comparar || o.Limite || o.Saida || o.Formato != "texto")
    throw EOpcaoInvalida("--comparar, --limite, --formato e --saida só valem com --conferencia");
  if (o.Empresa.empty()) throw EOpcaoInvalida("falta --empresa (código da empresa)");
  if (o.Usuario.empty()) throw EOpcaoInvalida("falta --usuario (usuário do ERP)");
  if (o.PedirSenhaBanco && o.SenhaBancoStdin)
    throw EOpcaoInvalida("--pedir-senha-banco e --senha-banco-stdin não combinam");
  // One date alone means the rest of its month (or its month up to it).
  if (o.De && !o.Ate) o.Ate = EndOfTheMonth(*o.De);
  // For example, --de 2024-03-10 alone gets --ate 2024-03-31, and --ate 2024-03-10 alone gets --de
  // 2024-03-01.
  if (o.Ate && !o.De) o.De = StartOfTheMonth(*o.Ate);
  // Whenever De is set, the two lines above have set Ate as well.
  if (o.De && *o.De > *o.Ate)
    throw EOpcaoInvalida("período invertido: " + ShortDate(*o.De) + " é depois de " + ShortDate(*o.Ate));
  if (o.De)
    if (auto recusa = RecusaPeriodo(*o.De, *o.Ate, Today())) throw EOpcaoInvalida(*recusa);
  return o;
}

std::vector<TOpcaoDescrita> TabelaDeOpcoes() {
  std::vector<TOpcaoDescrita> tabela;
  // Switches get an empty value text, which the completion reads as an option with nothing to
  // complete after it.
  for (const TDef& d : Definicoes()) tabela.push_back({d.nome, d.valor ? d.valor : "", d.ajuda});
  return tabela;
}

std::string TextoAjuda(const TDbSettings& padrao, const TListasJanela& listas) {
  std::ostringstream s;
  // VUDI_VERSAO is joined to the surrounding literals at compile time, so it has to be a string
  // literal.
  s << "VudiROZAZEZAV " VUDI_VERSAO "\n";
  s << "Uso: vudirozazezav-cli --empresa CÓDIGO --usuario LOGIN [opções]\n\n"
       "Gera o arquivo EFD-Contribuições de uma loja e um período, como o botão \"TODOS\" da janela.\n"
       "A senha do usuário é pedida no terminal (sem eco) ou lida da entrada padrão com --senha-stdin;\n"
       "nunca é dada na linha de comando. A senha do banco é a do arquivo de configuração (ou a da\n"
       "compilação), salvo --pedir-senha-banco ou --senha-banco-stdin.\n\nOpções:\n";
  for (const TDef& d : Definicoes()) {
    // This layout is what PaginaDeManual reads: two spaces before the option and its placeholder,
    // six before its help, eight before list items.
    std::string cab = std::string("  ") + d.nome + (d.valor ? std::string(" ") + d.valor : "");
    std::string ajuda = d.ajuda;
    const std::string nome = d.nome;
    // The defaults shown come from padrao, the connection settings the caller passes in.
    if (nome == "--host") ajuda += " (padrão " + padrao.HostName + ")";
    if (nome == "--porta") ajuda += " (padrão " + std::to_string(padrao.Port) + ")";
    if (nome == "--banco") ajuda += " (padrão " + padrao.Database + ")";
    if (nome == "--usuario-banco") ajuda += " (padrão " + padrao.User + ")";
    if (nome == "--tempo-conexao") ajuda += " (padrão " + std::to_string(padrao.ConnectTimeoutSeconds) + ")";
    if (nome == "--versao") ajuda += ": " + Junta(listas.Versoes, ", ") + " (padrão " + listas.VersaoPadrao + ")";
    s << cab << "\n      " << ajuda << "\n";
    // Criterios are listed one per line, and the entry at index CriterioPadrao is marked as the
    // default.
    if (nome == "--criterio")
      for (size_t i = 0; i < listas.Criterios.size(); ++i)
        s << "        " << listas.Criterios[i] << (static_cast<int>(i) == listas.CriterioPadrao ? " (padrão)" : "") << "\n";
    if (nome == "--detalhamento")
      for (const std::string& item : listas.Detalhamentos) s << "        " << item << "\n";
  }
  // The closing paragraphs give the --validar and --conferencia forms as lines starting with the
  // program name. PaginaDeManual turns these into extra synopsis forms, and CompletacaoBash adds
  // their options that are not in the table.
  s << "\nNo fim mostra as mensagens de validação (com os achados da validação do arquivo gerado), o\n"
       "caminho do arquivo, as linhas de cada bloco, o resumo da validação e o tempo.\n"
       "O andamento vai para a saída de erros.\n\n"
       "Códigos de saída:\n"
       "  0  arquivo gerado\n"
       "  2  opção ou valor inválido (inclusive loja inexistente), ou senha que não pôde ser lida\n"
       "  3  login recusado: código da empresa, usuário ou senha\n"
       "  4  erro de banco de dados (inclusive servidor inacessível)\n"
       "  5  outro erro durante a geração (por exemplo, arquivo que não pôde ser gravado, ou outra\n"
       "     geração em andamento na mesma empresa)\n"
       "  6  arquivo gerado, mas com erros de validação (só avisos: 0), com dados do ERP que não\n"
       "     podem estar certos, ou com um passo que falhou e foi ignorado (\"ERRO: ...\" nas mensagens)\n"
       "  129, 130, 143  interrompido por SIGHUP, SIGINT (Ctrl-C) ou SIGTERM: o arquivo temporário é\n"
       "     removido e a mensagem diz o que foi feito (em geral nada: o arquivo anterior e o ERP ficam\n"
       "     como estavam)\n"
       "\nvudirozazezav-cli --validar ARQUIVO [--json] valida um arquivo qualquer, sem banco de dados:\n"
       "0 sem erros, 6 com erros, 2 quando o arquivo não pode ser lido.\n"
       "\nvudirozazezav-cli --conferencia ARQUIVO [--comparar OUTRO] [--limite 30%] [--formato texto|csv|pdf]\n"
       "[--saida ARQUIVO] mostra a conferência do arquivo, sem banco de dados: 0 feita, 2 quando um arquivo\n"
       "não pode ser lido ou gravado.\n";
  return s.str();
}
