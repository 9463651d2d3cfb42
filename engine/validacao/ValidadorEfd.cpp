/*
 * Checks an EFD file line by line against the layout and gathers the findings into a
 * TResultadoValidacao. The constructor precomputes, for each register and layout version, a plan
 * of field roles and field indices. Linha then runs the line-form, order, block, parent and count
 * checks, followed by the field and block 0 reference checks, and hands each well-formed line to
 * the block M, detail, document, credit and per-register checks. Conclui runs the checks that need
 * the whole file and moves the result out, so all Linha calls come first and Conclui comes once at
 * the end. TTabelaCodigos is the hash table behind the reference checks.
 */
#include "ValidadorEfd.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "EstadoValidacao.h"
#include "RegrasBaseEfd.h"
#include "TextUtil.h"

namespace {
// A field named after a block 0 code is a use everywhere except in the register that defines it;
// UNID_INV is always a use.
TReferencia UsoDoCampo(std::string_view reg, std::string_view nome) {
  if (nome == "COD_PART" && reg != "0150") return TReferencia::Participante;
  if (nome == "COD_ITEM" && reg != "0200") return TReferencia::Item;
  if ((nome == "UNID" && reg != "0190") || nome == "UNID_INV") return TReferencia::Unidade;
  if (nome == "COD_NAT" && reg != "0400") return TReferencia::Natureza;
  if (nome == "COD_INF" && reg != "0450") return TReferencia::InfComplementar;
  if (nome == "COD_CTA" && reg != "0500") return TReferencia::Conta;
  return TReferencia::Nenhuma;
}

// The counterpart of UsoDoCampo: only the defining register's own field defines a code, so no
// field both uses and defines one.
TReferencia DefinicaoDoCampo(std::string_view reg, std::string_view nome) {
  if (reg == "0150" && nome == "COD_PART") return TReferencia::Participante;
  if (reg == "0200" && nome == "COD_ITEM") return TReferencia::Item;
  if (reg == "0190" && nome == "UNID") return TReferencia::Unidade;
  if (reg == "0400" && nome == "COD_NAT") return TReferencia::Natureza;
  if (reg == "0450" && nome == "COD_INF") return TReferencia::InfComplementar;
  if (reg == "0500" && nome == "COD_CTA") return TReferencia::Conta;
  return TReferencia::Nenhuma;
}

// Picks the extra check a field gets from its name alone; CST_PIS and CST_COFINS match by prefix,
// so longer names that start with them are also Cst.
TSentido SentidoDoCampo(std::string_view nome) {
  if (nome == "CNPJ" || nome == "CNPJ_EST" || nome == "CNPJ_SUC" || nome == "CNPJ_SUCED") return TSentido::Cnpj;
  if (nome == "CPF") return TSentido::Cpf;
  if (nome == "CNPJ_CPF_PART" || nome == "CNPJ_CPF" || nome == "CPF_CNPJ_ADQU") return TSentido::CnpjOuCpf;
  if (nome == "COD_MUN") return TSentido::Municipio;
  if (nome == "UF") return TSentido::Uf;
  if (nome == "CFOP") return TSentido::Cfop;
  if (nome == "CHV_NFE" || nome == "CHV_CTE" || nome == "CHV_DOCe") return TSentido::Chave;
  if (nome == "CHV_CTE_REF") return TSentido::ChaveReferida;
  if (nome.substr(0, 7) == "CST_PIS" || nome.substr(0, 10) == "CST_COFINS") return TSentido::Cst;
  return TSentido::Nenhum;
}

// The owner of each code set, for the messages.
constexpr std::array<std::string_view, kReferencias> kDonoReferencia{"", "0150", "0200", "0190", "0400", "0450", "0500"};
// Indexed by the TReferencia value, with index 0 (Nenhuma) left empty; together with
// kDonoReferencia it names the code set in messages.
constexpr std::array<std::string_view, kReferencias> kNomeReferencia{
    "", "participante", "item", "unidade", "natureza da operação", "informação complementar", "conta contábil"};

// A UTF-8 sequence of two to four bytes. Portuguese text in Windows-1252 never forms one: an
// accented letter is a single byte followed by a plain letter.
bool TemUtf8(std::string_view t) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const size_t n = t.size();
  size_t i = 0;
  // Most lines are plain ASCII: skip eight bytes at a time.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    // Any byte with its high bit set stops the fast scan; the byte loop below then resumes at the
    // start of that word.
    if (w & 0x8080808080808080ULL) break;
  }
  for (; i < n; ++i) {
    const unsigned char c = p[i];
    // Only 0xC2 to 0xF4 can start a multi-byte sequence; other bytes are ASCII, continuation bytes
    // or invalid leads.
    if (c < 0xC2 || c > 0xF4) continue;
    // Leads below 0xE0 take one continuation byte, leads below 0xF0 take two, and the rest take
    // three.
    const size_t k = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // A sequence that would run past the end of the line is not counted.
    if (i + k >= n) continue;
    bool continua = true;
    // Every continuation byte must have the form 10xxxxxx. Example: 0xC3 0xA7 matches, while a
    // single accented Windows-1252 byte such as 0xE7 followed by 'a' (0x61) does not.
    for (size_t j = 1; j <= k; ++j) continua &= (p[i + j] & 0xC0) == 0x80;
    if (continua) return true;
  }
  return false;
}

int DataNumerica(std::string_view d) {  // ddmmyyyy → yyyymmdd, 0 when not 8 digits
  if (d.size() != 8) return 0;
  for (char c : d)
    if (c < '0' || c > '9') return 0;
  auto n = [&](int i, int k) { int v = 0; for (int j = i; j < i + k; ++j) v = v * 10 + (d[j] - '0'); return v; };
  // Example: "31012023" gives 2023*10000 + 1*100 + 31 = 20230131, so dates compare as plain
  // integers.
  return n(4, 4) * 10000 + n(2, 2) * 100 + n(0, 2);
}
}  // namespace

// Field values are converted with this before they go into findings and messages.
std::string Utf8DoArquivo(std::string_view bytes) { return FromWindows1252(bytes); }

// Returns -1 for an empty name or a name the plan lacks. Example: a plan with fields CNPJ, UF
// gives Indice("UF") == 2, which reads Campos[2] of the line.
int TPlanoRegistro::Indice(std::string_view nome) const {
  if (nome.empty()) return -1;
  // Called per line by several checks: the length and the last letter rule out nearly every
  // other field before the texts are compared.
  for (size_t i = 0; i < Campos.size(); ++i) {
    const std::string& n = Campos[i].Layout->Nome;
    if (n.size() == nome.size() && n.back() == nome.back() && n == nome) return static_cast<int>(i) + 1;  // Campos of a line start with REG
  }
  return -1;
}

// Plans are indexed by layout position and by version 1 to kUltimaVersaoEfd, so each line finds
// its field list without searching by name.
TValidadorEfd::TValidadorEfd() : e_(std::make_unique<TEstado>()) {
  TEstado& e = *e_;
  const auto& regs = e.Layout.Registros();
  e.Planos.resize(regs.size());
  e.UltimoPai.assign(regs.size(), -1);
  e.Contagem.assign(regs.size(), 0);
  e.NoBloco.assign(regs.size(), 0);
  for (size_t i = 0; i < regs.size(); ++i) {
    for (int v = 1; v <= kUltimaVersaoEfd; ++v) {
      TPlanoRegistro& p = e.Planos[i][v];
      for (const TCampoLayout* c : regs[i].CamposDaVersao(v))
        p.Campos.push_back({c, UsoDoCampo(regs[i].Reg, c->Nome), DefinicaoDoCampo(regs[i].Reg, c->Nome),
                            SentidoDoCampo(c->Nome)});
      // Referencias lists only the columns that define or use a block 0 code, so ChecaReferencias
      // skips every other field.
      for (size_t c = 0; c < p.Campos.size(); ++c)
        if (p.Campos[c].Define != TReferencia::Nenhuma || p.Campos[c].Usa != TReferencia::Nenhuma)
          p.Referencias.push_back(static_cast<int>(c));
      // Each index is -1 where the register lacks that field in this version.
      p.CodMod = p.Indice("COD_MOD");
      p.Ser = p.Indice("SER");
      p.NumDoc = p.Indice("NUM_DOC");
      p.CodSit = p.Indice("COD_SIT");
      p.Cfop = p.Indice("CFOP");
      p.NatBcCred = p.Indice("NAT_BC_CRED");
      p.IndOrigCred = p.Indice("IND_ORIG_CRED");
      p.VlPis = p.Indice("VL_PIS");
      p.VlCofins = p.Indice("VL_COFINS");
      p.CodCta = p.Indice("COD_CTA");
      p.Cst = {p.Indice("CST_PIS"), p.Indice("CST_COFINS")};
      p.Base = {p.Indice("VL_BC_PIS"), p.Indice("VL_BC_COFINS")};
      p.Aliq = {p.Indice("ALIQ_PIS"), p.Indice("ALIQ_COFINS")};
      // Registers without ALIQ_PIS or ALIQ_COFINS fall back to the _PERC fields.
      if (p.Aliq[0] < 0) p.Aliq[0] = p.Indice("ALIQ_PIS_PERC");
      if (p.Aliq[1] < 0) p.Aliq[1] = p.Indice("ALIQ_COFINS_PERC");
    }
  }
  e.Verificacoes = CriaVerificacoesEfd();
  e.VerificacoesDoRegistro.resize(regs.size());
  // Builds the dispatch table: each check is called only for the registers it names, and a name
  // the layout does not know is dropped.
  for (const auto& v : e.Verificacoes)
    for (std::string_view reg : v->Registros())
      if (const TRegistroLayout* r = e.Layout.Busca(reg)) e.VerificacoesDoRegistro[r - regs.data()].push_back(v.get());
}

TValidadorEfd::~TValidadorEfd() = default;

void TValidadorEfd::TEstado::Achado(const TRegraEfd& regra, int64_t linha, std::string_view reg,
                                    std::string_view campo, std::string_view valor, std::string mensagem) {
  // Once the result is full, findings are only counted per rule, without storing the line, the
  // field or the message.
  if (R.Cheio()) return R.Conta(regra);
  R.Adiciona({regra.Severidade, regra.Tipo, regra.Id, linha, std::string(reg), std::string(campo), Utf8DoArquivo(valor),
              std::move(mensagem)});
}

const TPlanoRegistro& TValidadorEfd::TEstado::Plano(const TRegistroLayout& r) const {
  // Uses the version read from 0000; lines before it, and every line after a header with an
  // unrecognised version, use whatever CodVer already holds.
  return Planos[&r - Layout.Registros().data()][Arquivo.CodVer];
}

void TValidadorEfd::Linha(const TLinhaEfd& l) {
  TEstado& e = *e_;
  ++e.Linhas;
  // Only the count and the first UTF-8 line are kept here; a single Codificacao finding is raised
  // in Conclui.
  if (TemUtf8(l.Texto)) {
    if (e.LinhasUtf8++ == 0) e.PrimeiraLinhaUtf8 = l.Numero;
  }
  if (!l.TerminaComCrLf)
    e.Achado(regras::FimDeLinha, l.Numero, "", "", "",
             l.SemFimDeLinha ? "última linha sem CR LF" : "linha terminada só por LF, sem CR");
  // SeparaCampos leaves Campos empty when the text does not start and end with '|'. Such a line,
  // like an unknown register, still counts in its block's line total and skips every later check.
  if (l.Campos.empty()) {
    e.Achado(regras::FormatoLinha, l.Numero, "", "", l.Texto.substr(0, 40),
             "linha fora do formato |REG|...| (um CR ou LF dentro de um campo parte a linha)");
    ++e.LinhasBloco;
    return;
  }
  const std::string_view reg = l.Campos[0];
  const TRegistroLayout* r = e.Layout.Busca(reg);
  if (!r) {
    e.Achado(regras::RegistroDesconhecido, l.Numero, reg, "", reg, "registro desconhecido no leiaute");
    ++e.LinhasBloco;
    return;
  }
  // Lines after 9999 are still checked in full, and each one is also reported as out of order.
  if (e.Fim9999) e.Achado(regras::OrdemArquivo, l.Numero, reg, "", "", "linha depois do registro 9999");
  const size_t ir = r - e.Layout.Registros().data();
  ++e.Contagem[ir];

  // The header gives the version and the period every later check depends on.
  if (reg == "0000" && l.Campos.size() > 6) {
    const std::string_view ver = l.Campos[1];
    if (ver.size() == 3 && ver[0] == '0' && ver[1] == '0' && ver[2] >= '1' && ver[2] <= '6') e.Arquivo.CodVer = ver[2] - '0';
    e.Arquivo.DtIni = DataNumerica(l.Campos[5]);
    e.Arquivo.DtFin = DataNumerica(l.Campos[6]);
  }
  if (l.Numero == 1 && reg != "0000")
    e.Achado(regras::OrdemArquivo, l.Numero, reg, "", "", "o arquivo não começa pelo registro 0000");

  // Blocks: in order, each opened by X001 and closed by X990.
  const int bloco = reg == "9999" ? e.Bloco : PosicaoBloco(r->Bloco);
  const std::string abertura = std::string(1, r->Bloco) + "001";
  // A register of an earlier block is reported and marked as seen, but the current block stays
  // open and counts the line.
  if (bloco < e.Bloco) {
    e.BlocoVisto[PosicaoBloco(r->Bloco)] = true;
    e.Achado(regras::OrdemBlocos, l.Numero, reg, "", "", "registro do bloco " + std::string(1, r->Bloco) + " fora da ordem dos blocos");
  } else if (bloco > e.Bloco) {
    // e.Bloco is negative until the first block opens.
    if (e.Bloco >= 0 && !e.BlocoFechado)
      e.Achado(regras::OrdemBlocos, l.Numero, reg, "", "",
               "bloco " + std::string(1, kBlocosEfd[e.Bloco]) + " não encerrado pelo registro " + std::string(1, kBlocosEfd[e.Bloco]) + "990");
    e.Bloco = bloco;
    e.BlocoVisto[bloco] = true;
    e.BlocoFechado = false;
    e.LinhasBloco = 0;
    e.BlocoTemDados = false;
    e.IndMovSemDados = false;
    // NoBloco counts registers per block and feeds the required-register check at X990.
    std::fill(e.NoBloco.begin(), e.NoBloco.end(), 0);
    if (reg != abertura && !(reg == "0000"))
      e.Achado(regras::OrdemBlocos, l.Numero, reg, "", "", "bloco " + std::string(1, r->Bloco) + " sem o registro de abertura " + abertura);
  }
  // Example: block C with C001, C100 and C990 counts 1, 2 and 3, so C990 must hold QTD_LIN 3.
  if (reg != "9999") ++e.LinhasBloco;  // 0000 counts in block 0
  ++e.NoBloco[ir];
  if (r->Bloco == '9' && reg != "9999") ++e.Linhas9;

  // Parent and occurrence.
  if (r->Nivel >= 2) {
    const TRegistroLayout* pai = e.Aberto[r->Nivel - 1];
    if (!pai || pai->Reg != r->Pai) {
      e.Achado(regras::RegistroPai, l.Numero, reg, "", "", "registro fora do seu registro pai " + r->Pai);
    } else if (r->Ocorrencia == TOcorrencia::Uma || r->Ocorrencia == TOcorrencia::AteUma) {
      if (e.UltimoPai[ir] == e.AbertoLinha[r->Nivel - 1])
        e.Achado(regras::Ocorrencia, l.Numero, reg, "", "", "mais de uma ocorrência sob o mesmo registro " + r->Pai);
      e.UltimoPai[ir] = e.AbertoLinha[r->Nivel - 1];
    }
    e.BlocoTemDados = true;
  }
  // Opening a register at level n clears the deeper levels, so a child cannot attach to a parent
  // left behind by an earlier sibling.
  if (static_cast<size_t>(r->Nivel) < e.Aberto.size()) {
    e.Aberto[r->Nivel] = r;
    e.AbertoLinha[r->Nivel] = l.Numero;
    for (size_t n = r->Nivel + 1; n < e.Aberto.size(); ++n) e.Aberto[n] = nullptr;
  }

  // Field count of the file's version, then each field.
  const TPlanoRegistro& plano = e.Plano(*r);
  // Campos counts REG too, hence the +1. On a mismatch the plan's indices would point at the wrong
  // fields, so every field-level check is skipped.
  if (l.Campos.size() != plano.Campos.size() + 1) {
    e.Achado(regras::QuantidadeCampos, l.Numero, reg, "", "",
             "a linha tem " + std::to_string(l.Campos.size() - 1) + " campos; o leiaute da versão 00" +
                 std::to_string(e.Arquivo.CodVer) + " tem " + std::to_string(plano.Campos.size()));
  } else {
    e.ChecaCampos(l, *r, plano);
    e.ChecaReferencias(l, *r, plano);
    e.Estabelecimentos.Linha(e, l, plano);
    if (r->Bloco == 'M') e.BlocoM(l, *r, plano);
    if (r->Bloco == 'A' || r->Bloco == 'C' || r->Bloco == 'D' || r->Bloco == 'F') e.AcumulaDetalhe(l, *r, plano);
    const auto& verificacoes = e.VerificacoesDoRegistro[ir];
    if (!verificacoes.empty()) {
      // LinhaDoPai carries the line of the open parent, which per-register checks use to tie items
      // to their document.
      const TLinhaAtual atual{l, *r, static_cast<int>(ir), r->Nivel >= 2 ? e.AbertoLinha[r->Nivel - 1] : 0, e.Arquivo};
      for (TVerificacaoEfd* v : verificacoes) v->Linha(atual, e);
    }
    e.Creditos.Linha(l, *r, plano, [&e](const TRegraEfd& s, int64_t n, std::string_view rg, std::string_view c,
                                         std::string v, std::string m) { e.Achado(s, n, rg, c, v, std::move(m)); });
    e.Documentos.Linha(l, *r, plano, static_cast<int>(e.Arquivo.DtIni));
  }

  // Opening, closing and file totals.
  const std::string_view v1 = l.Campos.size() > 1 ? l.Campos[1] : std::string_view();
  // IND_MOV "1" marks a block declared without data; the next X990 compares this with what
  // actually arrived.
  if (reg.substr(1) == "001") e.IndMovSemDados = v1 == "1";
  if (reg.substr(1) == "990" && reg != "9990") {
    e.BlocoFechado = true;
    const std::string qtd = std::to_string(e.LinhasBloco);
    if (v1 != qtd)
      e.Achado(regras::ContagemLinhas, l.Numero, reg, r->Campos[0].Nome, v1, "o bloco tem " + qtd + " linhas");
    if (e.IndMovSemDados && e.BlocoTemDados)
      e.Achado(regras::IndMov, l.Numero, abertura, "IND_MOV", "1", "bloco sem dados segundo IND_MOV, mas com registros");
    // Block 0 is exempt from the with-data-but-no-records case.
    if (!e.IndMovSemDados && !e.BlocoTemDados && reg != "0990")
      e.Achado(regras::IndMov, l.Numero, abertura, "IND_MOV", "0", "bloco com dados segundo IND_MOV, mas sem registros");
    // Only children of the X001 with occurrence Uma or PeloMenosUma are required, and none are
    // when IND_MOV says the block is empty.
    if (!e.IndMovSemDados) {
      const auto& regs = e.Layout.Registros();
      for (size_t i = 0; i < regs.size(); ++i) {
        const TRegistroLayout& f = regs[i];
        if (f.Pai != abertura || e.NoBloco[i] > 0) continue;
        if (f.Ocorrencia == TOcorrencia::Uma || f.Ocorrencia == TOcorrencia::PeloMenosUma)
          e.Achado(regras::RegistroObrigatorio, l.Numero, f.Reg, "", "", "registro obrigatório ausente no bloco " + std::string(1, f.Bloco));
      }
    }
    if (r->Bloco == 'M') e.FechaPendentesM();
  }
  // Only 9900 lines with exactly REG, REG_BLC and QTD_REG_BLC are recorded; the first line per
  // register is kept and later ones are reported.
  if (reg == "9900" && l.Campos.size() == 3) {
    int64_t qtd = 0;
    LeValor(l.Campos[2], qtd);
    auto [it, novo] = e.Reg9900.emplace(std::string(l.Campos[1]), std::make_pair(qtd / 10000, l.Numero));
    if (!novo) e.Achado(regras::Contagem9900, l.Numero, reg, "REG_BLC", l.Campos[1], "registro com mais de uma linha 9900");
  }
  if (reg == "9990") {
    e.BlocoFechado = true;
    const std::string qtd = std::to_string(e.Linhas9 + 1);  // 9999 belongs to block 9
    if (v1 != qtd) e.Achado(regras::ContagemLinhas, l.Numero, reg, "QTD_LIN_9", v1, "o bloco 9 tem " + qtd + " linhas");
  }
  if (reg == "9999") {
    e.Fim9999 = true;
    // QTD_LIN must equal the 9999 line's own number, the file's line count up to and including it.
    const std::string qtd = std::to_string(l.Numero);
    if (v1 != qtd) e.Achado(regras::ContagemLinhas, l.Numero, reg, "QTD_LIN", v1, "o arquivo tem " + qtd + " linhas");
  }
}

TResultadoValidacao TValidadorEfd::Conclui() {
  TEstado& e = *e_;
  const bool comBlocoI = e.Arquivo.DtIni >= 20140101;
  for (size_t b = 0; b < kBlocosEfd.size(); ++b) {
    const char bloco = kBlocosEfd[b];
    if (bloco == 'I') {
      if (comBlocoI && !e.BlocoVisto[b])
        e.Achado(regras::BlocoAusente, 0, "I001", "", "", "bloco I ausente: obrigatório em períodos a partir de 01/01/2014");
      if (!comBlocoI && e.BlocoVisto[b] && e.Arquivo.DtIni > 0)
        e.Achado(regras::BlocoAusente, 0, "I001", "", "", "bloco I presente em período anterior a 01/01/2014");
      continue;
    }
    if (!e.BlocoVisto[b]) e.Achado(regras::BlocoAusente, 0, std::string(1, bloco) + "001", "", "", std::string("bloco ") + bloco + " ausente");
  }
  // Reported at the last line read.
  if (e.Bloco >= 0 && !e.BlocoFechado)
    e.Achado(regras::OrdemBlocos, e.Linhas, "", "", "", "bloco " + std::string(1, kBlocosEfd[e.Bloco]) + " não encerrado");
  if (!e.Fim9999) e.Achado(regras::OrdemArquivo, 0, "9999", "", "", "arquivo sem o registro de encerramento 9999");

  // Every register present has its 9900 line with its count, and no 9900 names an absent one.
  const auto& regs = e.Layout.Registros();
  // Registers that never appear are skipped here, so a 9900 naming one of them is caught by the
  // next loop instead.
  for (size_t i = 0; i < regs.size(); ++i) {
    const auto it = e.Reg9900.find(regs[i].Reg);
    if (e.Contagem[i] == 0) continue;
    if (it == e.Reg9900.end()) {
      e.Achado(regras::Contagem9900, 0, "9900", "REG_BLC", regs[i].Reg, "registro " + regs[i].Reg + " sem linha 9900");
    } else if (it->second.first != e.Contagem[i]) {
      e.Achado(regras::Contagem9900, it->second.second, "9900", "QTD_REG_BLC", std::to_string(it->second.first),
               "o arquivo tem " + std::to_string(e.Contagem[i]) + " linhas " + regs[i].Reg);
    }
  }
  // Also catches 9900 lines that name a register the layout does not know.
  for (const auto& [codigo, v] : e.Reg9900) {
    const TRegistroLayout* r = e.Layout.Busca(codigo);
    if (!r || e.Contagem[r - regs.data()] == 0)
      e.Achado(regras::Contagem9900, v.second, "9900", "REG_BLC", codigo, "registro " + codigo + " ausente do arquivo");
  }
  if (e.LinhasUtf8 > 0)
    e.Achado(regras::Codificacao, e.PrimeiraLinhaUtf8, "", "", "",
             "texto em UTF-8 (" + std::to_string(e.LinhasUtf8) +
                 (e.LinhasUtf8 == 1 ? " linha" : " linhas") + " com caracteres de mais de um byte, a primeira esta): "
                 "grave o arquivo em Windows-1252");
  // These steps run in this order, which is also the order in which the remaining findings are
  // added to the result.
  e.FechaPendentesM();
  e.Documentos.Conclui();
  e.ConcluiReferencias();
  e.ConcluiApuracao();
  for (const auto& v : e.Verificacoes) v->Conclui(e.Arquivo, e);
  e.Creditos.Conclui([&e](const TRegraEfd& s, int64_t n, std::string_view rg, std::string_view c, std::string v,
                          std::string m) { e.Achado(s, n, rg, c, v, std::move(m)); });
  e.R.Linhas = e.Linhas;
  // Moves R out, leaving e.R moved-from, so Conclui is called once per validator.
  return std::move(e.R);
}

void TValidadorEfd::TEstado::ChecaReferencias(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p) {
  for (const int i : p.Referencias) {
    const TCampoPlano& c = p.Campos[i];
    const std::string_view v = l.Campos[i + 1];
    if (v.empty()) continue;
    if (c.Define != TReferencia::Nenhuma) {
      const int k = static_cast<int>(c.Define);
      // The scope is the line of the parent register, so the same code defined under different
      // parents is not a repeat.
      const int64_t escopo = r.Nivel >= 1 ? AbertoLinha[r.Nivel - 1] : 0;
      // Insere keeps the first definition; a repeat gets that first one back, with novo false.
      const auto [d, novo] = Codigos[k].Insere(v, {l.Numero, escopo, false});
      if (!novo && d->Estabelecimento == escopo)
        Achado(regras::CodigoRepetido, l.Numero, r.Reg, c.Layout->Nome, v,
               std::string(kNomeReferencia[k]) + " \"" + Utf8DoArquivo(v) + "\" já informado no registro " + r.Reg +
                   " da linha " + std::to_string(d->Linha) + ": deixe uma linha por código");
    } else if (c.Usa != TReferencia::Nenhuma) {
      const int k = static_cast<int>(c.Usa);
      // A use marks the definition as used; lookups only see codes already read, so a use that
      // comes before its definition is reported as a missing reference.
      if (TTabelaCodigos::TDefinicao* d = Codigos[k].Busca(v))
        d->Usado = true;
      else
        Achado(regras::Referencia, l.Numero, r.Reg, c.Layout->Nome, v,
               std::string(kNomeReferencia[k]) + " \"" + Utf8DoArquivo(v) + "\" não consta do registro " + std::string(kDonoReferencia[k]));
    }
  }
}

// Each unused code is reported at the line that defines it, in file order (the table's order).
void TValidadorEfd::TEstado::ConcluiReferencias() {
  // Starts at 1 because index 0 is Nenhuma.
  for (int k = 1; k < kReferencias; ++k) {
    const TTabelaCodigos& tabela = Codigos[k];
    for (size_t i = 0; i < tabela.Tamanho(); ++i) {
      const TTabelaCodigos::TDefinicao& d = tabela.Definicao(i);
      if (d.Usado) continue;
      // When Guarda() is false the unused code is only counted, and no message is built.
      if (!Guarda()) {
        R.Conta(regras::CodigoNaoUsado);
        continue;
      }
      const std::string_view codigo = tabela.Codigo(i);
      Achado(regras::CodigoNaoUsado, d.Linha, kDonoReferencia[k], "", codigo,
             "código \"" + Utf8DoArquivo(codigo) + "\" do registro " + std::string(kDonoReferencia[k]) + " (" +
                 std::string(kNomeReferencia[k]) + ") não é usado em nenhum registro");
    }
  }
}

// Open addressing with linear probing over a power-of-two table. Each slot holds the hash's high
// 32 bits as a tag and the entry's index plus 1 in the low 32 bits, so 0 means empty; the tag
// rules out most slots before the strings are compared. Returns the matching slot or the first
// empty one, and the load limit in Insere always leaves an empty slot, so the loop ends.
size_t TTabelaCodigos::Posicao(std::string_view codigo, uint64_t hash) const {
  const size_t mascara = indice_.size() - 1;
  const uint64_t marca = hash & 0xFFFFFFFF00000000ULL;
  for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
    const uint64_t s = indice_[i];
    if (s == 0) return i;
    if ((s & 0xFFFFFFFF00000000ULL) == marca && Codigo((s & 0xFFFFFFFFULL) - 1) == codigo) return i;
  }
}

TTabelaCodigos::TDefinicao* TTabelaCodigos::Busca(std::string_view codigo) {
  // An empty index has no mask, so a lookup before the first insert returns null here.
  if (indice_.empty()) return nullptr;
  const uint64_t s = indice_[Posicao(codigo, std::hash<std::string_view>{}(codigo))];
  return s == 0 ? nullptr : &entradas_[(s & 0xFFFFFFFFULL) - 1].D;
}

std::pair<TTabelaCodigos::TDefinicao*, bool> TTabelaCodigos::Insere(std::string_view codigo, const TDefinicao& definicao) {
  // Grows when one more entry would fill more than three quarters of the slots: with 64 slots, the
  // 49th insert ((48+1)*4 = 196 > 192) doubles the table first. The first insert creates the 64
  // slots.
  if ((entradas_.size() + 1) * 4 > indice_.size() * 3) Cresce();
  const uint64_t hash = std::hash<std::string_view>{}(codigo);
  const size_t i = Posicao(codigo, hash);
  if (indice_[i] != 0) return {&entradas_[(indice_[i] & 0xFFFFFFFFULL) - 1].D, false};
  // Codes are appended to one shared byte string, and each entry keeps its offset and length in
  // it.
  entradas_.push_back({bytes_.size(), static_cast<uint32_t>(codigo.size()), definicao});
  bytes_.append(codigo);
  indice_[i] = (hash & 0xFFFFFFFF00000000ULL) | entradas_.size();
  return {&entradas_.back().D, true};
}

void TTabelaCodigos::Cresce() {
  // Rebuilds the whole index in insertion order; the entries and the bytes stay where they are.
  indice_.assign(indice_.empty() ? 64 : indice_.size() * 2, 0);
  for (size_t e = 0; e < entradas_.size(); ++e) {
    const uint64_t hash = std::hash<std::string_view>{}(Codigo(e));
    indice_[Posicao(Codigo(e), hash)] = (hash & 0xFFFFFFFF00000000ULL) | (e + 1);
  }
}

TResultadoValidacao ValidaConteudoEfd(std::istream& entrada) {
  TLeitorEfd leitor(entrada);
  TValidadorEfd validador;
  TLinhaEfd linha;
  while (leitor.Proxima(linha)) validador.Linha(linha);
  TResultadoValidacao r = validador.Conclui();
  // A read error still returns the findings gathered so far, with the result marked as unreadable.
  if (leitor.ErroDeLeitura()) {
    r.Legivel = false;
    r.ErroLeitura = "erro de leitura do arquivo";
  }
  return r;
}

TResultadoValidacao ValidaArquivoEfd(const std::string& caminho) {
  // Binary mode keeps the CR bytes, which the line-end check needs.
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) {
    TResultadoValidacao r;
    r.Legivel = false;
    r.ErroLeitura = "não foi possível abrir o arquivo \"" + caminho + "\"";
    return r;
  }
  return ValidaConteudoEfd(entrada);
}
