#pragma once
// The month a file covers: its default, the check that a period is one month (or part of one)
// among the months the layout versions cover, and the default file name that says whose month it is.
#include <optional>
#include <string>
#include <utility>

#include "DateTime.h"

// First and last day of the month before the one of `hoje`: the last month that is complete.
std::pair<TDateTime, TDateTime> MesAnterior(TDateTime hoje);
// Why [de, ate] cannot be a file's period ("" when it can): both dates set, in order and inside
// one calendar month.
std::string ProblemaDoPeriodo(TDateTime de, TDateTime ate);
// `arquivo` with the company's CNPJ root (first 8 digits of `cnpj`, when it has them) and the
// month of `de` before its extension: ".../VudiRozAzezav.txt" -> ".../VudiRozAzezav_12345678_2024-03.txt".
std::string NomeArquivoDoMes(const std::string& arquivo, const std::string& cnpj, TDateTime de);
// The refusal naming the period, or nothing when it can be generated: one calendar month or part
// of one, from January 2011 (the first layout version) up to today.
std::optional<std::string> RecusaPeriodo(TDateTime de, TDateTime ate, TDateTime hoje);
