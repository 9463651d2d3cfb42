/*
 * Writes a small CRLF file with one record per line, checks the counts and PIS and COFINS figures
 * that LeResumoArquivo reads from it, then checks how TextoResumo puts them into three lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ResumoArquivo.h"
#include "support/TempDir.h"

// The result panel's figures come from the file's own lines: contribution of both regimes,
// credits used, what is paid per revenue code (summed when a code repeats) and the credit carried.
TEST(ResumoArquivo, WhatTheMonthPaysAndCarries) {
  TempDir dir;
  const std::string caminho = dir.File("efd.txt");
  std::ofstream(caminho, std::ios::binary)
      << "|0000|006|0|||01032024|31032024|LOJA|12345678000195|SP|3550308||00|2|\r\n"
         "|0001|0|\r\n"
         "|M001|0|\r\n"
         "|M200|1000,50|200,25|0,00|800,25|0|0|800,25|10,00|0|0|10,00|810,25|\r\n"
         "|M205|08|691201|800,25|\r\n"
         "|M205|12|810902|6,00|\r\n"
         "|M205|12|810902|4,00|\r\n"
         "|M600|4610,00|1000,00|0,00|3610,00|0|0|3610,00|0|0|0|0|3610,00|\r\n"
         "|M605|08|585601|3610,00|\r\n"
         "|1001|0|\r\n"
         "|1100|022024|01||101|50,00||50,00|0|0|0|50,00|20,00|0|0|0|0|30,00|\r\n"
         "|1100|012024|01||101|5,00||5,00|0|0|0|5,00|0|0|0|0|0|5,00|\r\n"
         "|1500|022024|01||101|1.000,00||0|0|0|0|0|0|0|0|0|0|1234567,89|\r\n"
         "|9999|14|\r\n";
  const TResumoArquivo r = LeResumoArquivo(caminho);
  ASSERT_TRUE(r.Legivel);
  EXPECT_EQ(r.Linhas, 14);
  // Blocks are keyed by the record's first letter and kept in order of first appearance: M counts
  // M001, M200, three M205, M600 and M605, giving 7.
  EXPECT_EQ(r.LinhasPorBloco, (std::vector<std::pair<char, int>>{{'0', 2}, {'M', 7}, {'1', 4}, {'9', 1}}));
  // Amounts come back as whole cents: "1000,50" becomes 101050.
  EXPECT_EQ(r.Pis.Contribuicao, 101050);
  EXPECT_EQ(r.Pis.CreditosDescontados, 20025);
  EXPECT_EQ(r.Pis.ARecolher, 81025);
  // The two 810902 lines add up to 6,00 + 4,00 = 1000 cents.
  EXPECT_EQ(r.Pis.PorReceita, (std::vector<std::pair<std::string, int64_t>>{{"691201", 80025}, {"810902", 1000}}));
  // Each 1100 line adds its last field: 30,00 + 5,00 = 3500 cents.
  EXPECT_EQ(r.Pis.CreditoATransportar, 3500);
  EXPECT_EQ(r.Cofins.ARecolher, 361000);
  EXPECT_EQ(r.Cofins.CreditoATransportar, 123456789);
  const auto texto = TextoResumo(r);
  ASSERT_EQ(texto.size(), 3u);
  EXPECT_EQ(texto[0], "Linhas por bloco: 0 2, M 7, 1 4, 9 1; total 14");
  EXPECT_EQ(texto[1],
            "PIS/Pasep: contribuição do mês 1.010,50, créditos descontados 200,25, a recolher 810,25 (código 691201: "
            "800,25; código 810902: 10,00); crédito a transportar 35,00");
  // Dots split the thousands in the text: 123456789 cents shows as 1.234.567,89.
  EXPECT_NE(texto[2].find("; crédito a transportar 1.234.567,89"), std::string::npos) << texto[2];
  EXPECT_FALSE(LeResumoArquivo(dir.File("nenhum.txt")).Legivel);
}
