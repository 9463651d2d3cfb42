#pragma once
// Checks of the documents' content that the field rules cannot see: a cancelled document
// written with values or items, A100/C100 PIS/COFINS totals that are not the sums of their
// items, empty accounts where the layout requires them, the consolidated registers' NCM, model
// and participant, own NF-e/NFC-e series, and block M's codes against the regime of 0110.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AchadosValidacao.h"
#include "LeitorEfd.h"
#include "LayoutEfd.h"

struct TPlanoRegistro;

class TRegrasDocumentos {
 public:
  // Reports an error.
  using TAchar = std::function<void(const TRegraEfd& regra, int64_t linha, std::string_view reg, std::string_view campo,
                                    std::string_view valor, std::string mensagem)>;
  explicit TRegrasDocumentos(TAchar achar) : achar_(std::move(achar)) {}

  // `dtIni` is the file's start date as yyyymmdd.
  void Linha(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p, int dtIni);
  void Conclui();
  static std::vector<const TRegraEfd*> Regras();

 private:
  // The A100 or C100 being read and what its items add up to.
  struct TDocumento {
    int64_t linha = 0;
    std::string reg;
    bool semValores = false;
    int64_t pis = 0, cofins = 0, somaPis = 0, somaCofins = 0;
    bool comItens = false;
  };
  void FechaDocumento();

  TAchar achar_;
  TDocumento doc_;
  std::string codIncTrib_;
  std::set<std::string, std::less<>> estabelecimentos_;
};
