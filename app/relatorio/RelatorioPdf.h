#pragma once
// The conference as a printable PDF: A4 landscape, the company, period, file name and hash at the
// top of every page, each section's table with its header repeated on every page it runs to.
#include <string>
#include <vector>

#include "conferencia/ConferenciaEfd.h"

// Writes `caminho`; false with the reason in `erro`. Without a Qt application (the command line)
// it starts one that draws offscreen.
bool GravaPdfConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas,
                         const std::string& caminho, std::string& erro, int* paginas = nullptr);
