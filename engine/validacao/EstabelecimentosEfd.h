#pragma once
// The establishments of a company's file: 0000 is the head office (order 0001); every A010,
// C010, D010 and F010 names an establishment of 0140 of 0000's root, once per block; an own
// NF-e or NFC-e carries the key of the establishment it is written under.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AchadosValidacao.h"
#include "LeitorEfd.h"
#include "ValidadorEfd.h"

struct TPlanoRegistro;

class TEstabelecimentosEfd {
public:
  void Linha(TValidadorEfd::TEstado& e, const TLinhaEfd& l, const TPlanoRegistro& p);
  static std::vector<const TRegraEfd*> Regras();

private:
  void Abertura(TValidadorEfd::TEstado& e, const TLinhaEfd& l, std::string_view cnpj);
  void DocumentoProprio(TValidadorEfd::TEstado& e, const TLinhaEfd& l, const TPlanoRegistro& p);

  std::string raiz_;
  std::map<std::string, std::string, std::less<>> uf0140_;  // CNPJ → UF
  char bloco_ = 0;
  std::set<std::string, std::less<>> noBloco_;
  std::string cnpjX010_;
};

// The IBGE code of a state ("35" for SP); "" when unknown.
std::string_view CodigoUf(std::string_view uf);
