#pragma once
// The PIS/COFINS that block C recomputed for the NFC-e headers, kept until the file is complete
// and then written to the ERP in one transaction by one UPDATE joined to a temporary table: a
// run that fails before the end leaves every NFC-e as it was. The update is sent before the file
// replaces the previous one and committed after, so either both happen or neither.
#include <string>
#include <vector>

#include "Database.h"

class TRetornoNfce {
public:
  // An NFC-e's new sums; one whose stored values already equal them is not kept.
  // `dtEmis` is the header's issue date as the ERP gave it: the update reads the headers of the
  // kept NFC-e's dates only.
  void Adiciona(const std::string& cdFil, const std::string& serie, const std::string& nrNfce,
                const std::string& dtEmis, long double pis, long double cofins, long double pisGravado,
                long double cofinsGravado);
  std::size_t Pendentes() const { return pendentes_; }
  void Descarta() {
    linhas_ = std::string();
    pendentes_ = 0;
    primeiraData_.clear();
    ultimaData_.clear();
    semData_ = false;
  }
  // Writes and commits every kept NFC-e, then forgets them; on a database error nothing is
  // written (rolled back) and the error goes on.
  void Grava(TDbConnection& db) {
    Prepara(db);
    Confirma(db);
  }
  // Sends the update without committing it; on a database error it is rolled back and the error
  // goes on.
  void Prepara(TDbConnection& db);
  // Commits what Prepara() sent and forgets the NFC-e.
  void Confirma(TDbConnection& db);
  // Rolls back what Prepara() sent (never throws: a lost connection has rolled it back already).
  void Desfaz(TDbConnection& db) noexcept;

private:
  // Each kept NFC-e as five texts (store, series, number, PIS, COFINS), each after its length,
  // one after another: a supermarket's month keeps hundreds of thousands of them.
  std::string linhas_;
  std::size_t pendentes_ = 0;
  std::string primeiraData_, ultimaData_;  // of the kept NFC-e
  bool semData_ = false;
};

// Rows of a multi-row INSERT cut into statements of about `limite` bytes.
class TInsertEmLotes {
public:
  TInsertEmLotes(TDbConnection& db, std::string cabecalho, std::size_t limite = 1 << 20)
      : db_(db), cabecalho_(std::move(cabecalho)), limite_(limite) {}
  // One row, its values already written as SQL literals inside parentheses.
  void Linha(const std::string& valores);
  void Termina();

private:
  TDbConnection& db_;
  std::string cabecalho_, sql_;
  std::size_t limite_;
};
