#pragma once
// The access key of an NF-e or NFC-e (44 digits): UF, year and month, issuer's CNPJ, model,
// series and number, in that order, then the form of issue, a code and the check digit.
#include <string>
#include <string_view>
#include <vector>

// The issuer's CNPJ in the key; empty when the key is not 44 digits.
std::string_view CnpjDaChave(std::string_view chave);
// What in a 44-digit key disagrees with the document's model, series and number, one text per
// difference (series and number compared as numbers: "1" is "001"). Empty when all agree or the
// key is not 44 digits (its form is another check's).
std::vector<std::string> DivergenciasDaChave(std::string_view chave, std::string_view modelo, std::string_view serie,
                                             std::string_view numero);
