/*
 * Keeps a copy of each written file per company and month under the user's data folder. The CNPJ
 * root and the AAAAMM period choose the path. The file is copied beside the target under a
 * temporary name and then renamed onto it. Only GuardaNoHistorico touches the disk.
 */
#include "HistoricoArquivos.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

// Stops at 8 digits but keeps fewer when the CNPJ has fewer, so a short or empty CNPJ yields a
// short or empty folder name.
std::string RaizCnpj(const std::string& cnpj) {
  std::string d;
  for (char c : cnpj)
    if (c >= '0' && c <= '9' && d.size() < 8) d += c;
  return d;
}

fs::path CaminhoNoHistorico(const std::string& raiz, int aaaamm) {
  fs::path base;
  const char* dados = std::getenv("XDG_DATA_HOME");
  if (dados && *dados) {
    base = dados;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "vudirozazezav" / raiz / (std::to_string(aaaamm) + ".txt");
}

void GuardaNoHistorico(const fs::path& arquivo, const fs::path& destino) {
  const auto falha = [&](const std::string& motivo) {
    return std::runtime_error("não foi possível guardar \"" + arquivo.string() + "\" em \"" + destino.string() +
                              "\": " + motivo);
  };
  std::error_code ec;
  fs::create_directories(destino.parent_path(), ec);
  if (ec) throw falha(ec.message());
  // A copy beside the target, renamed over it: a reader never sees half a file.
  const fs::path temporario = destino.parent_path() / ("." + destino.filename().string() + "." + std::to_string(getpid()));
  fs::copy_file(arquivo, temporario, fs::copy_options::overwrite_existing, ec);
  // The rename runs only after a successful copy; if either step fails, ec is set and the
  // temporary file is removed before throwing.
  if (!ec) fs::rename(temporario, destino, ec);
  if (ec) {
    std::error_code ignora;
    fs::remove(temporario, ignora);
    throw falha(ec.message());
  }
}
