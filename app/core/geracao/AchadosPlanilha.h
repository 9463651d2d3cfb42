#pragma once
// The findings of a file check as the operator works with them: the severity filter the list
// offers and the CSV file it saves.
#include <optional>
#include <ostream>

#include "validacao/AchadosValidacao.h"

// "Erro" or "Aviso".
const char* NomeSeveridade(TSeveridade s);
// Writes the kept findings (only those of `severidade` when given) as CSV with ";": severity,
// kind, line, register, field, value, message; UTF-8 with its byte order mark, CR LF lines.
// Returns the number of findings written.
std::size_t GravaAchadosCsv(const TResultadoValidacao& r, std::optional<TSeveridade> severidade, std::ostream& out);
