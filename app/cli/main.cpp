// vudirozazezav-cli: logs in and runs the generation of "TODOS" without any window, with the
// window's choices taken from the command line.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "Andamento.h"
#include "CaminhoLocal.h"
#include "Periodo.h"
#include "Conferencia.h"
#include "Configuracao.h"
#include "DbError.h"
#include "Geracao.h"
#include "LoginKivo.h"
#include "Opcoes.h"
#include "Resumo.h"
#include "ResumoCreditos.h"
#include "Senhas.h"
#include "SessaoErp.h"
#include "TextoVisivel.h"
#include "Validar.h"
#include "Versao.h"
#include "validacao/FormatoValidacao.h"

namespace {

// Prefix of every message written to stderr, so the operator can tell this program's lines from
// others in a pipeline.
const char* kPrograma = "vudirozazezav-cli";

// Every message may carry text from outside (options, paths, settings, ERP values, file fields):
// it never reaches the terminal with its control characters, nor beyond a screenful.
std::string Tela(const std::string& texto) { return TextoVisivel(texto, 2000); }

// Ends the progress display before printing, so the message is not mixed into a progress line.
// host is null for failures that happen before the display exists. The code is returned so that
// callers can write "return Falha(...)".
int Falha(TAndamentoTerminal* host, int codigo, const std::string& mensagem) {
  if (host) host->FimDoAndamento();
  std::fprintf(stderr, "%s: %s\n", kPrograma, Tela(mensagem).c_str());
  return codigo;
}

// What a run that stopped left behind, in the operator's words.
std::string OQueFoiFeito(const TGeracao& g) {
  const std::string arquivo = "\"" + TextoVisivel(g.CaminhoArquivo()) + "\"";
  // Concluido and Substituido each describe what was written. Anterior, and any state not listed,
  // fall through to "nothing was written".
  switch (g.EstadoFinal()) {
    case TGeracao::TEstadoFinal::Concluido:
      return "o arquivo " + arquivo + " já tinha sido gravado e o ERP atualizado; o arquivo não foi validado";
    case TGeracao::TEstadoFinal::Substituido:
      return "o arquivo " + arquivo + " foi gravado, mas o retorno das NFC-e não foi gravado no ERP";
    case TGeracao::TEstadoFinal::Anterior: break;
  }
  return "nada foi gravado: o arquivo " + arquivo + " não foi substituído e o ERP não foi alterado";
}

// The code at the start of an option group's item: "9" of "9 - Regime de ...", "08" of "08 ...".
std::string CodigoDoItem(const std::string& item) { return item.substr(0, item.find(' ')); }

// Returns the index of the first item whose leading code equals the given code exactly, or -1. The
// match is by text, so "09" does not find an item starting "9 - ...".
int ItemPorCodigo(const std::vector<std::string>& itens, const std::string& codigo) {
  for (size_t i = 0; i < itens.size(); ++i)
    if (CodigoDoItem(itens[i]) == codigo) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Codigos(const std::vector<std::string>& itens) {
  std::vector<std::string> c;
  for (const std::string& item : itens) c.push_back(CodigoDoItem(item));
  return c;
}

// Comma-separated list for messages. For example, {"a","b"} gives "a, b", and an empty list gives
// "".
std::string Junta(const std::vector<std::string>& itens) {
  std::string s;
  for (size_t i = 0; i < itens.size(); ++i) s += (i ? ", " : "") + itens[i];
  return s;
}

// Store names taken from the "nmemp" field. They are added to store errors so the operator sees
// what can be chosen.
std::string ListaLojas(const std::vector<TLinhaLoja>& todas) {
  std::vector<std::string> lojas;
  for (const auto& r : todas) lojas.push_back(r.Texto("nmemp"));
  return lojas.empty() ? "nenhuma loja cadastrada" : "lojas: " + Junta(lojas);
}

// Values that only the window's lists can judge; checked before anything connects.
void ConfereListas(const TOpcoes& o) {
  using L = TListasGeracao;
  // Version, criterion and detail codes must match the window's lists exactly. Because this runs
  // before passwords are read, a typo costs no login.
  if (o.Versao) {
    bool ok = false;
    for (const std::string& v : L::Versoes()) ok = ok || v == *o.Versao;
    if (!ok)
      throw EOpcaoInvalida("versão do leiaute inválida: \"" + Visivel(*o.Versao) + "\" (válidas: " + Junta(L::Versoes()) + ")");
  }
  if (o.Criterio && ItemPorCodigo(L::Criterios(), *o.Criterio) < 0)
    throw EOpcaoInvalida("critério inválido: \"" + Visivel(*o.Criterio) + "\" (válidos: " + Junta(Codigos(L::Criterios())) + ")");
  if (o.Detalhamento && ItemPorCodigo(L::Detalhamentos(), *o.Detalhamento) < 0)
    throw EOpcaoInvalida("detalhamento inválido: \"" + Visivel(*o.Detalhamento) + "\" (válidos: " +
                         Junta(Codigos(L::Detalhamentos())) + ")");
}

// The store as typed, or with the zeros the store codes carry ("1" for "001").
const TLinhaLoja* AchaLoja(const std::vector<TLinhaLoja>& lojas, const std::string& loja) {
  for (const auto& r : lojas)
    if (r.Texto("cd_loja") == loja) return &r;
  // Second pass, run only when no store code matches exactly: the stored code must be longer than
  // the typed one, everything before its tail must be zeros, and the tail must equal the typed
  // text. For "1" against "001", find_first_not_of gives 2, which equals 3-1, and the tail "1"
  // matches. For "0" against "000" there is no non-zero character, so there is no match.
  for (const auto& r : lojas) {
    const std::string key = r.Texto("cd_loja");
    if (key.size() > loja.size() && key.find_first_not_of('0') == key.size() - loja.size() &&
        key.compare(key.size() - loja.size(), loja.size(), loja) == 0)
      return &r;
  }
  return nullptr;
}

// The run's options: the window's defaults for the store, then what the operator chose. The store
// comes first: choosing it may replace the M205 code and the file name.
TRunOptions Opcoes(const TOpcoes& o, const std::vector<TLinhaLoja>& lojas) {
  using L = TListasGeracao;
  TRunOptions r;
  // Without --loja the window's default store "001", when there is one.
  const TLinhaLoja* loja = nullptr;
  // Without --loja the loop keeps the last store whose code is exactly "001". No padding match is
  // tried here.
  if (o.Loja) loja = AchaLoja(lojas, *o.Loja);
  else
    for (const auto& l : lojas)
      if (l.Texto("cd_loja") == "001") loja = &l;
  if (o.Loja && !loja)
    throw EOpcaoInvalida("a loja \"" + Visivel(*o.Loja) + "\" não existe (" + ListaLojas(lojas) + ")");
  if (!loja) throw EOpcaoInvalida("nenhuma loja escolhida: use --loja (" + ListaLojas(lojas) + ")");
  r.Loja = *loja;
  // Starts from the program's default name. A store's own default replaces it only when that store
  // has an M205 code, and then the M605 code and file name come with it.
  r.Arquivo = CaminhoLocal(kArquivoPadrao);
  const TPadraoLoja padrao = PadraoDaLoja(r.Loja);
  if (!padrao.ReceitaM205.empty()) {
    r.ReceitaM205 = padrao.ReceitaM205;
    r.ReceitaM605 = padrao.ReceitaM605;
    r.Arquivo = CaminhoLocal(padrao.Arquivo);
  }
  // The detail item is derived from the store. The list size is passed so the result can be kept
  // within the window's items.
  r.Detalhamento = DetalhamentoDaLoja(r.Loja, static_cast<int>(L::Detalhamentos().size()));
  // The component takes its folder from the name: a bare relative name would have none.
  if (o.Arquivo) r.Arquivo = std::filesystem::absolute(*o.Arquivo).lexically_normal().string();
  const TDateTime hoje = Today();
  // With no dates given, the period is the current month from its first to its last day. Each end
  // can be set on its own.
  r.DataInicial = o.De.value_or(StartOfTheMonth(hoje));
  r.DataFinal = o.Ate.value_or(EndOfTheMonth(hoje));
  // Without --arquivo, the name says whose file and which month it is, as the window's does.
  if (!o.Arquivo) r.Arquivo = NomeArquivoDoMes(r.Arquivo, r.Loja.Texto("nr_cgc"), r.DataInicial);
  if (o.Versao) {
    r.VersaoTexto = *o.Versao;
    // ConfereListas already guaranteed a match, so r.Versao always receives an index here. The
    // text itself is kept alongside it.
    for (size_t i = 0; i < L::Versoes().size(); ++i)
      if (L::Versoes()[i] == *o.Versao) r.Versao = static_cast<int>(i);
  }
  if (o.Concomitante) r.Concomitante = *o.Concomitante;
  r.ValidaArquivo = !o.SemValidacao;
  // An unset option keeps the current default. Otherwise the whole text must parse as an int, or
  // the "invalid" value is returned. For example, "12x" stops at 'x', and " 5" fails because
  // from_chars skips no spaces. Both give the invalid value, while "-3" parses as -3.
  auto inteiro = [](const std::optional<std::string>& v, int atual, int invalido) {
    if (!v) return atual;
    int n = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    return ec == std::errc() && p == v->data() + v->size() && !v->empty() ? n : invalido;
  };
  // Text that does not parse becomes 0 for the line buffer and 1 for the note buffer and the note
  // count, so the run continues rather than stopping.
  r.BufferLinhas = inteiro(o.BufferLinhas, r.BufferLinhas, 0);
  r.BufferNotas = inteiro(o.BufferNotas, r.BufferNotas, 1);
  r.NumNotas = inteiro(o.NumNotas, r.NumNotas, 1);
  if (o.Apuracao) r.Apuracao = *o.Apuracao;
  // Always 0 or more, since ConfereListas rejected unknown criteria before connecting. The same
  // holds for the detail item further down.
  if (o.Criterio) r.Criterio = ItemPorCodigo(L::Criterios(), *o.Criterio);
  if (o.NFCe) r.IncluiNfce = *o.NFCe;
  if (o.CupomFiscal) r.IncluiCupomFiscal = *o.CupomFiscal;
  if (o.F120) r.IncluiF120 = *o.F120;
  if (o.BlocoMTabelas) r.BlocoMTabelas = *o.BlocoMTabelas;
  if (o.Anterior) r.Anterior = std::filesystem::absolute(*o.Anterior).lexically_normal().string();
  // Explicit M205 and M605 codes override the ones the store's default supplied above.
  if (o.ReceitaM205) r.ReceitaM205 = *o.ReceitaM205;
  if (o.ReceitaM605) r.ReceitaM605 = *o.ReceitaM605;
  if (o.Detalhamento) r.Detalhamento = ItemPorCodigo(L::Detalhamentos(), *o.Detalhamento);
  return r;
}

// Passwords: never from the command line. With both on standard input, the user's comes first.
bool LeSenhas(const TOpcoes& o, std::string& senha, TDbSettings& conexao, std::string& erro) {
  // The user's password is always read first. When both passwords come from standard input, the
  // first line is the user's and the second is the database's.
  if (o.SenhaStdin) {
    auto s = LinhaDaEntrada();
    // The comma operator stores the reason and returns false in one statement. The same form is
    // used for each failure below.
    if (!s) return erro = "a entrada padrão terminou antes da senha do usuário", false;
    senha = *s;
  } else {
    auto s = PedeSenhaNoTerminal("Senha do usuário " + Visivel(o.Usuario) + ": ");
    if (!s) return erro = "sem terminal para pedir a senha do usuário: use --senha-stdin", false;
    senha = *s;
  }
  if (o.SenhaBancoStdin) {
    auto s = LinhaDaEntrada();
    if (!s) return erro = "a entrada padrão terminou antes da senha do banco", false;
    conexao.Password = *s;
  } else if (o.PedirSenhaBanco) {
    auto s = PedeSenhaNoTerminal("Senha do banco (" + Visivel(conexao.User) + "): ");
    if (!s) return erro = "sem terminal para pedir a senha do banco: use --senha-banco-stdin", false;
    conexao.Password = *s;
  }
  return true;
}

// Prints validation messages, the file and program version, the company, lines per block with
// their total, the credit lines, the validator's summary, and finally the messages the run showed
// during progress.
void ImprimeResumo(const std::string& arquivo, const std::string& empresa, const std::vector<std::string>& validacoes,
                   const std::optional<TResultadoValidacao>& validacao, const std::vector<std::string>& mensagens,
                   const std::vector<std::string>& creditos) {
  if (validacoes.empty()) {
    std::printf("Mensagens de validação: nenhuma\n");
  } else {
    std::printf("Mensagens de validação (%zu):\n", validacoes.size());
    for (const std::string& m : validacoes) std::printf("  %s\n", Tela(m).c_str());
  }
  std::printf("Arquivo gerado: %s\n", Tela(arquivo).c_str());
  std::printf("Gerado por: VudiROZAZEZAV %s\n", VUDI_VERSAO);
  if (!empresa.empty()) std::printf("%s\n", Tela(empresa).c_str());
  int total = 0;
  std::printf("Linhas por bloco:\n");
  // The counts come from reading the written file again, not from the generator's own counters.
  for (const auto& [bloco, linhas] : LinhasPorBloco(arquivo)) {
    // The block letter is read from the file, so it also goes through Tela.
    std::printf("  Bloco %s: %d\n", Tela(std::string(1, bloco)).c_str(), linhas);
    total += linhas;
  }
  std::printf("  Total: %d\n", total);
  for (const std::string& l : creditos) std::printf("%s\n", l.c_str());
  if (validacao) {
    for (const std::string& l : ResumoPorTipo(*validacao)) std::printf("  %s\n", l.c_str());
    std::printf("%s\n", ResumoValidacao(*validacao).c_str());
  }
  for (const std::string& m : mensagens) std::printf("%s\n", Tela(m).c_str());
}

// The login dialog's checks on what the options give it; the reason when they refuse.
std::optional<std::string> ConfereLogin(const TOpcoes& o, const std::string& senha, std::string& empresa) {
  // Fills the login dialog as the operator would and runs its OK handler. Any exception's text is
  // the refusal reason. On success, whatever the dialog leaves in Edit1 is passed on as the
  // company to EntraNaEmpresa.
  TfrloginKivo login;
  login.SetCodigoEmpresa(o.Empresa);
  login.Edit2.Text = o.Usuario;
  login.Edit3.Text = senha;
  try {
    login.btnOKClick();
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  empresa = login.Edit1.Text;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // --validar is routed before the configuration is read, so a file can be checked on a machine
  // with no settings at all.
  if (PedeValidacao(std::vector<std::string>(argv + 1, argv + argc)))
    return ExecutaValidacao(std::vector<std::string>(argv + 1, argv + argc));
  TAppSettings padrao;
  try {
    // A broken configuration is reported like a bad option, with exit code 2.
    padrao = ConfiguracaoDoPrograma();
  } catch (const EConfiguracao& e) {
    return Falha(nullptr, kSaidaOpcao, e.what());
  }
  TOpcoes o;
  try {
    o = LerOpcoes(std::vector<std::string>(argv + 1, argv + argc), padrao.Conexao);
  } catch (const EOpcaoInvalida& e) {
    return Falha(nullptr, kSaidaOpcao, e.what());
  }

  if (o.Ajuda) {
    using L = TListasGeracao;
    // The help text shows the same lists ConfereListas checks against, including the default
    // version and criterion.
    TListasJanela listas{L::Versoes(), L::Criterios(), L::Detalhamentos(), L::Versoes()[L::kVersaoPadrao],
                         L::kCriterioDetalhado};
    std::fputs(TextoAjuda(padrao.Conexao, listas).c_str(), stdout);
    return kSaidaOk;
  }
  // The report mode needs no login or lists, so it leaves before list checks and password prompts.
  if (o.Conferencia) return ExecutaConferencia(o);
  try {
    ConfereListas(o);
  } catch (const EOpcaoInvalida& e) {
    return Falha(nullptr, kSaidaOpcao, e.what());
  }

  TDbSettings conexao = o.Conexao;
  std::string senha, erro;
  // Passwords are read before anything connects, so a missing terminal or a short standard input
  // fails without touching the server.
  if (!LeSenhas(o, senha, conexao, erro)) return Falha(nullptr, kSaidaOpcao, erro);

  // The progress display is told whether stderr is a terminal.
  TAndamentoTerminal andamento(isatty(STDERR_FILENO) == 1);
  andamento.Caption(kTituloPrograma);
  TDbConnection db(conexao);
  TGeracao geracao(db);
  // From here a signal stops the run where it can clean up after itself.
  DesviaSinaisPara(geracao.Cancelamento());
  // Messages shown so far are printed first, then the stop reason and what was left behind. The
  // exit code follows the shell rule of 128 plus the signal, e.g. 143 for SIGTERM (15), and is 130
  // when the stop carries no signal number.
  auto interrompido = [&](const EInterrompido& e) {
    andamento.FimDoAndamento();
    for (const std::string& m : andamento.Mensagens) std::fprintf(stderr, "%s\n", Tela(m).c_str());
    return Falha(&andamento, e.Sinal() > 0 ? 128 + e.Sinal() : 130,
                 "interrompido (" + e.Motivo() + "): " + OQueFoiFeito(geracao));
  };
  // Text used only to name the server in connection messages: the socket path when one is set,
  // otherwise host:port.
  const std::string servidor = conexao.Socket.empty() ? conexao.HostName + ":" + std::to_string(conexao.Port)
                                                       : conexao.Socket;
  // The catalogue connection is attempted first. Its failure is a database error (4), while a
  // refusal by the login checks below is a login error (3).
  if (TEntrada e = ConectaCatalogo(db); !e.Ok()) return Falha(&andamento, kSaidaBanco, e.Mensagem + " (servidor " + servidor + ")");
  std::string empresa;
  if (auto recusa = ConfereLogin(o, senha, empresa)) return Falha(&andamento, kSaidaLogin, *recusa);
  // Entering the company can fail for either reason, and the failure kind chooses between exit
  // codes 3 and 4.
  if (TEntrada e = EntraNaEmpresa(db, empresa, o.Usuario, senha); !e.Ok()) {
    if (e.Falha == TFalhaInicio::Login) return Falha(&andamento, kSaidaLogin, e.Mensagem);
    return Falha(&andamento, kSaidaBanco, e.Mensagem + " (servidor " + servidor + ")");
  }

  std::vector<std::string> validacoes;
  // Validation messages are collected by the file component's error callback and printed in the
  // summary after the run.
  geracao.Arquivo().SetOnError([&validacoes](const std::string& m) { validacoes.push_back(m); });
  TGeracaoEventos& ev = geracao.Eventos();
  // Generation events are forwarded to the terminal progress display. Aviso and Script text
  // accumulate in andamento.Mensagens, which the summary and the failure paths print.
  ev.Caption = [&andamento](const std::string& t) { andamento.Caption(t); };
  ev.Aviso = [&andamento](const std::string& t) { andamento.Aviso(t); };
  ev.Script = [&andamento](const std::string& t) { andamento.Script(t); };
  ev.Progresso = [&andamento](int p) { andamento.Posicao(p); };
  ev.Documentos = [&andamento](int64_t feitos, int64_t previstos) { andamento.Documentos(feitos, previstos); };

  // What the run showed before failing (a statement's error) belongs with the failure, and so
  // does what it left behind.
  auto falhaNaGeracao = [&](int codigo, const std::string& mensagem) {
    andamento.FimDoAndamento();
    for (const std::string& m : andamento.Mensagens) std::fprintf(stderr, "%s\n", Tela(m).c_str());
    // An option error means no file was chosen yet, so the account of what was left behind is not
    // added.
    if (codigo == kSaidaOpcao) return Falha(&andamento, codigo, mensagem);
    return Falha(&andamento, codigo, mensagem + "; " + OQueFoiFeito(geracao));
  };
  try {
    const std::vector<TLinhaLoja> lojas = LeLojas(db);
    const TRunOptions opcoes = Opcoes(o, lojas);
    // Folders are created only for the default monthly name. Any error here is ignored, and
    // writing the file later reports it.
    if (!o.Arquivo) {
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(opcoes.Arquivo).parent_path(), ec);
    }
    geracao.Arquivo().SetArquivo(opcoes.Arquivo);
    geracao.Todos(opcoes);
  } catch (const EInterrompido& e) {
    return interrompido(e);
  } catch (const EOpcaoInvalida& e) {
    return falhaNaGeracao(kSaidaOpcao, e.what());
  } catch (const EDatabaseError& e) {
    // A statement broken by the stop is the stop, not a database fault.
    try {
      // Verifica throws EInterrompido when a stop was requested. Only when it returns is the
      // exception a real database error.
      geracao.Cancelamento().Verifica();
    } catch (const EInterrompido& i) {
      return interrompido(i);
    }
    return falhaNaGeracao(kSaidaBanco, std::string("erro de banco de dados: ") + e.what());
  } catch (const std::exception& e) {
    return falhaNaGeracao(kSaidaGeracao, e.what());
  }
  andamento.FimDoAndamento();
  const auto& validacao = geracao.Validacao();
  ImprimeResumo(geracao.CaminhoArquivo(), geracao.Empresa().Descricao(), validacoes, validacao, andamento.Mensagens,
                ResumoCreditos(geracao.Apuracao, geracao.ControleCreditos));
  // A failure the run caught and went on after leaves the file incomplete.
  if (!geracao.Falhas().empty()) return kSaidaValidacao;
  // With validation turned off, validacao is empty and the exit code is 0. Otherwise validation
  // errors or an unreadable file give 6.
  return validacao && (validacao->Erros > 0 || !validacao->Legivel) ? kSaidaValidacao : kSaidaOk;
}
