#pragma once
// "Bloco C", individual documents: purchase invoices with their import documents and items,
// own NF-e with their items, NFC-e (their PIS/COFINS written back to the headers), fiscal coupon
// reductions when chosen, and utility bills. The sales PIS/COFINS go to the run's block M
// totals and the non-taxed revenue rows to m400800temp on the way.
// Each family of documents is read with its items in one streamed statement (coupons: a few
// statements for the period), never a statement per document.
// Reads: empresa, filial, nfent, nfentit, nfentimp, material, grade, forn, cliente, condpag, cfop,
// nf, nfitem, produto, nfce, nfceitem, ze01, ze02, ze12, ze14, ze15, contascontabeis(reg).
// Writes: m400800temp; nfce.vl_pis and nfce.vl_cofins.
// Fills: C001, C010, C100, C110, C120, C170, C175, C400, C405, C481, C485, C500, C501, C505.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ConsultaErp.h"
#include "DbScript.h"
#include "Extracao.h"

class TExtracaoBlocoC : public TExtracao {
public:
  TExtracaoBlocoC(const TRunOptions& opcoes, TGeracao& geracao) : TExtracao(opcoes, geracao) {}
  void Executa();
  // Only establishment e's purchase invoices that `condicao` (a condition on nfent) selects, under
  // the C010 that `abreC010` opens: the consolidated method lists the models it cannot
  // consolidate one by one, under its own C010 of the establishment.
  void EntradasOnde(const std::string& condicao, const TEstabelecimento& e, std::function<void()> abreC010);

private:
  void Entradas();
  void Saidas();
  void Nfce();
  void Cupons();
  void Contas();
  // The account of a register for a movement type of the store.
  std::string ContaContabilMov(const std::string& registro, const std::string& tpMov);
  // A line of revenue without contribution, for m400800temp (TGeracao::ReceitasSemContribuicao).
  void GravaM400800(int tpDoc, const std::string& cdProd, Currency valor, const std::string& cdCod);
  bool TributacaoReal() const;
  // A document and its children are complete: when the file is written as the run goes, every
  // "Buffer Notas" documents go to the file, so the block's tree never holds the month.
  void DocumentoPronto();
  // The C010 of the establishment being read, opened with its first document: an establishment
  // without documents in the block has none.
  void AbreC010();
  // An own NF-e or NFC-e without a key, with a key naming a CNPJ outside the company, or whose
  // key disagrees with its model, series or number: an error of the message list, the document
  // still written.
  void ConfereChave(const TRegistroC100& c100);
  // An item whose product is not registered: what block 0 lists for it, and a message.
  erp::TProdutoVariante SemCadastro(const std::string& cdProd);
  // Reads, before a family's statement streams, what SemCadastro needs for the products that
  // `sql` lists (its first column): the connection carries nothing else while a stream is open.
  void LeSemCadastro(std::initializer_list<std::string> sql);

  bool liminar_ = false;
  std::string condicaoEntradas_;
  std::map<std::string, erp::TProdutoVariante> semCadastro_;
  // The NFC-e statement's joins of store and CFOP, asked of the server once per block.
  std::vector<std::string> juncoesNfce_;
  int documentos_ = 0;
  bool c010Aberto_ = false;
  std::function<void()> abreC010_;  // the caller's C010, when it lists some of the documents
  std::unique_ptr<TDbQuery> qr1 = Consulta(), qr2 = Consulta(), qr3 = Consulta(), qr5 = Consulta(),
                            qr6 = Consulta();
  std::unique_ptr<TDbScript> z1 = std::make_unique<TDbScript>(db0);
};
