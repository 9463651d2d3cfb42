#pragma once
// The accountant's conference of an EFD-Contribuições file of any origin: what it declares per
// establishment and in total (documents, revenue, non-taxed revenue, credits), block M against
// the detail records, and the credits carried from earlier periods. The file is read once, a
// line at a time; only the sums are kept, so memory does not grow with the file.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "Currency.h"
#include "TabelaConferencia.h"

struct TConferencia {
  bool Legivel = true;
  std::string Erro;  // why the file could not be read
  std::string Arquivo;
  std::string Hash;          // filled by whoever prints it (the engine does no hashing)
  std::string Nome, Cnpj;    // of 0000
  std::string Periodo;       // "AAAAMM" of DT_INI, empty when there is no 0000
  std::string DtIni, DtFin;  // "dd/mm/aaaa"
  int CodVer = 0;
  int64_t Linhas = 0;
  std::vector<TTabelaConferencia> Tabelas;
  // Lines whose values could not be read (the first few), so a figure is never silently short.
  std::vector<std::string> Avisos;
  int64_t ValoresIlegiveis = 0;
  // The month in three figures, PIS and COFINS together: revenue, credits assessed, paid.
  Currency Receita, Creditos, Recolher;

  const TTabelaConferencia* Tabela(std::string_view nome) const;
  // "03/2024"
  std::string PeriodoTexto() const;
};

TConferencia ConfereArquivoEfd(const std::string& caminho);
TConferencia ConfereConteudoEfd(std::istream& entrada, const std::string& nomeArquivo = "");

// Section names, in the order they come.
namespace secao {
inline constexpr const char* kDocumentos = "documentos";
inline constexpr const char* kReceitas = "receitas";
inline constexpr const char* kNaoTributadas = "receitas_sem_contribuicao";
inline constexpr const char* kCreditos = "creditos";
inline constexpr const char* kBlocoM = "bloco_m";
inline constexpr const char* kBlocoMRegistros = "bloco_m_registros";
inline constexpr const char* kSaldos = "saldos_anteriores";
inline constexpr const char* kMudancas = "mudancas";
}  // namespace secao
