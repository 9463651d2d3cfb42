#pragma once
// The ERP's chart of accounts per register: the account of a register, and the account of a
// register for a movement type of the store (read once per pair in a block C run).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TDbConnection;

class TContasContabeis {
public:
  explicit TContasContabeis(TDbConnection& db) : db_(db) {}
  // Reads contascontabeisreg and contascontabeis; "" when the register has no account.
  std::string DoRegistro(const std::string& registro);
  std::string DoMovimento(const std::string& registro, const std::string& tpMov, const std::string& cnpj);
  void EsqueceMovimentos() { movimentos_.clear(); }

  // A record written without an account: kept once per register and movement type ("" when
  // the register's account does not depend on it), for one message each at the end of the run.
  void Falta(const std::string& registro, const std::string& tpMov = {}) { faltas_.emplace(registro, tpMov); }
  std::vector<std::string> MensagensFaltas() const;
  void LimpaFaltas() { faltas_.clear(); }

private:
  std::set<std::pair<std::string, std::string>> faltas_;
  TDbConnection& db_;
  std::map<std::string, std::string> movimentos_;
};
