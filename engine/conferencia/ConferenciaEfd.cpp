/*
 * Reads an EFD-Contribuições file line by line and sums its figures into the tables of a
 * conference. TLeitura gets each line through Linha, which takes the version from 0000 first and
 * tracks the current establishment and document direction. Linha routes documents, detail lines
 * with a CST, block M and registers 1100/1500 to their own handlers, and each handler adds to
 * keyed TSomas. The field positions of each register come from a plan built once from the layout
 * for the file's version. Conclui, called after the last line, turns the sums into tables,
 * including one that checks block M against the details and block 1.
 */
#include "ConferenciaEfd.h"

#include <array>
#include <fstream>
#include <map>
#include <unordered_map>

#include "CodigoCredito.h"
#include "validacao/LayoutEfd.h"
#include "validacao/LeitorEfd.h"

namespace {

// Parts of a TSomas key are joined by this byte and split back by Partes.
constexpr char kSep = '\x1f';
// Index t of every per-tax array: 0 is PIS and 1 is COFINS; the text also labels the tax in keys.
const char* const kTributos[2] = {"PIS", "COFINS"};
const char* const kTotal = "Total";

// Sums by a key of several parts joined by kSep, kept in key order.
struct TSomas {
  // Each key maps to NValores running sums in raw Currency units; the ordered map lists keys
  // sorted in the tables.
  std::map<std::string, std::vector<int64_t>, std::less<>> M;
  size_t NValores = 0;
  explicit TSomas(size_t n = 1) : NValores(n) {}
  // Returns the sums of a key, creating them zeroed on first use, so callers simply add with +=.
  std::vector<int64_t>& Em(const std::string& chave) {
    auto it = M.find(chave);
    if (it == M.end()) it = M.emplace(chave, std::vector<int64_t>(NValores, 0)).first;
    return it->second;
  }
};

// Splits at every kSep. An empty key gives one empty part, and a trailing separator gives a
// trailing empty part, so empty parts of a Chave come back.
std::vector<std::string> Partes(std::string_view chave) {
  std::vector<std::string> p;
  size_t i = 0;
  for (;;) {
    const size_t j = chave.find(kSep, i);
    p.emplace_back(chave.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) return p;
    i = j + 1;
  }
}

// Joins the parts with kSep between them by appending one after each part and popping the last.
// Chave("x", "") keeps the separator, so the empty second part survives.
template <typename... T>
std::string Chave(const T&... partes) {
  std::string s;
  ((s += partes, s += kSep), ...);
  s.pop_back();
  return s;
}

// Packs a four-character register name into one number as the key of planos_; names of any other
// length all get 0.
uint32_t Codigo(std::string_view reg) {
  if (reg.size() != 4) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(reg[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(reg[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(reg[2])) << 8 | static_cast<unsigned char>(reg[3]);
}

// Two decimal digits give 0 to 99; anything else gives -1, which no CST test below accepts.
int Cst(std::string_view s) {
  if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return -1;
  return (s[0] - '0') * 10 + (s[1] - '0');
}

// CST 99 counts as revenue only on exits.
bool CstDeReceita(int c, bool entrada) { return (c >= 1 && c <= 49) || (c == 99 && !entrada); }
bool CstDeCredito(int c) { return (c >= 50 && c <= 56) || (c >= 60 && c <= 66); }
// CST 5 is in both this set and CstSemContribuicao, so its revenue feeds both the contribution and
// the no-contribution sums.
bool CstDaContribuicao(int c) { return c == 1 || c == 2 || c == 3 || c == 5; }
bool CstSemContribuicao(int c) { return c >= 4 && c <= 9; }

// Registers that are documents in the table of documents: the field with their value, and
// whether they are entries when they carry no IND_OPER.
struct TDocumento {
  const char* Reg;
  const char* Valor;
  char Operacao;  // 'E' entry, 'S' exit, 0 from IND_OPER
};
// A document with an empty Valor (C490, C860) is counted but adds no value.
constexpr std::array<TDocumento, 18> kDocumentos{{
    {"A100", "VL_DOC", 0},
    {"C100", "VL_DOC", 0},
    {"C180", "VL_TOT_ITEM", 'S'},
    {"C190", "VL_TOT_ITEM", 'E'},
    {"C380", "VL_DOC", 'S'},
    {"C395", "VL_DOC", 'E'},
    {"C405", "VL_BRT", 'S'},
    {"C490", "", 'S'},
    {"C500", "VL_DOC", 'E'},
    {"C600", "VL_DOC", 'S'},
    {"C860", "", 'S'},
    {"D100", "VL_DOC", 0},
    {"D200", "VL_DOC", 'S'},
    {"D300", "VL_DOC", 'S'},
    {"D350", "VL_BRT", 'S'},
    {"D500", "VL_DOC", 0},
    {"D600", "VL_DOC", 'S'},
    {"F100", "VL_OPER", 0},
}};

// Detail registers of entries only (no IND_OPER of their own or of their document).
bool RegistroDeEntrada(std::string_view reg) {
  for (const char* r : {"C191", "C195", "C396", "C501", "C505", "F120", "F130", "F150", "F205", "F210"})
    if (reg == r) return true;
  return false;
}

// Turns COD_SIT into its label; an unknown code gives null, and the caller then shows the raw
// code.
const char* SituacaoTexto(std::string_view cod) {
  static const std::map<std::string_view, const char*> kTextos = {
      {"00", "00 regular"},         {"01", "01 extemporâneo"},
      {"02", "02 cancelado"},       {"03", "03 cancelado extemporâneo"},
      {"04", "04 denegado"},        {"05", "05 inutilizado"},
      {"06", "06 complementar"},    {"07", "07 complementar extemporâneo"},
      {"08", "08 regime especial"},
  };
  const auto it = kTextos.find(cod);
  return it == kTextos.end() ? nullptr : it->second;
}

// Positions of the fields a register's line is read by (index into TLinhaEfd::Campos, -1 absent).
struct TPlano {
  // Null when the layout has no such register; Linha then ignores every line of it.
  const TRegistroLayout* R = nullptr;
  std::vector<std::string_view> Nomes;  // Nomes[i] is the name of Campos[i]; [0] is REG
  // Detalhe is set when either tax has a CST field, and Entrada for registers that
  // RegistroDeEntrada lists. ValorBruto is set when the value is VL_ITEM, from which VL_DESC is
  // then subtracted.
  bool Detalhe = false, Entrada = false, ValorBruto = false;
  std::array<int, 2> Cst{-1, -1}, Base{-1, -1}, Aliq{-1, -1}, Quant{-1, -1}, AliqQuant{-1, -1}, Vl{-1, -1};
  int Valor = -1, Desc = -1, Cfop = -1, Nat = -1, IndOrig = -1, IndOper = -1;
  const TDocumento* Documento = nullptr;
  int CodMod = -1, CodSit = -1, VlDoc = -1;

  // Index 0 is REG, so a found field is always above 0 and -1 means absent; callers test > 0.
  int Indice(std::string_view nome) const {
    for (size_t i = 1; i < Nomes.size(); ++i)
      if (Nomes[i] == nome) return static_cast<int>(i);
    return -1;
  }
  // Takes the first listed name the register has, so the list order is the priority.
  int Primeiro(std::initializer_list<std::string_view> nomes) const {
    for (std::string_view n : nomes)
      if (int i = Indice(n); i > 0) return i;
    return -1;
  }
};

// Principal is the index of the table's main value column.
TTabelaConferencia Nova(const char* nome, std::string titulo, std::vector<std::string> chaves,
                        std::vector<TColunaValor> valores, int principal = 0) {
  TTabelaConferencia t;
  t.Nome = nome;
  t.Titulo = std::move(titulo);
  t.Chaves = std::move(chaves);
  t.Valores = std::move(valores);
  t.Principal = principal;
  return t;
}

// Holds all running sums of one file; Linha must see every line in file order, then Conclui is
// called once.
class TLeitura {
 public:
  explicit TLeitura(std::string arquivo) { c_.Arquivo = std::move(arquivo); }
  void Linha(const TLinhaEfd& l);
  TConferencia Conclui();

 private:
  const TPlano& Plano(std::string_view reg);
  // Index 0 (REG), -1 and any index past a short line all give the empty field.
  std::string_view Campo(const TLinhaEfd& l, int i) const {
    return i > 0 && i < static_cast<int>(l.Campos.size()) ? l.Campos[i] : std::string_view();
  }
  int64_t Valor(const TLinhaEfd& l, int i);
  int64_t Valor(const TLinhaEfd& l, const TPlano& p, std::string_view nome) { return Valor(l, p.Indice(nome)); }
  void Detalhe(const TLinhaEfd& l, const TPlano& p);
  void Documento(const TLinhaEfd& l, const TPlano& p);
  void BlocoM(const TLinhaEfd& l, const TPlano& p, std::string_view reg);
  void Bloco1(const TLinhaEfd& l, const TPlano& p, int t);

  // Tables.
  void TabelaPorEstabelecimento(TSomas& s, TTabelaConferencia& t);
  TTabelaConferencia TabelaBlocoM();
  TTabelaConferencia TabelaBlocoMRegistros();

  // The conference being built; Conclui moves it out.
  TConferencia c_;
  const TLayoutEfd& layout_ = TLayoutEfd::Instancia();
  // Plans keyed by packed register code; they are cleared on each 0000 because the version changes
  // a register's fields.
  std::unordered_map<uint32_t, TPlano> planos_;
  std::string estab_;       // CNPJ of the last X010; empty in blocks 0, M, 1
  char operacao_ = 0;       // IND_OPER of the last document: '0' entry, '1' exit
  std::string modeloC400_;  // COD_MOD of the last C400, for its C405

  // Estab · Reg · Operação · Modelo · Situação → count, value
  TSomas docs_{2};
  // Estab · Tributo · CST · CFOP · Alíquota → lines, value, base, contribution
  TSomas receitas_{4};
  // Estab · Tributo · CST · NAT_REC → revenue (details have no NAT_REC; M410/M810 do)
  TSomas naoTrib_{1};
  // Estab · Tributo · COD_CRED · NAT_BC_CRED · CST · Alíquota → lines, base, credit
  TSomas creditos_{3};

  // Company-wide, for block M against the details. [t] PIS, COFINS.
  std::array<TSomas, 2> contribDet_{TSomas(2), TSomas(2)};  // rate → base, contribution
  std::array<TSomas, 2> credDet_{TSomas(2), TSomas(2)};     // COD_CRED · rate → base, credit
  std::array<TSomas, 2> cred105Det_{TSomas(1), TSomas(1)};  // COD_CRED · NAT · CST → base
  std::array<TSomas, 2> naoTribDet_{TSomas(1), TSomas(1)};  // CST → revenue

  // rate → VL_BC_CONT, VL_CONT_APUR, base adjustments (additions − reductions), the rate in percent
  std::array<TSomas, 2> contribM_{TSomas(4), TSomas(4)};
  std::array<TSomas, 2> credM_{TSomas(2), TSomas(2)};  // COD_CRED · rate → base, credit
  std::array<TSomas, 2> cred105M_{TSomas(1), TSomas(1)};
  std::array<TSomas, 2> naoTribM_{TSomas(1), TSomas(1)};     // CST → VL_TOT_REC
  std::array<TSomas, 2> naoTribNatM_{TSomas(1), TSomas(1)};  // CST · NAT_REC → VL_REC
  std::array<TSomas, 2> recolherM_{TSomas(1), TSomas(1)};    // COD_REC → VL_DEBITO
  // M200/M600 fields by name, and the sums of the M210/M610, M100/M500 and their children.
  std::array<std::map<std::string, int64_t, std::less<>>, 2> m200_, somaM_;
  // Records whether any M200/M600 was read, so the checks against it are skipped when there is
  // none.
  std::array<bool, 2> temM200_{};
  // COD_CRED of the last M100/M500, which files the M105/M505 lines after it.
  std::array<std::string, 2> codCredAtual_;
  std::array<int, 2> cstM400Atual_{-1, -1};
  // CST of the last M400/M800, which files the M410/M810 lines after it.
  std::array<std::string, 2> cstM400Texto_;
  // 1100/1500: origin period · ORIG_CRED · COD_CRED → the five balances
  std::array<TSomas, 2> saldos_{TSomas(5), TSomas(5)};
  // From 1100/1500: credit of other periods used in this file, and the closing balance of the
  // file's own period.
  std::array<int64_t, 2> usadoAnteriores_{}, saldoDoPeriodo1100_{};
  bool tem1100_ = false;
};

// Builds and caches a register's plan: REG, then the field names the layout gives for this file's
// version, then the positions the handlers read. Only blocks A, C, D and F look for tax fields.
// IND_OPER and the document fields are looked up for any register.
const TPlano& TLeitura::Plano(std::string_view reg) {
  const uint32_t cod = Codigo(reg);
  auto it = planos_.find(cod);
  if (it != planos_.end()) return it->second;
  TPlano p;
  p.R = layout_.Busca(reg);
  p.Nomes.emplace_back("REG");
  if (p.R) {
    for (const TCampoLayout* c : p.R->CamposDaVersao(c_.CodVer)) p.Nomes.emplace_back(c->Nome);
    const char bloco = p.R->Bloco;
    if (bloco == 'A' || bloco == 'C' || bloco == 'D' || bloco == 'F') {
      const char* sufixo[2] = {"PIS", "COFINS"};
      for (int t = 0; t < 2; ++t) {
        const std::string s = sufixo[t];
        p.Cst[t] = p.Indice("CST_" + s);
        // Alternative field names are tried in order, so VL_BC_EST serves only when VL_BC_x is
        // absent.
        p.Base[t] = p.Primeiro({"VL_BC_" + s, "VL_BC_EST"});
        p.Aliq[t] = p.Primeiro({"ALIQ_" + s, "ALIQ_" + s + "_PERC"});
        p.Quant[t] = p.Indice("QUANT_BC_" + s);
        p.AliqQuant[t] = p.Primeiro({"ALIQ_" + s + "_QUANT", "ALIQ_" + s + "_R"});
        p.Vl[t] = p.Primeiro({"VL_" + s, "VL_CRED_" + s});
      }
      p.Detalhe = p.Cst[0] > 0 || p.Cst[1] > 0;
      // The first of these fields the register has becomes the line's value, so VL_ITEM wins over
      // VL_DOC on an item.
      p.Valor = p.Primeiro({"VL_ITEM", "VL_OPR", "VL_OPER", "VL_OPER_DEP", "VL_REC_CAIXA", "VL_REC_COMP", "VL_TOT_REC",
                            "VL_BRT", "VL_BC_CRED", "VL_TOT_EST", "VL_DOC"});
      p.ValorBruto = p.Valor > 0 && p.Nomes[p.Valor] == "VL_ITEM";
      p.Desc = p.Indice("VL_DESC");
      p.Cfop = p.Indice("CFOP");
      p.Nat = p.Indice("NAT_BC_CRED");
      p.IndOrig = p.Indice("IND_ORIG_CRED");
      p.Entrada = RegistroDeEntrada(reg);
    }
    p.IndOper = p.Indice("IND_OPER");
    for (const TDocumento& d : kDocumentos)
      if (reg == d.Reg) {
        p.Documento = &d;
        p.CodMod = p.Indice("COD_MOD");
        p.CodSit = p.Indice("COD_SIT");
        // A document without a value field gets -1, which Valor reads as 0.
        p.VlDoc = *d.Valor ? p.Indice(d.Valor) : -1;
      }
  }
  // References to unordered_map elements survive rehashing, so the returned plan stays valid until
  // planos_ is cleared.
  return planos_.emplace(cod, std::move(p)).first->second;
}

// Reads a decimal field as raw Currency units. An empty or absent field gives 0. An unreadable one
// gives 0 too, with a warning for only the first 20 in the file.
int64_t TLeitura::Valor(const TLinhaEfd& l, int i) {
  const std::string_view s = Campo(l, i);
  if (s.empty()) return 0;
  Currency v;
  if (LeDecimal(s, v)) return v.Raw();
  if (++c_.ValoresIlegiveis <= 20) {
    // The line may have more fields than the plan has names; the warning then names REG.
    const int n = i < static_cast<int>(Plano(l.Campos[0]).Nomes.size()) ? i : 0;
    c_.Avisos.push_back("linha " + std::to_string(l.Numero) + ", " + std::string(l.Campos[0]) + " " +
                        std::string(Plano(l.Campos[0]).Nomes[n]) + ": valor ilegível \"" + std::string(s) +
                        "\", contado como 0");
  }
  return 0;
}

// Builds the rate label used in keys. A per-unit rate shows aliqQuant with " por unidade", so it
// never merges with a percent rate of the same digits.
std::string Aliquota(int64_t aliq, int64_t aliqQuant, bool porUnidade) {
  if (porUnidade) return FormataDecimal(Currency::FromRaw(aliqQuant), 4) + " por unidade";
  return FormataDecimal(Currency::FromRaw(aliq), 4);
}

// Counts every line, but reads only registers the layout knows; REG is always the first field.
void TLeitura::Linha(const TLinhaEfd& l) {
  ++c_.Linhas;
  if (l.Campos.empty()) return;
  const std::string_view reg = l.Campos[0];
  if (reg == "0000") {
    // The version decides the fields of every other register: read it before any plan.
    const std::string_view ver = l.Campos.size() > 1 ? l.Campos[1] : std::string_view();
    // The version is the last character of the field, so "006" gives 6; a value out of range falls
    // back to the latest version.
    c_.CodVer = ver.size() == 3 ? (ver[2] - '0') : 0;
    if (c_.CodVer < 1 || c_.CodVer > kUltimaVersaoEfd) c_.CodVer = kUltimaVersaoEfd;
    // Plans built before this line used another version's fields.
    planos_.clear();
  }
  const TPlano& p = Plano(reg);
  if (!p.R) return;
  if (reg == "0000") {
    // ddmmaaaa becomes dd/mm/aaaa; any other length is shown as it is.
    const auto data = [](std::string_view d) {
      return d.size() == 8
                 ? std::string(d.substr(0, 2)) + "/" + std::string(d.substr(2, 2)) + "/" + std::string(d.substr(4))
                 : std::string(d);
    };
    const std::string_view ini = Campo(l, p.Indice("DT_INI"));
    c_.DtIni = data(ini);
    c_.DtFin = data(Campo(l, p.Indice("DT_FIN")));
    // Periodo is aaaamm, taken from an eight-character DT_INI; otherwise it stays empty.
    if (ini.size() == 8) c_.Periodo = std::string(ini.substr(4, 4)) + std::string(ini.substr(2, 2));
    c_.Nome = std::string(Campo(l, p.Indice("NOME")));
    c_.Cnpj = std::string(Campo(l, p.Indice("CNPJ")));
    return;
  }
  const char bloco = p.R->Bloco;
  // A level-2 register of blocks A, C, D and F opens an establishment; its CNPJ keys every sum
  // until the next one.
  if (p.R->Nivel == 2 && (bloco == 'A' || bloco == 'C' || bloco == 'D' || bloco == 'F')) {
    estab_ = std::string(Campo(l, p.Indice("CNPJ")));
    return;
  }
  if (reg.size() == 4 && reg.substr(1) == "001") {
    if (bloco == 'M' || bloco == '1' || bloco == '9' || bloco == 'P' || bloco == 'I') estab_.clear();
    return;
  }
  // Documento runs before Detalhe, so the direction is set for this line's own details and for
  // those that follow.
  if (p.Documento) Documento(l, p);
  // C405 has no COD_MOD of its own; Documento uses the one kept here from its C400.
  if (reg == "C400") modeloC400_ = std::string(Campo(l, p.CodMod));
  if (p.Detalhe)
    Detalhe(l, p);
  else if (bloco == 'M')
    BlocoM(l, p, reg);
  else if (reg == "1100")
    Bloco1(l, p, 0);
  else if (reg == "1500")
    Bloco1(l, p, 1);
}

// Counts a document under establishment, register, direction, model and status, and sets operacao_
// for the details after it.
void TLeitura::Documento(const TLinhaEfd& l, const TPlano& p) {
  const std::string_view reg = l.Campos[0];
  std::string_view oper = p.IndOper > 0 ? Campo(l, p.IndOper) : std::string_view();
  // The direction of the detail lines that follow; F100 is its own detail line.
  if (p.IndOper > 0)
    operacao_ = oper.empty() ? 0 : oper[0];
  else
    operacao_ = p.Documento->Operacao == 'E' ? '0' : '1';
  if (reg == "F100") operacao_ = 0;
  std::string operacao = p.Documento->Operacao == 'E' ? "Entrada" : p.Documento->Operacao == 'S' ? "Saída" : "";
  // With no fixed direction, IND_OPER "0" is Entrada, any other non-empty value is Saída, and an
  // empty one stays blank.
  if (operacao.empty()) operacao = oper == "0" ? "Entrada" : oper.empty() ? "" : "Saída";
  std::string modelo = reg == "C405" ? modeloC400_ : std::string(Campo(l, p.CodMod));
  std::string situacao;
  if (p.CodSit > 0) {
    const std::string_view s = Campo(l, p.CodSit);
    const char* texto = SituacaoTexto(s);
    situacao = texto ? texto : std::string(s);
  }
  auto& v = docs_.Em(Chave(estab_, std::string(reg), operacao, modelo, situacao));
  // 10000 raw units is 1 at Currency's four decimals, so the count column shows whole documents.
  v[0] += 10000;
  v[1] += Valor(l, p.VlDoc);
}

// Adds one detail line to the revenue or credit sums, once for each tax whose CST field exists.
void TLeitura::Detalhe(const TLinhaEfd& l, const TPlano& p) {
  const std::string_view reg = l.Campos[0];
  bool entrada = p.Entrada;
  // F100 states its own direction. A and D details, and C170, take entry from the last document
  // when its IND_OPER was "0". All others keep their plan's Entrada.
  if (reg == "F100")
    entrada = Campo(l, p.IndOper) == "0";
  else if (!entrada && (reg[0] == 'A' || reg == "C170" || reg[0] == 'D') && operacao_ == '0')
    entrada = true;
  // Item values are net of discount: VL_ITEM 100 with VL_DESC 10 counts 90.
  const int64_t valor = Valor(l, p.Valor) - (p.ValorBruto ? Valor(l, p.Desc) : 0);
  const std::string cfop(Campo(l, p.Cfop));
  for (int t = 0; t < 2; ++t) {
    if (p.Cst[t] < 0) continue;
    const int cst = Cst(Campo(l, p.Cst[t]));
    const bool receita = CstDeReceita(cst, entrada), credito = CstDeCredito(cst);
    // CSTs that are neither revenue nor credit are skipped, for example 57, 70, or 99 on an entry.
    if (!receita && !credito) continue;
    const int64_t aliq = Valor(l, p.Aliq[t]), aliqQuant = Valor(l, p.AliqQuant[t]);
    // A zero percent rate with a nonzero unit rate means per-unit taxation, and the base is then
    // the quantity.
    const bool porUnidade = aliq == 0 && aliqQuant != 0;
    const int64_t base = porUnidade ? Valor(l, p.Quant[t]) : Valor(l, p.Base[t]);
    const int64_t vl = Valor(l, p.Vl[t]);
    const std::string aliquota = Aliquota(aliq, aliqQuant, porUnidade);
    const std::string cstTexto(Campo(l, p.Cst[t]));
    if (receita) {
      // Revenue is kept per establishment for display and, company-wide, for the block M checks.
      auto& r = receitas_.Em(Chave(estab_, std::string(kTributos[t]), cstTexto, cfop, aliquota));
      r[0] += 10000, r[1] += valor, r[2] += base, r[3] += vl;
      if (CstSemContribuicao(cst)) {
        naoTrib_.Em(Chave(estab_, std::string(kTributos[t]), cstTexto, std::string())).at(0) += valor;
        naoTribDet_[t].Em(cstTexto).at(0) += valor;
      }
      if (CstDaContribuicao(cst)) {
        auto& c = contribDet_[t].Em(aliquota);
        c[0] += base, c[1] += vl;
      }
      continue;
    }
    std::string natureza(Campo(l, p.Nat));
    // Lines without NAT_BC_CRED take it from their CFOP; a CFOP outside the table leaves it empty.
    if (natureza.empty() && !cfop.empty()) natureza = NaturezaDoCfop(cfop);
    TLinhaCredito lc;
    lc.Cst = cst;
    lc.PorUnidade = porUnidade;
    // The raw values of 1,65% for PIS and 7,60% for COFINS at four decimals.
    lc.Basica = aliq == (t == 0 ? 16500 : 76000);
    lc.Importacao = (!cfop.empty() && cfop[0] == '3') || Campo(l, p.IndOrig) == "1";
    lc.Natureza = natureza;
    const std::string cod = CodigoCredito(lc);
    // The same credit line feeds three sums: per establishment, COD_CRED by rate against
    // M100/M500, and by nature and CST against M105/M505.
    auto& c = creditos_.Em(Chave(estab_, std::string(kTributos[t]), cod, natureza, cstTexto, aliquota));
    c[0] += 10000, c[1] += base, c[2] += vl;
    auto& m = credDet_[t].Em(Chave(cod, aliquota));
    m[0] += base, m[1] += vl;
    cred105Det_[t].Em(Chave(cod, natureza, cstTexto)).at(0) += base;
  }
}

// Registers from M500 up to, but not including, M990 are COFINS, and the rest PIS. The helper e
// picks each branch for the PIS or COFINS name, so one branch serves both registers of a pair.
void TLeitura::BlocoM(const TLinhaEfd& l, const TPlano& p, std::string_view reg) {
  const int t = (reg >= "M500" && reg < "M990") ? 1 : 0;
  auto& soma = somaM_[t];
  const auto campo = [&](std::string_view nome) { return Valor(l, p, nome); };
  const auto e = [&](const char* pis, const char* cofins) { return reg == (t == 0 ? pis : cofins); };
  if (e("M100", "M500")) {
    const std::string sufixo = kTributos[t];
    const int64_t aliq = campo("ALIQ_" + sufixo), aliqQuant = campo("ALIQ_" + sufixo + "_QUANT");
    const bool porUnidade = aliq == 0 && aliqQuant != 0;
    const int64_t base = porUnidade ? campo("QUANT_BC_" + sufixo) : campo("VL_BC_" + sufixo);
    // Remembered for the M105/M505 children that follow.
    codCredAtual_[t] = std::string(Campo(l, p.Indice("COD_CRED")));
    auto& m = credM_[t].Em(Chave(codCredAtual_[t], Aliquota(aliq, aliqQuant, porUnidade)));
    m[0] += base, m[1] += campo("VL_CRED");
    soma["VL_CRED"] += campo("VL_CRED");
    soma["VL_CRED_DISP"] += campo("VL_CRED_DISP");
    soma["VL_CRED_DESC"] += campo("VL_CRED_DESC");
    soma["SLD_CRED"] += campo("SLD_CRED");
    soma["M100_AJUS_ACRES"] += campo("VL_AJUS_ACRES");
    soma["M100_AJUS_REDUC"] += campo("VL_AJUS_REDUC");
  } else if (e("M105", "M505")) {
    const std::string sufixo = kTributos[t];
    cred105M_[t]
        .Em(Chave(codCredAtual_[t], std::string(Campo(l, p.Indice("NAT_BC_CRED"))),
                  std::string(Campo(l, p.Indice("CST_" + sufixo)))))
        .at(0) += campo("VL_BC_" + sufixo);
  } else if (e("M110", "M510")) {
    // IND_AJ "1" is an addition; any other value counts as a reduction.
    soma[Campo(l, p.Indice("IND_AJ")) == "1" ? "M110_ACRES" : "M110_REDUC"] += campo("VL_AJ");
  } else if (e("M200", "M600")) {
    temM200_[t] = true;
    // Every field is summed by name, so several M200 lines add up.
    for (size_t i = 1; i < p.Nomes.size(); ++i) m200_[t][std::string(p.Nomes[i])] += Valor(l, static_cast<int>(i));
  } else if (e("M205", "M605")) {
    recolherM_[t].Em(std::string(Campo(l, p.Indice("COD_REC")))).at(0) += campo("VL_DEBITO");
  } else if (e("M210", "M610")) {
    const std::string sufixo = kTributos[t];
    const int64_t aliq = campo("ALIQ_" + sufixo), aliqQuant = campo("ALIQ_" + sufixo + "_QUANT");
    const bool porUnidade = aliq == 0 && aliqQuant != 0;
    const int64_t base = porUnidade ? campo("QUANT_BC_" + sufixo) : campo("VL_BC_CONT");
    auto& m = contribM_[t].Em(Aliquota(aliq, aliqQuant, porUnidade));
    m[0] += base, m[1] += campo("VL_CONT_APUR");
    m[2] += campo("VL_AJUS_ACRES_BC_" + sufixo) - campo("VL_AJUS_REDUC_BC_" + sufixo);
    // The percent rate is stored, not summed, so the contribution can be recomputed later; a
    // per-unit rate stores 0, which makes that check compare with the details' own contribution.
    m[3] = porUnidade ? 0 : aliq;
    soma["VL_CONT_APUR"] += campo("VL_CONT_APUR");
    soma["VL_AJUS_ACRES"] += campo("VL_AJUS_ACRES");
    soma["VL_AJUS_REDUC"] += campo("VL_AJUS_REDUC");
    soma["VL_CONT_PER"] += campo("VL_CONT_PER");
    soma["AJUS_ACRES_BC"] += campo("VL_AJUS_ACRES_BC_" + sufixo);
    soma["AJUS_REDUC_BC"] += campo("VL_AJUS_REDUC_BC_" + sufixo);
    // Remembers whether this version's M210 has base-adjustment fields, so the M215 check appears
    // only then.
    soma["TEM_AJUS_BC"] = soma["TEM_AJUS_BC"] || p.Indice("VL_AJUS_ACRES_BC_" + sufixo) > 0;
  } else if (e("M215", "M615")) {
    soma[Campo(l, p.Indice("IND_AJ_BC")) == "1" ? "M215_ACRES" : "M215_REDUC"] += campo("VL_AJ_BC");
  } else if (e("M220", "M620")) {
    soma[Campo(l, p.Indice("IND_AJ")) == "1" ? "M220_ACRES" : "M220_REDUC"] += campo("VL_AJ");
  } else if (e("M400", "M800")) {
    // Sets the CST that the next M410/M810 lines are filed under.
    cstM400Texto_[t] = std::string(Campo(l, p.Indice(t == 0 ? "CST_PIS" : "CST_COFINS")));
    naoTribM_[t].Em(cstM400Texto_[t]).at(0) += campo("VL_TOT_REC");
  } else if (e("M410", "M810")) {
    const std::string nat(Campo(l, p.Indice("NAT_REC")));
    naoTribNatM_[t].Em(Chave(cstM400Texto_[t], nat)).at(0) += campo("VL_REC");
  }
}

// Sums one 1100/1500 line by origin period, origin and code. The file's own period adds its
// closing balance; other periods add the part of them this file used.
void TLeitura::Bloco1(const TLinhaEfd& l, const TPlano& p, int t) {
  tem1100_ = true;
  const std::string per(Campo(l, p.Indice("PER_APU_CRED")));
  auto& s = saldos_[t].Em(
      Chave(per, std::string(Campo(l, p.Indice("ORIG_CRED"))), std::string(Campo(l, p.Indice("COD_CRED")))));
  const char* campos[5] = {"VL_TOT_CRED_APU", "VL_CRED_DESC_PA_ANT", "SD_CRED_DISP_EFD", "VL_CRED_DESC_EFD",
                           "SLD_CRED_FIM"};
  for (int i = 0; i < 5; ++i) s[i] += Valor(l, p, campos[i]);
  // PER_APU_CRED is "mmaaaa"; the period is "aaaamm".
  const bool doPeriodo = per.size() == 6 && per.substr(2) + per.substr(0, 2) == c_.Periodo;
  if (doPeriodo)
    saldoDoPeriodo1100_[t] += Valor(l, p, "SLD_CRED_FIM");
  else
    usadoAnteriores_[t] += Valor(l, p, "VL_CRED_DESC_EFD");
}

// Rows per establishment and the total of every establishment; the rows of one establishment are
// kept when it is the only one, so that two months always compare row by row.
void TLeitura::TabelaPorEstabelecimento(TSomas& s, TTabelaConferencia& t) {
  // First pass totals each key without its establishment, which is the text up to the first kSep.
  std::map<std::string, std::vector<int64_t>, std::less<>> total;
  for (const auto& [chave, v] : s.M) {
    const size_t sep = chave.find(kSep);
    const std::string resto = chave.substr(sep + 1);
    auto& tv = total[resto];
    tv.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) tv[i] += v[i];
  }
  const auto linha = [&](const std::string& estab, const std::string& resto, const std::vector<int64_t>& v) {
    TLinhaConferencia l;
    l.Chave = Partes(resto);
    l.Chave.insert(l.Chave.begin(), estab);
    for (int64_t x : v) l.Valores.emplace_back(Currency::FromRaw(x));
    t.Linhas.push_back(std::move(l));
  };
  // Second pass writes the establishment rows in key order, then the totals. Company-wide sums
  // with an empty establishment are labelled "(empresa)".
  for (const auto& [chave, v] : s.M) {
    const size_t sep = chave.find(kSep);
    linha(chave.substr(0, sep).empty() ? "(empresa)" : chave.substr(0, sep), chave.substr(sep + 1), v);
  }
  for (const auto& [resto, v] : total) linha(kTotal, resto, v);
}

// Lists the block M figures per tax from the summed M100/M210 fields and the M200 fields;
// operator[] makes fields never read count as 0.
TTabelaConferencia TLeitura::TabelaBlocoM() {
  TTabelaConferencia t = Nova(secao::kBlocoM, "Bloco M: contribuição, créditos, ajustes e o que se paga",
                              {"Tributo", "Item"}, {{"Valor", 2}});
  for (int i = 0; i < 2; ++i) {
    auto& s = somaM_[i];
    auto& m = m200_[i];
    const auto item = [&](const std::string& nome, int64_t v) {
      TLinhaConferencia l;
      l.Chave = {kTributos[i], nome};
      l.Valores = {Currency::FromRaw(v)};
      t.Linhas.push_back(std::move(l));
    };
    item("Contribuição apurada", s["VL_CONT_APUR"]);
    item("Ajustes de acréscimo da contribuição", s["VL_AJUS_ACRES"]);
    item("Ajustes de redução da contribuição", s["VL_AJUS_REDUC"]);
    item("Contribuição do período", m["VL_TOT_CONT_NC_PER"] + m["VL_TOT_CONT_CUM_PER"]);
    item("Créditos apurados no mês", s["VL_CRED"]);
    item("Créditos disponíveis no mês", s["VL_CRED_DISP"]);
    item("Créditos do mês descontados", m["VL_TOT_CRED_DESC"]);
    item("Créditos de períodos anteriores descontados", m["VL_TOT_CRED_DESC_ANT"]);
    item("Retenções e outras deduções", m["VL_RET_NC"] + m["VL_OUT_DED_NC"] + m["VL_RET_CUM"] + m["VL_OUT_DED_CUM"]);
    item("Saldo de créditos do mês a transportar", s["SLD_CRED"]);
    item("A recolher", m["VL_TOT_CONT_REC"]);
    for (const auto& [cod, v] : recolherM_[i].M) item("A recolher, código " + cod, v[0]);
  }
  return t;
}

// Each check becomes a row with block M, the other side and their difference, marked DIFERENÇA
// when they differ.
TTabelaConferencia TLeitura::TabelaBlocoMRegistros() {
  TTabelaConferencia t =
      Nova(secao::kBlocoMRegistros, "Bloco M contra os registros de detalhe e o bloco 1",
           {"Tributo", "Conferência", "Chave"}, {{"Bloco M", 2}, {"Registros", 2}, {"Diferença", 2}}, 2);
  t.ComSituacao = true;
  const auto linha = [&](int i, const std::string& conf, const std::string& chave, int64_t m, int64_t r) {
    TLinhaConferencia l;
    l.Chave = {kTributos[i], conf, chave};
    l.Valores = {Currency::FromRaw(m), Currency::FromRaw(r), Currency::FromRaw(m - r)};
    l.Destaque = m != r;
    l.Situacao = m == r ? "OK" : "DIFERENÇA";
    t.Linhas.push_back(std::move(l));
  };
  // Both sides of a comparison by key: every key of either side.
  const auto pares = [&](int i, const std::string& conf, const std::string& rotulo, TSomas& m, TSomas& d, size_t col) {
    // A key on one side only is paired with 0 on the other, so a group missing from one side shows
    // as a difference.
    std::map<std::string, std::pair<int64_t, int64_t>> p;
    for (const auto& [k, v] : m.M) p[k].first += v[col];
    for (const auto& [k, v] : d.M) p[k].second += v[col];
    for (const auto& [k, v] : p) {
      std::string chave;
      // Parts are joined by " · ", and an empty part shows as a dash.
      for (const std::string& parte : Partes(k)) chave += (chave.empty() ? "" : " · ") + (parte.empty() ? "—" : parte);
      linha(i, conf, rotulo + chave, v.first, v.second);
    }
  };
  for (int i = 0; i < 2; ++i) {
    auto& s = somaM_[i];
    auto& m = m200_[i];
    pares(i, "Base da contribuição (M" + std::string(i ? "610" : "210") + ")", "alíquota ", contribM_[i],
          contribDet_[i], 0);
    // What block M assesses at a rate is the details' base with its adjustments at that rate.
    for (const auto& [aliq, v] : contribM_[i].M) {
      // A rate the details never had reads as a zero base and contribution.
      auto& det = contribDet_[i].Em(aliq);
      int64_t esperado = det[1];
      // Example: a base of 1.000,00 and a rate of 1,65 are raw 10.000.000 and 16.500. The product
      // over the scale, rounded half away from zero, is 1650 cents, that is 16,50.
      if (v[3] != 0) {
        const __int128 p = static_cast<__int128>(det[0] + v[2]) * v[3];    // ten-thousandths², × 100 %
        const __int128 escala = static_cast<__int128>(10000) * 100 * 100;  // to cents
        const __int128 centavos = (p + (p >= 0 ? escala / 2 : -escala / 2)) / escala;
        // Back to raw units: cents × 100.
        esperado = static_cast<int64_t>(centavos * 100);
      }
      linha(i, "Contribuição apurada (M" + std::string(i ? "610" : "210") + ")",
            "(base dos registros ± ajustes) × alíquota " + aliq, v[1], esperado);
    }
    pares(i, "Base de crédito (M" + std::string(i ? "500" : "100") + ")", "COD_CRED · alíquota ", credM_[i],
          credDet_[i], 0);
    pares(i, "Crédito (M" + std::string(i ? "500" : "100") + ")", "COD_CRED · alíquota ", credM_[i], credDet_[i], 1);
    pares(i, "Base por natureza (M" + std::string(i ? "505" : "105") + ")", "COD_CRED · NAT_BC_CRED · CST ",
          cred105M_[i], cred105Det_[i], 0);
    pares(i, "Receita sem contribuição (M" + std::string(i ? "800" : "400") + ")", "CST ", naoTribM_[i], naoTribDet_[i],
          0);
    const std::string m200 = i ? "M600" : "M200";
    // The M200/M600 totals are checked only when such a register was read.
    if (temM200_[i]) {
      linha(i, "Contribuição do período (" + m200 + ")", "soma de VL_CONT_PER",
            m["VL_TOT_CONT_NC_PER"] + m["VL_TOT_CONT_CUM_PER"], s["VL_CONT_PER"]);
      linha(i, "Créditos do mês descontados (" + m200 + ")", "soma de VL_CRED_DESC", m["VL_TOT_CRED_DESC"],
            s["VL_CRED_DESC"]);
      linha(i, "Créditos de períodos anteriores (" + m200 + ")", std::string(i ? "1500" : "1100") + " VL_CRED_DESC_EFD",
            m["VL_TOT_CRED_DESC_ANT"], usadoAnteriores_[i]);
      int64_t pago = 0;
      for (const auto& [cod, v] : recolherM_[i].M) pago += v[0];
      linha(i, "A recolher (" + m200 + ")", std::string(i ? "M605" : "M205") + " VL_DEBITO", m["VL_TOT_CONT_REC"],
            pago);
    }
    // Base-adjustment rows appear only when the version has those fields; the other adjustment
    // rows appear only when either side is nonzero.
    if (s["TEM_AJUS_BC"])
      for (const char* lado : {"ACRES", "REDUC"})
        linha(i, std::string("Ajustes de ") + (lado[0] == 'A' ? "acréscimo" : "redução") + " da base",
              std::string(i ? "M615" : "M215"), s[std::string("AJUS_") + lado + "_BC"], s[std::string("M215_") + lado]);
    if (s["VL_AJUS_ACRES"] || s["M220_ACRES"])
      linha(i, "Ajustes de acréscimo da contribuição", i ? "M620" : "M220", s["VL_AJUS_ACRES"], s["M220_ACRES"]);
    if (s["VL_AJUS_REDUC"] || s["M220_REDUC"])
      linha(i, "Ajustes de redução da contribuição", i ? "M620" : "M220", s["VL_AJUS_REDUC"], s["M220_REDUC"]);
    if (s["M100_AJUS_ACRES"] || s["M110_ACRES"])
      linha(i, "Ajustes de acréscimo do crédito", i ? "M510" : "M110", s["M100_AJUS_ACRES"], s["M110_ACRES"]);
    if (s["M100_AJUS_REDUC"] || s["M110_REDUC"])
      linha(i, "Ajustes de redução do crédito", i ? "M510" : "M110", s["M100_AJUS_REDUC"], s["M110_REDUC"]);
    // What the month does not use must be carried, or it is lost.
    if (s["SLD_CRED"] != 0 || saldoDoPeriodo1100_[i] != 0)
      linha(i, "Saldo de crédito a transportar", std::string(i ? "1500" : "1100") + " do período, SLD_CRED_FIM",
            s["SLD_CRED"], saldoDoPeriodo1100_[i]);
  }
  return t;
}

// Builds the tables in a fixed order plus the headline totals, and moves c_ out, so it is called
// once.
TConferencia TLeitura::Conclui() {
  TTabelaConferencia docs =
      Nova(secao::kDocumentos, "Documentos por modelo e situação",
           {"Estabelecimento", "Registro", "Operação", "Modelo", "Situação"}, {{"Quantidade", 0}, {"Valor", 2}}, 1);
  TabelaPorEstabelecimento(docs_, docs);

  TTabelaConferencia rec = Nova(secao::kReceitas, "Receitas por CST, CFOP e alíquota",
                                {"Estabelecimento", "Tributo", "CST", "CFOP", "Alíquota"},
                                {{"Linhas", 0}, {"Valor", 2}, {"Base", 2}, {"Contribuição", 2}}, 1);
  TabelaPorEstabelecimento(receitas_, rec);

  // Details give the revenue per CST; block M adds its nature of revenue (NAT_REC).
  TTabelaConferencia nt =
      Nova(secao::kNaoTributadas, "Receitas sem contribuição por CST e natureza (NAT_REC do bloco M)",
           {"Estabelecimento", "Tributo", "CST", "NAT_REC"}, {{"Receita", 2}}, 0);
  TabelaPorEstabelecimento(naoTrib_, nt);
  // Block M's NAT_REC rows follow the detail rows, with the register name in the establishment
  // column.
  for (int t = 0; t < 2; ++t)
    for (const auto& [k, v] : naoTribNatM_[t].M) {
      TLinhaConferencia l;
      const auto p = Partes(k);
      l.Chave = {std::string("Bloco ") + (t ? "M800" : "M400"), kTributos[t], p[0], p.size() > 1 ? p[1] : ""};
      l.Valores = {Currency::FromRaw(v[0])};
      nt.Linhas.push_back(std::move(l));
    }

  TTabelaConferencia cred = Nova(secao::kCreditos, "Créditos por COD_CRED e NAT_BC_CRED",
                                 {"Estabelecimento", "Tributo", "COD_CRED", "NAT_BC_CRED", "CST", "Alíquota"},
                                 {{"Linhas", 0}, {"Base", 2}, {"Crédito", 2}}, 2);
  TabelaPorEstabelecimento(creditos_, cred);

  TTabelaConferencia saldos =
      Nova(secao::kSaldos, "Créditos de períodos anteriores e saldos (1100/1500)",
           {"Tributo", "Período de origem", "ORIG_CRED", "COD_CRED"},
           {{"Crédito apurado", 2}, {"Usado antes", 2}, {"Disponível", 2}, {"Usado no mês", 2}, {"Saldo final", 2}}, 4);
  for (int t = 0; t < 2; ++t)
    for (const auto& [k, v] : saldos_[t].M) {
      TLinhaConferencia l;
      const auto p = Partes(k);
      l.Chave = {kTributos[t]};
      l.Chave.insert(l.Chave.end(), p.begin(), p.end());
      for (int64_t x : v) l.Valores.emplace_back(Currency::FromRaw(x));
      saldos.Linhas.push_back(std::move(l));
    }

  c_.Tabelas = {std::move(docs), std::move(rec),          std::move(nt),    std::move(cred),
                TabelaBlocoM(),  TabelaBlocoMRegistros(), std::move(saldos)};
  // Revenue sums the PIS value column only, so a line with both taxes counts once.
  for (const auto& [k, v] : receitas_.M)
    if (Partes(k)[1] == kTributos[0]) c_.Receita += Currency::FromRaw(v[1]);
  c_.Creditos = Currency::FromRaw(somaM_[0]["VL_CRED"] + somaM_[1]["VL_CRED"]);
  c_.Recolher = Currency::FromRaw(m200_[0]["VL_TOT_CONT_REC"] + m200_[1]["VL_TOT_CONT_REC"]);
  return std::move(c_);
}

}  // namespace

// Finds a table by its section name; null when there is none.
const TTabelaConferencia* TConferencia::Tabela(std::string_view nome) const {
  for (const TTabelaConferencia& t : Tabelas)
    if (t.Nome == nome) return &t;
  return nullptr;
}

// aaaamm is shown as mm/aaaa; any other length is shown as it is.
std::string TConferencia::PeriodoTexto() const {
  return Periodo.size() == 6 ? Periodo.substr(4) + "/" + Periodo.substr(0, 4) : Periodo;
}

// The conference is concluded even on error, so the figures of the lines read are kept.
TConferencia ConfereConteudoEfd(std::istream& entrada, const std::string& nomeArquivo) {
  TLeitura leitura(nomeArquivo);
  TLeitorEfd leitor(entrada);
  TLinhaEfd linha;
  while (leitor.Proxima(linha)) leitura.Linha(linha);
  TConferencia c = leitura.Conclui();
  // A read error wins over a missing 0000 in the message. The period is empty when no 0000 with an
  // eight-character DT_INI was read.
  if (leitor.ErroDeLeitura()) {
    c.Legivel = false;
    c.Erro = "erro de leitura no arquivo " + nomeArquivo;
  } else if (c.Periodo.empty()) {
    c.Legivel = false;
    c.Erro = "o arquivo " + nomeArquivo + " não tem o registro 0000 de um arquivo EFD-Contribuições";
  }
  return c;
}

TConferencia ConfereArquivoEfd(const std::string& caminho) {
  // Binary mode keeps the stream from translating line ends before the reader sees the bytes.
  std::ifstream f(caminho, std::ios::binary);
  if (!f) {
    TConferencia c;
    c.Arquivo = caminho;
    c.Legivel = false;
    c.Erro = "não foi possível abrir o arquivo " + caminho;
    return c;
  }
  return ConfereConteudoEfd(f, caminho);
}
