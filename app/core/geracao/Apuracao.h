#pragma once
// TApuracao sums, during one run, the PIS and COFINS of the detail records the blocks A, C, D
// and F write, so that block M assesses exactly what the file holds. A block unit calls
// `geracao_.Apuracao.Soma(registro)` once per detail record, after its last field is set
// (A170, C170, C175, C181/C185, C191/C195, C481/C485, C491/C495, C501/C505, D101/D105,
// D501/D505, F100, F120 ...; any register with CST_PIS/VL_BC_PIS/ALIQ_PIS(_PERC) or their
// COFINS twins). A register without COD_ITEM passes its product as the second argument, which
// block M needs for the nature of revenue. Soma reads the gross value (VL_ITEM, VL_OPR or
// VL_OPER) and COD_CTA, keeps every amount in cents as the file shows it and rates in
// ten-thousandths, and adds the record to Bases() by tax, CST and rate (every CST with a base)
// and to Receitas() by tax, CST, product and account (CSTs 04 and 06 to 09, and 05 without a
// base). TGeracao::Inicio calls Limpa(). Contribuicao() is the one rounding of base × rate.
// The same records, and the entries' C170 through SomaCredito(), add their credit bases to
// Creditos() by tax, COD_CRED, rate, nature of the credit base and CST (CSTs 50 to 56, 60 to 66).
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "CreditosPisCofins.h"
#include "Currency.h"
#include "Variant.h"
#include "VornEPCBlocos.h"

enum class TTributo : uint8_t { Pis, Cofins };

struct TChaveBase {
  TTributo tributo;
  std::string cst;
  int64_t aliquota;  // ten-thousandths of a percent point: 1,65 % is 16500
  auto operator<=>(const TChaveBase&) const = default;
};
struct TSomaBase {
  int64_t base = 0, valor = 0, bruto = 0;  // cents
};
struct TChaveReceita {
  TTributo tributo;
  std::string cst, produto, conta;
  auto operator<=>(const TChaveReceita&) const = default;
};

struct TChaveCredito {
  TTributo tributo;
  std::string codCred;
  int64_t aliquota;     // ten-thousandths
  std::string natureza;  // NAT_BC_CRED, two digits
  std::string cst;
  auto operator<=>(const TChaveCredito&) const = default;
};

// What became of one tax of a record on the credit side.
enum class TCreditoItem : uint8_t {
  SemCredito,      // no credit CST, or no base
  Creditado,
  ForaDaTabela,    // credit CST, but its CFOP generates no credit
  VariasReceitas,  // CST tied to several revenues: no share to split it by
};

class TApuracao {
public:
  void Limpa();

  // Adds the record's credit bases (CST 50 to 56, 60 to 66). The nature is the record's own
  // NAT_BC_CRED or, when it has none, its CFOP's; an import is a CFOP 3xxx or IND_ORIG_CRED 1.
  // Returns the worse outcome of its two taxes, for the caller to name the record.
  template <class R>
  TCreditoItem SomaCredito(const R& r) {
    std::string cfop, natureza;
    bool importacao = false;
    if constexpr (requires { r.CFOP; }) {
      cfop = TextoDe(r.CFOP);
      importacao = credito::CfopDeImportacao(cfop);
    }
    if constexpr (requires { r.NAT_BC_CRED; }) natureza = std::string(Code(r.NAT_BC_CRED));
    else natureza = std::string(Code(credito::NaturezaDoCfop(cfop)));
    if constexpr (requires { r.IND_ORIG_CRED; }) importacao = importacao || TextoDe(r.IND_ORIG_CRED) == "1";
    TCreditoItem pior = TCreditoItem::SemCredito;
    auto soma = [&](TTributo t, std::string_view cst, long double base, long double aliquota) {
      const TCreditoItem c = Credito(t, cst, natureza, importacao, base, aliquota);
      if (static_cast<int>(c) > static_cast<int>(pior)) pior = c;
    };
    if constexpr (requires { r.CST_PIS; r.VL_BC_PIS; }) {
      long double aliquota = 0;
      if constexpr (requires { r.ALIQ_PIS_PERC; }) aliquota = Numero(r.ALIQ_PIS_PERC);
      else aliquota = Numero(r.ALIQ_PIS);
      soma(TTributo::Pis, Code(r.CST_PIS), Numero(r.VL_BC_PIS), aliquota);
    }
    if constexpr (requires { r.CST_COFINS; r.VL_BC_COFINS; }) {
      long double aliquota = 0;
      if constexpr (requires { r.ALIQ_COFINS_PERC; }) aliquota = Numero(r.ALIQ_COFINS_PERC);
      else aliquota = Numero(r.ALIQ_COFINS);
      soma(TTributo::Cofins, Code(r.CST_COFINS), Numero(r.VL_BC_COFINS), aliquota);
    }
    return pior;
  }

  template <class R>
  TCreditoItem Soma(const R& r, const std::string& produto = {}) {
    std::string item = produto;
    if constexpr (requires { r.COD_ITEM; })
      if (item.empty()) item = r.COD_ITEM;
    long double bruto = 0;
    if constexpr (requires { r.VL_ITEM; }) bruto = Numero(r.VL_ITEM);
    else if constexpr (requires { r.VL_OPR; }) bruto = Numero(r.VL_OPR);
    else if constexpr (requires { r.VL_OPER; }) bruto = Numero(r.VL_OPER);
    if constexpr (requires { r.CST_PIS; }) {
      long double aliquota = 0;
      if constexpr (requires { r.ALIQ_PIS_PERC; }) aliquota = Numero(r.ALIQ_PIS_PERC);
      else aliquota = Numero(r.ALIQ_PIS);
      Item(TTributo::Pis, Code(r.CST_PIS), Numero(r.VL_BC_PIS), aliquota, Numero(r.VL_PIS), bruto, item, r.COD_CTA);
    }
    if constexpr (requires { r.CST_COFINS; }) {
      long double aliquota = 0;
      if constexpr (requires { r.ALIQ_COFINS_PERC; }) aliquota = Numero(r.ALIQ_COFINS_PERC);
      else aliquota = Numero(r.ALIQ_COFINS);
      Item(TTributo::Cofins, Code(r.CST_COFINS), Numero(r.VL_BC_COFINS), aliquota, Numero(r.VL_COFINS), bruto, item,
           r.COD_CTA);
    }
    return SomaCredito(r);
  }

  // One tax of one credit line: its base (four decimals) at its rate (percent).
  TCreditoItem Credito(TTributo tributo, std::string_view cst, const std::string& natureza, bool importacao,
                       long double base, long double aliquota);

  // One tax of one detail record, amounts as the record holds them.
  void Item(TTributo tributo, std::string_view cst, long double base, long double aliquota, long double valor,
            long double bruto, const std::string& produto, const std::string& conta);

  const std::map<TChaveBase, TSomaBase>& Bases() const { return bases_; }
  const std::map<TChaveReceita, int64_t>& Receitas() const { return receitas_; }
  // Credit bases in cents.
  const std::map<TChaveCredito, int64_t>& Creditos() const { return creditos_; }

  // An amount in cents, from its four-decimal value, half away from zero.
  static int64_t Centavos(long double valor);
  // A rate in ten-thousandths of a percent point.
  static int64_t DezMilesimos(long double aliquota) { return Currency(aliquota).Raw(); }
  // Contribution in cents of a base in cents at a rate in ten-thousandths: the exact product
  // rounded once, half away from zero.
  static int64_t Contribuicao(int64_t baseCentavos, int64_t aliquotaDezMilesimos);
  // CSTs whose revenue bears the contribution; those whose revenue goes to M400/M800.
  static bool CstDeContribuicao(std::string_view cst);
  static bool CstSemContribuicao(std::string_view cst);

private:
  static long double Numero(const Currency& v) { return v.ToExtended(); }
  static long double Numero(const Variant& v) { return v.IsEmpty() ? 0 : v.ToDouble(); }
  static std::string TextoDe(const std::string& s) { return s; }
  static std::string TextoDe(int n) { return std::to_string(n); }
  template <class E>
  static std::string TextoDe(E e) { return std::string(Code(e)); }

  std::map<TChaveBase, TSomaBase> bases_;
  std::map<TChaveReceita, int64_t> receitas_;
  std::map<TChaveCredito, int64_t> creditos_;
};
