/*
 * Builds block C, establishment by establishment. Executa clears the remembered account movements
 * and the revenue-without-contribution totals and reads the injunction once. For each
 * establishment it then runs entries (only under tp_tributacao 2), outputs, NFC-e, coupons and
 * accounts; these open that establishment's single C010 through AbreC010 on demand. EntradasOnde
 * runs only the entries for a given establishment, with its own condition and C010 opener. With
 * the concurrent option, DocumentoPronto writes the block out every BufferNotas documents.
 * Products missing from the register are read beforehand by LeSemCadastro and served by
 * SemCadastro with a warning.
 */
#include "ExtracaoBlocoC.h"

#include "ChaveAcesso.h"

#include "ExtracaoBlocoCRegras.h"
#include "RetornoNfce.h"

#include <algorithm>

using namespace blococ;

std::string TExtracaoBlocoC::ContaContabilMov(const std::string& registro, const std::string& tpMov) {
  // The account for a register and movement type, looked up under the company's CNPJ.
  return geracao_.Contas.DoMovimento(registro, tpMov, Empresa("nr_cgc"));
}

void TExtracaoBlocoC::GravaM400800(int tpDoc, const std::string& cdProd, Currency valor, const std::string& cdCod) {
  // Only accumulates; the totals are written by GravaReceitasSemContribuicao at the end of
  // Executa.
  geracao_.ReceitasSemContribuicao.Soma(tpDoc, cdProd, cdCod, valor);
}

void TExtracaoBlocoC::ConfereChave(const TRegistroC100& c100) {
  // Every problem found is reported through Falha, and the document stays where it is.
  if (c100.COD_SIT == TVornCodSit::sdfInutilizado) return;  // a disabled number has no key
  const std::string& chave = c100.CHV_NFE;
  if (chave.empty()) return geracao_.Falha(Onde("documento de emissão própria sem chave de acesso"));
  const std::string cnpj(CnpjDaChave(chave));
  // An empty CNPJ from the key means the key is not in the 44-digit layout.
  if (cnpj.empty()) return geracao_.Falha(Onde("chave de acesso \"" + chave + "\" fora do formato (44 dígitos)"));
  const TEstabelecimento* daChave = geracao_.Empresa().DoCnpj(cnpj);
  if (!daChave)
    geracao_.Falha(Onde("a chave de acesso é do CNPJ " + cnpj + ", que não é estabelecimento da empresa; o documento ficou no C010 da sua loja (" +
                        Estabelecimento().Cnpj + ")"));
  else if (daChave != &Estabelecimento())
    geracao_.Falha(Onde("a chave de acesso é do estabelecimento " + cnpj + ", mas a nota é da loja do estabelecimento " +
                        Estabelecimento().Cnpj + ", em cujo C010 ficou"));
  for (const std::string& d : DivergenciasDaChave(chave, c100.COD_MOD, c100.SER, c100.NUM_DOC)) geracao_.Falha(Onde(d));
}

void TExtracaoBlocoC::AbreC010() {
  // An opener installed by EntradasOnde takes over. Otherwise the flag, reset per establishment in
  // Executa, makes the C010 be created only once.
  if (abreC010_) return abreC010_();
  if (c010Aberto_) return;
  c010Aberto_ = true;
  TRegistroC010& c010 = VornVUDIRozAzezav1.Bloco_C.RegistroC010New();
  c010.CNPJ = Estabelecimento().Cnpj;
  c010.IND_ESCRI = TVornIndEscrituracao::IndEscriIndividualizado;
}

void TExtracaoBlocoC::DocumentoPronto() {
  if (!opcoes_.Concomitante) return;
  // With BufferNotas 100 the block is written at the 100th, 200th document, and so on. The max
  // with 1 keeps zero or negative settings from being used as the divisor.
  if (++documentos_ % std::max(opcoes_.BufferNotas, 1) == 0) VornVUDIRozAzezav1.WriteBloco_C(false);
}

erp::TProdutoVariante TExtracaoBlocoC::SemCadastro(const std::string& cdProd) {
  geracao_.Mensagem("AVISO: " + Onde("o produto \"" + cdProd +
                                     "\" não está no cadastro de materiais; o item foi mantido com os seus valores"));
  // Read before the stream opened; a product removed from the register since then is known by
  // nothing else.
  const auto p = semCadastro_.find(cdProd);
  // A code not read beforehand gets a default-constructed variant.
  return p == semCadastro_.end() ? TProdutoVariante{} : p->second;
}

void TExtracaoBlocoC::LeSemCadastro(std::initializer_list<std::string> sql) {
  TDbQuery q(db0);
  for (const std::string& l : sql) q.Add(l);
  q.Open();
  std::vector<std::string> codigos;
  // The first column of each row is taken as the code. All codes are collected and the query
  // closed before ProdutoVariante runs on the same db0.
  for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName(q.FieldNames().front()).AsString());
  q.Close();
  for (const std::string& c : codigos)
    if (!semCadastro_.count(c)) semCadastro_.emplace(c, ProdutoVariante(db0, c));
}

// A regime that cannot be read stops the block naming the field: guessing one would drop or add
// every purchase of the month.
bool TExtracaoBlocoC::TributacaoReal() const { return EmpresaInt("tp_tributacao") == 2; }

void TExtracaoBlocoC::EntradasOnde(const std::string& condicao, const TEstabelecimento& e,
                                   std::function<void()> abreC010) {
  geracao_.Contas.EsqueceMovimentos();
  condicaoEntradas_ = condicao;
  abreC010_ = std::move(abreC010);
  // The entries run with this establishment set, which is cleared again afterwards.
  NoEstabelecimento(&e);
  Entradas();
  NoEstabelecimento(nullptr);
}

void TExtracaoBlocoC::Executa() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  geracao_.Contas.EsqueceMovimentos();
  liminar_ = LiminarBcPis(db0, Empresa("cd_loja"));

  geracao_.ReceitasSemContribuicao.Limpa();
  bc.RegistroC001New().IND_MOV = TVornIndMov::imComDados;
  // An establishment's documents of every family together, so that its C010 is opened once
  // even when the block goes to the file as it is read.
  ParaCadaEstabelecimento([&](const TEstabelecimento&) {
    // Reset so each establishment opens its own C010 once, across all document families.
    c010Aberto_ = false;
    if (TributacaoReal()) Entradas();
    Saidas();
    Nfce();
    Cupons();
    Contas();
  });
  if (bc.RegistroC001().RegistroC010.Empty()) bc.RegistroC001().IND_MOV = TVornIndMov::imSemDados;
  // Writes what the document families accumulated through GravaM400800.
  geracao_.GravaReceitasSemContribuicao(opcoes_);
}
