// The accountant's conference of a file: figures worked by hand from a small two-establishment
// month, the same month against the previous one, and the CSV read back.
#include <gtest/gtest.h>

#include <sstream>

#include "conferencia/CodigoCredito.h"
#include "conferencia/ComparacaoConferencia.h"
#include "conferencia/ConferenciaEfd.h"
#include "conferencia/SaidaConferencia.h"

namespace {

// The month under test and the month before it, read from the tests' source folder and compared in
// the month-over-month tests.
const std::string kMarco = std::string(TESTS_SOURCE_DIR) + "/fixtures/conferencia/conferencia_2024-03.txt";
const std::string kFevereiro = std::string(TESTS_SOURCE_DIR) + "/fixtures/conferencia/conferencia_2024-02.txt";

// Joins key parts with "|", and an empty part gives two bars side by side: {"Total", "A100",
// "Saída", "", "00 regular"} becomes "Total|A100|Saída||00 regular".
std::string Junta(const std::vector<std::string>& partes) {
  std::string s;
  for (size_t i = 0; i < partes.size(); ++i) s += (i ? "|" : "") + partes[i];
  return s;
}

// Returns the first row whose joined key equals the text, or nullptr, so a missing row fails the
// test instead of matching some other row.
const TLinhaConferencia* Linha(const TTabelaConferencia& t, const std::string& chave) {
  for (const TLinhaConferencia& l : t.Linhas)
    if (Junta(l.Chave) == chave) return &l;
  return nullptr;
}

// Throws instead of returning nothing, so a missing section ends the test with the section's name.
const TTabelaConferencia& Tabela(const std::vector<TTabelaConferencia>& ts, const std::string& nome) {
  for (const auto& t : ts)
    if (t.Nome == nome) return t;
  throw std::runtime_error("sem a seção " + nome);
}

// The cell of a row by its column title, as drawn ("" when empty or missing).
std::string Celula(const TTabelaConferencia& t, const std::string& chave, const std::string& coluna) {
  const TLinhaConferencia* l = Linha(t, chave);
  // A missing row or column gives a marker text, so an expected empty cell can never pass just
  // because the row is absent.
  if (!l) return "(sem a linha)";
  const auto titulos = TitulosDaTabela(t);
  const auto celulas = CelulasDaLinha(t, *l, false);
  // Titles and cells are paired by position, so both lists must come in the same column order.
  for (size_t i = 0; i < titulos.size(); ++i)
    if (titulos[i] == coluna) return celulas[i];
  return "(sem a coluna)";
}

// One expected cell: the section name, the joined row key, the column title and the text as drawn.
struct Caso {
  const char* Secao;
  const char* Chave;
  const char* Coluna;
  const char* Esperado;
};

TEST(Conferencia, FiguresOfAHandWrittenMonth) {
  const TConferencia c = ConfereArquivoEfd(kMarco);
  // If the file is unreadable, its reason is printed and the figures below are skipped.
  ASSERT_TRUE(c.Legivel) << c.Erro;
  EXPECT_EQ(c.Periodo, "202403");
  EXPECT_EQ(c.Nome, "MERCADO EXEMPLO LTDA");
  EXPECT_EQ(c.ValoresIlegiveis, 0);
  // Worked by hand from the fixture's lines.
  const Caso casos[] = {
      // Documents: three entries of model 55 over both establishments (200 + 100 + 100).
      {"documentos", "Total|C100|Entrada|55|00 regular", "Quantidade", "3"},
      {"documentos", "Total|C100|Entrada|55|00 regular", "Valor", "400,00"},
      {"documentos", "Total|C100|Saída|55|00 regular", "Valor", "690,00"},
      {"documentos", "Total|C100|Saída|55|02 cancelado", "Quantidade", "1"},
      {"documentos", "11222333000262|C100|Saída|55|00 regular", "Valor", "200,00"},
      {"documentos", "Total|C100|Saída|65|00 regular", "Valor", "150,00"},
      {"documentos", "Total|D100|Entrada|57|00 regular", "Valor", "300,00"},
      {"documentos", "Total|A100|Saída||00 regular", "Valor", "500,00"},
      // Revenue: NF-e 500 − 10 of discount, NFC-e 100 and the branch's 200 at 5102.
      {"receitas", "Total|PIS|01|5102|1,6500", "Linhas", "3"},
      {"receitas", "Total|PIS|01|5102|1,6500", "Valor", "790,00"},
      {"receitas", "Total|PIS|01|5102|1,6500", "Contribuição", "13,04"},
      {"receitas", "Total|COFINS|01|5102|7,6000", "Contribuição", "60,04"},
      {"receitas", "11222333000181|PIS|01|5102|1,6500", "Contribuição", "9,74"},
      {"receitas", "Total|PIS|01||1,6500", "Base", "500,00"},
      {"receitas", "Total|COFINS|04|5405|0,0000", "Valor", "30,00"},
      {"receitas_sem_contribuicao", "Total|PIS|06|", "Receita", "20,00"},
      {"receitas_sem_contribuicao", "Bloco M800|COFINS|04|201", "Receita", "30,00"},
      // Credits: the nature from the CFOP where the line has none, 108 for the import.
      {"creditos", "Total|PIS|108|01|50|2,1000", "Crédito", "2,10"},
      {"creditos", "Total|COFINS|108|01|50|9,6500", "Base", "100,00"},
      {"creditos", "Total|PIS|101|12|50|1,6500", "Crédito", "1,65"},
      {"creditos", "Total|COFINS|101|14|50|7,6000", "Crédito", "22,80"},
      {"creditos", "11222333000181|PIS|101|01|50|1,6500", "Base", "200,00"},
      // Block M as declared.
      {"bloco_m", "PIS|Contribuição apurada", "Valor", "21,29"},
      {"bloco_m", "PIS|Créditos apurados no mês", "Valor", "12,00"},
      {"bloco_m", "PIS|Créditos de períodos anteriores descontados", "Valor", "5,00"},
      {"bloco_m", "PIS|A recolher", "Valor", "4,29"},
      {"bloco_m", "COFINS|A recolher, código 585601", "Valor", "32,79"},
      // Block M against the details and block 1.
      {"bloco_m_registros", "PIS|Base da contribuição (M210)|alíquota 1,6500", "Registros", "1290,00"},
      {"bloco_m_registros", "COFINS|Crédito (M500)|COD_CRED · alíquota 101 · 7,6000", "Bloco M", "45,60"},
      {"bloco_m_registros", "PIS|Base por natureza (M105)|COD_CRED · NAT_BC_CRED · CST 101 · 14 · 50", "Diferença",
       "-50,00"},
      {"bloco_m_registros", "PIS|Base por natureza (M105)|COD_CRED · NAT_BC_CRED · CST 101 · 14 · 50", "Situação",
       "DIFERENÇA"},
      {"bloco_m_registros", "PIS|Créditos de períodos anteriores (M200)|1100 VL_CRED_DESC_EFD", "Situação", "OK"},
      {"bloco_m_registros", "COFINS|A recolher (M600)|M605 VL_DEBITO", "Situação", "OK"},
      // Carry-over per origin period.
      {"saldos_anteriores", "COFINS|012024|01|101", "Usado no mês", "10,00"},
      {"saldos_anteriores", "COFINS|012024|01|101", "Saldo final", "30,00"},
  };
  // Each case finds its section and compares one drawn cell. Worked example: PIS at 1,65% on the
  // 790,00 of CST 01 and CFOP 5102 is 13,035, written 13,04. Establishment 11222333000181's 590,00
  // gives 9,735, written 9,74. PIS to pay is 21,29 − 12,00 − 5,00 = 4,29.
  for (const Caso& k : casos) {
    const TTabelaConferencia* t = c.Tabela(k.Secao);
    ASSERT_NE(t, nullptr) << k.Secao;
    EXPECT_EQ(Celula(*t, k.Chave, k.Coluna), k.Esperado) << k.Secao << " / " << k.Chave << " / " << k.Coluna;
  }
  // The one difference the fixture holds is the only row marked.
  int marcadas = 0;
  // Destaque adds 0 or 1 to the count; only the M105 row with its -50,00 difference may be marked.
  for (const auto& l : c.Tabela("bloco_m_registros")->Linhas) marcadas += l.Destaque;
  EXPECT_EQ(marcadas, 1);
  EXPECT_EQ(FormataDecimal(c.Receita, 2), "1340,00");
  EXPECT_EQ(FormataDecimal(c.Creditos, 2), "67,25");
  // Equals block M's 4,29 of PIS plus its 32,79 of COFINS to pay.
  EXPECT_EQ(FormataDecimal(c.Recolher, 2), "37,08");
}

TEST(Conferencia, MonthOverMonthListsNewVanishedAndMovedLinesFirst) {
  const TConferencia marco = ConfereArquivoEfd(kMarco), fevereiro = ConfereArquivoEfd(kFevereiro);
  // Compares March with February; a relative change above 30% marks the row.
  const auto ts = ComparaConferencias(marco, fevereiro, Currency(30));
  ASSERT_EQ(ts.front().Nome, "mudancas");
  const auto& rec = Tabela(ts, "receitas");
  // A new CST, a line that moved 97.5% (400 → 790), one that did not move.
  EXPECT_EQ(Celula(rec, "Total|PIS|06|5102|0,0000", "Situação"), "novo");
  EXPECT_EQ(Celula(rec, "Total|PIS|01|5102|1,6500", "Situação"), "acima de 30%");
  EXPECT_EQ(Celula(rec, "Total|PIS|01|5102|1,6500", "Valor 02/2024"), "400,00");
  // Reads the change by its position in the row: (790 − 400) / 400 = 97,5%, drawn as 97,50.
  EXPECT_EQ(CelulasDaLinha(rec, *Linha(rec, "Total|PIS|01|5102|1,6500"), false)[5 + 3 + 2], "97,50");  // Valor's change
  EXPECT_EQ(Celula(rec, "Total|PIS|01||1,6500", "Situação"), "");
  // A credit nature that vanished keeps last month's figures.
  const auto& cred = Tabela(ts, "creditos");
  // A row found only in February keeps its February figures, shown under the columns labelled with
  // that month.
  EXPECT_EQ(Celula(cred, "Total|PIS|101|13|50|1,6500", "Situação"), "sumiu");
  EXPECT_EQ(Celula(cred, "Total|PIS|101|13|50|1,6500", "Base 02/2024"), "50,00");
  // Marked rows come first in each table.
  bool viuComum = false;
  // Once an unmarked row has been seen, any later marked row fails the test, because marked rows
  // must come first.
  for (const auto& l : rec.Linhas) {
    if (!l.Destaque) viuComum = true;
    EXPECT_FALSE(viuComum && l.Destaque) << Junta(l.Chave);
  }
  // The list of changes holds each of them.
  const auto& mud = ts.front();
  // A change is keyed by section title, row key joined with " · ", and column.
  EXPECT_NE(Linha(mud, "Créditos por COD_CRED e NAT_BC_CRED|Total · PIS · 101 · 13 · 50 · 1,6500|Crédito"), nullptr);
  EXPECT_NE(Linha(mud, "Receitas por CST, CFOP e alíquota|Total · PIS · 01 · 5102 · 1,6500|Valor"), nullptr);
  // A limit above the change keeps the line unmarked.
  const auto largo = ComparaConferencias(marco, fevereiro, Currency(100));
  EXPECT_EQ(Celula(Tabela(largo, "receitas"), "Total|PIS|01|5102|1,6500", "Situação"), "");
}

TEST(Conferencia, CsvReadsBackToTheSameFigures) {
  const TConferencia marco = ConfereArquivoEfd(kMarco), fevereiro = ConfereArquivoEfd(kFevereiro);
  // Both March's own tables and the comparison tables must come back unchanged after being written
  // to CSV and read back.
  for (const auto& tabelas : {marco.Tabelas, ComparaConferencias(marco, fevereiro, Currency(30))}) {
    std::istringstream csv(CsvConferencia(marco, tabelas));
    std::vector<TTabelaConferencia> lidas;
    ASSERT_TRUE(LeCsvConferencia(csv, lidas));
    ASSERT_EQ(lidas.size(), tabelas.size());
    for (size_t i = 0; i < tabelas.size(); ++i) {
      const auto& a = tabelas[i];
      const auto& b = lidas[i];
      EXPECT_EQ(b.Nome, a.Nome);
      EXPECT_EQ(b.Chaves, a.Chaves);
      ASSERT_EQ(b.Linhas.size(), a.Linhas.size()) << a.Nome;
      for (size_t j = 0; j < a.Linhas.size(); ++j) {
        EXPECT_EQ(b.Linhas[j].Chave, a.Linhas[j].Chave);
        // Values are compared as stored, not as drawn text, and the table and row are named on
        // failure.
        EXPECT_EQ(b.Linhas[j].Valores, a.Linhas[j].Valores) << a.Nome << " " << Junta(a.Linhas[j].Chave);
        EXPECT_EQ(b.Linhas[j].Situacao, a.Linhas[j].Situacao);
      }
    }
  }
}

TEST(Conferencia, NotAnEfdFileOrUnreadableValues) {
  std::istringstream vazio("qualquer coisa\r\n");
  // Text with no EFD lines and a path that does not exist both give an unreadable result instead
  // of throwing.
  EXPECT_FALSE(ConfereConteudoEfd(vazio, "x.txt").Legivel);
  EXPECT_FALSE(ConfereArquivoEfd("/nao/existe.txt").Legivel);
  // A bad amount is counted as 0 and said, never dropped in silence.
  std::istringstream ruim(
      "|0000|006|0|||01032024|31032024|X|11222333000181|SP|3550308||00|2|\r\n"
      "|C010|11222333000181|2|\r\n"
      "|C100|1|0||65|00|1|1||05032024|05032024|1O0,00|0|0,00||100,00|9|||||||||||||\r\n");
  const TConferencia c = ConfereConteudoEfd(ruim, "ruim.txt");
  EXPECT_TRUE(c.Legivel);
  EXPECT_EQ(c.ValoresIlegiveis, 1);
  ASSERT_EQ(c.Avisos.size(), 1u);
  EXPECT_NE(c.Avisos[0].find("linha 3, C100 VL_DOC"), std::string::npos) << c.Avisos[0];
}

TEST(Conferencia, DecimalTextAndChange) {
  Currency v;
  ASSERT_TRUE(LeDecimal("1234,565", v));
  EXPECT_EQ(FormataDecimal(v, 2), "1234,57");  // half up at the cent
  EXPECT_EQ(FormataDecimal(v, 2, true), "1.234,57");
  // With zero decimals and grouping, 1234,565 rounds to 1.235.
  EXPECT_EQ(FormataDecimal(v, 0, true), "1.235");
  ASSERT_TRUE(LeDecimal("-0,005", v));
  // Negative halves round away from zero: -0,005 becomes -0,01, while -0,004 becomes 0,00 with no
  // minus sign.
  EXPECT_EQ(FormataDecimal(v, 2), "-0,01");
  ASSERT_TRUE(LeDecimal("-0,004", v));
  EXPECT_EQ(FormataDecimal(v, 2), "0,00");
  EXPECT_FALSE(LeDecimal("12a", v));
  EXPECT_FALSE(LeDecimal("", v));
  EXPECT_FALSE(LeDecimal("99999999999999999999,00", v));  // beyond any amount: unreadable, not wrapped
  // Variacao gives the relative change of the first value against the second: (150 − 200) / 200 =
  // -25%. A zero second value gives no result.
  EXPECT_EQ(FormataDecimal(*Variacao(Currency(150), Currency(200)), 2), "-25,00");
  EXPECT_FALSE(Variacao(Currency(1), Currency(0)).has_value());
}

TEST(Conferencia, CreditCodeOfALine) {
  struct {
    TLinhaCredito l;
    const char* esperado;
  } casos[] = {
      {{50, false, true, false, "01"}, "101"},     {{51, false, false, false, "02"}, "202"},
      {{52, true, false, false, "01"}, "303"},     {{50, false, true, true, "01"}, "108"},
      {{53, false, true, false, "01"}, "101/201"}, {{60, false, false, false, ""}, "106"},
      {{50, false, true, false, "18"}, "104"},
  };
  // The failing CST is printed. CST 50 gives 101, but 108 when the last flag is set and 104 when
  // the last field is "18". CST 53 gives two codes.
  for (const auto& k : casos) EXPECT_EQ(CodigoCredito(k.l), k.esperado) << k.l.Cst;
  EXPECT_EQ(NaturezaDoCfop("1102"), "01");
  EXPECT_EQ(NaturezaDoCfop("1933"), "03");
  // Only 1102 and 1933 map to a nature here; 5102 gives an empty one.
  EXPECT_EQ(NaturezaDoCfop("5102"), "");
}

}  // namespace
