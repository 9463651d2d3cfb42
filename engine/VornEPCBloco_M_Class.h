/*
 * Declares the block M writer on top of TVornSPED: two unique_ptr members own the M001 tree and
 * the M990 line count, callers fill the tree through the ...New accessors, and the file component
 * drives the overridden hooks to write M001 with its children and then M990. List records are
 * appended with New() on the list their parent holds, while M200, M350 and M600 are single members
 * of M001 handed back as they are. Every reference these accessors return points into the object
 * registroM001_ owns at the time of the call.
 */
#pragma once
// Block M writer: owns the block M tree, creates its records and writes them in layout order.
#include <memory>

#include "VornEPCBloco_0_Class.h"
#include "VornEPCBloco_M.h"
#include "VornSped.h"

class TBloco_M : public TVornSPED {
public:
  TBloco_M();

  TBloco_0* Bloco_0 = nullptr;  // not owned; set by the file component

  // Both accessors dereference the owned pointers unchecked; a reference kept across anything that
  // replaces registroM001_ or registroM990_ refers to a destroyed object.
  TRegistroM001& RegistroM001() { return *registroM001_; }
  TRegistroM990& RegistroM990() { return *registroM990_; }
  // Returns the one M001 the block holds rather than creating one, so repeated calls fill the same
  // opening register.
  TRegistroM001& RegistroM001New() { return *registroM001_; }
  // Single records: every call returns the same one, so it is written once.
  TRegistroM200& RegistroM200New() { return registroM001_->RegistroM200; }
  TRegistroM350& RegistroM350New() { return registroM001_->RegistroM350; }
  TRegistroM600& RegistroM600New() { return registroM001_->RegistroM600; }
  TRegistroM211& RegistroM211New();
  TRegistroM611& RegistroM611New();

  // Appends an empty M100 to M001's list and returns it, so its fields are set on the returned
  // reference after the call.
  TRegistroM100& RegistroM100New() { return registroM001_->RegistroM100.New(); }
  TRegistroM105& RegistroM105New();
  TRegistroM110& RegistroM110New();
  TRegistroM115& RegistroM115New();
  // M205 and M210 live in the single M200, so they are appended straight to it with no search for
  // a parent.
  TRegistroM205& RegistroM205New() { return registroM001_->RegistroM200.RegistroM205.New(); }
  TRegistroM210& RegistroM210New() { return registroM001_->RegistroM200.RegistroM210.New(); }
  TRegistroM215& RegistroM215New();
  TRegistroM220& RegistroM220New();
  TRegistroM225& RegistroM225New();
  TRegistroM230& RegistroM230New();
  // M300 here, like M400, M500, M700 and M800 below, is a list directly under M001, so New() needs
  // no parent record.
  TRegistroM300& RegistroM300New() { return registroM001_->RegistroM300.New(); }
  TRegistroM400& RegistroM400New() { return registroM001_->RegistroM400.New(); }
  TRegistroM410& RegistroM410New();
  TRegistroM500& RegistroM500New() { return registroM001_->RegistroM500.New(); }
  TRegistroM505& RegistroM505New();
  TRegistroM510& RegistroM510New();
  TRegistroM515& RegistroM515New();
  // As with M205 and M210, M605 and M610 go straight into the single M600.
  TRegistroM605& RegistroM605New() { return registroM001_->RegistroM600.RegistroM605.New(); }
  TRegistroM610& RegistroM610New() { return registroM001_->RegistroM600.RegistroM610.New(); }
  TRegistroM615& RegistroM615New();
  TRegistroM620& RegistroM620New();
  TRegistroM625& RegistroM625New();
  TRegistroM630& RegistroM630New();
  TRegistroM700& RegistroM700New() { return registroM001_->RegistroM700.New(); }
  TRegistroM800& RegistroM800New() { return registroM001_->RegistroM800.New(); }
  TRegistroM810& RegistroM810New();

  void WriteRegistroM001();
  void WriteRegistroM990();

  void LimpaRegistros() override;
  std::string_view Bloco() const override { return "M"; }
  // A reference to M990's counter: TVornSPED::AddLine increments it once for each line added
  // through Line, so it tracks the lines the block adds that way.
  int& QtdLin() override { return registroM990_->QTD_LIN_M; }
  // True only when M001's IND_MOV is imComDados; the base's IndMovPeloConteudo sets that value
  // from TemRegistros.
  bool ComDados() const override { return registroM001_->IND_MOV == TVornIndMov::imComDados; }
  // Returned as TOpenBlocos so the base can read and set IND_MOV without knowing the M001 type.
  TOpenBlocos& Abertura() override { return *registroM001_; }
  // M200 and M600 follow any other register; alone they count only when they carry an amount.
  bool TemRegistros() const override;
  // The file component calls these two hooks; they only forward to the public writers of M001 and
  // M990.
  void WriteAbertura() override { WriteRegistroM001(); }
  void WriteFechamento() override { WriteRegistroM990(); }
  std::vector<TRegisterCount> ContagemRegistros() const override;

  // Public totals per register, each starting at zero, readable by the file component.
  int RegistroM100Count = 0, RegistroM105Count = 0, RegistroM110Count = 0, RegistroM115Count = 0,
      RegistroM200Count = 0, RegistroM205Count = 0, RegistroM210Count = 0, RegistroM211Count = 0,
      RegistroM215Count = 0, RegistroM220Count = 0, RegistroM225Count = 0, RegistroM230Count = 0,
      RegistroM300Count = 0, RegistroM350Count = 0, RegistroM400Count = 0, RegistroM410Count = 0,
      RegistroM500Count = 0, RegistroM505Count = 0, RegistroM510Count = 0, RegistroM515Count = 0,
      RegistroM600Count = 0, RegistroM605Count = 0, RegistroM610Count = 0, RegistroM611Count = 0,
      RegistroM615Count = 0, RegistroM620Count = 0, RegistroM625Count = 0, RegistroM630Count = 0,
      RegistroM700Count = 0, RegistroM800Count = 0, RegistroM810Count = 0;

private:
  void CriaRegistros();
  TRegistroM100& UltimoM100(const char* child);
  TRegistroM210& UltimoM210(const char* child);
  TRegistroM500& UltimoM500(const char* child);
  TRegistroM610& UltimoM610(const char* child);
  bool Cooperativa() const;
  bool AjusteDeBase() const;

  void WriteRegistroM100(TRegistroM001& rM001);
  void WriteRegistroM105(TRegistroM100& rM100);
  void WriteRegistroM110(TRegistroM100& rM100);
  void WriteRegistroM115(TRegistroM110& rM110);
  void WriteRegistroM200(TRegistroM001& rM001);
  void WriteRegistroM205(TRegistroM200& rM200);
  void WriteRegistroM210(TRegistroM200& rM200);
  void WriteRegistroM211(TRegistroM210& rM210);
  void WriteRegistroM215(TRegistroM210& rM210);
  void WriteRegistroM220(TRegistroM210& rM210);
  void WriteRegistroM225(TRegistroM220& rM220);
  void WriteRegistroM230(TRegistroM210& rM210);
  void WriteRegistroM300(TRegistroM001& rM001);
  void WriteRegistroM350(TRegistroM001& rM001);
  void WriteRegistroM400(TRegistroM001& rM001);
  void WriteRegistroM410(TRegistroM400& rM400);
  void WriteRegistroM500(TRegistroM001& rM001);
  void WriteRegistroM505(TRegistroM500& rM500);
  void WriteRegistroM510(TRegistroM500& rM500);
  void WriteRegistroM515(TRegistroM510& rM510);
  void WriteRegistroM600(TRegistroM001& rM001);
  void WriteRegistroM605(TRegistroM600& rM600);
  void WriteRegistroM610(TRegistroM600& rM600);
  void WriteRegistroM611(TRegistroM610& rM610);
  void WriteRegistroM615(TRegistroM610& rM610);
  void WriteRegistroM620(TRegistroM610& rM610);
  void WriteRegistroM625(TRegistroM620& rM620);
  void WriteRegistroM630(TRegistroM610& rM610);
  void WriteRegistroM700(TRegistroM001& rM001);
  void WriteRegistroM800(TRegistroM001& rM001);
  void WriteRegistroM810(TRegistroM800& rM800);
  // Lines shared by the PIS and COFINS twins.
  void LinhaAjuste(std::string_view reg, const TAjusteM& r);
  void LinhaConsolidacao(std::string_view reg, const TConsolidacaoM& r);
  void LinhaReceitaCodigo(std::string_view reg, const TRegistroM205& r);
  void LinhaCooperativa(std::string_view reg, const TRegistroM211& r);
  void LinhaAjusteBase(std::string_view reg, const TRegistroM215& r);
  void LinhaDiferimento(std::string_view reg, const TRegistroM230& r);
  void LinhaDiferidoAnterior(std::string_view reg, const TRegistroM300& r);
  void LinhaNaturezaReceita(std::string_view reg, const TRegistroM410& r);

  // Owns the whole M tree: every record the ...New accessors return is stored inside this object.
  std::unique_ptr<TRegistroM001> registroM001_;
  // Owns only the closing register, whose QTD_LIN_M is exposed through QtdLin.
  std::unique_ptr<TRegistroM990> registroM990_;
};
