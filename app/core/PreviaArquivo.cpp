/*
 * Shows a large Windows-1252 file in the window without loading it. LePreviaArquivo streams the
 * file once, keeping its first and last porPonta lines and its line count. TLinhasArquivo indexes
 * where each line starts, so Linha and Procura can later seek straight to a line; text reaches the
 * caller through FromWindows1252.
 */
#include "PreviaArquivo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Erro.h"
#include "LinhasEmBlocos.h"
#include "TextUtil.h"

TPreviaArquivo LePreviaArquivo(const std::string& caminho, std::size_t porPonta) {
  TPreviaArquivo previa;
  std::error_code ec;
  // exists with an error code does not throw, so a file that is missing or cannot be checked gives
  // an empty preview with Total 0.
  if (!std::filesystem::exists(caminho, ec)) return previa;
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw Erro("Não foi possível abrir o arquivo \"" + caminho + "\": " + std::strerror(errno));
  // The last lines read beyond the first ones, in a ring whose strings keep their memory: most
  // lines of a month pass through here.
  std::vector<std::string> fim(porPonta);
  std::size_t guardadas = 0, proxima = 0;
  ParaCadaLinha(in, [&](std::string_view linha) {
    ++previa.Total;
    if (previa.Linhas.size() < porPonta) {
      previa.Linhas.push_back(FromWindows1252(linha));
      return;
    }
    // With porPonta 0 only the count is kept, and returning here keeps the modulo below from
    // dividing by zero.
    if (porPonta == 0) return;
    fim[proxima].assign(linha);
    proxima = (proxima + 1) % porPonta;
    guardadas = std::min(guardadas + 1, porPonta);
  });
  // With porPonta 1000 and 2500 lines: 1000 first lines, 1000 in the ring, 500 omitted. With 1500
  // lines the ring holds 500 and nothing is omitted.
  const std::size_t omitidas = previa.Total - previa.Linhas.size() - guardadas;
  if (omitidas > 0)
    previa.Linhas.push_back("... " + std::to_string(omitidas) + " de " + std::to_string(previa.Total) +
                            " linhas não mostradas ...");
  // Converted only now that they are sure to be shown, oldest first.
  const std::size_t primeira = guardadas < porPonta ? 0 : proxima;
  for (std::size_t i = 0; i < guardadas; ++i) previa.Linhas.push_back(FromWindows1252(fim[(primeira + i) % porPonta]));
  return previa;
}

namespace {
// Lower case of Windows-1252 bytes: ASCII and the accented capitals ("Ç" as "ç").
std::string Minusculas(std::string s) {
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 0x20);
  }
  return s;
}
}  // namespace

TLinhasArquivo::TLinhasArquivo(const std::string& caminho) : caminho_(caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) return;
  std::vector<char> bloco(1 << 20);
  unsigned long long posicao = 0;
  bool inicioDeLinha = true;
  while (in.read(bloco.data(), static_cast<std::streamsize>(bloco.size())) || in.gcount() > 0) {
    const auto lidos = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < lidos; ++i) {
      // A line starts at offset 0 and after each "\n". "ab\ncd" gives starts 0 and 3, then size 5,
      // so Total is 2. A final "\n" adds no empty line, and an empty file has Total 0.
      if (inicioDeLinha) inicios_.push_back(posicao + i);
      inicioDeLinha = bloco[i] == '\n';
    }
    posicao += lidos;
  }
  inicios_.push_back(posicao);
}

std::string TLinhasArquivo::Linha(std::size_t i) const {
  if (i >= Total()) return {};
  std::ifstream in(caminho_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(inicios_[i]));
  std::string linha(static_cast<std::size_t>(inicios_[i + 1] - inicios_[i]), '\0');
  in.read(linha.data(), static_cast<std::streamsize>(linha.size()));
  // The length taken includes the line break, which is trimmed below; gcount keeps only the bytes
  // actually read.
  linha.resize(static_cast<std::size_t>(in.gcount()));
  while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
  return FromWindows1252(linha);
}

long long TLinhasArquivo::Procura(const std::string& texto, std::size_t desde) const {
  const std::size_t total = Total();
  if (texto.empty() || total == 0) return -1;
  const std::string procurado = Minusculas(ToWindows1252(texto));
  std::ifstream in(caminho_, std::ios::binary);
  std::string linha;
  // From `desde` to the end, then from the start up to `desde`.
  for (int volta = 0; volta < 2; ++volta) {
    const std::size_t inicio = volta == 0 ? std::min(desde, total) : 0;
    const std::size_t fim = volta == 0 ? total : std::min(desde, total);
    // The first pass may stop at end of file, and the flags it leaves would make the next seek and
    // reads fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(inicios_[inicio]));
    for (std::size_t i = inicio; i < fim && std::getline(in, linha); ++i)
      if (Minusculas(linha).find(procurado) != std::string::npos) return static_cast<long long>(i);
  }
  return -1;
}
