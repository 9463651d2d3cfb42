/*
 * Writes the register file block by block. The constructor points every block but 9 at block 0 and
 * sets shared defaults, and the setters copy each setting into all ten blocks. IniciaGeracao
 * checks the period, opens the output and resets counters. Each WriteBloco_X first writes any
 * earlier block not yet written, so the file keeps the order 0, A, C, D, F, I, M, P, 1, 9
 * whichever one is called. Every block adds its line counts to block 9, which sums them last. The
 * Gravado flags and inicializado_ make repeated calls return early, and SaveFileTXT's guard resets
 * them whether or not generation finishes.
 */
#include "VornVudiRozAzezav.h"

#include <filesystem>

#include "TextUtil.h"

namespace {
#ifdef _WIN32
// On Windows both slash kinds count as separators, so a folder ending in '/' gets no extra '\\'
// from SetPath.
constexpr char kSep = '\\';
bool IsSep(char c) { return c == '\\' || c == '/'; }
#else
constexpr char kSep = '/';
bool IsSep(char c) { return c == '/'; }
#endif

// Uses the folder of the /proc/self/exe link, falling back to the working directory where that
// link cannot be read. If both fail the result is empty, and IniciaGeracao then rejects the empty
// path.
std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}
}  // namespace

TVornVUDIRozAzezav::TVornVUDIRozAzezav() {
  // Lines are collected and written out in batches of 1000; IniciaGeracao copies this size to
  // every block.
  txt_.SetLinhasBuffer(1000);
  SetSemDados();
  // Blocks 0 and 9 get no pointer: block 0 is the target and block 9 is not given one.
  Bloco_1.Bloco_0 = Bloco_A.Bloco_0 = Bloco_C.Bloco_0 = Bloco_D.Bloco_0 = &Bloco_0;
  Bloco_F.Bloco_0 = Bloco_I.Bloco_0 = Bloco_M.Bloco_0 = Bloco_P.Bloco_0 = &Bloco_0;
  SetPath(ExecutableFolder());
  SetDelimitador("|");
  SetReplaceDelimitador(false);
  SetCurMascara("#0.00");
  SetTrimString(true);
}

template <typename F>
void TVornVUDIRozAzezav::ForEachBloco(F f) {
  for (TVornSPED* b : std::initializer_list<TVornSPED*>{&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I,
                                                         &Bloco_M, &Bloco_P, &Bloco_1, &Bloco_9})
    f(*b);
}

// Only the opening registers of A, C, D, F, I, M, P and 1 carry IND_MOV here. Each block's
// IndMovPeloConteudo recomputes it from its contents when it is written.
void TVornVUDIRozAzezav::SetSemDados() {
  Bloco_A.RegistroA001().IND_MOV = Bloco_C.RegistroC001().IND_MOV = Bloco_D.RegistroD001().IND_MOV =
      Bloco_F.RegistroF001().IND_MOV = Bloco_I.RegistroI001().IND_MOV = Bloco_M.RegistroM001().IND_MOV =
          Bloco_P.RegistroP001().IND_MOV = Bloco_1.Registro1001().IND_MOV = TVornIndMov::imSemDados;
}

void TVornVUDIRozAzezav::SetDelimitador(const std::string& value) {
  delimitador_ = value;
  // The value is kept here and pushed into each block, so a block reads only its own copy.
  ForEachBloco([&](TVornSPED& b) { b.Delimitador = value; });
}
void TVornVUDIRozAzezav::SetReplaceDelimitador(bool value) {
  replaceDelimitador_ = value;
  ForEachBloco([&](TVornSPED& b) { b.ReplaceDelimitador = value; });
}
void TVornVUDIRozAzezav::SetTrimString(bool value) {
  trimString_ = value;
  ForEachBloco([&](TVornSPED& b) { b.TrimString = value; });
}
void TVornVUDIRozAzezav::SetCurMascara(const std::string& value) {
  curMascara_ = value;
  ForEachBloco([&](TVornSPED& b) { b.CurMascara = value; });
}
void TVornVUDIRozAzezav::SetOnError(TErrorEvent handler) {
  onError_ = handler;
  txt_.OnError = handler;
  ForEachBloco([&](TVornSPED& b) { b.OnError = handler; });
}
void TVornVUDIRozAzezav::SetDT_INI(TDateTime value) {
  dtIni_ = value;
  ForEachBloco([&](TVornSPED& b) { b.DT_INI = value; });
  // Register 0000 holds the period separately from the blocks, so it is set as well.
  Bloco_0.Registro0000().DT_INI = value;
}
void TVornVUDIRozAzezav::SetDT_FIN(TDateTime value) {
  dtFin_ = value;
  ForEachBloco([&](TVornSPED& b) { b.DT_FIN = value; });
  Bloco_0.Registro0000().DT_FIN = value;
}

// owner_ is set at construction, and these accessors go straight to the events stored in Bloco_C.
const TWriteRegistroC481Event& TVornVUDIRozAzezav::TEventsBloco_C::OnBeforeWriteRegistroC481() const {
  return owner_->Bloco_C.OnBeforeWriteRegistroC481;
}
void TVornVUDIRozAzezav::TEventsBloco_C::SetOnBeforeWriteRegistroC481(TWriteRegistroC481Event value) {
  owner_->Bloco_C.OnBeforeWriteRegistroC481 = std::move(value);
}
const TWriteRegistroC485Event& TVornVUDIRozAzezav::TEventsBloco_C::OnBeforeWriteRegistroC485() const {
  return owner_->Bloco_C.OnBeforeWriteRegistroC485;
}
void TVornVUDIRozAzezav::TEventsBloco_C::SetOnBeforeWriteRegistroC485(TWriteRegistroC485Event value) {
  owner_->Bloco_C.OnBeforeWriteRegistroC485 = std::move(value);
}
const TWriteRegistroC491Event& TVornVUDIRozAzezav::TEventsBloco_C::OnBeforeWriteRegistroC491() const {
  return owner_->Bloco_C.OnBeforeWriteRegistroC491;
}
void TVornVUDIRozAzezav::TEventsBloco_C::SetOnBeforeWriteRegistroC491(TWriteRegistroC491Event value) {
  owner_->Bloco_C.OnBeforeWriteRegistroC491 = std::move(value);
}
const TWriteRegistroC495Event& TVornVUDIRozAzezav::TEventsBloco_C::OnBeforeWriteRegistroC495() const {
  return owner_->Bloco_C.OnBeforeWriteRegistroC495;
}
void TVornVUDIRozAzezav::TEventsBloco_C::SetOnBeforeWriteRegistroC495(TWriteRegistroC495Event value) {
  owner_->Bloco_C.OnBeforeWriteRegistroC495 = std::move(value);
}

void TVornVUDIRozAzezav::SetPath(const std::string& value) {
  // For example "C:\\out" becomes "C:\\out\\", while an empty value stays empty.
  path_ = TrimControl(value);
  if (!path_.empty() && !IsSep(path_.back())) path_ += kSep;
}

void TVornVUDIRozAzezav::SetArquivo(const std::string& value) {
  if (value == arquivo_) return;
  size_t cut = std::string::npos;
  // Scans back for the last separator. For example, "dir/sub/file.txt" gives the name "file.txt"
  // and the path "dir/sub/"; a value with no separator changes only the name.
  for (size_t i = value.size(); i-- > 0;)
    if (IsSep(value[i])) { cut = i; break; }
  if (cut == std::string::npos) {
    arquivo_ = value;
    return;
  }
  arquivo_ = value.substr(cut + 1);
  SetPath(value.substr(0, cut + 1));
}

void TVornVUDIRozAzezav::IniciaGeracao() {
  // Once initialized, later calls do nothing until SaveFileTXT's guard or DescartaGeracao clears
  // the flag.
  if (inicializado_) return;
  if (dtIni_ == 0) throw std::runtime_error("Informe a data inicial das informações contidas no arquivo!");
  if (dtFin_ == 0) throw std::runtime_error("Informe a data final das informações contidas no arquivo!");
  if (TrimControl(arquivo_).empty() || TrimControl(path_).empty())
    throw std::runtime_error("Caminho ou nome do arquivo não informado!");

  // The previous file stays until the new one is complete.
  saida_.Abre(path_ + arquivo_);
  // Every block gets the temporary file name and batch size, so all their lines go to one file.
  txt_.SetNomeArquivo(saida_.Temporario());
  txt_.Conteudo.clear();
  ForEachBloco([&](TVornSPED& b) {
    b.SetNomeArquivo(txt_.NomeArquivo());
    b.SetLinhasBuffer(txt_.LinhasBuffer());
    b.Gravado = false;
    b.Conteudo.clear();
  });

  // Unlike the throws above, these rules go through txt_.Check. For example, 2014-03-01 to
  // 2014-03-31 passes, and DateOnly drops any time of day before comparing with the month's end.
  txt_.Check(DayOf(dtIni_) == 1, "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
  txt_.Check(dtFin_ >= dtIni_, "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
  TDateTime hoje = Today();
  txt_.Check(hoje >= dtFin_, "CHECAGEM INICIAL: A data final \"%s\" não pode ser superior a data atual \"%s\"!",
             ShortDate(dtFin_), ShortDate(hoje));
  txt_.Check(DateOnly(dtFin_) == EndOfTheMonth(dtFin_),
             "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");

  // Line counts restart so that 9999 and the 9900 entries describe only this file.
  ForEachBloco([&](TVornSPED& b) { b.QtdLin() = 0; });
  Bloco_9.Registro9999().QTD_LIN = 0;
  Bloco_9.Registro9900().Clear();
  inicializado_ = true;
}

void TVornVUDIRozAzezav::AddEntradasAbertura(TVornSPED& bloco) {
  // The X001 line is always counted once, for example "C001". Register counts are added only when
  // the block has data, and codes with a zero count are skipped.
  Bloco_9.AddEntry(std::string(bloco.Bloco()) + "001", 1);
  if (!bloco.ComDados()) return;
  for (const TRegisterCount& c : bloco.ContagemRegistros())
    if (c.count > 0) Bloco_9.AddEntry(c.code, c.count);
}

void TVornVUDIRozAzezav::AddEntradaFechamento(TVornSPED& bloco) {
  Bloco_9.AddEntry(std::string(bloco.Bloco()) + "990", 1);
}

void TVornVUDIRozAzezav::WriteBlocoInteiro(TVornSPED& bloco) {
  // The order matters: IND_MOV is set from the contents before the opening is written, and the
  // 9900 entries are added before the block is flushed and marked written.
  bloco.IndMovPeloConteudo();
  bloco.WriteAbertura();
  AddEntradasAbertura(bloco);
  AddEntradaFechamento(bloco);
  bloco.WriteFechamento();
  bloco.Flush();
  bloco.Gravado = true;
}

// Lets blocks A and C be written over several passes with FechaBloco false. Their 9900 entries and
// closing line are added only on the pass that closes them.
void TVornVUDIRozAzezav::WriteBlocoParcial(TVornSPED& bloco, bool FechaBloco) {
  // The opening line goes out with the first pass; later passes keep what it said.
  if (bloco.QtdLin() == 0) bloco.IndMovPeloConteudo();
  // A block without data is always closed on its first pass.
  if (!bloco.ComDados()) FechaBloco = true;
  bloco.WriteAbertura();
  if (FechaBloco) {
    AddEntradasAbertura(bloco);
    AddEntradaFechamento(bloco);
    bloco.WriteFechamento();
    bloco.Gravado = true;
  }
  bloco.Flush();
}

void TVornVUDIRozAzezav::WriteBloco_0() {
  // WriteBloco_0 heads every chain, so no block can be written before IniciaGeracao.
  if (!inicializado_) throw std::runtime_error("Métodos \"IniciaGeracao\" não foi executado");
  if (Bloco_0.Gravado) return;
  // Block 0 opens with 0000 ahead of 0001, so that line is counted here by hand.
  Bloco_9.AddEntry("0000", 1);
  Bloco_0.WriteRegistro0000();
  Bloco_0.WriteRegistro0001();
  AddEntradasAbertura(Bloco_0);
  AddEntradaFechamento(Bloco_0);
  Bloco_0.WriteRegistro0990();
  Bloco_0.Flush();
  Bloco_0.Gravado = true;
}

void TVornVUDIRozAzezav::WriteBloco_A(bool FechaBloco) {
  if (Bloco_A.Gravado) return;
  if (!Bloco_0.Gravado) WriteBloco_0();
  WriteBlocoParcial(Bloco_A, FechaBloco);
}

void TVornVUDIRozAzezav::WriteBloco_C(bool FechaBloco) {
  if (Bloco_C.Gravado) return;
  // Writing C first closes any block A still left open.
  if (!Bloco_A.Gravado) WriteBloco_A(true);
  WriteBlocoParcial(Bloco_C, FechaBloco);
}

void TVornVUDIRozAzezav::WriteBloco_D() {
  if (Bloco_D.Gravado) return;
  if (!Bloco_C.Gravado) WriteBloco_C(true);
  WriteBlocoInteiro(Bloco_D);
}

void TVornVUDIRozAzezav::WriteBloco_F() {
  if (Bloco_F.Gravado) return;
  if (!Bloco_D.Gravado) WriteBloco_D();
  WriteBlocoInteiro(Bloco_F);
}

// Block I exists in the layout only from 2014 on; from then every file has it, empty or not.
bool TVornVUDIRozAzezav::ComBlocoI() const { return dtIni_ >= EncodeDate(2014, 1, 1); }

void TVornVUDIRozAzezav::WriteBloco_I() {
  if (!ComBlocoI()) return;
  if (Bloco_I.Gravado) return;
  if (!Bloco_F.Gravado) WriteBloco_F();
  WriteBlocoInteiro(Bloco_I);
}

void TVornVUDIRozAzezav::WriteBloco_M() {
  if (Bloco_M.Gravado) return;
  if (!Bloco_F.Gravado) WriteBloco_F();
  if (ComBlocoI() && !Bloco_I.Gravado) WriteBloco_I();
  WriteBlocoInteiro(Bloco_M);
}

void TVornVUDIRozAzezav::WriteBloco_P() {
  if (!Bloco_M.Gravado) WriteBloco_M();
  if (Bloco_P.Gravado) return;
  // Block P with data needs the 0145 lines of block 0. Its data is written all the same (left
  // out, the contribution on gross revenue would silently vanish) and the gap is reported.
  txt_.Check(Bloco_0.Registro0145Count > 0 || !Bloco_P.TemRegistros(),
             "(P-001) O bloco P tem dados, mas o bloco 0 não tem o registro 0145!");
  WriteBlocoInteiro(Bloco_P);
}

void TVornVUDIRozAzezav::WriteBloco_1() {
  if (Bloco_1.Gravado) return;
  if (!Bloco_P.Gravado) WriteBloco_P();
  WriteBlocoInteiro(Bloco_1);
}

void TVornVUDIRozAzezav::WriteBloco_9() {
  if (Bloco_9.Gravado) return;
  if (!Bloco_1.Gravado) WriteBloco_1();
  Bloco_9.AddEntry("9001", 1);
  Bloco_9.WriteRegistro9001();
  // For example, with 20 entries after 9001, entradas is 21 and 9900 is counted 23 times. That
  // matches the 23 entries once 9900, 9990 and 9999 are added.
  int entradas = Bloco_9.Registro9900().Count() + 1;
  Bloco_9.AddEntry("9900", entradas + 2);
  Bloco_9.AddEntry("9990", 1);
  Bloco_9.AddEntry("9999", 1);
  Bloco_9.WriteRegistro9900();
  // Adds the 9900 lines plus two: with 23 entries this adds 25.
  Bloco_9.Registro9990().QTD_LIN_9 += Bloco_9.Registro9900().Count() + 2;
  Bloco_9.WriteRegistro9990();
  int total = Bloco_0.QtdLin() + Bloco_1.QtdLin() + Bloco_A.QtdLin() + Bloco_C.QtdLin() + Bloco_D.QtdLin() +
              Bloco_F.QtdLin() + Bloco_M.QtdLin() + Bloco_P.QtdLin() + Bloco_9.QtdLin();
  // Block I's lines count only when the file has block I.
  if (ComBlocoI()) total += Bloco_I.QtdLin();
  Bloco_9.Registro9999().QTD_LIN += total;
  Bloco_9.WriteRegistro9999();
  Bloco_9.Flush();
  // When conclusion is deferred, the finished temporary file waits for ConcluiArquivo and
  // ConfirmaArquivo from the caller.
  if (!conclusaoAdiada_) {
    saida_.Conclui();
    saida_.Confirma();
  }
  Bloco_9.Gravado = true;
}

void TVornVUDIRozAzezav::SaveFileTXT() {
  struct Finaliza {
    TVornVUDIRozAzezav& c;
    bool completo = false;
    // The destructor runs on normal return and on any exception, so a failed generation always
    // discards its output and clears the trees.
    ~Finaliza() {
      // A completed file waits for the caller when its conclusion is deferred.
      if (!completo || !c.conclusaoAdiada_) c.saida_.Descarta();
      c.LimpaRegistros();
      c.txt_.Conteudo.clear();
      c.inicializado_ = false;
    }
  } finaliza{*this};
  IniciaGeracao();
  WriteBloco_0();
  // Blocks without data are skipped here but are still written through the chain that WriteBloco_9
  // starts.
  if (Bloco_A.ComDados()) WriteBloco_A(true);
  if (Bloco_C.ComDados()) WriteBloco_C(true);
  if (Bloco_D.ComDados()) WriteBloco_D();
  if (Bloco_F.ComDados()) WriteBloco_F();
  if (Bloco_I.ComDados()) WriteBloco_I();
  if (Bloco_M.ComDados()) WriteBloco_M();
  if (Bloco_P.ComDados()) WriteBloco_P();
  if (Bloco_1.ComDados()) WriteBloco_1();
  WriteBloco_9();
  finaliza.completo = true;
}

// Does the same as SaveFileTXT's guard but always discards, including a file whose conclusion was
// deferred.
void TVornVUDIRozAzezav::DescartaGeracao() {
  saida_.Descarta();
  LimpaRegistros();
  txt_.Conteudo.clear();
  inicializado_ = false;
}

void TVornVUDIRozAzezav::LimpaRegistros() {
  for (TVornSPED* b : std::initializer_list<TVornSPED*>{&Bloco_0, &Bloco_1, &Bloco_9, &Bloco_A, &Bloco_C, &Bloco_D,
                                                         &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P})
    b->LimpaRegistros();
  // Cleared trees start again with no data in their opening registers.
  SetSemDados();
}
