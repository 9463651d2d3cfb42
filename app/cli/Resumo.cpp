/*
 * Reduces a file's summary to its line count per block.
 */
#include "Resumo.h"

#include "ResumoArquivo.h"

std::vector<std::pair<char, int>> LinhasPorBloco(const std::string& path) { return LeResumoArquivo(path).LinhasPorBloco; }
