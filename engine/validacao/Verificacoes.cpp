// The list of checks run on every file after the base checks. Add one line per new check.
#include <cstdint>

#include "CreditosEfd.h"
#include "EstabelecimentosEfd.h"
#include "RegrasBaseEfd.h"
#include "RegrasDocumentos.h"
#include "VerificacaoEfd.h"

std::unique_ptr<TVerificacaoEfd> CriaVerificacaoOperacao();
std::unique_ptr<TVerificacaoEfd> CriaVerificacaoChavesUnicas();
std::unique_ptr<TVerificacaoEfd> CriaVerificacaoDocumentosRepetidos();
std::unique_ptr<TVerificacaoEfd> CriaVerificacaoAjustesBase();
std::unique_ptr<TVerificacaoEfd> CriaVerificacaoArredondamento();

// Each call builds a new, separate instance of every check, so state one check keeps while reading
// a file never carries over to another file or to another call; the vector holds them in the order
// they are pushed here.
std::vector<std::unique_ptr<TVerificacaoEfd>> CriaVerificacoesEfd() {
  std::vector<std::unique_ptr<TVerificacaoEfd>> v;
  v.push_back(CriaVerificacaoOperacao());
  v.push_back(CriaVerificacaoChavesUnicas());
  v.push_back(CriaVerificacaoDocumentosRepetidos());
  v.push_back(CriaVerificacaoAjustesBase());
  v.push_back(CriaVerificacaoArredondamento());
  return v;
}

// Rules are gathered in a fixed order: the base list, then the three classes' static lists, then
// each check's own list. Nothing is removed, so a rule listed twice appears twice. The checks
// built here serve only to ask for their rules and are destroyed when the loop ends.
std::vector<const TRegraEfd*> RegrasEfd() {
  std::vector<const TRegraEfd*> todas(regras::kBase.begin(), regras::kBase.end());
  for (const TRegraEfd* r : TEstabelecimentosEfd::Regras()) todas.push_back(r);
  for (const TRegraEfd* r : TConferenciaCreditos::Regras()) todas.push_back(r);
  for (const TRegraEfd* r : TRegrasDocumentos::Regras()) todas.push_back(r);
  for (const auto& v : CriaVerificacoesEfd())
    for (const TRegraEfd* r : v->Regras()) todas.push_back(r);
  return todas;
}

// pos_ is one flat table with a row per layout register and a column per version from 0 to
// kUltimaVersaoEfd. Column 0 and every slot with no field of this name stay -1. A position is
// stored as the layout index plus one, so the layout's first field gives 1. For example, with
// kUltimaVersaoEfd 6, register 3 in version 2 lives at 3*7+2 = 23. If the name occurs twice in one
// register, the later one wins.
TCampoEfd::TCampoEfd(std::string_view nome) : nome_(nome) {
  const auto& regs = TLayoutEfd::Instancia().Registros();
  pos_.assign(regs.size() * (kUltimaVersaoEfd + 1), -1);
  for (size_t r = 0; r < regs.size(); ++r)
    for (int v = 1; v <= kUltimaVersaoEfd; ++v) {
      const auto& campos = regs[r].CamposDaVersao(v);
      for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i]->Nome == nome) pos_[r * (kUltimaVersaoEfd + 1) + v] = static_cast<int16_t>(i + 1);
    }
}

// Base 100,00 (1000000) at 1,65% (16500) gives a product of 16500000000. Dividing by 1e8 gives 165
// cents with remainder 0, so Valor is 16500, that is 1,65. As an amount per unit, base 1 (10000)
// at 0,005 (50) gives a product of 500000. Dividing by 1e6 gives 0 cents with remainder 500000,
// which is exactly half, so the result rounds up to 1 cent and Empate is true.
TProdutoAoCentavo ProdutoAoCentavo(int64_t base, int64_t aliquota, bool percentual) {
  // base·rate is in 1e-8; cents are 1e-6 of it per unit, 1e-8 for a percentage.
  const __int128 produto = static_cast<__int128>(base) * aliquota;
  const __int128 divisor = percentual ? 100000000 : 1000000;
  // Rounding works on the absolute value and the sign is put back afterwards, so a half cent
  // rounds away from zero: -0,005 gives -0,01.
  const bool negativo = produto < 0;
  const __int128 absoluto = negativo ? -produto : produto;
  __int128 centavos = absoluto / divisor;
  const __int128 resto = absoluto % divisor;
  if (2 * resto >= divisor) ++centavos;
  // This bound is the one that lets the cents fit in int64_t and the multiplication by 100 stay in
  // range; __int128 holds the full product of any two int64_t values.
  if (centavos > INT64_MAX / 100) return {0, false, false};
  const int64_t valor = static_cast<int64_t>(centavos) * 100;
  // Empate compares the remainder before rounding, so it is true only when the exact product lay
  // exactly halfway between two cents.
  return {negativo ? -valor : valor, 2 * resto == divisor, true};
}
