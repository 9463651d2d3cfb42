#pragma once
// Month over month: each figure of the conference beside the same figure of another file
// (usually the previous period), with its change; rows that are new, that vanished or that moved
// more than the limit come first, and are listed together in a first section of changes.
#include <vector>

#include "ConferenciaEfd.h"

// `limite` in percent (30 for 30%).
std::vector<TTabelaConferencia> ComparaConferencias(const TConferencia& atual, const TConferencia& anterior,
                                                    Currency limite);
