#pragma once
// How a check is added to the file validator:
//   1. a file engine/validacao/<Assunto>Efd.cpp with a class derived from TVerificacaoEfd;
//   2. its rules (TRegraEfd: stable id, severity, kind) declared in that file and listed by Regras();
//   3. one line in CriaVerificacoesEfd() (Verificacoes.cpp).
// A check sees only the lines of the registers it names, and only when they have the field count
// of the file's layout version, so a field found by TCampoEfd is always there. It keeps what it
// needs of earlier lines itself (a parent's fields, keys seen under the same parent) and must not
// keep memory that grows with the file beyond tables of codes. Findings go through TAchadosEfd
// with the line of the register they are about.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AchadosValidacao.h"
#include "LayoutEfd.h"
#include "LeitorEfd.h"

// What the header (0000) said; 0 while unknown.
struct TArquivoEfd {
  int CodVer = kUltimaVersaoEfd;
  int DtIni = 0, DtFin = 0;  // yyyymmdd
};

// A field by name, its position resolved once for every register and layout version.
class TCampoEfd {
 public:
  explicit TCampoEfd(std::string_view nome);
  // Index into TLinhaEfd::Campos, -1 when the register has no such field in that version.
  int Posicao(int registro, int codVer) const { return pos_[registro * (kUltimaVersaoEfd + 1) + codVer]; }
  std::string_view Nome() const { return nome_; }

 private:
  std::string nome_;
  std::vector<int16_t> pos_;
};

// One line as a check sees it.
struct TLinhaAtual {
  const TLinhaEfd& Linha;
  const TRegistroLayout& Registro;
  int IndiceRegistro;        // position in TLayoutEfd::Registros()
  int64_t LinhaDoPai;        // line of the parent register, 0 for registers of level 0 and 1
  const TArquivoEfd& Arquivo;

  int64_t Numero() const { return Linha.Numero; }
  std::string_view Reg() const { return Registro.Reg; }
  bool Tem(const TCampoEfd& c) const { return c.Posicao(IndiceRegistro, Arquivo.CodVer) > 0; }
  // The field's text, empty when the register has no such field.
  std::string_view operator[](const TCampoEfd& c) const {
    const int i = c.Posicao(IndiceRegistro, Arquivo.CodVer);
    return i > 0 ? Linha.Campos[i] : std::string_view();
  }
};

class TAchadosEfd {
 public:
  virtual ~TAchadosEfd() = default;
  // `valor` is the field's text as in the file (Windows-1252); `mensagem` UTF-8 and says what to change.
  virtual void Achado(const TRegraEfd& regra, int64_t linha, std::string_view reg, std::string_view campo,
                      std::string_view valor, std::string mensagem) = 0;
  // False once findings are only counted: skip building long messages then.
  virtual bool Guarda() const = 0;
};

class TVerificacaoEfd {
 public:
  virtual ~TVerificacaoEfd() = default;
  virtual std::vector<const TRegraEfd*> Regras() const = 0;
  // Register codes whose lines this check reads.
  virtual std::vector<std::string_view> Registros() const = 0;
  virtual void Linha(const TLinhaAtual& linha, TAchadosEfd& achados) = 0;
  // After the last line.
  virtual void Conclui(const TArquivoEfd&, TAchadosEfd&) {}
};

// One new instance of every check, for one file.
std::vector<std::unique_ptr<TVerificacaoEfd>> CriaVerificacoesEfd();
// Every rule of the validator: the base checks' and each check's.
std::vector<const TRegraEfd*> RegrasEfd();

// Shared by checks.
// A numeric field as ten-thousandths; false when not a number. Empty is 0.
bool LeValor(std::string_view texto, int64_t& valor);
// Ten-thousandths as text with the comma ("1234,50").
std::string FormataValor(int64_t valor, int decimais = 2);
std::string Utf8DoArquivo(std::string_view bytes);

// Base × rate rounded half up at the cent, in exact integer arithmetic. Base and rate in
// ten-thousandths; `percentual`: the rate is a percentage, otherwise an amount per unit.
struct TProdutoAoCentavo {
  int64_t Valor = 0;   // ten-thousandths, a whole number of cents
  bool Empate = false; // the exact product ended in half a cent (.xx5)
  bool NaFaixa = true; // false: beyond any amount a field can hold (Valor is then 0)
};
TProdutoAoCentavo ProdutoAoCentavo(int64_t base, int64_t aliquota, bool percentual);
