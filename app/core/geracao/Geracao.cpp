#include "Geracao.h"

#include <algorithm>

#include "DateTime.h"
#include "DbQuery.h"
#include "Funcoes.h"
#include "Erro.h"
#include "ExtracaoBloco0.h"
#include "ExtracaoBloco1.h"
#include "ExtracaoBlocoA.h"
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCConsolidado.h"
#include "ExtracaoBlocoCRegras.h"
#include "ExtracaoBlocoD.h"
#include "ExtracaoBlocoF.h"
#include "ExtracaoBlocoM.h"
#include "HistoricoArquivos.h"
#include "ExtracaoReceitaConsolidada.h"
#include "Escrituracao.h"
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
  // A step announces each document: the place where a request to stop is seen soonest.
  ParaSeInterrompida();
  if (eventos_.Caption) eventos_.Caption(texto);
  // And again after it: a stop asked while the caption was shown is seen before the step goes on.
  ParaSeInterrompida();
}

std::string TextoDocumentos(int64_t feitos, int64_t previstos) {
  auto milhares = [](int64_t n) {
    std::string d = std::to_string(n), r;
    for (size_t i = 0; i < d.size(); ++i) {
      if (i && (d.size() - i) % 3 == 0) r += '.';
      r += d[i];
    }
    return r;
  };
  return milhares(feitos) + " de " + milhares(previstos) + (previstos == 1 ? " documento" : " documentos");
}

void TGeracao::Previstos(int64_t previstos) {
  const bool contava = documentosPrevistos_ > 0;
  documentosFeitos_ = 0;
  documentosPrevistos_ = previstos;
  // (0, 0): the step that counted is over.
  if ((previstos > 0 || contava) && eventos_.Documentos) eventos_.Documentos(0, previstos);
}

void TGeracao::Documento() {
  if (documentosPrevistos_ <= 0) return;
  ++documentosFeitos_;
  // The count is made from the headers alone: a block that reads more never shows more than all.
  documentosPrevistos_ = std::max(documentosPrevistos_, documentosFeitos_);
  if (eventos_.Documentos) eventos_.Documentos(documentosFeitos_, documentosPrevistos_);
}

int64_t TGeracao::DocumentosDoBlocoC(const TRunOptions& o) {
  if (empresa_.Vazia()) return 0;
  const std::string lojas = " in (" + empresa_.ListaSql() + ")";
  auto entre = [&](const std::string& col) {
    return col + " >= \"" + DataSQL(o.DataInicial) + "\" and " + col + " <= \"" + DataSQL(o.DataFinal) + "\"";
  };
  // The headers each family of block C reads, under the same conditions.
  auto conta = [&](auto&& monta) {
    TDbQuery q(db_);
    monta(q);
    q.Open();
    const int64_t n = q.FieldByName("n").AsInteger();
    q.Close();
    return n;
  };
  int64_t total = conta([&](TDbQuery& q) {
    q.Add("select count(*) as n from nf left join filial on filial.cd_fil = nf.cd_fil "
          "left join cfop on cfop.cd_cfop = nf.cd_cfop where " + entre("nf.dt_emis"));
    blococ::VendasNfeQueContam(q);
    q.Add("and " + empresa_.LojaDoDocumentoProprio("nf.cd_fil", "nf.nr_chavenfe") + lojas);
  });
  if (o.IncluiNfce)
    total += conta([&](TDbQuery& q) {
      q.Add("select count(*) as n from nfce left join filial on filial.cd_fil = nfce.cd_fil "
            "left join cfop on cfop.cd_cfop = nfce.cd_cfop where " + entre("nfce.dt_emis"));
      blococ::NfceQueContam(q);
      q.Add("and " + empresa_.LojaDoDocumentoProprio("nfce.cd_fil", "nfce.nr_chave") + lojas);
    });
  // Utility bills (5) always; purchases (1) under the non-cumulative regime only.
  const bool real = empresa_.Matriz().Inteiro("tp_tributacao") == 2;
  total += conta([&](TDbQuery& q) {
    q.Add("select count(*) as n from nfent left join filial on filial.cd_fil = nfent.cd_fil where " +
          entre("nfent.dt_entrada") + " and filial.sn_lojaestoque = \"1\" and nfent.sn_enc = \"1\" and " +
          "nfent.sn_canc = \"0\" and nfent.sn_nf in (\"5\"" + (real ? ", \"1\"" : "") + ") and exists (select 1 " +
          "from cfop where cfop.nr_cfop = nfent.nr_cfop and cfop.sn_efdcontrib = \"0\") and nfent.cd_fil" + lojas);
  });
  return total;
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
  // Whatever store was chosen, the file is its company's: decided here, where the window's
  // "Inicio" starts a run too, before any table or block reads a document.
  DecideEmpresa(o);
  empresa_.LeMovimento(db_, o.DataInicial, o.DataFinal);
  for (const std::string& m : IndicesFaltando(db_)) Mensagem(m);
  Extrai(TTabelasTrabalho(o, *this));
  tabelasDaApuracao_ = o.BlocoMTabelas;
  // m400800temp starts empty again: block C fills it anew.
  ReceitasSemContribuicao.Limpa();
  // Data that would make a wrong file is reported before any block reads it.
  Extrai(TConferenciaErp(o, *this));
}

void TGeracao::TabelasDaApuracao(const TRunOptions& o) {
  if (empresa_.Vazia()) throw Erro("Pressione \"Inicio\" antes: as tabelas de trabalho são as da geração");
  if (tabelasDaApuracao_) return;
  Extrai(TTabelasTrabalho(o, *this, TTabelasTrabalho::TParte::DaApuracao));
  tabelasDaApuracao_ = true;
  GravaReceitasSemContribuicao(o);
}

void TGeracao::GravaReceitasSemContribuicao(const TRunOptions& o) {
  if (o.BlocoMTabelas || tabelasDaApuracao_) ReceitasSemContribuicao.Grava(db_);
}

void TGeracao::DecideEmpresa(const TRunOptions& o) { empresa_ = TEmpresaArquivo::Da(LeLojas(db_), o.Loja, db_); }

void TGeracao::Inicio(const TRunOptions& o) {
  if (o.CodigoLoja().empty()) throw Erro("Escolha a Loja");
  if (auto recusa = RecusaPeriodo(o.DataInicial, o.DataFinal, Today())) throw Erro(*recusa);
  // The settings that decide the file are the head office's, whichever store was chosen.
  DecideEmpresa(o);
  if (auto recusa = RecusaConfiguracaoLoja(empresa_.Matriz())) throw Erro(*recusa);
  // A combination the program does not write stops here, before the previous file is touched.
  Escrituracao(o);
  // An unfinished earlier run gives up its temporary file and trees; the sums every block adds
  // to start again from zero, or block M would assess the earlier run's documents again.
  arquivo_.DescartaGeracao();
  estadoFinal_ = TEstadoFinal::Anterior;
  RetornoNfce.Descarta();
  falhas_.clear();
  if (auto aviso = AvisoRegimeLoja(empresa_.Matriz())) Mensagem(*aviso);
  CarregaSaldosAnteriores(o);
  Contas.LimpaFaltas();
  vlpisM200 = 0;
  vlcofinsM200 = 0;
  Apuracao.Limpa();
  Contas.EsqueceMovimentos();
  validacao_.reset();
  trava_.Adquire();
  CriandoTabelas(o);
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
  // Under the consolidated accrual criterion the revenue is in F550 alone.
  if (Escrituracao(o).ReceitaConsolidada) arquivo_.Bloco_A.RegistroA001New().IND_MOV = TVornIndMov::imSemDados;
  else Extrai(TExtracaoBlocoA(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_A(true);
}

void TGeracao::BlocoC(const TRunOptions& o) {
  const TEscrituracao e = Escrituracao(o);
  if (e.ReceitaConsolidada) arquivo_.Bloco_C.RegistroC001New().IND_MOV = TVornIndMov::imSemDados;
  else if (e.Consolidada) Extrai(TExtracaoBlocoCConsolidado(o, *this));
  else {
    Previstos(DocumentosDoBlocoC(o));
    try {
      Extrai(TExtracaoBlocoC(o, *this));
    } catch (...) {
      Previstos(0);
      throw;
    }
    Previstos(0);
  }
  if (o.Concomitante) arquivo_.WriteBloco_C(true);
}

void TGeracao::BlocoD(const TRunOptions& o) {
  if (Escrituracao(o).ReceitaConsolidada) arquivo_.Bloco_D.RegistroD001New().IND_MOV = TVornIndMov::imSemDados;
  else Extrai(TExtracaoBlocoD(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_D();
}

void TGeracao::BlocoF(const TRunOptions& o) {
  Extrai(TExtracaoBlocoF(o, *this));
  if (Escrituracao(o).ReceitaConsolidada) Extrai(TExtracaoReceitaConsolidada(o, *this));
  if (o.Concomitante) arquivo_.WriteBloco_F();
}

void TGeracao::BlocoM(const TRunOptions& o) {
  // A choice changed in the window since the start is refused as it would have been then.
  Escrituracao(o);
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
  Conclui(o);
}

void TGeracao::GerarTxt(const TRunOptions& o) {
  for (const std::string& m : Contas.MensagensFaltas()) Falha(m);
  Contas.LimpaFaltas();
  arquivo_.SetLinhasBuffer(o.BufferLinhas);
  arquivo_.SetDT_INI(o.DataInicial);
  arquivo_.SetDT_FIN(o.DataFinal);
  arquivo_.SaveFileTXT();
  Conclui(o);
}

void TGeracao::Conclui(const TRunOptions& o) {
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
  GuardaArquivo(o);
}

namespace {
int Periodo(TDateTime data) {
  const DateParts d = DecodeDate(data);
  return d.year * 100 + d.month;
}
std::string MesAno(int aaaamm) {
  const int mes = aaaamm % 100;
  return (mes < 10 ? "0" : "") + std::to_string(mes) + "/" + std::to_string(aaaamm / 100);
}
}  // namespace

void TGeracao::CarregaSaldosAnteriores(const TRunOptions& o) {
  ControleCreditos.Limpa();
  const std::string raiz = RaizCnpj(o.Loja.Texto("nr_cgc"));
  const int anterior = PeriodoAnterior(Periodo(o.DataInicial));
  const std::string caminho = o.Anterior.empty() ? CaminhoNoHistorico(raiz, anterior).string() : o.Anterior;
  std::error_code ec;
  if (o.Anterior.empty() && !std::filesystem::exists(caminho, ec)) {
    Mensagem("Saldos de créditos: não há arquivo de " + MesAno(anterior) + " desta empresa (\"" + caminho +
             "\"); os saldos de créditos de períodos anteriores começam em zero");
    return;
  }
  TArquivoAnterior a;
  try {
    a = LeArquivoAnterior(caminho);
  } catch (const std::runtime_error& e) {
    throw Erro(std::string("Saldos de créditos: ") + e.what());
  }
  if (RaizCnpj(a.cnpj) != raiz)
    throw Erro("O arquivo do período anterior \"" + caminho + "\" é da empresa de raiz de CNPJ " + RaizCnpj(a.cnpj) +
               ", e esta geração é da raiz " + raiz);
  if (a.periodo != anterior)
    throw Erro("O arquivo do período anterior \"" + caminho + "\" é de " + MesAno(a.periodo) +
               ", e o período anterior a esta geração é " + MesAno(anterior));
  ControleCreditos.Carrega(a.saldos);
  Mensagem("Saldos de créditos: lidos de \"" + caminho + "\" (" + MesAno(anterior) + ")");
}

void TGeracao::GuardaArquivo(const TRunOptions& o) {
  const std::string raiz = RaizCnpj(o.Loja.Texto("nr_cgc"));
  if (raiz.size() != 8) return;
  try {
    GuardaNoHistorico(CaminhoArquivo(), CaminhoNoHistorico(raiz, Periodo(o.DataInicial)));
  } catch (const std::exception& e) {
    // The file itself is written; only the next period's balances miss it.
    Falha(std::string("Saldos de créditos: ") + e.what());
  }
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
    // The file is complete and in place: a request to stop no longer undoes it.
    if (eventos_.Caption) eventos_.Caption("Validando o arquivo");
    validacao_ = ValidaArquivoEfd(caminho);
    validado_ = ec ? decltype(validado_){} : marca;
  }
  if (!validacao_->Legivel) Mensagem("(VALIDAÇÃO) " + validacao_->ErroLeitura);
  for (const std::string& m : MensagensValidacao(*validacao_)) Mensagem(m);
}

void TGeracao::Todos(const TRunOptions& o) {
  try {
    Passos(o);
  } catch (...) {
    Abandona();
    throw;
  }
}

void TGeracao::Abandona() {
  // A run that stops leaves the previous file as it was and lets the next run in.
  arquivo_.DescartaGeracao();
  RetornoNfce.Descarta();
  trava_.Libera();
  cancelamento_.Limpa();
}

void TGeracao::Passos(const TRunOptions& o) {
  const TDateTime inicio = Now();
  int posicao = 0;
  auto passo = [&] {
    ParaSeInterrompida();
    posicao += kPassoProgresso;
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
  BlocoD(o);
  passo();
  BlocoF(o);
  passo();
  BlocoM(o);
  passo();
  Bloco1(o);
  passo();
  Bloco9(o);
  passo();
  ParaSeInterrompida();
  GerarTxt(o);
  Valida(o);
  // A stop asked during the check ends the run now; the file and the ERP stay as they were made.
  ParaSeInterrompida();
  const std::string tempo = "Iniciou as " + LongTime(inicio) + " * Finalizou as " + LongTime(Now());
  if (eventos_.Concluido) eventos_.Concluido(tempo);
  else Aviso(tempo);
}
