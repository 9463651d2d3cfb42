/*
 * Splits a stream into lines by scanning 1 MiB blocks with memchr. A line cut by a block's end is
 * carried in cortada and completed from the next block.
 */
#include "LinhasEmBlocos.h"

#include <cstring>
#include <string>
#include <vector>

void ParaCadaLinha(std::istream& in, const std::function<void(std::string_view)>& linha) {
  auto entrega = [&](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    linha(l);
  };
  std::vector<char> bloco(1 << 20);
  std::string cortada;  // the start of a line the end of a block cut
  while (in.read(bloco.data(), static_cast<std::streamsize>(bloco.size())) || in.gcount() > 0) {
    const char* p = bloco.data();
    const char* const fim = p + in.gcount();
    while (p < fim) {
      const auto* quebra = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
      if (!quebra) {
        cortada.append(p, fim);
        break;
      }
      // A line lying wholly inside the block is passed as a view of the buffer, with no copy.
      if (cortada.empty()) entrega(std::string_view(p, static_cast<std::size_t>(quebra - p)));
      else {
        cortada.append(p, quebra);
        entrega(cortada);
        cortada.clear();
      }
      p = quebra + 1;
    }
  }
  // A stream ending in "\n" leaves cortada empty, so no empty last line is added.
  if (!cortada.empty()) entrega(cortada);
}
