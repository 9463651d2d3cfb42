// An amount beyond what the file's values hold stops the run naming the value and its row (and
// its column, when it was read as such), instead of wrapping into a wrong figure with success.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/JanelaErp.h"

namespace {
using ValorForaDaFaixa = JanelaErp;
}  // namespace

TEST_F(ValorForaDaFaixa, StopsNamingTheValueAndItsRow) {
  struct Caso {
    std::vector<const char*> sql;
    const char* mensagem;
  };
  const std::vector<Caso> casos = {
      // A column that holds it: named by the reading.
      {{"alter table nfentit modify vl_compra double",
        "update nfentit set vl_compra = 1e15 where nr_nfent = 2 and item = 2"},
       "'1e15' está fora do intervalo dos valores do arquivo para o campo vl_compra (NF de entrada 778 da loja 002, "
       "item 2 (000107))"},
      // A product of two values that each fit: refused where it becomes an amount.
      {{"update nfentit set qt_prod = 1000000, vl_compra = 1000000000 where nr_nfent = 2 and item = 2"},
       "Valor 1000000000000000 fora do intervalo de um valor monetário (±922337203685477,5807) "
       "(NF de entrada 778 da loja 002, item 2 (000107))"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql.back());
    frm.reset();
    erp.emplace();
    for (const char* s : c.sql) Sql(s);
    Open();
    EXPECT_EQ(Falha([this] { frm->BitBtn1Click(); }), c.mensagem);
    EXPECT_FALSE(std::filesystem::exists(File()));
  }
}
