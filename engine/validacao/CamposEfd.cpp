// Field checks of one line: form (number, date, width, decimals), required fields, code
// tables, taxpayer numbers, municipality, CFOP and access keys.
#include <array>
#include <string>

#include "EstadoValidacao.h"
#include "FieldChecks.h"
#include "RegrasBaseEfd.h"

namespace {
// Each code sits between commas, so it occupies the positions i and i+1 for i = 1, 4, 7, and so
// on, which is what kCstValido relies on.
constexpr std::string_view kCstGerais =
    ",01,02,03,04,05,06,07,08,09,49,50,51,52,53,54,55,56,60,61,62,63,64,65,66,67,70,71,72,73,74,75,98,99,";

// Amounts and counts without a width in the layout: more digits than this are no real value (a
// quadrillion reais), and the sums of block M could not hold them.
constexpr size_t kDigitosSemLargura = 15;

// An empty text does not count as digits.
bool Digitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Does no overflow check. The callers pass 4-digit years and 7-digit municipality codes.
int Inteiro(std::string_view digitos) {
  int n = 0;
  for (char c : digitos) n = n * 10 + (c - '0');
  return n;
}

// Takes the form ddmmaaaa. February allows 29 in the table, and the leap rule is applied
// separately, so "29022023" fails while "29022024" gives ymd 20240229. The resulting number orders
// the same way as dates, so it can be compared with Arquivo.DtIni and DtFin.
bool DataValida(std::string_view d, int& ymd) {
  if (d.size() != 8 || !Digitos(d)) return false;
  const int dia = (d[0] - '0') * 10 + (d[1] - '0');
  const int mes = (d[2] - '0') * 10 + (d[3] - '0');
  const int ano = Inteiro(d.substr(4));
  static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes < 1 || mes > 12 || dia < 1 || dia > kDias[mes - 1] || ano < 1900) return false;
  if (mes == 2 && dia == 29 && !(ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0))) return false;
  ymd = ano * 10000 + mes * 100 + dia;
  return true;
}

std::string Aspas(std::string_view v) { return "\"" + Utf8DoArquivo(v) + "\""; }

// Check digit of a 44-digit access key: weights 2 to 9 from the right over the first 43.
int DigitoChave(std::string_view chave) {
  // Starts from position 42 and moves left. A remainder of 0 or 1 gives digit 0, and a remainder
  // of 5 gives 6.
  int soma = 0, peso = 2;
  for (int i = 42; i >= 0; --i) {
    soma += (chave[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// Numeric texts compared as numbers ("1" and "001" are the same series).
bool MesmoNumero(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
  while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
  // At least one digit is kept, so "000" and "0" compare equal, as do "001" and "1".
  return a == b;
}

// The CSTs of kCstGerais as a set of two-digit numbers.
const std::array<bool, 100> kCstValido = [] {
  std::array<bool, 100> v{};
  // Starting at 1 skips the leading comma. For example, i = 1 reads "01" and sets v[1].
  for (size_t i = 1; i + 3 <= kCstGerais.size(); i += 3) v[(kCstGerais[i] - '0') * 10 + (kCstGerais[i + 1] - '0')] = true;
  return v;
}();

bool CstValido(std::string_view v) { return v.size() == 2 && Digitos(v) && kCstValido[(v[0] - '0') * 10 + (v[1] - '0')]; }

// Check digit over the first n digits, weights 2 to `pesoMaximo` from the right.
int DigitoVerificador(std::string_view d, size_t n, int pesoMaximo) {
  // CNPJ cycles the weights 2 to 9. CPF passes 10 and 11 as the top weight, so over 9 or 10 digits
  // its weights never wrap around.
  int soma = 0, peso = 2;
  for (size_t i = n; i-- > 0;) {
    soma += (d[i] - '0') * peso;
    peso = peso == pesoMaximo ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// Plain digits, the form of nearly every line, are checked here without building a string;
// anything else goes to the general check, which also cleans punctuation.
bool CnpjValido(std::string_view v) {
  if (v.size() != 14 || !Digitos(v)) return ValidaCNPJ(std::string(v));
  // All zeros would give a check digit of 0 at every step, so it is rejected explicitly.
  if (v == "00000000000000") return false;
  return DigitoVerificador(v, 12, 9) == v[12] - '0' && DigitoVerificador(v, 13, 9) == v[13] - '0';
}

bool CpfValido(std::string_view v) {
  if (v.size() != 11 || !Digitos(v)) return ValidaCPF(std::string(v));
  // A CPF made of one repeated digit is rejected before its check digits are computed.
  if (v.find_first_not_of(v[0]) == std::string_view::npos) return false;
  return DigitoVerificador(v, 9, 10) == v[9] - '0' && DigitoVerificador(v, 10, 11) == v[10] - '0';
}
}  // namespace

// Converts text to ten-thousandths. "1,65" gives 16500 and "-2" gives -20000. An empty text gives
// 0 and true. "-", "," and "1,2,3" return false. Decimals beyond the fourth are dropped, not
// rounded.
bool LeValor(std::string_view t, int64_t& valor) {
  valor = 0;
  if (t.empty()) return true;
  bool negativo = false;
  size_t i = 0;
  if (t[0] == '-') { negativo = true; i = 1; }
  int decimais = -1;
  int64_t v = 0;
  bool algum = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ',' && decimais < 0) { decimais = 0; continue; }
    if (c < '0' || c > '9') return false;
    algum = true;
    if (decimais >= 4) continue;  // beyond the fourth decimal: not needed for the sums
    // This bounds the accumulated digits. The scaling loop below guards the multiplications that
    // remain.
    if (v > 922337203685477) return false;
    v = v * 10 + (c - '0');
    if (decimais >= 0) ++decimais;
  }
  if (!algum) return false;
  for (int d = decimais < 0 ? 0 : decimais; d < 4; ++d) {
    if (v > INT64_MAX / 10) return false;  // beyond any amount in ten-thousandths
    v *= 10;
  }
  valor = negativo ? -v : v;
  return true;
}

// Rounds the magnitude half up to the requested decimals and writes a comma as the separator. For
// example, 16500 with 2 decimals becomes (16500+50)/100 = 165, printed as "1,65". A value that
// rounds to zero is printed without a minus sign.
std::string FormataValor(int64_t valor, int decimais) {
  const bool negativo = valor < 0;
  // Negating in unsigned arithmetic also handles the most negative int64_t.
  uint64_t v = negativo ? -static_cast<uint64_t>(valor) : valor;
  int corte = 4 - decimais;
  uint64_t div = 1;
  for (int i = 0; i < corte; ++i) div *= 10;
  v = (v + div / 2) / div;
  uint64_t escala = 1;
  for (int i = 0; i < decimais; ++i) escala *= 10;
  std::string s = std::to_string(v / escala);
  if (decimais > 0) {
    std::string frac = std::to_string(v % escala);
    s += "," + std::string(decimais - frac.size(), '0') + frac;
  }
  return negativo && v != 0 ? "-" + s : s;
}

void TValidadorEfd::TEstado::ChecaCampos(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p) {
  // The message is built only for a finding that is kept: a file may have a million of them.
  const auto erro = [&](const TRegraEfd& regra, const TCampoLayout& c, std::string_view v, const auto& mensagem) {
    // When findings are no longer kept, the rule is only counted and the message lambda is never
    // called.
    if (!Guarda()) return R.Conta(regra);
    Achado(regra, l.Numero, r.Reg, c.Nome, v, std::string(mensagem()));
  };
  for (size_t i = 0; i < p.Campos.size(); ++i) {
    const TCampoPlano& cp = p.Campos[i];
    const TCampoLayout& c = *cp.Layout;
    // Field i of the plan is at position i+1 of the line.
    const std::string_view v = l.Campos[i + 1];
    // An empty field is checked only for being required. No form, table or meaning check runs on
    // it.
    if (v.empty()) {
      if (c.Obrigatorio) erro(regras::CampoObrigatorio, c, v, [&] { return "campo obrigatório não informado"; });
      continue;
    }
    // One pass for control characters and, for numbers, the comma, a point and any non-digit.
    bool controle = false, ponto = false, outros = false;
    // Records the position of the first comma only; a second comma counts as a foreign character.
    // A '-' is accepted only at position 0.
    size_t virgula = std::string_view::npos;
    for (size_t k = 0; k < v.size(); ++k) {
      const unsigned char ch = static_cast<unsigned char>(v[k]);
      if (ch >= '0' && ch <= '9') continue;
      controle |= ch < 0x20 || ch == 0x7f;
      if (ch == ',') {
        if (virgula == std::string_view::npos) virgula = k;
        else outros = true;
      } else if (ch == '.') {
        ponto = true;
      } else if (!(ch == '-' && k == 0)) {
        outros = true;
      }
    }
    // A control character does not stop the type checks that follow.
    if (controle) erro(regras::CampoControle, c, v, [&] { return "caractere de controle no campo"; });

    switch (c.Tipo) {
      case TTipoCampo::Texto:
        if (c.LarguraFixa && v.size() != static_cast<size_t>(c.Largura))
          erro(regras::CampoTexto, c, v, [&] { return "texto " + Aspas(v) + " com " + std::to_string(v.size()) + " caracteres; o leiaute exige " + std::to_string(c.Largura); });
        else if (c.Largura > 0 && v.size() > static_cast<size_t>(c.Largura))
          erro(regras::CampoTexto, c, v, [&] { return "texto com " + std::to_string(v.size()) + " caracteres; o leiaute admite até " + std::to_string(c.Largura); });
        break;
      case TTipoCampo::Data: {
        int ymd = 0;
        // A DtIni or DtFin of 0 means the file period is unknown, and then the range checks are
        // skipped.
        if (!DataValida(v, ymd)) {
          erro(regras::CampoData, c, v, [&] { return "data " + Aspas(v) + " inválida (ddmmaaaa)"; });
        } else if (c.Periodo == TDataNoPeriodo::DentroDoPeriodo && Arquivo.DtIni > 0 && Arquivo.DtFin > 0 && (ymd < Arquivo.DtIni || ymd > Arquivo.DtFin)) {
          erro(regras::CampoData, c, v, [&] { return "data " + Aspas(v) + " fora do período do arquivo"; });
        } else if (c.Periodo == TDataNoPeriodo::AteOFim && Arquivo.DtFin > 0 && ymd > Arquivo.DtFin) {
          erro(regras::CampoData, c, v, [&] { return "data " + Aspas(v) + " posterior ao fim do período do arquivo"; });
        }
        break;
      }
      case TTipoCampo::Numero: {
        // For "-1,50", sinal is 1 and virgula is 2, so inteiro is "1" and fracao is "50".
        const size_t sinal = v[0] == '-' ? 1 : 0;
        const std::string_view inteiro = v.substr(sinal, virgula == std::string_view::npos ? std::string_view::npos : virgula - sinal);
        const std::string_view fracao = virgula == std::string_view::npos ? std::string_view() : v.substr(virgula + 1);
        // The branches are ordered so that each field gets at most one number finding. "1.000,00"
        // gets the message about the point rather than "não numérico".
        if (ponto) {
          erro(regras::CampoNumero, c, v, [&] { return "número " + Aspas(v) + " com ponto: o separador decimal é a vírgula e não há separador de milhar"; });
        } else if (outros || inteiro.empty() || (virgula != std::string_view::npos && fracao.empty())) {
          erro(regras::CampoNumero, c, v, [&] { return "valor " + Aspas(v) + " não numérico"; });
        } else if (fracao.size() > static_cast<size_t>(c.Decimais)) {
          erro(regras::CampoNumero, c, v, [&] { return "número " + Aspas(v) + " com " + std::to_string(fracao.size()) + " decimais; o leiaute admite " + std::to_string(c.Decimais); });
        } else if (c.LarguraFixa && inteiro.size() != static_cast<size_t>(c.Largura)) {
          erro(regras::CampoNumero, c, v, [&] { return "número " + Aspas(v) + " com " + std::to_string(inteiro.size()) + " dígitos; o leiaute exige " + std::to_string(c.Largura); });
        } else if (!c.LarguraFixa && c.Largura > 0 && inteiro.size() > static_cast<size_t>(c.Largura)) {
          erro(regras::CampoNumero, c, v, [&] { return "número " + Aspas(v) + " com " + std::to_string(inteiro.size()) + " dígitos; o leiaute admite até " + std::to_string(c.Largura); });
        } else if (c.Largura == 0 && inteiro.size() > kDigitosSemLargura) {
          erro(regras::CampoNumero, c, v, [&] { return "número " + Aspas(v) + " com " + std::to_string(inteiro.size()) + " dígitos antes da vírgula; nenhum valor deste arquivo passa de " + std::to_string(kDigitosSemLargura); });
        } else if (v[0] == '-') {
          // No numeric field of the layout takes a sign: a reduction has its own field or indicator.
          erro(regras::CampoNegativo, c, v, [&] { return "valor negativo " + Aspas(v) + ": o campo não admite sinal; informe o valor positivo no campo ou indicador de redução do registro"; });
        }
        break;
      }
    }
    // A field with a code table is checked only against that table. The continue skips the checks
    // by meaning below.
    if (!c.Codigos.empty()) {
      bool achou = false;
      for (const std::string& codigo : c.Codigos)
        if (codigo == v) {
          achou = true;
          break;
        }
      if (!achou) erro(regras::CampoCodigo, c, v, [&] { return "código " + Aspas(v) + " fora da tabela do campo"; });
      continue;
    }
    switch (cp.Sentido) {
      case TSentido::Cnpj:
        if (!CnpjValido(v)) erro(regras::CnpjCpf, c, v, [&] { return "CNPJ " + Aspas(v) + " com dígitos verificadores inválidos"; });
        break;
      case TSentido::Cpf:
        if (!CpfValido(v)) erro(regras::CnpjCpf, c, v, [&] { return "CPF " + Aspas(v) + " com dígitos verificadores inválidos"; });
        break;
      case TSentido::CnpjOuCpf:
        // The length decides which check applies, and any length other than 14 or 11 is invalid.
        if (v.size() == 14 ? !CnpjValido(v) : v.size() == 11 ? !CpfValido(v) : true)
          erro(regras::CnpjCpf, c, v, [&] { return "CNPJ/CPF " + Aspas(v) + " inválido"; });
        break;
      case TSentido::Municipio:
        if (!Digitos(v) || v.size() != 7 || !ValidaCodMunicipio(Inteiro(v)))
          erro(regras::Municipio, c, v, [&] { return "código de município " + Aspas(v) + " inexistente"; });
        break;
      case TSentido::Uf:
        if (!ValidaUF(std::string(v))) erro(regras::Municipio, c, v, [&] { return "UF " + Aspas(v) + " inexistente"; });
        break;
      case TSentido::Cfop:
        // The first digit must be 1, 2, 3, 5, 6 or 7.
        if (v.size() != 4 || !Digitos(v) || std::string_view("123567").find(v[0]) == std::string_view::npos)
          erro(regras::Cfop, c, v, [&] { return "CFOP " + Aspas(v) + " inválido"; });
        break;
      case TSentido::Cst:
        if (!CstValido(v)) erro(regras::Cst, c, v, [&] { return "CST " + Aspas(v) + " inexistente"; });
        break;
      case TSentido::Chave:
      case TSentido::ChaveReferida: {
        if (v.size() != 44 || !Digitos(v)) break;  // the form check above already says so
        if (DigitoChave(v) != v[43] - '0') {
          erro(regras::ChaveAcesso, c, v, [&] { return "chave de acesso com dígito verificador inválido (o correto é " + std::to_string(DigitoChave(v)) + ")"; });
          break;
        }
        // A referred key gets only its check digit verified.
        if (cp.Sentido == TSentido::ChaveReferida) break;
        // Positions 20 to 21 of the key hold the model, 22 to 24 the series and 25 to 33 the
        // number. Each is compared only when the plan has the matching field, which is an index
        // above 0.
        if (p.CodMod > 0 && v.substr(20, 2) != l.Campos[p.CodMod])
          erro(regras::ChaveAcesso, c, v, [&] { return "modelo " + std::string(v.substr(20, 2)) + " da chave difere de COD_MOD " + Aspas(l.Campos[p.CodMod]); });
        if (p.Ser > 0 && !MesmoNumero(v.substr(22, 3), l.Campos[p.Ser]))
          erro(regras::ChaveAcesso, c, v, [&] { return "série " + std::string(v.substr(22, 3)) + " da chave difere de SER " + Aspas(l.Campos[p.Ser]); });
        if (p.NumDoc > 0 && !MesmoNumero(v.substr(25, 9), l.Campos[p.NumDoc]))
          erro(regras::ChaveAcesso, c, v, [&] { return "número " + std::string(v.substr(25, 9)) + " da chave difere de NUM_DOC " + Aspas(l.Campos[p.NumDoc]); });
        break;
      }
      case TSentido::Nenhum: break;
    }
  }
}
