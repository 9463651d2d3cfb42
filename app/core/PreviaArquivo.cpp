#include "PreviaArquivo.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include "Erro.h"
#include "TextUtil.h"

TPreviaArquivo LePreviaArquivo(const std::string& caminho, std::size_t porPonta) {
  TPreviaArquivo previa;
  std::error_code ec;
  if (!std::filesystem::exists(caminho, ec)) return previa;
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw Erro("Não foi possível abrir o arquivo \"" + caminho + "\": " + std::strerror(errno));
  std::deque<std::string> fim;  // the last lines read beyond the first ones
  std::string linha;
  while (std::getline(in, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    ++previa.Total;
    if (previa.Linhas.size() < porPonta) {
      previa.Linhas.push_back(FromWindows1252(linha));
      continue;
    }
    // Converted only once it is sure to be shown: most lines of a month pass through here.
    fim.push_back(std::move(linha));
    if (fim.size() > porPonta) fim.pop_front();
  }
  const std::size_t omitidas = previa.Total - previa.Linhas.size() - fim.size();
  if (omitidas > 0)
    previa.Linhas.push_back("... " + std::to_string(omitidas) + " de " + std::to_string(previa.Total) +
                            " linhas não mostradas ...");
  for (std::string& l : fim) previa.Linhas.push_back(FromWindows1252(l));
  return previa;
}
