/*
 * Walks the text one UTF-8 sequence at a time, copying visible characters and escaping controls
 * and bytes that are not valid UTF-8. It stops after `limite` characters and appends a count of
 * what was left out.
 */
#include "TextoVisivel.h"

namespace {
const char* kHex = "0123456789abcdef";

void Escape(std::string& s, const char* prefixo, unsigned valor, int digitos) {
  s += prefixo;
  for (int i = digitos - 1; i >= 0; --i) s += kHex[(valor >> (4 * i)) & 15];
}

// Length of the UTF-8 sequence starting at `i` and its code point; 0 when it is not one.
std::size_t Sequencia(const std::string& t, std::size_t i, unsigned& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned c = b(i);
  // The lead byte's high bits give the length; a stray continuation byte, or a lead byte of 0xF8
  // or above, gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > t.size()) return 0;
  cp = n == 1 ? c : c & (0x7f >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  const unsigned minimo[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms such as C0 80, values past U+10FFFF and surrogates are rejected, so their bytes
  // are escaped one by one.
  if (cp < minimo[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

bool Controle(unsigned cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || (cp >= 0x202a && cp <= 0x202e) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}
}  // namespace

std::string TextoVisivel(const std::string& texto, std::size_t limite) {
  std::string s;
  std::size_t caracteres = 0, i = 0;
  while (i < texto.size()) {
    // An escaped byte counts as one character, just like any whole sequence.
    if (limite && caracteres == limite) break;
    unsigned cp = 0;
    const std::size_t n = Sequencia(texto, i, cp);
    if (n == 0) {
      Escape(s, "\\x", static_cast<unsigned char>(texto[i]), 2);
      ++i;
    } else {
      if (!Controle(cp)) s.append(texto, i, n);
      else if (cp < 0x80) Escape(s, "\\x", cp, 2);
      else Escape(s, "\\u", cp, 4);
      i += n;
    }
    ++caracteres;
  }
  if (i < texto.size()) {
    std::size_t resto = 0;
    // Counts the rest as the bytes that do not continue a sequence.
    for (std::size_t k = i; k < texto.size(); ++k) resto += (static_cast<unsigned char>(texto[k]) & 0xc0) != 0x80;
    s += "…(+" + std::to_string(resto) + " caracteres)";
  }
  return s;
}
