#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "LinhasEmBlocos.h"
#include "PreviaArquivo.h"
#include "support/TempDir.h"

namespace {
std::string Grava(const TempDir& dir, const std::string& bytes) {
  const std::string caminho = dir.File("previa.txt");
  std::ofstream(caminho, std::ios::binary) << bytes;
  return caminho;
}
}  // namespace

TEST(PreviaArquivo, FirstAndLastLinesWithTheCount) {
  TempDir dir;
  struct Caso {
    std::string bytes;
    std::vector<std::string> linhas;
    size_t total;
  };
  const Caso casos[] = {
      {"", {}, 0},
      {"|0000|\r\n", {"|0000|"}, 1},
      // Up to twice the lines kept at each end, the file is shown whole; a last line without
      // its line break still counts.
      {"1\r\n2\r\n3\r\n4", {"1", "2", "3", "4"}, 4},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n", {"1", "2", "... 1 de 5 linhas não mostradas ...", "4", "5"}, 5},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "... 3 de 7 linhas não mostradas ...", "6", "7"}, 7},
      // Windows-1252 at both ends, and an empty line kept as one.
      {"a\xe7\xe3o\r\n\r\nx\r\ny\r\nS\xc3O\r\n", {"ação", "", "... 1 de 5 linhas não mostradas ...", "y", "SÃO"}, 5},
  };
  for (const Caso& c : casos) {
    const TPreviaArquivo p = LePreviaArquivo(Grava(dir, c.bytes), 2);
    EXPECT_EQ(p.Linhas, c.linhas) << c.bytes;
    EXPECT_EQ(p.Total, c.total) << c.bytes;
  }
  EXPECT_TRUE(LePreviaArquivo(dir.File("nao-existe.txt"), 2).Linhas.empty());
}

// Any line of a big file by its number, without reading the file whole; the search goes on from
// the line after the current one, round to the start, letter case aside.
TEST(PreviaArquivo, LinesByNumberAndSearch) {
  TempDir dir;
  std::string bytes;
  for (int i = 1; i <= 200000; ++i) bytes += "|C100|" + std::to_string(i) + "|\r\n";
  bytes += "|9999|A\xC7\xC3O|";  // Windows-1252, no line break at the end
  const TLinhasArquivo f(Grava(dir, bytes));
  EXPECT_EQ(f.Total(), 200001u);
  EXPECT_EQ(f.Linha(0), "|C100|1|");
  EXPECT_EQ(f.Linha(151233), "|C100|151234|");
  EXPECT_EQ(f.Linha(200000), "|9999|AÇÃO|");
  EXPECT_EQ(f.Linha(200001), "");
  EXPECT_EQ(f.Procura("|c100|151234|", 0), 151233);
  EXPECT_EQ(f.Procura("|C100|5|", 10), 4);  // from line 11 on, then round
  EXPECT_EQ(f.Procura("ação", 0), 200000);
  EXPECT_EQ(f.Procura("|D100|", 0), -1);
  EXPECT_EQ(TLinhasArquivo(dir.File("nenhum.txt")).Total(), 0u);
  EXPECT_EQ(TLinhasArquivo(Grava(dir, "")).Total(), 0u);
}

// Lines read in blocks of a megabyte come out whole where a block ends inside a line or between
// its "\r" and "\n", as a line-by-line read gives them.
TEST(PreviaArquivo, LinesCutByTheEndOfABlockComeOutWhole) {
  std::string bytes;
  std::vector<std::string> esperadas;
  for (int i = 0; bytes.size() < 2'500'000; ++i) {
    std::string linha = "|C175|" + std::to_string(i) + "|" + std::string(static_cast<std::size_t>(i % 97), 'x') + "|";
    esperadas.push_back(linha);
    bytes += linha + "\r\n";
  }
  // The first block ends between a "\r" and its "\n"; the last line has no line break.
  const std::size_t corte = 1u << 20;
  const std::size_t inicio = bytes.rfind("\r\n", corte - 1);
  bytes.insert(inicio, std::string(corte - 1 - inicio, 'y'));
  esperadas[static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(inicio), '\n'))] +=
      std::string(corte - 1 - inicio, 'y');
  ASSERT_EQ(bytes[corte - 1], '\r');
  bytes += "fim";
  esperadas.push_back("fim");

  std::istringstream in(bytes);
  std::vector<std::string> lidas;
  ParaCadaLinha(in, [&](std::string_view l) { lidas.emplace_back(l); });
  EXPECT_EQ(lidas, esperadas);
}
