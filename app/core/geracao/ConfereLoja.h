#pragma once
// The store's company settings a run cannot do without: the tax regime decides which documents
// block C reads, so a store without it stops the run naming the cause instead of losing its
// purchases, and a regime the program does not know is said aloud.
#include <optional>
#include <string>

#include "LinhaLoja.h"

// Why the run cannot go on with this store (no company settings, a regime that is no number).
std::optional<std::string> RecusaConfiguracaoLoja(const TLinhaLoja& loja);
// A warning for a regime other than 1 (presumed profit) and 2 (real profit): its purchases are
// not listed.
std::optional<std::string> AvisoRegimeLoja(const TLinhaLoja& loja);
