/*
 * Writes a check's findings as a semicolon-separated CSV. Each kept finding becomes one row of
 * seven cells, each passed through CelulaPlanilha; the last cell ends the row instead of taking a
 * separator.
 */
#include "AchadosPlanilha.h"

#include <stdexcept>
#include <string>

#include "ConsultaSql.h"

const char* NomeSeveridade(TSeveridade s) { return s == TSeveridade::Erro ? "Erro" : "Aviso"; }

std::size_t GravaAchadosCsv(const TResultadoValidacao& r, std::optional<TSeveridade> severidade, std::ostream& out) {
  out << "\xEF\xBB\xBF" << "Severidade;Tipo;Linha;Registro;Campo;Valor;Mensagem\r\n";
  std::size_t total = 0;
  for (const TAchado& a : r.Achados) {
    if (severidade && a.Severidade != *severidade) continue;
    // A finding without a line number (0 or less) leaves the Linha cell empty.
    const std::string linha = a.Linha > 0 ? std::to_string(a.Linha) : std::string();
    for (const std::string& c : {std::string(NomeSeveridade(a.Severidade)), std::string(NomeTipo(a.Tipo)), linha,
                                 a.Reg, a.Campo, a.Valor})
      out << CelulaPlanilha(c, false, ';') << ';';
    out << CelulaPlanilha(a.Mensagem, false, ';') << "\r\n";
    ++total;
  }
  if (!out) throw std::runtime_error("Não foi possível gravar o arquivo CSV");
  return total;
}
