#pragma once
// The file's PIS/COFINS credits against what its own detail lines generate: each M100/M500
// (COD_CRED and rate) and M105/M505 (nature and CST) with the base and credit the detail lines
// with a credit CST give, the balances left without a 1100/1500 of the period, and quantity
// fields filled where the layout wants them blank.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "AchadosValidacao.h"
#include "LayoutEfd.h"
#include "LeitorEfd.h"

struct TPlanoRegistro;

class TConferenciaCreditos {
public:
  using TAcha = std::function<void(const TRegraEfd&, int64_t linha, std::string_view reg, std::string_view campo,
                                   std::string valor, std::string mensagem)>;
  void Linha(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p, const TAcha& acha);
  void Conclui(const TAcha& acha);
  static std::vector<const TRegraEfd*> Regras();

private:
  // (tax, COD_CRED, rate in ten-thousandths)
  using TCredito = std::tuple<int, std::string, int64_t>;
  // (NAT_BC_CRED, CST)
  using TBase = std::pair<std::string, std::string>;
  struct TCreditoM {
    int64_t linha = 0, base = 0, credito = 0, saldo = 0;
    std::map<TBase, std::pair<int64_t, int64_t>> bases;  // → (line, base)
  };
  void Detalhe(const TLinhaEfd& l, const TPlanoRegistro& p);

  std::string periodo_;  // MMAAAA of 0000 DT_INI
  bool cancelado_ = false, variasReceitas_ = false;
  std::map<TCredito, std::map<TBase, int64_t>> gerados_;  // by the detail lines
  std::map<TCredito, TCreditoM> escritos_;                 // by M100/M105, M500/M505
  TCreditoM* atual_ = nullptr;
  // Per tax, the last detail line's key fields and the sum they went to.
  struct TUltimo {
    int64_t* soma = nullptr;
    bool temNatureza = false;
    int64_t aliq = 0;
    std::string cst, cfop, nat, origem;
  };
  std::array<TUltimo, 2> ultimo_;
  std::map<std::pair<int, std::string>, bool> controle_;  // (tax, COD_CRED) with a 1100/1500 of the period
};
