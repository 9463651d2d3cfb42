/*
 * Finds and reads the connection settings file, a plain key=value text applied over the settings
 * built into the program. A missing file keeps the built-in values, and any other problem stops
 * with EConfiguracao naming the file.
 */
#include "Configuracao.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TextUtil.h"
#include "TextoVisivel.h"

std::string CaminhoConfiguracao() {
  // This variable names the file outright. Otherwise the path is vudirozazezav/conexao.ini under
  // XDG_CONFIG_HOME, HOME/.config or USERPROFILE/.config, in that order; with none of them set,
  // the path starts at the root.
  if (const char* p = std::getenv("VUDI_CONEXAO_INI"); p && *p) return p;
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
  else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.config";
  else if (const char* u = std::getenv("USERPROFILE"); u && *u) base = std::string(u) + "/.config";
  return base + "/vudirozazezav/conexao.ini";
}

void AplicaConfiguracao(const std::string& caminho, TDbSettings& s) {
  auto erro = [&](const std::string& motivo) {
    return EConfiguracao("Configuração \"" + TextoVisivel(caminho) + "\": " + motivo);
  };
  std::error_code ec;
  // If the status cannot be read for any other reason, the type is not regular and the file is
  // refused below.
  const auto tipo = std::filesystem::status(caminho, ec).type();
  if (tipo == std::filesystem::file_type::not_found) return;
  // A folder or a device there is a mistake to report, not a missing file to pass over.
  if (tipo != std::filesystem::file_type::regular) throw erro("não é um arquivo comum");
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw erro("não foi possível ler o arquivo");
#ifndef _WIN32
  struct stat st {};
  // Any permission bit for group or others refuses the file.
  if (::stat(caminho.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
    throw erro("o arquivo guarda uma senha e deve ser legível só pelo dono (chmod 600)");
#endif
  std::string linha;
  for (int n = 1; std::getline(in, linha); ++n) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const std::string t = TrimControl(linha);
    // Blank lines, comments starting with # or ;, and section headers are skipped, but they still
    // count toward the line numbers shown in messages.
    if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) throw erro("linha " + std::to_string(n) + " sem \"=\"");
    // The line is split at the first =, so a value such as a password may itself contain =. A key
    // given twice keeps its last value.
    const std::string chave = TrimControl(t.substr(0, eq)), valor = TrimControl(t.substr(eq + 1));
    if (chave == "host") {
      if (valor.empty() || valor.find_first_of(";=") != std::string::npos)
        throw erro("host inválido na linha " + std::to_string(n));
      s.HostName = valor;
    } else if (chave == "porta") {
      unsigned p = 0;
      // The whole value must be a number from 1 to 65535, so "80x" or "0" is refused.
      auto [fim, ec] = std::from_chars(valor.data(), valor.data() + valor.size(), p);
      if (ec != std::errc() || fim != valor.data() + valor.size() || p < 1 || p > 65535)
        throw erro("porta inválida na linha " + std::to_string(n) + ": \"" + TextoVisivel(valor) + "\"");
      s.Port = p;
    } else if (chave == "socket") {
      s.Socket = valor;
    } else if (chave == "banco") {
      s.Database = valor;
    } else if (chave == "usuario") {
      s.User = valor;
    } else if (chave == "senha") {
      s.Password = valor;
    } else {
      throw erro("chave desconhecida na linha " + std::to_string(n) + ": \"" + TextoVisivel(chave) + "\"");
    }
  }
}

TAppSettings ConfiguracaoDoPrograma() {
  TAppSettings a = TAppSettings::BuildTime();
  AplicaConfiguracao(CaminhoConfiguracao(), a.Conexao);
  return a;
}
