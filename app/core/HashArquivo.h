#pragma once
// SHA-256 of a file as lower-case hexadecimal, read in blocks (any size); "" when unreadable.
#include <string>

std::string Sha256DoArquivo(const std::string& caminho);
