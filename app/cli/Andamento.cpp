/*
 * Shows a run's progress on standard error as one status line of percent, caption and document
 * count. Caption, Documentos and Posicao update that state and call Mostra, which throttles
 * caption and count changes through ritmo_ but redraws a new position at once. On a terminal the
 * line is redrawn in place, and linhaAberta_ records that it still lacks a line break;
 * FimDoAndamento and Script supply that break before any other output.
 */
#include "Andamento.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "Geracao.h"
#include "TextoVisivel.h"


TAndamentoTerminal::TAndamentoTerminal(bool terminal)
    : terminal_(terminal), ritmo_(terminal ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000)) {}

int LarguraTerminal() {
  winsize w{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
  return 80;
}

std::string CortaUtf8(const std::string& text, int largura) {
  int chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are skipped, so only each character's first byte counts; with
    // largura 2, "ação" is cut before its third character, giving "aç".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars++ == largura) return text.substr(0, i);
  }
  return text;
}

void TAndamentoTerminal::Script(const std::string& text) {
  FimDoAndamento();
  // Line by line: its own line breaks stay, any other control character is escaped.
  size_t inicio = 0;
  // The <= lets a trailing newline still print a final empty line, and lets an empty text print
  // one empty line.
  while (inicio <= text.size()) {
    size_t fim = text.find('\n', inicio);
    if (fim == std::string::npos) fim = text.size();
    std::fprintf(stderr, "%s\n", TextoVisivel(text.substr(inicio, fim - inicio), 0).c_str());
    inicio = fim + 1;
  }
}

void TAndamentoTerminal::Caption(const std::string& caption) {
  // Captions carry ERP values (document numbers, names).
  caption_ = TextoVisivel(caption);
  Mostra(false);
}

void TAndamentoTerminal::Documentos(int64_t feitos, int64_t previstos) {
  documentos_ = previstos > 0 ? " (" + TextoDocumentos(feitos, previstos) + ")" : std::string();
  Mostra(false);
}

void TAndamentoTerminal::Posicao(int posicao) {
  if (posicao == posicao_) return;
  posicao_ = posicao;
  Mostra(true);
}

void TAndamentoTerminal::Mostra(bool passo) {
  // Position steps always draw. Other updates draw the first time, and after that only once ritmo_
  // allows.
  if (!passo && !ultima_.empty() && !ritmo_.Livre()) return;
  std::string texto;
  if (posicao_ >= 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%3d%%] ", posicao_);
    texto = buf;
  }
  texto += caption_ + documentos_;
  if (texto == ultima_) return;
  ultima_ = texto;
  ritmo_.Marca();
  if (terminal_) {
    // One line rewritten in place; cut to the width so it never wraps.
    std::fprintf(stderr, "\r%s\033[K", CortaUtf8(texto, LarguraTerminal() - 1).c_str());
    linhaAberta_ = true;
  } else {
    std::fprintf(stderr, "%s\n", texto.c_str());
  }
  std::fflush(stderr);
}

void TAndamentoTerminal::FimDoAndamento() {
  if (linhaAberta_) {
    std::fputs("\n", stderr);
    std::fflush(stderr);
    linhaAberta_ = false;
  }
}
