/*
 * Keeps the findings of a check with their counts by severity and by kind, and gives each kind its
 * display name.
 */
#include "AchadosValidacao.h"

std::string_view NomeTipo(TTipoAchado tipo) {
  switch (tipo) {
    case TTipoAchado::Arquivo: return "arquivo";
    case TTipoAchado::Estrutura: return "estrutura";
    case TTipoAchado::Contagem: return "contagem";
    case TTipoAchado::Campo: return "campo";
    case TTipoAchado::Referencia: return "referência";
    case TTipoAchado::BlocoM: return "bloco M";
    case TTipoAchado::Apuracao: return "apuração";
    case TTipoAchado::Operacao: return "operação";
    case TTipoAchado::Duplicidade: return "duplicidade";
    case TTipoAchado::Ajuste: return "ajuste";
    case TTipoAchado::Arredondamento: return "arredondamento";
  }
  return "";
}

void TResultadoValidacao::Adiciona(TAchado achado) {
  // Every finding is counted, but only the first kMaximoGuardados are stored.
  Conta({achado.Regra, achado.Severidade, achado.Tipo, {}});
  if (Achados.size() < kMaximoGuardados) Achados.push_back(std::move(achado));
}

void TResultadoValidacao::Conta(const TRegraEfd& regra) {
  // Erros or Avisos grows together with the per-kind array of that severity, indexed by the enum
  // value; kTiposAchado matches the eleven kinds.
  const bool erro = regra.Severidade == TSeveridade::Erro;
  (erro ? Erros : Avisos) += 1;
  (erro ? ErrosPorTipo : AvisosPorTipo)[static_cast<int>(regra.Tipo)] += 1;
}
