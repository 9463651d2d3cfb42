#pragma once
// What every extraction unit sees: the run's options and context, the connection and the file
// component, the company's head office fields, the establishment being read and the progress
// caption.
#include <memory>
#include <string>

#include "DbQuery.h"
#include "Erro.h"
#include "Geracao.h"
#include "RunOptions.h"

class TExtracao {
public:
  // The error of a bad value, with the row it was read from.
  std::string Onde(const std::string& erro) const {
    if (documento_.empty()) return erro;
    return erro + " (" + documento_ + (item_.empty() ? "" : ", item " + item_) + ")";
  }

protected:
  TExtracao(const TRunOptions& opcoes, TGeracao& geracao)
      : opcoes_(opcoes), geracao_(geracao), db0(geracao.Db()), VornVUDIRozAzezav1(geracao.Arquivo()) {}

  // The company's settings are the head office's, whichever store the operator chose.
  std::string Empresa(const std::string& campo) const { return Matriz().Texto(campo); }
  int64_t EmpresaInt(const std::string& campo) const { return Matriz().Inteiro(campo); }
  const TLinhaLoja& Matriz() const {
    return geracao_.Empresa().Vazia() ? opcoes_.Loja : geracao_.Empresa().Matriz();
  }
  // Runs `f` once per establishment of the file, in 0140 order, with Estabelecimento() set: each
  // block reads an establishment's documents together, under its own X010.
  template <typename F>
  void ParaCadaEstabelecimento(F&& f) {
    for (const TEstabelecimento* e : geracao_.Empresa().NoArquivo()) {
      estabelecimento_ = e;
      f(*e);
    }
    estabelecimento_ = nullptr;
  }
  const TEstabelecimento& Estabelecimento() const { return *estabelecimento_; }
  void NoEstabelecimento(const TEstabelecimento* e) { estabelecimento_ = e; }
  // "<coluna> in (...)": the condition that keeps the establishment's documents.
  std::string DoEstabelecimento(const std::string& coluna) const {
    return coluna + " in (" + estabelecimento_->ListaSql + ")";
  }
  // The same for own NF-e and NFC-e, which go where their access key says.
  std::string DoEstabelecimentoProprio(const std::string& colunaLoja, const std::string& colunaChave) const {
    return DoEstabelecimento(geracao_.Empresa().LojaDoDocumentoProprio(colunaLoja, colunaChave));
  }
  // The same for every store of the company.
  std::string DaEmpresa(const std::string& coluna) const { return coluna + " in (" + geracao_.Empresa().ListaSql() + ")"; }
  void SetCaption(const std::string& texto) { geracao_.Caption(texto); }
  std::string ContaContabil(const std::string& registro) { return geracao_.Contas.DoRegistro(registro); }
  // The account a record of `registro` is written with; an empty one is reported at the end.
  const std::string& Conta(const std::string& conta, const std::string& registro, const std::string& tpMov = {}) {
    if (conta.empty()) geracao_.Contas.Falta(registro, tpMov);
    return conta;
  }
  std::unique_ptr<TDbQuery> Consulta() { return std::make_unique<TDbQuery>(db0); }
  // The row being read, for the error of a value that cannot be converted.
  void Lendo(const std::string& tipo, const std::string& numero, const std::string& loja) {
    documento_ = tipo + " " + numero + " da loja " + loja;
    item_.clear();
    geracao_.Documento();
  }
  // A line summed from many rows (consolidated registers): named by what it sums.
  void LendoLinha(const std::string& descricao) {
    documento_ = descricao;
    item_.clear();
  }
  void LendoItem(int64_t numero, const std::string& codigo) {
    item_ = std::to_string(numero) + (codigo.empty() ? "" : " (" + codigo + ")");
  }

  // A credit line the credit rules could not place, named by the row being read.
  void AvisaCredito(TCreditoItem c) {
    if (c == TCreditoItem::ForaDaTabela)
      geracao_.Mensagem("AVISO: " + Onde("CST de crédito com um CFOP que não gera crédito; o item ficou fora dos créditos"));
    else if (c == TCreditoItem::VariasReceitas)
      geracao_.Falha(Onde("CST de crédito vinculado a mais de uma receita sem o rateio das receitas (0111); o item "
                          "ficou fora dos créditos"));
  }

  const TRunOptions& opcoes_;
  TGeracao& geracao_;
  TDbConnection& db0;
  TVornVUDIRozAzezav& VornVUDIRozAzezav1;

private:
  std::string documento_, item_;
  const TEstabelecimento* estabelecimento_ = nullptr;
};

// Runs an extraction. A value of the ERP it cannot take (a text where a number belongs, an
// amount beyond the field) is bad data, the generation's error rather than the database's,
// and names the document, item and column it came from; the server's own errors pass as they are.
template <class T>
void Extrai(T&& extracao) {
  try {
    extracao.Executa();
  } catch (const EInterrompido&) {
    throw;  // a stop on request is not the document's fault
  } catch (const EValorInvalido& e) {
    throw Erro(extracao.Onde(e.what()));
  } catch (const EDatabaseError&) {
    throw;
  } catch (const std::exception& e) {
    throw Erro(extracao.Onde(e.what()));
  }
}
