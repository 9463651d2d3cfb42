#pragma once
// The local archive of the files this program writes: one per company (CNPJ root) and period,
// at $XDG_DATA_HOME/vudirozazezav/<root>/<AAAAMM>.txt (~/.local/share when the variable is
// unset), so a later run finds the previous period's file without the accountant's help.
#include <filesystem>
#include <string>

// The first 8 digits of a CNPJ (its punctuation ignored).
std::string RaizCnpj(const std::string& cnpj);
// Where the file of `raiz` for `aaaamm` is kept.
std::filesystem::path CaminhoNoHistorico(const std::string& raiz, int aaaamm);
// Copies `arquivo` to `destino`, creating its folder; the copy replaces an earlier one only
// once complete. Throws std::runtime_error naming both on failure.
void GuardaNoHistorico(const std::filesystem::path& arquivo, const std::filesystem::path& destino);
