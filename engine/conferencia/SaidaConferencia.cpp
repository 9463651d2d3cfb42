/*
 * Turns a TConferencia and its tables into an aligned terminal report or into semicolon CSV, and
 * reads that CSV back into tables. Both writers print the pairs of CabecalhoConferencia first and
 * build every table from TitulosDaTabela and CelulasDaLinha, so the title row and the data rows
 * have the same cells: keys, values, then the situation. Each CSV table opens with
 * "Seção;name;title;key count", and LeCsvConferencia needs that count to split keys from values.
 */
#include "SaidaConferencia.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

size_t Largura(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Período" is 7 wide in 8
  // bytes; padding and underlines use this width.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // code points of UTF-8
  return n;
}

std::string Preenche(const std::string& s, size_t largura, bool direita) {
  const size_t n = Largura(s);
  if (n >= largura) return s;
  const std::string espacos(largura - n, ' ');
  return direita ? espacos + s : s + espacos;
}

std::string CampoCsv(const std::string& s) {
  // Only fields holding the separator, a quote or a line break are quoted; inner quotes are
  // doubled, so a"b is written "a""b".
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// One CSV record; a quoted field may hold ";" and doubled quotes.
bool LinhaCsv(std::istream& in, std::vector<std::string>& campos) {
  campos.clear();
  std::string linha;
  if (!std::getline(in, linha)) return false;
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  std::string campo;
  bool aspas = false;
  for (size_t i = 0; i < linha.size(); ++i) {
    const char c = linha[i];
    if (aspas) {
      // Inside quotes a doubled quote adds one quote and a lone quote ends the quoting; outside
      // quotes a quote only opens it, wherever it falls in the field.
      if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"')
        campo += '"', ++i;
      else if (c == '"')
        aspas = false;
      else
        campo += c;
    } else if (c == '"') {
      aspas = true;
    } else if (c == ';') {
      campos.push_back(std::move(campo));
      campo.clear();
    } else {
      campo += c;
    }
  }
  // The last field is always pushed, so an empty line yields one empty field, which
  // LeCsvConferencia takes as the end of a table.
  campos.push_back(std::move(campo));
  return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> CabecalhoConferencia(const TConferencia& c) {
  std::string cnpj = c.Cnpj;
  // A 14-character CNPJ is punctuated, e.g. 12345678000195 → 12.345.678/0001-95; any other length
  // is shown as stored.
  if (cnpj.size() == 14)
    cnpj = cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" + cnpj.substr(8, 4) + "-" +
           cnpj.substr(12);
  std::vector<std::pair<std::string, std::string>> h = {
      {"Empresa", c.Nome}, {"CNPJ", cnpj}, {"Período", c.DtIni + " a " + c.DtFin}, {"Arquivo", c.Arquivo}};
  if (!c.Hash.empty()) h.emplace_back("SHA-256", c.Hash);
  h.emplace_back("Linhas", std::to_string(c.Linhas));
  if (c.ValoresIlegiveis > 0) h.emplace_back("Valores ilegíveis (contados como 0)", std::to_string(c.ValoresIlegiveis));
  return h;
}

std::vector<std::string> TitulosDaTabela(const TTabelaConferencia& t) {
  std::vector<std::string> titulos = t.Chaves;
  for (const TColunaValor& v : t.Valores) titulos.push_back(v.Titulo);
  if (t.ComSituacao) titulos.emplace_back("Situação");
  return titulos;
}

std::vector<std::string> CelulasDaLinha(const TTabelaConferencia& t, const TLinhaConferencia& l, bool milhar) {
  std::vector<std::string> cel = l.Chave;
  // Forces exactly one cell per key column, padding with empty text or dropping extra keys, so
  // every row lines up with TitulosDaTabela.
  cel.resize(t.Chaves.size());
  for (size_t i = 0; i < t.Valores.size(); ++i) {
    const auto& v = i < l.Valores.size() ? l.Valores[i] : std::nullopt;
    cel.push_back(v ? FormataDecimal(*v, t.Valores[i].Decimais, milhar) : "");
  }
  if (t.ComSituacao) cel.push_back(l.Situacao);
  return cel;
}

std::string TextoConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas) {
  std::ostringstream s;
  s << "Conferência do arquivo EFD-Contribuições\n";
  for (const auto& [rotulo, valor] : CabecalhoConferencia(c)) s << "  " << rotulo << ": " << valor << "\n";
  for (const std::string& a : c.Avisos) s << "  Aviso: " << a << "\n";
  for (const TTabelaConferencia& t : tabelas) {
    s << "\n" << t.Titulo << "\n" << std::string(Largura(t.Titulo), '=') << "\n";
    if (t.Linhas.empty()) {
      s << "  (nenhuma linha)\n";
      continue;
    }
    const std::vector<std::string> titulos = TitulosDaTabela(t);
    std::vector<std::vector<std::string>> linhas;
    for (const TLinhaConferencia& l : t.Linhas) linhas.push_back(CelulasDaLinha(t, l, true));
    // Each column is as wide as its title or its widest cell; indexing l[i] relies on every row
    // having as many cells as the title row.
    std::vector<size_t> largura(titulos.size());
    for (size_t i = 0; i < titulos.size(); ++i) {
      largura[i] = Largura(titulos[i]);
      for (const auto& l : linhas) largura[i] = std::max(largura[i], Largura(l[i]));
    }
    const auto direita = [&](size_t i) { return i >= t.Chaves.size() && i < t.Chaves.size() + t.Valores.size(); };
    const auto escreve = [&](const std::vector<std::string>& cel, bool destaque) {
      std::string linha = destaque ? "* " : "  ";
      for (size_t i = 0; i < cel.size(); ++i) linha += (i ? "  " : "") + Preenche(cel[i], largura[i], direita(i));
      while (!linha.empty() && linha.back() == ' ') linha.pop_back();
      s << linha << "\n";
    };
    escreve(titulos, false);
    for (size_t i = 0; i < linhas.size(); ++i) escreve(linhas[i], t.Linhas[i].Destaque);
  }
  return s.str();
}

std::string CsvConferencia(const TConferencia& c, const std::vector<TTabelaConferencia>& tabelas) {
  std::ostringstream s;
  s << "Seção;arquivo;" << CampoCsv("Conferência do arquivo EFD-Contribuições") << "\r\nCampo;Valor\r\n";
  for (const auto& [rotulo, valor] : CabecalhoConferencia(c)) s << CampoCsv(rotulo) << ";" << CampoCsv(valor) << "\r\n";
  for (const TTabelaConferencia& t : tabelas) {
    s << "\r\nSeção;" << CampoCsv(t.Nome) << ";" << CampoCsv(t.Titulo) << ";" << t.Chaves.size() << "\r\n";
    const auto escreve = [&](const std::vector<std::string>& cel) {
      for (size_t i = 0; i < cel.size(); ++i) s << (i ? ";" : "") << CampoCsv(cel[i]);
      s << "\r\n";
    };
    escreve(TitulosDaTabela(t));
    // milhar is false, so amounts carry no thousands dot and stay in the form LeDecimal reads;
    // Destaque is not written, so rows read back have it false.
    for (const TLinhaConferencia& l : t.Linhas) escreve(CelulasDaLinha(t, l, false));
  }
  return s.str();
}

bool LeCsvConferencia(std::istream& entrada, std::vector<TTabelaConferencia>& tabelas) {
  tabelas.clear();
  std::vector<std::string> campos;
  TTabelaConferencia* atual = nullptr;
  size_t chaves = 0;
  bool cabecalho = false, algumaSecao = false;
  while (LinhaCsv(entrada, campos)) {
    // A blank line closes the current table, so later lines are ignored until the next Seção line.
    if (campos.size() == 1 && campos[0].empty()) {
      atual = nullptr;
      continue;
    }
    if (campos.size() >= 3 && campos[0] == "Seção") {
      algumaSecao = true;
      atual = nullptr;
      // The header section is left out: atual stays null, so its Campo;Valor lines are skipped by
      // the check below.
      if (campos[1] == "arquivo") continue;
      if (campos.size() != 4) return false;
      tabelas.emplace_back();
      atual = &tabelas.back();
      atual->Nome = campos[1];
      atual->Titulo = campos[2];
      // A key count that is not a number reads as 0 through atoi.
      chaves = static_cast<size_t>(std::atoi(campos[3].c_str()));
      cabecalho = true;
      continue;
    }
    if (!atual) continue;
    if (cabecalho) {
      if (campos.size() < chaves) return false;
      // The first line after a Seção line holds the titles; a last title "Situação" marks the
      // situation column, and the titles after the keys become value columns with 2 decimals,
      // percent when they contain "%".
      atual->ComSituacao = campos.back() == "Situação";
      atual->Chaves.assign(campos.begin(), campos.begin() + chaves);
      for (size_t i = chaves; i < campos.size() - (atual->ComSituacao ? 1 : 0); ++i)
        atual->Valores.push_back({campos[i], 2, campos[i].find('%') != std::string::npos});
      cabecalho = false;
      continue;
    }
    const size_t nv = atual->Valores.size();
    if (campos.size() < chaves + nv) return false;
    TLinhaConferencia l;
    l.Chave.assign(campos.begin(), campos.begin() + chaves);
    for (size_t i = 0; i < nv; ++i) {
      const std::string& cel = campos[chaves + i];
      if (cel.empty()) {
        l.Valores.emplace_back(std::nullopt);
        continue;
      }
      Currency v;
      if (!LeDecimal(cel, v)) return false;
      l.Valores.emplace_back(v);
      // A non-empty cell without a comma sets its column to 0 decimals, e.g. a count "12"; once 0,
      // it stays 0.
      if (cel.find(',') == std::string::npos) atual->Valores[i].Decimais = 0;
    }
    if (atual->ComSituacao && campos.size() > chaves + nv) l.Situacao = campos[chaves + nv];
    atual->Linhas.push_back(std::move(l));
  }
  // True only when some Seção line was seen, so an empty stream or unrelated text gives false.
  return algumaSecao;
}
