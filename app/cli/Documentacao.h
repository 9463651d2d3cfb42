#pragma once
// The manual page and the bash completion of vudirozazezav-cli, written at build time from the
// text of --help and the options table, so neither can drift from what the program accepts.
#include <map>
#include <string>
#include <vector>

#include "Opcoes.h"

// vudirozazezav-cli(1) in roff: the sections of the help text (usage, description, options,
// exit codes) followed by the files and environment the program reads.
std::string PaginaDeManual(const std::string& ajuda, const std::string& versao);

// Codes an option accepts, by option name: what the completion offers after it.
using TValoresDeOpcao = std::map<std::string, std::vector<std::string>>;

// Completion of every option of the table and of any other option the help names (the file
// check's), with the values of "a|b" options, of `valores` and file names after paths.
std::string CompletacaoBash(const std::vector<TOpcaoDescrita>& tabela, const std::string& ajuda,
                            const TValoresDeOpcao& valores);
