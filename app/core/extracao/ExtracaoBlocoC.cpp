#include "ExtracaoBlocoC.h"

#include "ExtracaoBlocoCRegras.h"
#include "RetornoNfce.h"

#include <algorithm>
#include <cmath>

using namespace blococ;

std::string TExtracaoBlocoC::ContaContabilMov(const std::string& registro, const std::string& tpMov) {
  return geracao_.Contas.DoMovimento(registro, tpMov, Empresa("nr_cgc"));
}

void TExtracaoBlocoC::GravaM400800(int tpDoc, const std::string& cdProd, double valor, const std::string& cdCod) {
  // The working table's column (decimal(13,2)) would refuse it later with the server's raw error,
  // far from the document it came from.
  if (!(std::fabs(valor) < 1e11))
    throw EValorInvalido("'" + ValorSQL(valor) + "' está fora do intervalo dos valores da tabela de trabalho "
                         "m400800temp (vl_cod, até 99999999999.99)");
  auto nome = [this](const std::string& texto) {
    const auto [it, novo] = indiceNomes_.try_emplace(texto, static_cast<uint32_t>(nomes_.size()));
    if (novo) nomes_.push_back(texto);
    return it->second;
  };
  m400800_.push_back({nome(cdProd), nome(cdCod), tpDoc, valor});
}

void TExtracaoBlocoC::GravaM400800Pendentes() {
  if (m400800_.empty()) return;
  // The rows go to a table of their own, then to m400800temp in one statement that takes each
  // product's revenue nature by a join on material's key; one transaction for both.
  // A database error here stays one (the CLI's exit 4), not a failure of another kind.
  db0.ExecSQL("drop temporary table if exists m400800lote");
  db0.ExecSQL("create temporary table m400800lote like m400800temp");
  {
    TInsertEmLotes insert(db0, "insert into m400800lote (tp_doc, cd_prod, cd_cod, vl_cod)");
    TDbParam vlCod;
    for (const LinhaM400800& l : m400800_) {
      vlCod.AsFloat(l.valor);
      insert.Linha("(" + std::to_string(l.tpDoc) + ",\"" + db0.Escape(nomes_[l.produto]) + "\",\"" +
                   db0.Escape(nomes_[l.cst]) + "\"," + vlCod.Literal(db0) + ")");
    }
    insert.Termina();
  }
  db0.ExecSQL("insert into m400800temp (tp_doc, cd_prod, nat_rec, cd_cod, vl_cod) select l.tp_doc, l.cd_prod, "
              "ifnull(material.nat_rec,\"\"), l.cd_cod, l.vl_cod from m400800lote l left join material on "
              "material.cd_mat = l.cd_prod order by l.id");
  db0.Commit();
  db0.ExecSQL("drop temporary table if exists m400800lote");
  m400800_.clear();
  m400800_.shrink_to_fit();
}

void TExtracaoBlocoC::DocumentoPronto() {
  if (!opcoes_.Concomitante) return;
  if (++documentos_ % std::max(opcoes_.BufferNotas, 1) == 0) VornVUDIRozAzezav1.WriteBloco_C(false);
}

long double TExtracaoBlocoC::TotalPisCofinsEntrada(const std::vector<const TDbRegistro*>& itens, int tipo) {
  const bool real = TributacaoReal();
  long double total = 0;
  for (const TDbRegistro* item : itens) {
    const TDbRegistro& q = *item;
    const double v = Arredonda(2, Num(q, "qt_prod") * Num(q, "vl_compra"));
    const double txIpi = Num(q, "tx_ipi");
    const double ipi = txIpi > 0 ? v * txIpi / 100 : 0;
    const double fd = 1 - Num(q, "tx_desc") / 100, ff = 1 + Num(q, "tx_frete") / 100;
    const long double base = real ? ArredondaFmt(2, v * fd * ff) + ipi : ArredondaFmt(2, v * fd);
    if (tipo == 1) {
      const double tx = Num(q, "tx_pis2");
      total += tx > 0 ? Arredonda(2, static_cast<double>(base * tx / 100)) : 0;
    } else {
      const double tx = Num(q, "tx_cofins2");
      total += tx > 0 ? ArredondaFmt(2, static_cast<double>(base * tx / 100)) : 0;
    }
  }
  return total;
}

erp::TProdutoVariante TExtracaoBlocoC::SemCadastro(const std::string& cdProd) {
  geracao_.Mensagem("AVISO: " + Onde("o produto \"" + cdProd +
                                     "\" não está no cadastro de materiais; o item foi mantido com os seus valores"));
  // Read before the stream opened; a product removed from the register since then is known by
  // nothing else.
  const auto p = semCadastro_.find(cdProd);
  return p == semCadastro_.end() ? TProdutoVariante{} : p->second;
}

void TExtracaoBlocoC::LeSemCadastro(std::initializer_list<std::string> sql) {
  TDbQuery q(db0);
  for (const std::string& l : sql) q.Add(l);
  q.Open();
  std::vector<std::string> codigos;
  for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName(q.FieldNames().front()).AsString());
  q.Close();
  for (const std::string& c : codigos)
    if (!semCadastro_.count(c)) semCadastro_.emplace(c, ProdutoVariante(db0, c));
}

// A regime that cannot be read stops the block naming the field: guessing one would drop or add
// every purchase of the month.
bool TExtracaoBlocoC::TributacaoReal() const { return EmpresaInt("tp_tributacao") == 2; }

void TExtracaoBlocoC::Executa() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  geracao_.Contas.EsqueceMovimentos();
  liminar_ = LiminarBcPis(db0, Empresa("cd_loja"));

  bc.RegistroC001New().IND_MOV = TVornIndMov::imComDados;
  TRegistroC010& c010 = bc.RegistroC010New();
  c010.CNPJ = Empresa("nr_cgc");
  c010.IND_ESCRI = TVornIndEscrituracao::IndEscriIndividualizado;

  if (TributacaoReal()) Entradas();
  Saidas();
  Nfce();
  Cupons();
  Contas();
  GravaM400800Pendentes();
}
