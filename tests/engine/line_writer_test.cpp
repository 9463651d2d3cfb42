/*
 * Tests a writer that builds delimited text lines field by field and saves them to a file. Each
 * fill method returns the delimiter followed by one formatted field. Add trims a finished line,
 * closes it with the delimiter and stores it in Conteudo. SetNomeArquivo must come before
 * WriteBuffer or LoadFromFile, and Add flushes by itself once LinhasBuffer lines are held.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "VornTXTClass.h"
#include "support/TempDir.h"

namespace {
// The settings the file component gives every block.
struct Writer : TVornTXTClass {
  // Every expected field therefore starts with "|", and a fill without its own mask prints two
  // decimals with a comma.
  Writer() { Delimitador = "|"; TrimString = true; CurMascara = "#0.00"; }
};
}  // namespace

TEST(LineWriter, TextFill) {
  Writer w;
  // Short texts are zero-padded on the left and long ones cut to the first size characters; size 0
  // keeps the length.
  EXPECT_EQ(w.LFill("ABC", 5), "|00ABC");
  EXPECT_EQ(w.LFill("ABCDEFG", 5), "|ABCDE");
  EXPECT_EQ(w.LFill("  x  ", 0), "|x");
  // The third argument turns an empty text into an empty field instead of a padded one.
  EXPECT_EQ(w.LFill("", 9, true), "|");
  EXPECT_EQ(w.LFill("   ", 9, true), "|000000000");  // empty test comes before trimming
  EXPECT_EQ(w.LFill("Conceição", 4), "|Conc");          // characters, not bytes
  EXPECT_EQ(w.LFill("ção", 5), "|00ção");
  // Without ReplaceDelimitador a delimiter inside the text is kept; with it every one is dropped,
  // so "A|B|" becomes "AB".
  EXPECT_EQ(w.LFill("A|B"), "|A|B");
  w.ReplaceDelimitador = true;
  EXPECT_EQ(w.LFill("A|B|"), "|AB");
}

// A CR, LF, TAB or other character below 32 inside a text would split or corrupt the line: it
// becomes a blank whatever the delimiter setting; at the ends trimming removes it first.
TEST(LineWriter, ControlCharactersInTextsBecomeBlanks) {
  // In the size-6 case the LF becomes a blank, giving the five characters "12 34", and one zero
  // pads it to six. DEL (127) is not below 32, so only the CR after it changes. Without trimming,
  // the tab and LF at the ends stay as blanks.
  struct Case { const char* valor; bool trim, replace; int size; const char* out; } cases[] = {
      {"RUA A\r\nFUNDOS", true, false, 0, "|RUA A  FUNDOS"},
      {"ARROZ\tTIPO 1", true, true, 0, "|ARROZ TIPO 1"},
      {"\tNOME\n", true, false, 0, "|NOME"},
      {"\tNOME\n", false, false, 0, "| NOME "},
      {"A\x01\x1f" "B|C", false, true, 0, "|A  BC"},
      {"JOÃO\x7f\rDA SILVA", true, false, 0, "|JOÃO\x7f DA SILVA"},
      {"12\n34", true, false, 6, "|012 34"},
      {"ÇÃO\nÇÃO\nÇÃO\nÇÃO", true, false, 0, "|ÇÃO ÇÃO ÇÃO ÇÃO"},
  };
  for (const Case& c : cases) {
    Writer w;
    w.TrimString = c.trim;
    w.ReplaceDelimitador = c.replace;
    EXPECT_EQ(w.LFill(c.valor, c.size), c.out) << c.out;
    std::string linha;
    w.AppendTextAte(linha, c.valor, 100);
    // AppendTextAte never pads and 100 exceeds every value, so its line matches LFill only where
    // LFill had no size.
    if (c.size == 0) {
      EXPECT_EQ(linha, c.out);
    }
  }
}

// Cut at the limit, counting characters, and never padded.
TEST(LineWriter, TextUpToALimit) {
  Writer w;
  // Trimming comes before the cut, so "  AÇÃO  " with limit 3 gives "AÇÃ", not blanks.
  struct Case { const char* valor; int max; const char* out; } cases[] = {
      {"ABC", 5, "|ABC"}, {"", 5, "|"}, {"ABCDEFG", 5, "|ABCDE"}, {"  AÇÃO  ", 3, "|AÇÃ"}, {"AÇÃO", 4, "|AÇÃO"},
  };
  for (const Case& c : cases) {
    std::string linha;
    w.AppendTextAte(linha, c.valor, c.max);
    EXPECT_EQ(linha, c.out);
  }
}

TEST(LineWriter, IntegerFill) {
  Writer w;
  // With the null flag a zero gives an empty field; padding goes before the sign, so -5 at size 4
  // is "00-5".
  EXPECT_EQ(w.LFill(0, 0, true), "|");
  EXPECT_EQ(w.LFill(0, 4, false), "|0000");
  EXPECT_EQ(w.LFill(-5, 4), "|00-5");
  EXPECT_EQ(w.LFill(int64_t{1234567890123}, 0), "|1234567890123");
}

TEST(LineWriter, ExtendedFillUsesMaskTiesToEven) {
  Writer w;
  // An empty mask falls back to CurMascara, whose two decimals win over the 4 passed. Ties go to
  // even: 0.125 keeps the 2, 0.135 rises to 4. A negative value rounding to zero prints unsigned,
  // and 1e16 throws.
  struct Case { long double v; bool nulo; const char* mask; const char* out; } cases[] = {
      {0, false, "", "|0,00"},         {0, true, "", "|"},
      {2468013.579L, false, "", "|2468013,58"}, {-0.004L, false, "", "|0,00"},
      {0.125L, false, "", "|0,12"},    {0.135L, false, "", "|0,14"},
      {12.3456L, false, "", "|12,35"}, {5, false, "0.0000", "|5,0000"},
      {-1.5L, false, "", "|-1,50"},    {0.00005L, false, "0.0000", "|0,0000"},
  };
  for (auto c : cases) EXPECT_EQ(w.LFill(c.v, 0, 4, c.nulo, '0', c.mask), c.out) << c.out;
  EXPECT_THROW(w.LFill(1e16L, 0, 2), EVornTXTClassErro);
}

TEST(LineWriter, ExtendedFillNumberPath) {
  Writer w;
  // With "#" the value is written as digits without a separator, zero-padded: 12.34 at two
  // decimals is 1234, then "001234". 0.001 rounds to zero, so the null flag empties it.
  w.CurMascara = "#";
  EXPECT_EQ(w.LFill(12.34L, 6, 2, false), "|001234");
  EXPECT_EQ(w.LFill(0.001L, 6, 2, true), "|");
  EXPECT_EQ(w.LFill(0.001L, 3, 2, false), "|000");
}

TEST(LineWriter, DecimalFillsRoundHalfAwayOnEighteenDigits) {
  Writer w;
  // Halves round away from zero, so 0.125 gives 0,13, unlike LFill. The double nearest 1.005 is
  // 1.00499999999999989 at eighteen digits, below the tie, so it rounds down.
  EXPECT_EQ(w.DFill(0.125, 2), "|0,13");
  EXPECT_EQ(w.DFill(1.005, 2), "|1,00");
  EXPECT_EQ(w.DFill(5, 4), "|5,0000");
  EXPECT_EQ(w.DFill(0, 2, true), "|");
  EXPECT_EQ(w.DFill(0, 2, false), "|0,00");
  EXPECT_EQ(w.DFill(-0.004, 2), "|0,00");
  EXPECT_EQ(w.DFill(1234.5, 0), "|1235");
  // An unassigned or null Variant gives an empty field, while a numeric zero still prints 0,00.
  EXPECT_EQ(w.VDFill(Variant(), 2), "|");
  EXPECT_EQ(w.VDFill(Variant::Null(), 2), "|");
  EXPECT_EQ(w.VDFill(Variant(0), 2), "|0,00");
  EXPECT_EQ(w.VDFill(Variant(1.65), 4), "|1,6500");
  EXPECT_EQ(w.VLFill(Variant(), 0, 2), "|");
  EXPECT_EQ(w.VLFill(Variant(0.125), 0, 2), "|0,12");
  try {
    w.VLFill(Variant::Text("x"));
    FAIL();
  } catch (const EVornTXTClassErro& e) {
    EXPECT_STREQ(e.what(), "Parâmetro \"Value\" não possui um valor numérico.");
  }
}

TEST(LineWriter, DateAndRightFill) {
  Writer w;
  EXPECT_EQ(w.LFill(TDateTime(0), "ddmmyyyy", true), "|");
  EXPECT_EQ(w.LFill(EncodeDate(2023, 12, 31), "ddmmyyyy", true), "|31122023");
  // RFill pads on the right with the given character, which also replaces blanks inside the text.
  EXPECT_EQ(w.RFill("AB", 4, '0'), "|AB00");
  EXPECT_EQ(w.RFill("A B", 5, '?'), "|A?B??");
  EXPECT_EQ(w.RFill("ABCDEF", 3), "|ABC");
}

TEST(LineWriter, AddTrimsSkipsEmptyAndAppendsDelimiter) {
  Writer w;
  // Add returns the index of the stored line, or -1 when only whitespace remains, storing nothing.
  EXPECT_EQ(w.Add("|9999|1234"), 0);
  EXPECT_EQ(w.Add(""), -1);
  EXPECT_EQ(w.Add("   \t"), -1);
  EXPECT_EQ(w.Add(" |X "), 1);
  ASSERT_EQ(w.Conteudo.size(), 2u);
  EXPECT_EQ(w.Conteudo[0], "|9999|1234|");
  EXPECT_EQ(w.Conteudo[1], "|X|");
}

TEST(LineWriter, CheckReportsOnlyFailedConditions) {
  Writer w;
  std::vector<std::string> msgs;
  // Without OnError a failed check reports nothing; later only false conditions reach the handler,
  // formatted printf-style.
  w.Check(false, "no handler yet");
  w.OnError = [&](const std::string& m) { msgs.push_back(m); };
  w.Check(true, "never");
  w.Check(false, "plain");
  w.Check(false, "REGISTRO %s: valor %d inválido", std::string("0000"), 42);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[1], "REGISTRO 0000: valor 42 inválido");
}

TEST(LineWriterFile, WritesWindows1252WithCrLfAndAppends) {
  TempDir dir;
  Writer w;
  w.SetNomeArquivo(dir.File("out.txt"));
  // Alpha has no Windows-1252 code and is written as "?"; é, ç, ã and € become single bytes.
  w.Add("|0150|José Ação €");
  w.Add("|X\xCE\xB1");
  w.WriteBuffer();
  EXPECT_EQ(w.Conteudo.size(), 2u);  // LinhasBuffer 0 keeps the lines
  // WriteBuffer keeps the lines when LinhasBuffer is 0, so they are cleared or the next write,
  // which appends, would repeat them.
  w.Conteudo.clear();
  w.Add("|Z");
  w.WriteBuffer();
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), std::string("|0150|Jos\xE9 A\xE7\xE3o \x80|\r\n|X?|\r\n|Z|\r\n"));
  // LoadFromFile reads the lines back in UTF-8 without CRLF; Reset empties Conteudo and deletes
  // the file.
  w.LoadFromFile();
  ASSERT_EQ(w.Conteudo.size(), 3u);
  EXPECT_EQ(w.Conteudo[0], "|0150|José Ação €|");
  w.Reset();
  EXPECT_TRUE(w.Conteudo.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
}

TEST(LineWriterFile, FlushesAtLinhasBuffer) {
  TempDir dir;
  Writer w;
  w.SetNomeArquivo(dir.File("buf.txt"));
  w.SetLinhasBuffer(1000);
  // Each line is five bytes, "|L|" plus CRLF; only the 1000th Add flushes, emptying Conteudo.
  for (int i = 0; i < 999; ++i) w.Add("|L");
  EXPECT_FALSE(std::filesystem::exists(dir.File("buf.txt")));
  w.Add("|L");
  EXPECT_TRUE(w.Conteudo.empty());
  EXPECT_EQ(ReadBytes(dir.File("buf.txt")).size(), 1000u * 5);
  // A negative size is stored as 0.
  w.SetLinhasBuffer(-3);
  EXPECT_EQ(w.LinhasBuffer(), 0);
}

TEST(LineWriterFile, EmptyBufferCreatesEmptyFile) {
  TempDir dir;
  Writer w;
  w.SetNomeArquivo(dir.File("empty.txt"));
  // Writing no lines still creates the file, with no bytes.
  w.WriteBuffer();
  EXPECT_TRUE(std::filesystem::exists(dir.File("empty.txt")));
  EXPECT_EQ(ReadBytes(dir.File("empty.txt")), "");
}

TEST(LineWriterFile, Errors) {
  Writer w;
  w.Add("|A");
  try { w.WriteBuffer(); FAIL(); } catch (const EVornTXTClassErro& e) { EXPECT_STREQ(e.what(), "\"NomeArquivo\" não especificado"); }
  try { w.LoadFromFile(); FAIL(); } catch (const EVornTXTClassErro& e) { EXPECT_STREQ(e.what(), "\"Nome do Arquivo\" não especificado"); }
  TempDir dir;
  // A missing folder is not created; the error names the path and the buffered line stays.
  w.SetNomeArquivo(dir.File("missing-folder/out.txt"));
  try {
    w.WriteBuffer();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("missing-folder/out.txt"), std::string::npos) << e.what();
  }
  EXPECT_EQ(w.Conteudo.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing-folder")));
}
