#include <gtest/gtest.h>

#include "ConsultaErp.h"
#include "support/ErpDatabase.h"

// The natures of many products come in a few statements; a code the server compares equal but
// that is written otherwise (a trailing blank) still finds its product, as asked alone.
TEST(NaturezasDeReceita, ManyProductsAtOnceAsTheServerComparesThem) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  std::set<std::string> produtos = {"000102", "000103", "000103 ", "999999", ""};
  std::map<std::string, std::string> esperado = {
      {"000102", "105"}, {"000103", "201"}, {"000103 ", "201"}, {"999999", ""}, {"", ""}};
  // More codes than one statement takes.
  for (int i = 0; i < 1200; ++i) {
    const std::string codigo = "X" + std::to_string(i);
    produtos.insert(codigo);
    esperado[codigo] = "";
  }
  EXPECT_EQ(erp::NaturezasDeReceita(db, produtos), esperado);
}
