/*
 * Tests take Base(), plant one fault with Troca or Tira, turn the lines into file text with Monta
 * and hand that text to Valida. Monta counts whatever lines it is given, so after a line is
 * removed or changed the closing and block 9 totals still match. Only the planted fault then
 * separates the file from a valid one.
 */
#pragma once
// A small valid EFD-Contribuições file for the file check's tests: the register lines of blocks 0
// to 1 (Base), assembled with their closing lines and block 9 counted (Monta), and helpers that
// put one fault in it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "validacao/ValidadorEfd.h"

namespace arquivo_teste {
using Linhas = std::vector<std::string>;

// Blocks 0 to 1 without their closing lines; the closing lines and block 9 are counted here.
inline Linhas Base() {
  return {
      "|0000|006|0|||01032024|31032024|EMPRESA TESTE LTDA|11222333000181|SP|3550308||00|2|",
      "|0001|0|",
      "|0100|CONTADOR|11144477735|1SP000000||01001000|RUA A|1|||1133334444||c@x.com|3550308|",
      "|0110|1|1|1||",
      "|0140|001|LOJA 001|11222333000181|SP||3550308|||",
      "|0150|F1|FORNECEDOR|01058|11444777000161|||||||||",
      "|0190|UN|UNIDADE|",
      "|0200|P1|PRODUTO|||UN|00||||||",
      "|0400|N1|COMPRA|",
      "|0500|01012024|04|A|5|3.01|CONTA|||",
      "|A001|1|",
      "|C001|0|",
      "|C010|11222333000181|2|",
      "|C100|0|1|F1|55|00|1|123|35240311444777000161550010000001231123456788|05032024|05032024|100,00|0|0,00|0,00|"
      "100,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1,65|7,60|0,00|0,00|",
      "|C170|1|P1||1,00000|UN|100,00|0,00|0|000|1102|N1|0,00|0,00|0,00|0,00|0,00|0,00|0|49||||"
      "|50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60|3.01|",
      "|C180|55|01032024|31032024|P1|10063021||200,00|",
      "|C181|01|5102|200,00||200,00|1,6500|||3,30|3.01|",
      "|C185|01|5102|200,00||200,00|7,6000|||15,20|3.01|",
      "|D001|1|",
      "|F001|1|",
      "|I001|1|",
      "|M001|0|",
      "|M100|101|0|100,00|1,6500|||1,65|0,00|0,00|0,00|1,65|0|1,65|0,00|",
      "|M105|01|50|100,00|||100,00||||",
      "|M200|3,30|1,65|0,00|1,65|0,00|0,00|1,65|0,00|0,00|0,00|0,00|1,65|",
      "|M210|01|200,00|200,00|0,00|0,00|200,00|1,6500|||3,30|0,00|0,00|||3,30|",
      "|M500|101|0|100,00|7,6000|||7,60|0,00|0,00|0,00|7,60|0|7,60|0,00|",
      "|M505|01|50|100,00|||100,00||||",
      "|M600|15,20|7,60|0,00|7,60|0,00|0,00|7,60|0,00|0,00|0,00|0,00|7,60|",
      "|M610|01|200,00|200,00|0,00|0,00|200,00|7,6000|||15,20|0,00|0,00|||15,20|",
      "|P001|1|",
      "|1001|1|",
  };
}

// Adds an x990 line after each block, then 9001, one 9900 line per register code, 9990 and 9999,
// and joins every line with CRLF. With Base(), block 0 has ten lines, so it closes with |0990|11|,
// and block A gives |A990|2|.
inline std::string Monta(const Linhas& corpo) {
  std::vector<std::string> linhas;
  std::map<std::string, int> porRegistro;
  std::vector<std::string> ordem;
  auto poe = [&](const std::string& l) {
    linhas.push_back(l);
    const std::string reg = l.size() > 5 ? l.substr(1, 4) : "";
    // Each code enters ordem once, at its first line, so the 9900 lines follow the order in which
    // registers first appear.
    if (porRegistro[reg]++ == 0) ordem.push_back(reg);
  };
  char bloco = 0;
  int noBloco = 0;
  auto fecha = [&] {
    // The closing line counts itself, hence the +1. Before any block has opened, nothing is
    // written.
    if (bloco) poe("|" + std::string(1, bloco) + "990|" + std::to_string(noBloco + 1) + "|");
  };
  for (const std::string& l : corpo) {
    const char b = l.size() > 1 ? l[1] : 0;
    // A block changes only at an opening line (x001, or 0000 for block 0) of another letter. A
    // stray line of another block, placed without its opening line, is counted in the open block.
    if (b != bloco && (l.substr(2, 3) == "001" || l.substr(1, 4) == "0000")) {
      fecha();
      bloco = b;
      noBloco = 0;
    }
    poe(l);
    ++noBloco;
  }
  fecha();
  // 9001 goes through poe, so it is counted and gets its own 9900 line.
  poe("|9001|0|");
  ordem.insert(ordem.end(), {"9900", "9990", "9999"});
  // The 9900 count is the number of listed codes, its own included, so it is taken after the three
  // block 9 codes are appended.
  porRegistro["9990"] = porRegistro["9999"] = 1;
  porRegistro["9900"] = static_cast<int>(ordem.size());
  for (const std::string& reg : ordem) linhas.push_back("|9900|" + reg + "|" + std::to_string(porRegistro[reg]) + "|");
  // Block 9 holds the 9900 lines plus 9001, 9990 and 9999.
  linhas.push_back("|9990|" + std::to_string(ordem.size() + 3) + "|");
  // The file's total line count, this last line included.
  linhas.push_back("|9999|" + std::to_string(linhas.size() + 1) + "|");
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

inline TResultadoValidacao Valida(const std::string& texto) {
  std::istringstream entrada(texto);
  return ValidaConteudoEfd(entrada);
}

// Replaces the first occurrence of `de` in the lines.
inline void Troca(Linhas& l, const std::string& de, const std::string& para) {
  for (std::string& s : l) {
    const size_t p = s.find(de);
    if (p != std::string::npos) { s.replace(p, de.size(), para); return; }
  }
  // FAIL() records a fatal failure but returns only from Troca, so the calling test keeps running
  // with the lines unchanged.
  FAIL() << "não achei " << de;
}

inline void Tira(Linhas& l, const std::string& prefixo) {
  // Removes every line beginning with prefixo; "|C1", for example, takes out C100, C170, C180,
  // C181 and C185 together.
  std::erase_if(l, [&](const std::string& s) { return s.rfind(prefixo, 0) == 0; });
}
}  // namespace arquivo_teste
