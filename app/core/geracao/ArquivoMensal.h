#pragma once
// The local archive of the files the program wrote, one per company root and period:
// $XDG_DATA_HOME/vudirozazezav/<root>/<AAAAMM>.txt (~/.local/share/... without the variable),
// root being the first 8 digits of the company's CNPJ. Never in the ERP.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The archive's folder of every company.
std::filesystem::path PastaArquivoMensal();
// The file of a company (any CNPJ of it, or its 8-digit root) and period "AAAAMM".
std::filesystem::path CaminhoArquivoMensal(std::string_view cnpj, std::string_view aaaamm);
// "202401" before "202402"; "" when the text is no period.
std::string PeriodoAnterior(std::string_view aaaamm);
// The periods the archive holds for a company, oldest first, with their files.
std::vector<std::pair<std::string, std::filesystem::path>> ArquivosMensais(std::string_view cnpj);
