#pragma once
// Text from outside (an option, a path, a settings value, an ERP field, a file's field) made
// safe to show on a terminal: control characters are written as escapes, so a hostile value
// cannot drive the terminal, and a long value is cut.
#include <cstddef>
#include <string>

// C0 and C1 controls, DEL and the bidirectional overrides as "\x1b" or "\u009b", bytes that are
// no UTF-8 as "\xff"; beyond `limite` characters (0: no limit) the rest is replaced by
// "…(+N caracteres)".
std::string TextoVisivel(const std::string& texto, std::size_t limite = 200);
