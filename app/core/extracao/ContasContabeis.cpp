/*
 * Reads the accounts of registers from contascontabeisreg. When the movement type and the
 * establishment's CNPJ matter, it joins contascontabeis. It also turns the registers written
 * without an account into messages for the end of the run. DoMovimento keeps its answers in
 * movimentos_ until EsqueceMovimentos clears them, and faltas_ grows through Falta until
 * LimpaFaltas.
 */
#include "ContasContabeis.h"

#include "DbQuery.h"

std::string TContasContabeis::DoRegistro(const std::string& registro) {
  TDbQuery q(db_);
  q.Add("select * from contascontabeisreg where cod_reg = \"" + db_.Escape(registro) + "\"");
  q.Open();
  std::string conta = q.IsEmpty() ? std::string() : q.FieldByName("cod_cta").AsString();
  q.Close();
  return conta;
}

std::string TContasContabeis::DoMovimento(const std::string& registro, const std::string& tpMov,
                                          const std::string& cnpj) {
  // Asked for every item: the rows do not change during the run, so each pair is read once.
  const std::string chave = registro + "|" + tpMov + "|" + cnpj;
  // For example, register "C170", type "1" and a CNPJ give the key "C170|1|" followed by the CNPJ.
  // An empty answer is cached too, so a missing account costs only one query.
  if (auto it = movimentos_.find(chave); it != movimentos_.end()) return it->second;
  TDbQuery q(db_);
  for (const char* l : {"select", "contascontabeis.cod_cta,", "contascontabeis.tp_mov,", "contascontabeis.tp_fp,",
                        "contascontabeisreg.cod_reg", "from contascontabeisreg",
                        "left join contascontabeis on contascontabeis.cod_cta = contascontabeisreg.cod_cta", "where"})
    q.Add(l);
  q.Add("contascontabeisreg.cod_reg = \"" + db_.Escape(registro) + "\"");
  q.Add("and");
  q.Add("contascontabeis.tp_mov = \"" + db_.Escape(tpMov) + "\"");
  q.Add("and");
  q.Add("contascontabeis.cnpj_est = \"" + db_.Escape(cnpj) + "\"");
  q.Open();
  std::string conta = q.IsEmpty() ? std::string() : q.FieldByName("cod_cta").AsString();
  q.Close();
  movimentos_[chave] = conta;
  return conta;
}

std::vector<std::string> TContasContabeis::MensagensFaltas() const {
  std::vector<std::string> m;
  // faltas_ is a set of pairs, so the messages come sorted by register and then by movement type,
  // one per pair.
  for (const auto& [registro, tpMov] : faltas_)
    m.push_back("o registro " + registro + " foi escrito sem conta contábil (COD_CTA): cadastre no ERP a conta do registro " +
                registro + (tpMov.empty() ? "" : " para o tipo de movimento " + tpMov) +
                " (contascontabeisreg e contascontabeis)");
  return m;
}
