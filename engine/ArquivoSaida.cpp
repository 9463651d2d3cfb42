#include "ArquivoSaida.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "TextoVisivel.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
std::string Maquina() {
  char nome[256] = {};
#ifndef _WIN32
  if (gethostname(nome, sizeof nome - 1) != 0) nome[0] = 0;
#endif
  std::string s;
  for (const char* p = nome; *p && s.size() < 32; ++p)
    if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '-') s += *p;
  return s.empty() ? "local" : s;
}

// The machine and process in the names: a folder shared by several machines keeps each one's
// files apart, and a file whose process is gone is known to be left over.
std::string Prefixo(const fs::path& destino) { return "." + destino.filename().string() + "." + Maquina() + "."; }

// Unique among the runs of this process and of other processes writing to the same folder.
std::string NomeTemporario(const fs::path& destino, const char* sufixo) {
  static std::atomic<unsigned> sequencia{0};
  std::string nome = Prefixo(destino) + std::to_string(getpid()) + "." + std::to_string(++sequencia) + sufixo;
  return (destino.parent_path() / nome).string();
}

bool ProcessoVivo(long pid) {
#ifdef _WIN32
  (void)pid;
  return true;  // no cheap check here: leave the file
#else
  if (pid <= 0 || pid == static_cast<long>(getpid())) return true;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

bool SoDigitos(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A killed run cannot remove its own files: the next run of the same target does.
void RemoveRestosDeExecucoesMortas(const fs::path& destino) {
  const std::string prefixo = Prefixo(destino);
  std::error_code ec;
  fs::directory_iterator it(destino.parent_path().empty() ? fs::path(".") : destino.parent_path(), ec);
  if (ec) return;
  for (const fs::directory_entry& e : it) {
    const std::string nome = e.path().filename().string();
    if (nome.rfind(prefixo, 0) != 0) continue;
    std::string resto = nome.substr(prefixo.size());
    for (const char* sufixo : {".parcial", ".anterior"}) {
      const std::string s = sufixo;
      if (resto.size() <= s.size() || resto.compare(resto.size() - s.size(), s.size(), s) != 0) continue;
      resto.resize(resto.size() - s.size());
      const size_t ponto = resto.find('.');
      if (ponto == std::string::npos) break;
      const std::string pid = resto.substr(0, ponto), seq = resto.substr(ponto + 1);
      if (!SoDigitos(pid) || !SoDigitos(seq) || pid.size() > 9) break;
      std::error_code ec2;
      if (!ProcessoVivo(std::stol(pid)) && e.is_regular_file(ec2)) fs::remove(e.path(), ec2);
      break;
    }
  }
}

std::string Caminho(const std::string& p) { return "\"" + TextoVisivel(p) + "\""; }
}  // namespace

void TArquivoSaida::Abre(const std::string& destino) {
  Descarta();
  fs::path alvo(destino);
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(alvo, ec);
  fs::file_status st = fs::status(alvo, ec);
  if (ec && st.type() != fs::file_type::not_found)
    throw std::runtime_error("Não foi possível examinar o arquivo " + Caminho(destino) + ": " + ec.message());
  // A link to nothing would be replaced by a file, and the link lost.
  if (fs::is_symlink(link) && st.type() == fs::file_type::not_found)
    throw std::runtime_error("O caminho " + Caminho(destino) +
                             " é um link para um arquivo que não existe: informe outro nome de arquivo");
  if (st.type() != fs::file_type::not_found) {
    if (st.type() != fs::file_type::regular)
      throw std::runtime_error("O caminho " + Caminho(destino) +
                               " não é um arquivo comum: informe outro nome de arquivo");
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none)
      throw std::runtime_error("O arquivo " + Caminho(destino) + " é somente leitura: não será substituído");
    // A link keeps pointing at the file: the new file replaces what it points to.
    if (fs::is_symlink(link))
      if (fs::path real = fs::canonical(alvo, ec); !ec) alvo = real;
  }
  RemoveRestosDeExecucoesMortas(alvo);
  std::string temporario = NomeTemporario(alvo, ".parcial");
  errno = 0;
  std::FILE* f = std::fopen(temporario.c_str(), "wbx");
  if (!f)
    throw std::runtime_error("Não foi possível criar o arquivo " + Caminho(temporario) + ": " + std::strerror(errno));
  std::fclose(f);
  destino_ = alvo.string();
  temporario_ = temporario;
}

void TArquivoSaida::Conclui() {
  if (temporario_.empty()) return;
  std::error_code ec;
  haviaAnterior_ = fs::exists(fs::symlink_status(destino_, ec));
  reserva_.clear();
  if (haviaAnterior_) {
    // A second name for the previous file: it survives the rename and can be put back.
    std::string reserva = NomeTemporario(destino_, ".anterior");
    fs::create_hard_link(destino_, reserva, ec);
    if (!ec) reserva_ = reserva;
  }
  fs::rename(temporario_, destino_, ec);
  if (ec) {
    std::error_code ec2;
    if (!reserva_.empty()) fs::remove(reserva_, ec2);
    reserva_.clear();
    throw std::runtime_error("Não foi possível substituir o arquivo " + Caminho(destino_) + ": " + ec.message());
  }
  temporario_.clear();
  pendente_ = true;
}

void TArquivoSaida::Confirma() {
  if (!reserva_.empty()) {
    std::error_code ec;
    fs::remove(reserva_, ec);
  }
  reserva_.clear();
  pendente_ = false;
}

bool TArquivoSaida::Desfaz() {
  if (!pendente_) return true;
  std::error_code ec;
  if (!reserva_.empty()) fs::rename(reserva_, destino_, ec);
  else if (!haviaAnterior_) fs::remove(destino_, ec);
  else return false;
  if (ec) return false;
  reserva_.clear();
  pendente_ = false;
  return true;
}

void TArquivoSaida::Descarta() {
  if (pendente_ && !Desfaz()) {
    // The previous file stays under its second name rather than being lost.
    pendente_ = false;
    reserva_.clear();
  }
  if (temporario_.empty()) return;
  std::error_code ec;
  fs::remove(temporario_, ec);
  temporario_.clear();
}
