/*
 * Checks the company database's index metadata. IndicesFaltando compares the leading column of
 * each existing index with the fixed pairs from IndicesDoPeriodo and returns one message per
 * missing pair. PelaChavePrimaria returns a query hint only when the named table has a PRIMARY
 * index.
 */
#include "IndicesErp.h"

#include <set>

#include "DbQuery.h"

const std::vector<TIndiceErp>& IndicesDoPeriodo() {
  // The pairs are built once, on the first call. nf appears twice, once for each of its date
  // columns.
  static const std::vector<TIndiceErp> kIndices = {
      {"nfce", "dt_emis"}, {"nfent", "dt_entrada"}, {"nf", "dt_emis"},
      {"nf", "dt_saida"},  {"nfse", "dt_emis"},     {"conhec", "dt_emis"},
  };
  return kIndices;
}

std::vector<std::string> IndicesFaltando(TDbConnection& db) {
  // An index helps a filter when the column leads it.
  TDbQuery q(db);
  q.Add("select lower(table_name) as tabela, lower(column_name) as coluna from information_schema.statistics");
  // Only a column that leads an index counts; one that appears second in a composite index does
  // not.
  q.Add("where table_schema = database() and seq_in_index = 1");
  q.Open();
  std::set<std::string> existentes;
  for (q.First(); !q.Eof(); q.Next())
    existentes.insert(q.FieldByName("tabela").AsString() + "." + q.FieldByName("coluna").AsString());
  std::vector<std::string> mensagens;
  for (const TIndiceErp& i : IndicesDoPeriodo()) {
    const std::string t = i.tabela, c = i.coluna;
    if (existentes.count(t + "." + c)) continue;
    mensagens.push_back("A tabela " + t + " do ERP não tem índice por " + c +
                        ": a leitura do período percorre a tabela inteira. Para criá-lo no ERP: CREATE INDEX " + t +
                        "_" + c + " ON " + t + " (" + c + ");");
  }
  return mensagens;
}

std::string PelaChavePrimaria(TDbConnection& db, const std::string& tabela) {
  TDbQuery q(db);
  // The table name is escaped and lowercased, as the stored name is, so a match does not depend on
  // case.
  q.Add("select count(*) as n from information_schema.statistics where table_schema = database() and "
        "lower(table_name) = lower(\"" + db.Escape(tabela) + "\") and index_name = \"PRIMARY\"");
  q.Open();
  return q.FieldByName("n").AsInteger() > 0 ? " force index (primary)" : "";
}
