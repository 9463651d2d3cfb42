/*
 * Holds the per-run sums. Item adds one tax of a record to the base and revenue maps, and Credito
 * adds its credit base. Both first turn amounts into cents and rates into ten-thousandths, so
 * equal file values meet on the same key.
 */
#include "Apuracao.h"

void TApuracao::Limpa() {
  bases_.clear();
  receitas_.clear();
  creditos_.clear();
}

TCreditoItem TApuracao::Credito(TTributo tributo, std::string_view cst, const std::string& natureza, bool importacao,
                                long double base, long double aliquota) {
  const int64_t b = Centavos(base);
  // A non-credit CST, or a base that rounds to 0 cents, adds nothing, and this is decided before
  // the nature is looked at.
  if (!credito::CstDeCredito(cst) || b == 0) return TCreditoItem::SemCredito;
  if (natureza.empty()) return TCreditoItem::ForaDaTabela;
  const int64_t a = DezMilesimos(aliquota);
  const std::string cod = credito::CodigoCredito(cst, importacao, tributo == TTributo::Pis, a);
  if (cod.empty()) return TCreditoItem::VariasReceitas;
  creditos_[{tributo, cod, a, natureza, std::string(cst)}] += b;
  return TCreditoItem::Creditado;
}

bool TApuracao::CstDeContribuicao(std::string_view cst) {
  return cst == "01" || cst == "02" || cst == "03" || cst == "05";
}

bool TApuracao::CstSemContribuicao(std::string_view cst) {
  return cst == "04" || cst == "06" || cst == "07" || cst == "08" || cst == "09";
}

int64_t TApuracao::Centavos(long double valor) {
  const int64_t raw = Currency(valor).Raw();
  // Raw holds four decimals, so adding 50 before dividing by 100 rounds half away from zero. For
  // example, 12,345 is raw 123450 and gives 1235 cents; -12,345 gives -1235.
  return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

int64_t TApuracao::Contribuicao(int64_t baseCentavos, int64_t aliquotaDezMilesimos) {
  // cents × ten-thousandths of a percent point = millionths of a cent
  const __int128 p = static_cast<__int128>(baseCentavos) * aliquotaDezMilesimos;
  const __int128 m = p >= 0 ? p : -p;
  // Example: 10000 cents at 16500 (1,65 %) is 165000000 millionths of a cent, which rounds to 165
  // cents.
  const int64_t c = static_cast<int64_t>((m + 500000) / 1000000);
  return p >= 0 ? c : -c;
}

void TApuracao::Item(TTributo tributo, std::string_view cst, long double base, long double aliquota, long double valor,
                     long double bruto, const std::string& produto, const std::string& conta) {
  const int64_t b = Centavos(base), a = DezMilesimos(aliquota);
  // A zero base adds no line to Bases(), even when the record has a value or a gross amount.
  if (b != 0) {
    TSomaBase& s = bases_[{tributo, std::string(cst), a}];
    s.base += b;
    s.valor += Centavos(valor);
    s.bruto += Centavos(bruto);
  }
  // Revenue under substitution whose contribution the substitute pays carries no base here.
  if (CstSemContribuicao(cst) || (cst == "05" && (b == 0 || a == 0)))
    receitas_[{tributo, std::string(cst), produto, conta}] += Centavos(bruto);
}
