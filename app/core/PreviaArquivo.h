#pragma once
// What the window shows of the file being written: its first and last lines and how many lines
// it has, read line by line, so that a month's file never sits in memory whole or twice.
#include <cstddef>
#include <string>
#include <vector>

struct TPreviaArquivo {
  // The first lines, then (when some are left out) one line saying how many, then the last ones.
  std::vector<std::string> Linhas;
  std::size_t Total = 0;  // lines of the file
};

// Reads the file (Windows-1252) keeping at most `porPonta` lines at each end; a file of up to
// twice that many lines is shown whole. A missing file shows nothing.
TPreviaArquivo LePreviaArquivo(const std::string& caminho, std::size_t porPonta);

// A text file (Windows-1252) read by line number without holding it: only where each line
// starts is kept (8 bytes a line); a line's text is read when asked for, so any line of a file
// of any size can be shown.
class TLinhasArquivo {
public:
  TLinhasArquivo() = default;
  // Indexes the file; a missing one has no lines.
  explicit TLinhasArquivo(const std::string& caminho);
  const std::string& Caminho() const { return caminho_; }
  std::size_t Total() const { return inicios_.empty() ? 0 : inicios_.size() - 1; }
  // Line `i` (from 0) in UTF-8 without its line break; "" past the end.
  std::string Linha(std::size_t i) const;
  // The first line from `desde` on (going round to the start after the last) whose text holds
  // `texto`, letter case aside; -1 when none does.
  long long Procura(const std::string& texto, std::size_t desde) const;

private:
  std::string caminho_;
  std::vector<unsigned long long> inicios_;  // where each line starts, then the file's size
};
