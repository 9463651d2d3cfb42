#pragma once
// One generation run without any window: the connection it reads, the file component it fills,
// where its messages and progress go, and what one block hands to another. The steps are the
// window's buttons: "Inicio", each block, "Bloco 9" and "Gerar TXT"; Todos() runs them as
// "TODOS" does.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Apuracao.h"
#include "Erro.h"
#include "Cancelamento.h"
#include "Escrituracao.h"
#include "ContasContabeis.h"
#include "EmpresaArquivo.h"
#include "ControleCreditos.h"
#include "RetornoNfce.h"
#include "ReceitasSemContribuicao.h"
#include "Database.h"
#include "RunOptions.h"
#include "TravaEmpresa.h"
#include "VornVudiRozAzezav.h"
#include "validacao/AchadosValidacao.h"

struct TGeracaoEventos {
  std::function<void(const std::string&)> Caption;  // progress text of the step
  std::function<void(const std::string&)> Aviso;    // a message the operator must see (a message box)
  std::function<void(const std::string&)> Script;   // a failing script, shown so it can be copied
  std::function<void(int)> Progresso;               // position (0-100) reached by Todos()
  // Documents read so far of those the step expects (block C's, counted before it reads them).
  std::function<void(int64_t feitos, int64_t previstos)> Documentos;
  // The timing line of a complete Todos() ("Iniciou as ... * Finalizou as ..."); Aviso when unset.
  std::function<void(const std::string&)> Concluido;
};

// "12.345 de 300.000 documentos": the progress of a step that counts its documents.
std::string TextoDocumentos(int64_t feitos, int64_t previstos);

// The accountant's fields: read from the ERP when it has them, else the previous run's.
struct TContador {
  std::string nome, cpf, crc, cnpj, cep, endereco, nro, complemento, bairro, fone, fax, email, cidade;
};

class TGeracao {
public:
  // How far Todos()'s position moves at each step.
  static constexpr int kPassoProgresso = 10;

  explicit TGeracao(TDbConnection& db);

  TDbConnection& Db() { return db_; }
  TVornVUDIRozAzezav& Arquivo() { return arquivo_; }
  const TVornVUDIRozAzezav& Arquivo() const { return arquivo_; }
  TGeracaoEventos& Eventos() { return eventos_; }
  // The file's full path as the component holds it.
  std::string CaminhoArquivo() const { return arquivo_.Path() + arquivo_.Arquivo(); }

  // Steps. Each reads what it needs from `o`; in concomitant mode a block step also writes its
  // block. Options the program cannot write together stop Inicio, BlocoC and BlocoD (Erro).
  // Inicio starts every run from nothing: what an earlier run left on this context (finished,
  // failed or abandoned half way) never reaches the new file.
  void Inicio(const TRunOptions& o);
  void CriandoTabelas(const TRunOptions& o);
  // The sales and purchase lines of the working tables (m100500, m200600, m400800), which the
  // run makes only for block M by the tables: made once per run when the SQL console asks.
  void TabelasDaApuracao(const TRunOptions& o);
  void Bloco0(const TRunOptions& o);
  void BlocoA(const TRunOptions& o);
  void BlocoC(const TRunOptions& o);
  void BlocoD(const TRunOptions& o);
  void BlocoF(const TRunOptions& o);
  void BlocoM(const TRunOptions& o);
  void Bloco1(const TRunOptions& o);
  void Bloco9(const TRunOptions& o);
  void GerarTxt(const TRunOptions& o);
  // Checks the completed file and lists its findings in the message list, after the run's own
  // messages; the result stays on the context. A file not written again since its last check is
  // not read again, so the window can list the findings anew after clearing its messages.
  // Skipped (no result) when the options turn the check off.
  void Valida(const TRunOptions& o);
  const std::optional<TResultadoValidacao>& Validacao() const { return validacao_; }
  // Every step in the order of "TODOS", the check last. A run that stops (an error, or a stop
  // asked through Cancelamento()) is abandoned before the exception goes on.
  void Todos(const TRunOptions& o);
  // Cleans up after a run that stopped: the temporary file removed, the previous file kept or put
  // back, nothing written to the ERP, the company's lock released. Todos() does it itself; a
  // caller running the steps one by one calls it when a step fails.
  void Abandona();

  // Asks the running step to stop: it throws EInterrompido at its next caption or step. Safe
  // from any thread (a window's Cancel) and, through Cancelamento(), from a signal handler. The
  // request stays until Abandona() or LimpaInterrupcao(), which a window calls before a step.
  void Interrompe() { cancelamento_.Pede(); }
  bool Interrompida() const { return cancelamento_.Pedido(); }
  void LimpaInterrupcao() { cancelamento_.Limpa(); }
  TCancelamento& Cancelamento() { return cancelamento_; }
  // How far the last step got: the file in place and the ERP updated (Concluido); the file in
  // place but the ERP not updated, because the previous file could not be put back (Substituido);
  // or neither (Anterior: the previous file is as it was, the ERP unchanged).
  enum class TEstadoFinal { Anterior, Substituido, Concluido };
  TEstadoFinal EstadoFinal() const { return estadoFinal_; }

  void Caption(const std::string& texto);
  // A document begins: counted against what the step expects, when it knows.
  void Documento();
  void Aviso(const std::string& texto);
  void Script(const std::string& texto);
  // A line of the message list (the component's error event).
  void Mensagem(const std::string& texto);
  // A failure the run caught and went on after: an error of the message list, and the file is
  // reported as written with errors.
  void Falha(const std::string& texto);
  const std::vector<std::string>& Falhas() const { return falhas_; }

  // The company whose file the run writes and its establishments, decided at "Inicio".
  const TEmpresaArquivo& Empresa() const { return empresa_; }
  // What the file declares and how (regime, criterion), from the options and the head office's
  // settings.
  TEscrituracao Escrituracao(const TRunOptions& o) const { return ::Escrituracao(o, empresa_.Matriz()); }

  // Handed from block C to block M: the sales PIS/COFINS of the individual documents.
  long double vlpisM200 = 0, vlcofinsM200 = 0;
  // What blocks A, C, D and F wrote, for block M.
  TApuracao Apuracao;
  TContador Contador;
  TContasContabeis Contas;
  // Earlier periods' credit balances and this period's credits, for blocks M and 1.
  TControleCreditos ControleCreditos;
  // Block C's NFC-e PIS/COFINS, written to the ERP only once the file is complete.
  TRetornoNfce RetornoNfce;
  // Block C's revenue without contribution, for m400800temp.
  TReceitasSemContribuicao ReceitasSemContribuicao;
  // Writes them to m400800temp when block M by the working tables or the SQL console reads it;
  // otherwise they wait for TabelasDaApuracao.
  void GravaReceitasSemContribuicao(const TRunOptions& o);

private:
  // Which company the file is, from the chosen store: its stores, establishments and head office.
  bool tabelasDaApuracao_ = false;
  void DecideEmpresa(const TRunOptions& o);
  void Passos(const TRunOptions& o);
  // Reads the credit balances of the previous period's file (the archive's or `o.Anterior`).
  void CarregaSaldosAnteriores(const TRunOptions& o);
  // Keeps the completed file in the local archive.
  void GuardaArquivo(const TRunOptions& o);
  void ParaSeInterrompida() const { cancelamento_.Verifica(); }
  // How many documents block C will read, from their headers: what the progress counts against.
  int64_t DocumentosDoBlocoC(const TRunOptions& o);
  void Previstos(int64_t previstos);
  // The last step: the file replaces the previous one and the NFC-e write-back is committed,
  // or neither is done.
  void Conclui(const TRunOptions& o);

  TDbConnection& db_;
  TEmpresaArquivo empresa_;
  TVornVUDIRozAzezav arquivo_;
  TGeracaoEventos eventos_;
  std::optional<TResultadoValidacao> validacao_;
  // The checked file's size and time of writing, to know it was not written since.
  std::pair<std::uintmax_t, std::filesystem::file_time_type> validado_{};
  TTravaEmpresa trava_;
  std::vector<std::string> falhas_;
  TCancelamento cancelamento_;
  TEstadoFinal estadoFinal_ = TEstadoFinal::Anterior;
  int64_t documentosFeitos_ = 0, documentosPrevistos_ = 0;
};
