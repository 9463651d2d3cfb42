#pragma once
// The output file while a generation writes it: lines go to a temporary file beside the
// target, which replaces the target only once the file is complete. Until then the previous
// file stays untouched; a generation that does not finish leaves nothing behind.
//
// Replacing is two steps so that the target can follow another commit (the ERP's): Conclui()
// puts the new file in place and keeps the previous one aside, Confirma() lets it go, and
// Desfaz() (or Descarta(), or the destructor) puts it back.
#include <string>

class TArquivoSaida {
public:
  TArquivoSaida() = default;
  ~TArquivoSaida() { Descarta(); }
  TArquivoSaida(const TArquivoSaida&) = delete;
  TArquivoSaida& operator=(const TArquivoSaida&) = delete;

  // Refuses a target that is not a regular file (a folder, a device, a link to nothing) or that
  // is read-only, removes what dead runs left of this target's temporary files, then creates the
  // empty temporary file. Throws with the reason.
  void Abre(const std::string& destino);
  // Renames the temporary file over the target; the previous file is kept aside until
  // Confirma() or Desfaz().
  void Conclui();
  // The new file stays: the previous one is let go.
  void Confirma();
  // The previous file back in place (or no file, when there was none). False when it cannot be
  // put back (the new file then stays where it is).
  bool Desfaz();
  // Removes the temporary file of an unfinished generation; a concluded one not confirmed is
  // undone.
  void Descarta();

  bool Aberto() const { return !temporario_.empty(); }
  // Concluded and not yet confirmed or undone.
  bool Pendente() const { return pendente_; }
  // Whether the previous file is kept aside (a folder without hard links cannot keep it).
  bool AnteriorGuardado() const { return !reserva_.empty(); }
  const std::string& Temporario() const { return temporario_; }
  const std::string& Destino() const { return destino_; }

private:
  std::string destino_, temporario_, reserva_;
  bool pendente_ = false;
  bool haviaAnterior_ = false;
};
