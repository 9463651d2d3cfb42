#pragma once
// The run's credits for the operator: by tax and COD_CRED, what was assessed (with its bases by
// NAT_BC_CRED), deducted this month, and carried to the next; then what each earlier period's
// balance gave this month and keeps.
#include <string>
#include <vector>

#include "Apuracao.h"
#include "ControleCreditos.h"

std::vector<std::string> ResumoCreditos(const TApuracao& apuracao, const TControleCreditos& controle);
