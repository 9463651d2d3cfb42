/*
 * Maps a company and period to its archived file and lists the archive. Every path goes through
 * PastaArquivoMensal and Raiz, so any CNPJ of the company, formatted or not, lands in the same
 * root folder.
 */
#include "ArquivoMensal.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::string Raiz(std::string_view cnpj) {
  std::string digitos;
  for (char c : cnpj)
    if (c >= '0' && c <= '9') digitos += c;
  // Fewer than eight digits give a shorter root, and a CNPJ with no digits gives an empty one.
  return digitos.substr(0, 8);
}

bool Periodo(std::string_view s) {
  if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const int mes = (s[4] - '0') * 10 + (s[5] - '0');
  // Only the month is checked; any four digits pass as the year.
  return mes >= 1 && mes <= 12;
}
}  // namespace

std::filesystem::path PastaArquivoMensal() {
  const char* dados = std::getenv("XDG_DATA_HOME");
  if (dados && *dados) return std::filesystem::path(dados) / "vudirozazezav";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".local" / "share" / "vudirozazezav";
}

std::filesystem::path CaminhoArquivoMensal(std::string_view cnpj, std::string_view aaaamm) {
  return PastaArquivoMensal() / Raiz(cnpj) / (std::string(aaaamm) + ".txt");
}

std::string PeriodoAnterior(std::string_view aaaamm) {
  if (!Periodo(aaaamm)) return "";
  int ano = std::atoi(std::string(aaaamm.substr(0, 4)).c_str());
  int mes = std::atoi(std::string(aaaamm.substr(4)).c_str()) - 1;
  // January steps back to December of the year before: 202401 gives 202312.
  if (mes == 0) mes = 12, --ano;
  std::string s = std::to_string(ano);
  while (s.size() < 4) s = "0" + s;
  return s + (mes < 10 ? "0" : "") + std::to_string(mes);
}

std::vector<std::pair<std::string, std::filesystem::path>> ArquivosMensais(std::string_view cnpj) {
  std::vector<std::pair<std::string, std::filesystem::path>> r;
  std::error_code ec;
  // Because the error code is passed, a missing company folder yields an empty list instead of
  // throwing.
  for (const auto& e : std::filesystem::directory_iterator(PastaArquivoMensal() / Raiz(cnpj), ec)) {
    const std::filesystem::path p = e.path();
    if (p.extension() == ".txt" && Periodo(p.stem().string()) && e.is_regular_file(ec))
      r.emplace_back(p.stem().string(), p);
  }
  std::sort(r.begin(), r.end());
  return r;
}
