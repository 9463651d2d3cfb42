/*
 * Implements the writer that the text blocks build on. The Append methods add one field to a line,
 * delimiter first, cleaning text of the delimiter, edge blanks and control bytes and formatting
 * integers, decimals, currency, dates and Variants; the Fill methods return the same field as a
 * new string. Add stores finished lines in Conteudo, WriteBuffer appends them to the named file
 * with CRLF endings, converting non-ASCII lines through AppendWindows1252, and emptied line
 * strings go to the livres_ pool that NovaLinha draws from. LoadFromFile and Reset read back or
 * delete the file.
 */
#include "VornTXTClass.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "NumberFormat.h"
#include "TextUtil.h"

// Replaces each %s or %d with the next argument in order and %% with %; a placeholder with no
// argument left vanishes, so "%d de %s" with {"3"} gives "3 de ".
std::string FormatMsg(const std::string& fmt, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      char k = fmt[i + 1];
      if (k == '%') { out += '%'; ++i; continue; }
      if (k == 's' || k == 'd') {
        if (next < args.size()) out += args[next++];
        ++i;
        continue;
      }
    }
    out += fmt[i];
  }
  return out;
}

namespace {
// Only the exact mask #0.00 qualifies for the direct two-decimal path.
[[gnu::always_inline]] inline bool IsTwoDecimalMask(const std::string& m) {
  return m.size() == 5 && m[0] == '#' && m[1] == '0' && m[2] == '.' && m[3] == '0' && m[4] == '0';
}

// Nearest integer, ties to even: what the fixed-point conversion does, without a library call
// on the hot path. |x| stays below 2^63 (checked by the caller); x - trunc(x) is exact.
int64_t RoundTiesEven(long double x) {
  // The cast truncates toward zero and the fraction then picks the direction: 2.5 stays 2, 3.5
  // becomes 4, -2.5 stays -2, -3.5 becomes -4.
  int64_t i = static_cast<int64_t>(x);
  const long double f = x - static_cast<long double>(i);
  if (f > 0.5L || (f == 0.5L && (i & 1) != 0)) ++i;
  else if (f < -0.5L || (f == -0.5L && (i & 1) != 0)) --i;
  return i;
}

// ORs every byte together, eight at a time and then the tail, and tests the high bits once; an
// empty string counts as ASCII.
bool IsAscii(const std::string& s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    any |= w;
  }
  for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ULL) == 0;
}

// Whether any byte is below 32, eight bytes at a time (a byte below 32 sets its high bit in
// the difference; bytes from 128 up are masked out by ~w).
bool TemControle(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if ((w - 0x2020202020202020ULL) & ~w & 0x8080808080808080ULL) return true;
  }
  for (; n > 0; ++p, --n)
    if (static_cast<unsigned char>(*p) < 32) return true;
  return false;
}

[[gnu::always_inline]] inline void AppendDelimitador(std::string& line, const std::string& d) {
  if (d.size() == 1) line.push_back(d[0]);
  else line += d;
}
}  // namespace

// Returns a view into either Value or buffer, so buffer must outlive the result. The delimiter is
// removed before the trim check, so blanks its removal exposes at either end are seen by that
// check.
std::string_view TVornTXTClass::TextoLimpo(std::string_view Value, std::string& buffer) const {
  std::string_view v = Value;
  if (ReplaceDelimitador && !Delimitador.empty() && v.find(Delimitador) != std::string_view::npos) {
    buffer = ReplaceAll(std::string(v), Delimitador, "");
    v = buffer;
  }
  if (TrimString && !v.empty() && (static_cast<unsigned char>(v.front()) <= 32 || static_cast<unsigned char>(v.back()) <= 32))
    v = TrimControlView(v);
  // Runs whatever the options are, so no byte below 32 reaches the line.
  if (TemControle(v)) {
    // A CR or LF would split the line and a TAB or other control corrupts it: a blank keeps
    // the words apart.
    std::string limpo(v);
    for (char& c : limpo)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    // limpo was copied from v first, since v may already be a view of buffer.
    buffer = std::move(limpo);
    v = buffer;
  }
  return v;
}

// The delimiter always comes first, so an empty value still yields an empty field. Size counts
// UTF-8 characters: a longer text is cut and a shorter one padded on the left, so "12" with Size 5
// and '0' becomes "00012".
void TVornTXTClass::AppendText(std::string& line, std::string_view Value, int Size, bool Nulo, char Caracter) const {
  AppendDelimitador(line, Delimitador);
  if (Nulo && Value.empty()) return;
  std::string buffer;
  const std::string_view v = TextoLimpo(Value, buffer);
  if (Size > 0) {
    size_t len = Utf8Length(v);
    if (len > static_cast<size_t>(Size)) { line += Utf8Left(v, Size); return; }
    line.append(Size - len, Caracter);
  }
  line += v;
}

void TVornTXTClass::AppendTextAte(std::string& line, std::string_view Value, int Max) const {
  AppendDelimitador(line, Delimitador);
  std::string buffer;
  const std::string_view v = TextoLimpo(Value, buffer);
  // Most texts are short ASCII: their byte count already tells they fit.
  if (v.size() > static_cast<size_t>(Max) && Utf8Length(v) > static_cast<size_t>(Max)) line += Utf8Left(v, Max);
  else line += v;
}

std::string TVornTXTClass::LFill(const std::string& Value, int Size, bool Nulo, char Caracter) const {
  std::string s;
  AppendText(s, Value, Size, Nulo, Caracter);
  return s;
}

// Nulo writes 0 as an empty field. Without padding or cleaning the digits go straight onto the
// line; otherwise they pass through AppendText, so with Size 6 and '0' the value 42 becomes
// 000042.
void TVornTXTClass::AppendInteger(std::string& line, int64_t Value, int Size, bool Nulo, char Caracter) const {
  if (Nulo && Value == 0) { line += Delimitador; return; }
  if (Size <= 0 && !ReplaceDelimitador && !TrimString) {
    line += Delimitador;
    AppendInt(line, Value);
    return;
  }
  std::string digits;
  AppendInt(digits, Value);
  AppendText(line, digits, Size, false, Caracter);
}

std::string TVornTXTClass::LFill(int64_t Value, int Size, bool Nulo, char Caracter) const {
  std::string s;
  AppendInteger(s, Value, Size, Nulo, Caracter);
  return s;
}

void TVornTXTClass::AppendExtended(std::string& line, long double Value, int Size, int Decimal, bool Nulo,
                                   char Caracter, const std::string& Mascara) const {
  const std::string& mask = Mascara.empty() ? CurMascara : Mascara;
  if (Nulo && Value == 0) { line += Delimitador; return; }
  // A mask other than empty or # takes the fixed-point path: the value is scaled by 10000 and
  // rounded ties-to-even into a Currency, so 1.23456 gives raw 12346.
  if (!mask.empty() && mask != "#") {
    // The limit keeps the scaled value below 2^63 (about 9.22e18), so the cast in RoundTiesEven
    // cannot overflow; NaN and infinities are rejected as well.
    if (!std::isfinite(Value) || std::fabs(Value) * 10000.0L >= 9.2e18L)
      throw EVornTXTClassErro("Valor fora do intervalo que o arquivo aceita: " + FormatGeneral(Value, 18));
    line += Delimitador;
    const Currency c = Currency::FromRaw(RoundTiesEven(Value * 10000.0L));
    if (IsTwoDecimalMask(mask)) AppendTwoDecimals(line, c);
    else AppendMask(line, c, mask);
    return;
  }
  // Without a mask the value is formatted with Decimal places and every comma removed; with Nulo
  // the digits are read back as an integer, so a value whose digits read as 0 also comes out
  // empty.
  std::string digits = FormatHalfAway(Value, Decimal);
  if (Decimal > 0) digits = ReplaceAll(std::move(digits), ",", "");
  if (Nulo) AppendInteger(line, std::stoll(digits), Size, true, Caracter);
  else AppendText(line, digits, Size, false, Caracter);
}

std::string TVornTXTClass::LFill(long double Value, int Size, int Decimal, bool Nulo, char Caracter,
                                 const std::string& Mascara) const {
  std::string s;
  AppendExtended(s, Value, Size, Decimal, Nulo, Caracter, Mascara);
  return s;
}

void TVornTXTClass::AppendCurrency(std::string& line, Currency Value, bool Nulo) const {
  // Nulo writes a raw 0 as an empty field; with #0.00 as the current mask the value skips the long
  // double conversion.
  if (Nulo && Value.Raw() == 0) { AppendDelimitador(line, Delimitador); return; }
  if (IsTwoDecimalMask(CurMascara)) {
    AppendDelimitador(line, Delimitador);
    AppendTwoDecimals(line, Value);
    return;
  }
  AppendExtended(line, Value.ToExtended(), 0, 2, Nulo);
}

void TVornTXTClass::AppendDate(std::string& line, TDateTime Value, const std::string& Mask, bool Nulo) const {
  line += Delimitador;
  if (Nulo && Value == 0) return;
  line += FormatDateTime(Mask, Value);
}

std::string TVornTXTClass::LFill(TDateTime Value, const std::string& Mask, bool Nulo) const {
  std::string s;
  AppendDate(s, Value, Mask, Nulo);
  return s;
}

// Pads on the right, unlike AppendText, and does not go through TextoLimpo; with '?' as the fill
// character every blank, the value's own included, becomes '?'.
std::string TVornTXTClass::RFill(const std::string& Value, int Size, char Caracter) const {
  std::string v = TrimString ? TrimControl(Value) : Value;
  if (Size > 0) {
    size_t len = Utf8Length(v);
    if (len > static_cast<size_t>(Size)) v = Utf8Left(v, Size);
    else v.append(Size - len, Caracter);
  }
  if (Caracter == '?')
    for (char& c : v) if (c == ' ') c = '?';
  return Delimitador + v;
}

void TVornTXTClass::AppendDecimal(std::string& line, double Value, int Decimal, bool Nulo) const {
  AppendDelimitador(line, Delimitador);
  if (Nulo && Value == 0) return;
  AppendHalfAway(line, Value, Decimal);
}

std::string TVornTXTClass::DFill(double Value, int Decimal, bool Nulo) const {
  std::string s;
  AppendDecimal(s, Value, Decimal, Nulo);
  return s;
}

void TVornTXTClass::AppendVariantDecimal(std::string& line, const Variant& Value, int Decimal) const {
  // An empty Variant is an empty field; anything else is read as a double.
  if (Value.IsEmpty()) { AppendDelimitador(line, Delimitador); return; }
  AppendDecimal(line, Value.ToDouble(), Decimal, false);
}

std::string TVornTXTClass::VDFill(const Variant& Value, int Decimal) const {
  std::string s;
  AppendVariantDecimal(s, Value, Decimal);
  return s;
}

void TVornTXTClass::AppendVariantExtended(std::string& line, const Variant& Value, int Size, int Decimal,
                                          char Caracter, const std::string& Mascara) const {
  if (Value.IsEmpty()) { line += Delimitador; return; }
  if (!Value.IsNumeric()) throw EVornTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
  AppendExtended(line, Value.ToDouble(), Size, Decimal, false, Caracter, Mascara);
}

std::string TVornTXTClass::VLFill(const Variant& Value, int Size, int Decimal, char Caracter,
                                  const std::string& Mascara) const {
  std::string s;
  AppendVariantExtended(s, Value, Size, Decimal, Caracter, Mascara);
  return s;
}

// Trims first and appends the delimiter after, so the trim never removes it; a line empty after
// trimming is dropped with -1. When the stored count reaches linhasBuffer_ the lines are written
// and Conteudo emptied, so the returned index refers to the buffer as it was before that flush.
int TVornTXTClass::Add(std::string&& AString, bool AddDelimiter) {
  if (TrimString) {
    std::string_view t = TrimControlView(AString);
    if (t.size() != AString.size()) AString = std::string(t);
  }
  if (AString.empty()) return -1;
  if (AddDelimiter) AString += Delimitador;
  Conteudo.push_back(std::move(AString));
  int index = static_cast<int>(Conteudo.size()) - 1;
  if (linhasBuffer_ > 0 && static_cast<int>(Conteudo.size()) >= linhasBuffer_) WriteBuffer();
  return index;
}

int TVornTXTClass::Add(const std::string& AString, bool AddDelimiter) { return Add(std::string(AString), AddDelimiter); }

// Reports through OnError only on failure and only when a handler is set; it does not throw, so
// writing goes on.
void TVornTXTClass::Check(bool Condicao, const std::string& Msg) const {
  if (!Condicao && OnError) OnError(Msg);
}

void TVornTXTClass::WriteBuffer() {
  if (nomeArquivo_.empty()) throw EVornTXTClassErro("\"NomeArquivo\" não especificado");
  // One output buffer kept between flushes: a fresh large block at every flush costs more in
  // the allocator than the conversion itself.
  std::string& bytes = saida_;
  bytes.clear();
  size_t total = 0;
  for (const auto& l : Conteudo) total += l.size() + 2;
  bytes.reserve(total);
  for (const auto& l : Conteudo) {
    if (IsAscii(l)) bytes += l;  // the common case: nothing to convert
    else AppendWindows1252(bytes, l);
    bytes += "\r\n";
  }
  // The reason is read right at the call that failed: a later call overwrites errno (a full
  // disk otherwise shows up as an unrelated error of the close).
  errno = 0;
  // Append mode: each flush adds to what earlier flushes wrote, and Reset deletes the file to
  // start over.
  std::FILE* f = std::fopen(nomeArquivo_.c_str(), "ab");
  if (!f)
    throw EVornTXTClassErro("Não foi possível abrir o arquivo \"" + nomeArquivo_ + "\" para gravação: " +
                            std::strerror(errno));
  std::setvbuf(f, nullptr, _IONBF, 0);  // our buffer is already one block: write it as such
  int erro = 0;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) erro = errno ? errno : EIO;
  errno = 0;
  // A close error is kept only when the write succeeded, so the first failure's reason is the one
  // reported.
  if (std::fclose(f) != 0 && erro == 0) erro = errno ? errno : EIO;
  if (erro != 0)
    throw EVornTXTClassErro("Falha ao gravar o arquivo \"" + nomeArquivo_ + "\": " + std::strerror(erro));
  // With linhasBuffer_ at 0 the lines stay in Conteudo; TVornSPED::Flush empties them after
  // writing.
  if (linhasBuffer_ > 0) EsvaziaConteudo();
}

void TVornTXTClass::EsvaziaConteudo() {
  // The pool keeps at most the larger of linhasBuffer_ and 1000 strings: 1000 when linhasBuffer_
  // is 0, 5000 when it is 5000. Cleared strings keep their capacity for NovaLinha.
  const size_t limite = std::max<size_t>(static_cast<size_t>(linhasBuffer_), 1000);
  for (std::string& l : Conteudo) {
    if (livres_.size() >= limite) break;
    l.clear();
    livres_.push_back(std::move(l));
  }
  Conteudo.clear();
}

// Returns an empty string, reused from the pool when one is there, otherwise new with 256 bytes
// reserved.
std::string TVornTXTClass::NovaLinha() {
  if (livres_.empty()) {
    std::string s;
    s.reserve(256);  // the longest usual lines (C170, C100) fit without a second allocation
    return s;
  }
  std::string s = std::move(livres_.back());
  livres_.pop_back();
  return s;
}

void TVornTXTClass::LoadFromFile() {
  if (nomeArquivo_.empty()) throw EVornTXTClassErro("\"Nome do Arquivo\" não especificado");
  std::ifstream in(nomeArquivo_, std::ios::binary);
  if (!in) throw EVornTXTClassErro("Não foi possível abrir o arquivo \"" + nomeArquivo_ + "\": " + std::strerror(errno));
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = FromWindows1252(ss.str());
  Conteudo.clear();
  size_t start = 0;
  // Splits on LF and drops one CR before it; a trailing newline adds no empty last line, but empty
  // lines inside are kept, so "A\n\nB" gives A, an empty line and B.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    Conteudo.emplace_back(text, start, stop - start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

// Empties Conteudo and deletes the file if it exists, so the append-mode writes that follow start
// from an empty file; a missing file is no error.
void TVornTXTClass::Reset() {
  Conteudo.clear();
  if (!nomeArquivo_.empty()) {
    std::error_code ec;
    // The error_code overloads keep filesystem errors from throwing; only a failed removal of an
    // existing file raises EVornTXTClassErro.
    if (std::filesystem::exists(nomeArquivo_, ec) && !std::filesystem::remove(nomeArquivo_, ec))
      throw EVornTXTClassErro("Não foi possível apagar o arquivo \"" + nomeArquivo_ + "\": " + ec.message());
  }
}
