#pragma once
// Internal state of TValidadorEfd, shared by the files of each concern.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "EstabelecimentosEfd.h"
#include "CreditosEfd.h"
#include "RegrasDocumentos.h"
#include "ValidadorEfd.h"
#include "VerificacaoEfd.h"

// Which block 0 list a field's code must be found in.
enum class TReferencia : uint8_t { Nenhuma, Participante, Item, Unidade, Natureza, InfComplementar, Conta };
inline constexpr int kReferencias = 7;

// Checks that depend on what a field means rather than on its form.
enum class TSentido : uint8_t { Nenhum, Cnpj, Cpf, CnpjOuCpf, Municipio, Uf, Cfop, Chave, ChaveReferida, Cst };

struct TCampoPlano {
  const TCampoLayout* Layout = nullptr;
  TReferencia Usa = TReferencia::Nenhuma;
  TReferencia Define = TReferencia::Nenhuma;
  TSentido Sentido = TSentido::Nenhum;
};

// A register's fields in one version, with the positions the checks need.
struct TPlanoRegistro {
  std::vector<TCampoPlano> Campos;
  int CodMod = -1, Ser = -1, NumDoc = -1;
  // Read on every detail line by several checks.
  int CodSit = -1, Cfop = -1, NatBcCred = -1, IndOrigCred = -1, VlPis = -1, VlCofins = -1, CodCta = -1;
  std::array<int, 2> Cst{-1, -1}, Base{-1, -1}, Aliq{-1, -1};  // [0] PIS, [1] COFINS
  std::vector<int> Referencias;  // positions in Campos of fields that define or use a block 0 code
  int Indice(std::string_view nome) const;
};

struct TValorM {
  int64_t Linha = 0;
  std::string Reg;
  std::vector<int64_t> V;  // by field position, 0 when empty
  bool Presente = false;
};

// The codes of one block 0 list in the order of their lines, with where each was defined and
// whether it is used. A file may define a million codes: their bytes share one buffer and an
// open-addressing index finds them, with no allocation per code and no copy per lookup.
class TTabelaCodigos {
 public:
  struct TDefinicao {
    int64_t Linha = 0;
    int64_t Estabelecimento = 0;  // line of its 0140; codes repeat only under different ones
    bool Usado = false;
  };
  TDefinicao* Busca(std::string_view codigo);
  // The definition already there (false) or the one just added (true).
  std::pair<TDefinicao*, bool> Insere(std::string_view codigo, const TDefinicao& definicao);
  size_t Tamanho() const { return entradas_.size(); }
  std::string_view Codigo(size_t i) const { return {bytes_.data() + entradas_[i].Inicio, entradas_[i].Tamanho}; }
  const TDefinicao& Definicao(size_t i) const { return entradas_[i].D; }

 private:
  struct TEntrada {
    uint64_t Inicio = 0;
    uint32_t Tamanho = 0;
    TDefinicao D;
  };
  // The slot of `codigo`: holding it, or the empty one where it goes.
  size_t Posicao(std::string_view codigo, uint64_t hash) const;
  void Cresce();
  std::string bytes_;
  std::vector<TEntrada> entradas_;
  std::vector<uint64_t> indice_;  // high 32 bits of the hash, then entry + 1; 0: empty
};

struct TValidadorEfd::TEstado : TAchadosEfd {
  const TLayoutEfd& Layout = TLayoutEfd::Instancia();
  TResultadoValidacao R;
  TArquivoEfd Arquivo;
  std::vector<std::array<TPlanoRegistro, kUltimaVersaoEfd + 1>> Planos;
  // The checks added beside the base ones, and which of them read each register.
  std::vector<std::unique_ptr<TVerificacaoEfd>> Verificacoes;
  std::vector<std::vector<TVerificacaoEfd*>> VerificacoesDoRegistro;
  // Lines with UTF-8 sequences: the first one and how many.
  int64_t PrimeiraLinhaUtf8 = 0, LinhasUtf8 = 0;

  // Structure.
  int Bloco = -1;
  bool BlocoFechado = true;
  int64_t LinhasBloco = 0;
  bool IndMovSemDados = false, BlocoTemDados = false;
  std::array<bool, 10> BlocoVisto{};
  std::array<const TRegistroLayout*, 8> Aberto{};
  std::array<int64_t, 8> AbertoLinha{};
  std::vector<int64_t> UltimoPai;   // by register: parent line of its last occurrence
  std::vector<int64_t> Contagem;    // lines per register
  std::vector<int64_t> NoBloco;     // lines per register in the current block
  bool Fim9999 = false;
  int64_t Linhas = 0;
  // 9900 entries: code → (count, line).
  std::map<std::string, std::pair<int64_t, int64_t>> Reg9900;
  int64_t Linhas9 = 0;

  // Block 0 code sets: code → where it was defined and whether it is used.
  std::array<TTabelaCodigos, kReferencias> Codigos;

  // Block M.
  TValorM M100, M200, M400, M500, M600, M800;
  int64_t SomaM105 = 0, SomaM505 = 0, SomaM410 = 0, SomaM810 = 0;
  std::array<int64_t, 2> SomaM210Nc{}, SomaM210Cum{};  // [0] M210, [1] M610
  // Assessment: (tax, rate, credit?) → base of details / of block M, and a line of block M.
  std::map<std::tuple<int, int64_t, bool>, int64_t> BaseDetalhe, BaseM;
  std::map<std::tuple<int, int64_t, bool>, std::pair<int64_t, std::string>> LinhaM;
  TEstabelecimentosEfd Estabelecimentos;
  TConferenciaCreditos Creditos;

  // Documents' content (RegrasDocumentos.cpp).
  TRegrasDocumentos Documentos{[this](const TRegraEfd& regra, int64_t linha, std::string_view reg, std::string_view campo,
                                      std::string_view valor, std::string mensagem) {
    Achado(regra, linha, reg, campo, valor, std::move(mensagem));
  }};

  void Achado(const TRegraEfd& regra, int64_t linha, std::string_view reg, std::string_view campo,
              std::string_view valor, std::string mensagem) override;
  bool Guarda() const override { return !R.Cheio(); }
  const TPlanoRegistro& Plano(const TRegistroLayout& r) const;
  void ChecaCampos(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p);
  void ChecaReferencias(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p);
  void BlocoM(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p);
  void FechaPendentesM();
  void AcumulaDetalhe(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p);
  void ConcluiApuracao();
  void ConcluiReferencias();
};
