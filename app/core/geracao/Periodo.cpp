/*
 * Date rules for a file's period. The default is the last complete month. Two checks require a
 * range to lie inside one calendar month, and the file name is tagged with the company root and
 * the month. ProblemaDoPeriodo returns a form message or ""; RecusaPeriodo adds the 01/2011 floor
 * and requires a start no later than today.
 */
#include "Periodo.h"

#include <cctype>
#include <cstdio>

std::pair<TDateTime, TDateTime> MesAnterior(TDateTime hoje) {
  // For hoje 15/03/2024 the start is 01/02/2024, and the end is February's last day.
  const TDateTime inicio = StartOfTheMonth(IncMonth(StartOfTheMonth(hoje), -1));
  return {inicio, EndOfTheMonth(inicio)};
}

std::string ProblemaDoPeriodo(TDateTime de, TDateTime ate) {
  if (de <= 0) return "Informe a data inicial do período";
  if (ate <= 0) return "Informe a data final do período";
  const std::string periodo = ShortDate(de) + " a " + ShortDate(ate);
  if (ate < de) return "A data final é anterior à inicial (" + periodo + ")";
  if (YearOf(de) != YearOf(ate) || MonthOf(de) != MonthOf(ate))
    return "O período deve estar dentro de um mês (" + periodo + ")";
  return {};
}

std::string NomeArquivoDoMes(const std::string& arquivo, const std::string& cnpj, TDateTime de) {
  std::string raiz;
  for (char c : cnpj)
    if (std::isdigit(static_cast<unsigned char>(c))) raiz += c;
  // Unlike RaizCnpj, a CNPJ with fewer than 8 digits gives no root here, so the name carries only
  // the month.
  raiz = raiz.size() >= 8 ? raiz.substr(0, 8) : std::string();
  char mes[16];
  std::snprintf(mes, sizeof mes, "%04d-%02d", YearOf(de), MonthOf(de));
  const std::string sufixo = (raiz.empty() ? "" : "_" + raiz) + "_" + mes;
  const size_t barra = arquivo.find_last_of("/\\");
  const size_t ponto = arquivo.rfind('.');
  // A dot counts as an extension only when it comes after the last slash and is not that folder
  // entry's first character, so "dir.v2/arq" and "dir/.oculto" get the suffix at the end.
  const bool temExtensao = ponto != std::string::npos && (barra == std::string::npos || ponto > barra + 1);
  if (!temExtensao) return arquivo + sufixo;
  return arquivo.substr(0, ponto) + sufixo + arquivo.substr(ponto);
}

namespace {
// The first month with a layout version.
const int kPrimeiroAno = 2011, kPrimeiroMes = 1;
}  // namespace

std::optional<std::string> RecusaPeriodo(TDateTime de, TDateTime ate, TDateTime hoje) {
  if (de <= 0 || ate <= 0) return std::string("período sem data inicial ou final");
  const std::string periodo = "período de " + ShortDate(de) + " a " + ShortDate(ate);
  if (de > ate) return periodo + ": a data inicial é depois da final";
  if (YearOf(de) != YearOf(ate) || MonthOf(de) != MonthOf(ate))
    return periodo + ": o arquivo é de um mês só (um mês inteiro ou parte de um)";
  if (de < EncodeDate(kPrimeiroAno, kPrimeiroMes, 1))
    return periodo + ": anterior a 01/2011, o primeiro mês das versões do leiaute";
  if (de > hoje) return periodo + ": começa depois de hoje (" + ShortDate(hoje) + ")";
  return std::nullopt;
}
