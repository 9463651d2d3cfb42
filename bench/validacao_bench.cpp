// Throughput and peak memory of the file check on one core, for two shapes of file of about N MB
// each (default 200): a purchase file of C100 documents with five C170 items each, and a block 0
// of N MB of distinct 0150 participants. Each check runs in a child process, so its peak memory
// (maximum resident set) and CPU time are its own.
//   validacao_bench [MB]          writes both files in a temporary folder, checks them, removes them
//   validacao_bench [MB] PASTA    writes them in PASTA and keeps them (for a profiler)
//   validacao_bench -f ARQUIVO... checks the files given, as they are
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

namespace {
const char* kCabecalho[] = {
    "|0000|006|0|||01032024|31032024|EMPRESA TESTE LTDA|11222333000181|SP|3550308||00|2|",
    "|0001|0|",
    "|0100|CONTADOR|11144477735|1SP000000||01001000|RUA A|1|||1133334444||c@x.com|3550308|",
    "|0110|1|1|1||",
    "|0140|001|LOJA 001|11222333000181|SP||3550308|||",
};
const char* kFimBloco0[] = {
    "|0190|UN|UNIDADE|",
    "|0200|P1|PRODUTO|||UN|00||||||",
    "|0400|N1|COMPRA|",
    "|0500|01012024|04|A|5|3.01|CONTA|||",
};
const char* kC170 =
    "|C170|%d|P1|ITEM DE TESTE|1,00000|UN|100,00|0,00|0|000|1102|N1|0,00|0,00|0,00|0,00|0,00|0,00|0|49||||"
    "|50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60|3.01|";

int DigitoModulo11(const std::string& s, int pesoMaximo) {
  int soma = 0, peso = 2;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    soma += (s[i] - '0') * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

std::string Cnpj(long long n) {
  char base[16];
  std::snprintf(base, sizeof base, "%08lld0001", n % 100000000);
  std::string s = base;
  s += static_cast<char>('0' + DigitoModulo11(s, 9));
  s += static_cast<char>('0' + DigitoModulo11(s, 9));
  return s;
}

// Key of the supplier F1's NF-e of that number, series 1, with its check digit.
std::string ChaveNfe(long long numero) {
  char k[48];
  std::snprintf(k, sizeof k, "3524031144477700016155001%09lld1%08lld", numero % 1000000000, numero % 100000000);
  std::string s(k);
  s += static_cast<char>('0' + DigitoModulo11(s, 9));
  return s;
}

// Writes a whole file: block 0 (with `participantes` extra 0150 lines or enough to reach the size),
// block C with `documentos` purchases or enough to reach the size, the other blocks empty.
struct TGerador {
  std::ofstream f;
  long long linhas = 0;
  std::map<std::string, long long> porRegistro;
  long long noBloco = 0;

  void Poe(const std::string& l) {
    f << l << "\r\n";
    ++linhas;
    ++noBloco;
    ++porRegistro[l.substr(1, 4)];
  }
  void Fecha(char bloco) {
    Poe("|" + std::string(1, bloco) + "990|" + std::to_string(noBloco + 1) + "|");
    noBloco = 0;
  }
  bool Cabe(long long alvo) { return static_cast<long long>(f.tellp()) < alvo; }

  void Escreve(const std::string& caminho, long long alvo, bool muitosParticipantes) {
    f.open(caminho, std::ios::binary);
    for (const char* l : kCabecalho) Poe(l);
    Poe("|0150|F1|FORNECEDOR|01058|11444777000161|||3550308||||||");
    for (long long p = 2; muitosParticipantes && Cabe(alvo); ++p)
      Poe("|0150|F" + std::to_string(p) + "|FORNECEDOR NUMERO " + std::to_string(p) + " LTDA|01058|" + Cnpj(p) +
          "||ISENTO|3550308||RUA DAS FLORES|" + std::to_string(p % 1000) + "||CENTRO|");
    for (const char* l : kFimBloco0) Poe(l);
    Fecha('0');
    Poe("|A001|1|");
    Fecha('A');
    Poe("|C001|0|");
    Poe("|C010|11222333000181|2|");
    char item[400];
    for (long long d = 1; d == 1 || (!muitosParticipantes && Cabe(alvo)); ++d) {
      const std::string numero = std::to_string(d % 100000000);
      Poe("|C100|0|1|F1|55|00|1|" + numero + "|" + ChaveNfe(d) +
          "|05032024|05032024|500,00|0|0,00|0,00|500,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|8,25|38,00|0,00|0,00|");
      for (int i = 1; i <= 5; ++i) {
        std::snprintf(item, sizeof item, kC170, i);
        Poe(item);
      }
    }
    Fecha('C');
    for (char b : std::string("DFIMP1")) {
      Poe(std::string("|") + b + "001|1|");
      Fecha(b);
    }
    Poe("|9001|0|");
    porRegistro["9900"] += static_cast<long long>(porRegistro.size()) + 3;  // itself, 9990, 9999
    porRegistro["9990"] = porRegistro["9999"] = 1;
    const auto contagem = porRegistro;
    for (const auto& [reg, n] : contagem) Poe("|9900|" + reg + "|" + std::to_string(n) + "|");
    Poe("|9990|" + std::to_string(noBloco + 2) + "|");
    Poe("|9999|" + std::to_string(linhas + 1) + "|");
  }
};

void Mede(const char* nome, const std::string& caminho) {
  const double megas = static_cast<double>(std::filesystem::file_size(caminho)) / (1024.0 * 1024.0);
  std::fflush(stdout);
  const pid_t filho = fork();
  if (filho == 0) {
    const auto t0 = std::chrono::steady_clock::now();
    const TResultadoValidacao r = ValidaArquivoEfd(caminho);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %.0f MB, %lld linhas, %.2f s, %.1f MB/s; %s\n", nome, megas, static_cast<long long>(r.Linhas), s,
                megas / s, ResumoValidacao(r).c_str());
    for (const std::string& l : MensagensValidacao(r, 3)) std::printf("  %s\n", l.c_str());
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  rusage uso{};
  wait4(filho, &status, 0, &uso);
  // On a shared machine the wall clock counts other people's work too; CPU time counts only ours.
  const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                     static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
  std::printf("%s: %.2f s de CPU, %.1f MB/s por segundo de CPU; pico de memória %.1f MB\n", nome, cpu, megas / cpu,
              static_cast<double>(uso.ru_maxrss) / 1024.0);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "-f") {
    for (int i = 2; i < argc; ++i) Mede(argv[i], argv[i]);
    return 0;
  }
  const long long megas = argc > 1 ? std::atoll(argv[1]) : 200;
  const bool mantem = argc > 2;
  const auto pasta = mantem ? std::filesystem::path(argv[2])
                            : std::filesystem::temp_directory_path() / ("vudi-validacao-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(pasta);
  const std::string compras = (pasta / "c170.txt").string(), participantes = (pasta / "0150.txt").string();
  TGerador().Escreve(compras, megas * 1024 * 1024, false);
  TGerador().Escreve(participantes, megas * 1024 * 1024, true);
  Mede("C100/C170", compras);
  Mede("0150", participantes);
  if (!mantem) std::filesystem::remove_all(pasta);
  return 0;
}
