#include "RetornoNfce.h"

#include <cmath>
#include <cstdint>

#include "Funcoes.h"

void TInsertEmLotes::Linha(const std::string& valores) {
  sql_ += sql_.empty() ? cabecalho_ + " values " : ",";
  sql_ += valores;
  if (sql_.size() >= limite_) Termina();
}

void TInsertEmLotes::Termina() {
  if (sql_.empty()) return;
  const std::string sql = std::move(sql_);
  sql_.clear();
  db_.ExecSQL(sql);
}

void TRetornoNfce::Adiciona(const std::string& cdFil, const std::string& serie, const std::string& nrNfce,
                            const std::string& dtEmis, long double pis, long double cofins, long double pisGravado,
                            long double cofinsGravado) {
  // Stored with two decimals: a sum within half a cent's hundredth of the stored value is it.
  if (std::fabs(pis - pisGravado) < 0.00005L && std::fabs(cofins - cofinsGravado) < 0.00005L) return;
  // Dates as the server writes them ("yyyy-mm-dd[ hh:mm:ss]") order as text.
  if (dtEmis.empty()) semData_ = true;
  else {
    if (primeiraData_.empty() || dtEmis < primeiraData_) primeiraData_ = dtEmis;
    if (ultimaData_.empty() || dtEmis > ultimaData_) ultimaData_ = dtEmis;
  }
  for (const std::string& texto : {cdFil, serie, nrNfce, ValorSQL(pis), ValorSQL(cofins)}) {
    const auto tamanho = static_cast<uint32_t>(texto.size());
    linhas_.append(reinterpret_cast<const char*>(&tamanho), sizeof tamanho);
    linhas_ += texto;
  }
  ++pendentes_;
}

void TRetornoNfce::Prepara(TDbConnection& db) {
  if (pendentes_ == 0) return;
  try {
    db.ExecSQL("drop temporary table if exists nfce_retorno");
    // The header's own column types, so each value is converted exactly as a direct update would.
    db.ExecSQL("create temporary table nfce_retorno select cd_fil, nr_serie, nr_nfce, vl_pis, vl_cofins from nfce "
               "where 1 = 0");
    db.ExecSQL("alter table nfce_retorno add primary key (cd_fil, nr_serie, nr_nfce)");
    TInsertEmLotes insert(db, "insert into nfce_retorno (cd_fil, nr_serie, nr_nfce, vl_pis, vl_cofins)");
    std::size_t inicio = 0;
    auto proximo = [&] {
      uint32_t tamanho = 0;
      linhas_.copy(reinterpret_cast<char*>(&tamanho), sizeof tamanho, inicio);
      inicio += sizeof tamanho;
      std::string texto = "\"" + db.Escape(linhas_.substr(inicio, tamanho)) + "\"";
      inicio += tamanho;
      return texto;
    };
    for (std::size_t i = 0; i < pendentes_; ++i) {
      std::string valores = "(" + proximo();
      for (int campo = 1; campo < 5; ++campo) valores += "," + proximo();
      insert.Linha(valores + ")");
    }
    insert.Termina();
    const std::string juncao = " nfce_retorno r on nfce.cd_fil = r.cd_fil and nfce.nr_serie = r.nr_serie and "
                               "nfce.nr_nfce = r.nr_nfce set nfce.vl_pis = r.vl_pis, nfce.vl_cofins = r.vl_cofins";
    // Many NFC-e: the headers of their dates read first, each finding its new values by key, are
    // changed as they are read; read second, the server notes every row to change and goes back
    // for it, twice the work. A few are found faster by their keys alone.
    if (semData_ || pendentes_ < 10000) db.ExecSQL("update nfce join" + juncao);
    else
      db.ExecSQL("update nfce straight_join" + juncao + " where nfce.dt_emis >= \"" + db.Escape(primeiraData_) +
                 "\" and nfce.dt_emis <= \"" + db.Escape(ultimaData_) + "\"");
  } catch (...) {
    Desfaz(db);
    throw;
  }
}

void TRetornoNfce::Confirma(TDbConnection& db) {
  if (pendentes_ == 0) return;
  try {
    db.Commit();
  } catch (...) {
    Desfaz(db);
    throw;
  }
  Descarta();
  try {
    db.ExecSQL("drop temporary table if exists nfce_retorno");
  } catch (...) {
  }
}

void TRetornoNfce::Desfaz(TDbConnection& db) noexcept {
  try {
    db.Rollback();
  } catch (...) {
  }
}
