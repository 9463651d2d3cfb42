#include "Geracao.h"

#include "Erro.h"
#include "ExtracaoBloco0.h"
#include "ExtracaoBloco1.h"
#include "ExtracaoBlocoA.h"
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCConsolidado.h"
#include "ExtracaoBlocoD.h"
#include "ExtracaoBlocoF.h"
#include "ExtracaoBlocoM.h"
#include "IndicesErp.h"
#include "ConfereLoja.h"
#include "ConferenciaErp.h"
#include "Periodo.h"
#include "TabelasTrabalho.h"
#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

TGeracao::TGeracao(TDbConnection& db) : Contas(db), db_(db), trava_(db) {
  // A "|" inside an ERP text (a name, an address) would add a field to its line.
  arquivo_.SetReplaceDelimitador(true);
  arquivo_.SetConclusaoAdiada(true);
}

void TGeracao::Caption(const std::string& texto) {
  if (eventos_.Caption) eventos_.Caption(texto);
  // Every step shows a caption per document: where a run can stop cleanly.
  cancelamento_.Verifica();
}

void TGeracao::Aviso(const std::string& texto) {
  if (eventos_.Aviso) eventos_.Aviso(texto);
}

void TGeracao::Script(const std::string& texto) {
  if (eventos_.Script) eventos_.Script(texto);
}

void TGeracao::Mensagem(const std::string& texto) {
  if (arquivo_.OnError()) arquivo_.OnError()(texto);
}

void TGeracao::Falha(const std::string& texto) {
  falhas_.push_back(texto);
  Mensagem("ERRO: " + texto);
}

void TGeracao::CriandoTabelas(const TRunOptions& o) {
  for (const std::string& m : IndicesFaltando(db_)) Mensagem(m);
  Extrai(TTabelasTrabalho(o, *this));
  // Data that would make a wrong file is reported before any block reads it.
  Extrai(TConferenciaErp(o, *this));
}

void TGeracao::Inicio(const TRunOptions& o) {
  if (o.CodigoLoja().empty()) throw Erro("Escolha a Loja");
  if (auto recusa = RecusaPeriodo(o.DataInicial, o.DataFinal, Today())) throw Erro(*recusa);
  if (auto recusa = RecusaConfiguracaoLoja(o.Loja)) throw Erro(*recusa);
  estadoFinal_ = TEstadoFinal::Anterior;
  RetornoNfce.Descarta();
  trava_.Adquire();
  falhas_.clear();
  if (auto aviso = AvisoRegimeLoja(o.Loja)) Mensagem(*aviso);
  CriandoTabelas(o);
  vlpisM200 = 0;
  vlcofinsM200 = 0;
  Apuracao.Limpa();
  if (o.Concomitante) {
    arquivo_.SetDT_INI(o.DataInicial);
    arquivo_.SetDT_FIN(o.DataFinal);
    arquivo_.SetLinhasBuffer(o.BufferLinhas);
    arquivo_.IniciaGeracao();
  }
}

void TGeracao::Bloco0(const TRunOptions& o) {
  Extrai(TExtracaoBloco0(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_0();
}

void TGeracao::BlocoA(const TRunOptions& o) {
  Extrai(TExtracaoBlocoA(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_A(true);
}

bool TGeracao::BlocoC(const TRunOptions& o) {
  if (o.Apuracao == TListasGeracao::kApuracaoConsolidada &&
      o.Criterio == TListasGeracao::kCriterioConsolidadoCompetencia) {
    Extrai(TExtracaoBlocoCConsolidado(o, *this));
  } else if (o.Apuracao == TListasGeracao::kApuracaoIndividual && o.Criterio == TListasGeracao::kCriterioDetalhado) {
    Extrai(TExtracaoBlocoC(o, *this));
  } else {
    arquivo_.Bloco_C.RegistroC001().IND_MOV = TVornIndMov::imSemDados;
    return false;
  }
  if (o.Concomitante) arquivo_.WriteBloco_C(true);
  return true;
}

void TGeracao::BlocoD(const TRunOptions& o) {
  Extrai(TExtracaoBlocoD(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_D();
}

void TGeracao::SemBlocoD() { arquivo_.Bloco_D.RegistroD001().IND_MOV = TVornIndMov::imSemDados; }

void TGeracao::BlocoF(const TRunOptions& o) {
  Extrai(TExtracaoBlocoF(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_F();
}

void TGeracao::BlocoM(const TRunOptions& o) {
  Extrai(TExtracaoBlocoM(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_M();
}

void TGeracao::Bloco1(const TRunOptions& o) {
  Extrai(TExtracaoBloco1(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_1();
}

void TGeracao::Bloco9(const TRunOptions& o) {
  if (!o.Concomitante) return;
  arquivo_.WriteBloco_9();
  Conclui();
}

void TGeracao::GerarTxt(const TRunOptions& o) {
  arquivo_.SetLinhasBuffer(o.BufferLinhas);
  arquivo_.SetDT_INI(o.DataInicial);
  arquivo_.SetDT_FIN(o.DataFinal);
  arquivo_.SaveFileTXT();
  Conclui();
}

void TGeracao::Conclui() {
  Caption("Gravando o retorno das NFC-e");
  // Sent, not committed: a failure here leaves the ERP and the previous file as they were.
  RetornoNfce.Prepara(db_);
  try {
    Caption("Substituindo o arquivo");
    arquivo_.ConcluiArquivo();
    Caption("Confirmando o retorno das NFC-e");
    RetornoNfce.Confirma(db_);
  } catch (...) {
    RetornoNfce.Desfaz(db_);
    if (!arquivo_.DesfazArquivo()) {
      // The previous file cannot come back (the folder keeps no second name for it): the run
      // says exactly what it left.
      estadoFinal_ = TEstadoFinal::Substituido;
      trava_.Libera();
      try {
        throw;
      } catch (const EInterrompido&) {
        throw;
      } catch (const std::exception& e) {
        Falha("o arquivo \"" + CaminhoArquivo() + "\" foi gravado, mas o retorno das NFC-e não foi gravado no ERP (" +
              e.what() + ")");
        return;
      }
    }
    throw;
  }
  arquivo_.ConfirmaArquivo();
  estadoFinal_ = TEstadoFinal::Concluido;
  trava_.Libera();
}

void TGeracao::Valida(const TRunOptions& o) {
  if (!o.ValidaArquivo) {
    validacao_.reset();
    return;
  }
  const std::string caminho = CaminhoArquivo();
  std::error_code ec;
  const auto marca = std::make_pair(std::filesystem::file_size(caminho, ec), std::filesystem::last_write_time(caminho, ec));
  if (!validacao_ || ec || marca != validado_) {
    Caption("Validando o arquivo");
    validacao_ = ValidaArquivoEfd(caminho);
    validado_ = ec ? decltype(validado_){} : marca;
  }
  if (!validacao_->Legivel) Mensagem("(VALIDAÇÃO) " + validacao_->ErroLeitura);
  for (const std::string& m : MensagensValidacao(*validacao_)) Mensagem(m);
}

void TGeracao::Abandona() {
  // A run that stops leaves the previous file as it was and lets the next run in.
  RetornoNfce.Descarta();
  arquivo_.DescartaGeracao();
  trava_.Libera();
}

void TGeracao::Todos(const TRunOptions& o) {
  try {
    Passos(o);
  } catch (...) {
    Abandona();
    throw;
  }
}

void TGeracao::Passos(const TRunOptions& o) {
  const TDateTime inicio = Now();
  int posicao = 0;
  auto passo = [&] {
    cancelamento_.Verifica();
    posicao += 10;
    if (eventos_.Progresso) eventos_.Progresso(posicao);
  };
  passo();
  Inicio(o);
  passo();
  Caption("Inicio bloco 0");
  if (o.VersaoTexto.empty()) throw Erro("Escolha a Versão do Layout");
  Bloco0(o);
  passo();
  BlocoA(o);
  passo();
  BlocoC(o);
  passo();
  if (o.Criterio == TListasGeracao::kCriterioDetalhado) BlocoD(o);
  else SemBlocoD();
  passo();
  BlocoF(o);
  passo();
  BlocoM(o);
  passo();
  Bloco1(o);
  passo();
  Bloco9(o);
  passo();
  GerarTxt(o);
  Valida(o);
  Aviso("Iniciou as " + LongTime(inicio) + " * Finalizou as " + LongTime(Now()));
}
