#include "ReceitasSemContribuicao.h"

#include "Database.h"
#include "Decimal.h"
#include "DbQuery.h"
#include "DbError.h"
#include "Funcoes.h"
#include "RetornoNfce.h"

namespace {
const Currency kLimite = Currency::FromRaw(100000000000LL * 10000);  // decimal(13,2)

bool ForaDoLimite(Currency valor) { return !(valor < kLimite && valor > -kLimite); }
}  // namespace

void TReceitasSemContribuicao::Soma(int tpDoc, const std::string& cdProd, const std::string& cdCod, Currency valor) {
  Currency& soma = somas_[{tpDoc, cdProd, cdCod}];
  // The table's column would refuse it later with the server's raw error, far from the
  // document it came from.
  for (Currency v : {valor, soma + valor})
    if (ForaDoLimite(v))
      throw EValorInvalido("'" + ValorSQL(v.ToExtended()) + "' está fora do intervalo dos valores da tabela de "
                           "trabalho m400800temp (vl_cod, até 99999999999.99), produto " + cdProd);
  soma += decimal::Arredonda(valor);
}

void TReceitasSemContribuicao::Grava(TDbConnection& db) {
  if (somas_.empty()) return;
  // The rows go to a table of their own, then to m400800temp in one statement that takes each
  // product's revenue nature by a join on material's key.
  db.ExecSQL("drop temporary table if exists m400800lote");
  db.ExecSQL("create temporary table m400800lote like m400800temp");
  {
    TInsertEmLotes insert(db, "insert into m400800lote (tp_doc, cd_prod, cd_cod, vl_cod)");
    for (const auto& [chave, valor] : somas_) {
      const auto& [tpDoc, cdProd, cdCod] = chave;
      insert.Linha("(" + std::to_string(tpDoc) + ",\"" + db.Escape(cdProd) + "\",\"" + db.Escape(cdCod) + "\"," +
                   ValorSQL(valor.ToExtended()) + ")");
    }
    insert.Termina();
  }
  db.ExecSQL("insert into m400800temp (tp_doc, cd_prod, nat_rec, cd_cod, vl_cod) select l.tp_doc, l.cd_prod, "
             "ifnull(material.nat_rec,\"\"), l.cd_cod, l.vl_cod from m400800lote l left join material on "
             "material.cd_mat = l.cd_prod order by l.id");
  db.Commit();
  db.ExecSQL("drop temporary table if exists m400800lote");
  somas_.clear();
}
