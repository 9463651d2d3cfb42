#pragma once
// The conference as text: a terminal report with aligned columns, and CSV for spreadsheets
// (";" between fields, decimal comma, one table per section). The CSV reads back to the tables.
#include <istream>
#include <string>
#include <vector>

#include "ConferenciaEfd.h"

// Company, period, file and hash, one "label: value" per line.
std::vector<std::pair<std::string, std::string>> CabecalhoConferencia(const TConferencia& c);

std::string TextoConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas);
std::string CsvConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas);

// The tables of a CSV written by CsvConferencia (the header section is left out); false when
// the text is not such a CSV.
bool LeCsvConferencia(std::istream& entrada, std::vector<TTabelaConferencia>& tabelas);

// Cells of one row as drawn: key texts, values with the decimal comma, then the situation.
std::vector<std::string> CelulasDaLinha(const TTabelaConferencia& t, const TLinhaConferencia& l, bool milhar);
std::vector<std::string> TitulosDaTabela(const TTabelaConferencia& t);
