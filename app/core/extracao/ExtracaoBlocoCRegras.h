#pragma once
// What the parts of block C share: the balancing of a document total among its items, the
// ERP's ICMS situation codes and the reading of a streamed statement a document at a time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConsultaErp.h"
#include "Currency.h"
#include "DateTime.h"
#include "Erro.h"
#include "Funcoes.h"

namespace blococ {

using namespace erp;

// What is left of a document total while its items take their share of it.
struct Saldo {
  Currency R;
};

TVornCstIcms CstIcms(int64_t codigo, TVornCstIcms atual);

Currency RegraA(Currency x, Saldo& s, bool ultimo);
Currency RegraB(Currency x, Saldo& s, bool ultimo);
Currency RegraC(Currency x, Saldo& s, bool ultimo);
Currency RegraD(Currency x, Saldo& s, bool ultimo, double aliquota);

// A streamed statement ordered by a document key, read one document at a time: its rows are
// kept until the next document is asked for, so memory holds one document, never the period.
class TLeitorDocumentos {
public:
  // `q` is open streamed; `chave` names the columns whose values make a document.
  TLeitorDocumentos(TDbQuery& q, std::vector<std::string> chave);
  bool Fim() const { return q_.Eof(); }
  // The rows of the next document, in the statement's order.
  const std::vector<TDbRegistro>& Proximo();

private:
  TDbQuery& q_;
  std::vector<std::string> chave_;
  std::shared_ptr<const TDbRegistro::Colunas> colunas_;
  std::vector<TDbRegistro> linhas_;
};

// The sales both block C methods summarise, so that they list the same documents. The own NF-e
// (alias `nf`, its header CFOP `cfop`, its branch `filial`) and the NFC-e (`nfce`, `cfop`,
// `filial`) that count, after a "where" and the period's condition.
void VendasNfeQueContam(TDbQuery& q);
void NfceQueContam(TDbQuery& q);
// An NF-e item's PIS/COFINS base net of the document's discount and of its ICMS (aliases `nf`,
// `nfitem` and the item's CFOP `cfopitem`), before rounding.
extern const char* const kBasePisCofinsNfe;

// The NCM of an item's registration (`material` and `produto` joined on the item), or of the
// product a variant known only in `grade` belongs to; `codigo` is the item's code column.
std::string NcmDoItem(const std::string& codigo);

// An own NF-e's or NFC-e's series in three positions ("1" -> "001", none -> "000"); a series
// that is not a number stays as it is.
std::string SeriePropria(const std::string& serie);

// Where each value of the column `chave` starts in a result ordered by it.
std::map<std::string, TDbQuery::TMarca> InicioDeCada(TDbQuery& q, const std::string& chave);

// The rate an entry item is credited at: an import with a credit CST at the domestic basic rate
// (or none) takes the import contributions' rates; a rate of its own is kept.
double AliquotaDeEntrada(double aliquotaErp, std::string_view cst, const std::string& cfop, bool pis);
// From May 2023 the ICMS of a domestic acquisition (goods for resale, inputs, services) is not
// part of its credit base.
bool SemIcmsNaBaseDeCredito(const std::string& cfop, TDateTime inicioPeriodo);

}  // namespace blococ
