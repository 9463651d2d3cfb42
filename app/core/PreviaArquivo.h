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
