#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "DbError.h"
#include "FrmVUDIRozAzezav.h"
#include "support/ErpDatabase.h"
#include "support/FakeHost.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"
#include "validacao/FormatoValidacao.h"

namespace {
TAppSettings Settings(const ErpDatabase& erp, const TempDir& dir) {
  TAppSettings s;
  s.Conexao = erp.CatalogSettings();
  s.PastaUsuario = dir.path().string();
  return s;
}

// A logged-in main window on a fresh fixture, its period set to the seed's month.
struct MainWindow : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;
  FakeHost host;
  std::unique_ptr<TFrmVUDIRozAzezav> frm;

  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
    frm = std::make_unique<TFrmVUDIRozAzezav>(host, Settings(*erp, dir));
    ASSERT_TRUE(frm->FormCreate()) << (host.messages.empty() ? "" : host.messages.back());
    frm->FormShow();
    frm->DateEdit1.Date = EncodeDate(2024, 3, 1);
    frm->DateEdit2.Date = EncodeDate(2024, 3, 31);
    frm->EscolheArquivo(dir.File("efd.txt"));
  }
  std::string File() const { return dir.File("efd.txt"); }
  std::vector<std::string> Registers() const {
    std::vector<std::string> regs;
    for (auto& l : FileLines(File())) regs.push_back(l.substr(1, 4));
    return regs;
  }
  int64_t Count(const std::string& sql) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    TDbQuery q(db);
    q.Add(sql);
    q.Open();
    return q.FieldByName("n").AsInteger();
  }
};

struct Enabled {
  bool inicio, b0, bA, bC, bD, bF, bM, b1, b9, txt, conc;
};
Enabled States(const TFrmVUDIRozAzezav& f) {
  return {f.btnInicio.Enabled, f.btnB_0.Enabled, f.btnB_A.Enabled, f.btnB_C.Enabled, f.btnB_D.Enabled,
          f.btnB_F.Enabled, f.btnB_M.Enabled, f.btnB_1.Enabled, f.btnB_9.Enabled, f.btnTXT.Enabled,
          f.cbConcomitante.Enabled};
}
bool operator==(const Enabled& a, const Enabled& b) {
  return a.inicio == b.inicio && a.b0 == b.b0 && a.bA == b.bA && a.bC == b.bC && a.bD == b.bD && a.bF == b.bF &&
         a.bM == b.bM && a.b1 == b.b1 && a.b9 == b.b9 && a.txt == b.txt && a.conc == b.conc;
}
std::ostream& operator<<(std::ostream& o, const Enabled& e) {
  return o << e.inicio << e.b0 << e.bA << e.bC << e.bD << e.bF << e.bM << e.b1 << e.b9 << e.txt << e.conc;
}
}  // namespace

TEST_F(MainWindow, StartUpDefaults) {
  EXPECT_EQ(host.captions.front(), "VudiROZAZEZAV - KivoWeb - Versão 1.4.0");
  EXPECT_EQ(frm->RxDBLookupCombo1.KeyValue, "001");
  EXPECT_EQ(frm->RxDBLookupCombo1.DisplayText(), "001 LOJA CENTRO");
  EXPECT_EQ(frm->RxDBLookupCombo1.Rows.size(), 4u);
  EXPECT_EQ(frm->ComboBox1.Text, "320");
  EXPECT_EQ(frm->RadioGroup4.ItemIndex, 0);  // tp_inctrib 1
  EXPECT_EQ(frm->cdicmsantec, "1");
  EXPECT_EQ(frm->RxLabel1.Caption, "Lucro Real");
  EXPECT_EQ(frm->Edit1.Text, "691201");
  EXPECT_EQ(frm->DatabaseName, erp->CompanyName());
  EXPECT_FALSE(frm->edBufNotas.Enabled);
  // The period is the last complete month; the default file name, in the user's folder created
  // at start-up, says whose month it is, and follows the start date until a name is typed.
  FakeHost h2;
  TFrmVUDIRozAzezav fresh(h2, Settings(*erp, dir));
  ASSERT_TRUE(fresh.FormCreate());
  fresh.FormShow();
  const TDateTime mesPassado = IncMonth(StartOfTheMonth(Today()), -1);
  EXPECT_EQ(fresh.DateEdit1.Date, mesPassado);
  EXPECT_EQ(fresh.DateEdit2.Date, EndOfTheMonth(mesPassado));
  const std::string mes = FormatDateTime("yyyy-mm", mesPassado);
  EXPECT_EQ(fresh.edtFile.Text, (dir.path() / "VudiROZAZEZAV" / ("VudiRozAzezav_12345678_" + mes + ".txt")).string());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "VudiROZAZEZAV"));
  EXPECT_EQ(fresh.VornVUDIRozAzezav1.Arquivo(), "VudiRozAzezav_12345678_" + mes + ".txt");
  fresh.DateEdit1.Date = EncodeDate(2024, 2, 1);
  fresh.DateEdit1Change();
  EXPECT_EQ(fresh.DateEdit2.Date, EncodeDate(2024, 2, 29));  // "Até" follows to the end of the month
  EXPECT_EQ(fresh.VornVUDIRozAzezav1.Arquivo(), "VudiRozAzezav_12345678_2024-02.txt");
  fresh.EscolheArquivo(dir.File("meu.txt"));
  fresh.DateEdit1.Date = EncodeDate(2024, 3, 1);
  fresh.DateEdit1Change();
  EXPECT_EQ(fresh.edtFile.Text, dir.File("meu.txt"));
  EXPECT_EQ(fresh.PastaArquivos, dir.path().string());
}

TEST_F(MainWindow, StoreChangeFollowsRegime) {
  TDbConnection db(erp->CompanySettings());
  db.Connect();
  db.ExecSQL("update empresa set tp_tributacao = 1 where cd_loja in ('002', '004')");
  db.Commit();
  frm->FormShow();
  // A branch chooses its company: the head office's regime and codes, whatever its own row says.
  frm->RxDBLookupCombo1.KeyValue = "002";
  frm->RxDBLookupCombo1Change();
  EXPECT_EQ(frm->RxLabel1.Caption, "Lucro Real");
  EXPECT_EQ(frm->Edit1.Text, "691201");
  EXPECT_NE(frm->lblEmpresa.Caption.find("(raiz 12345678), 3 estabelecimentos"), std::string::npos)
      << frm->lblEmpresa.Caption;
  EXPECT_EQ(frm->edtFile.Text, dir.File("efd.txt"));  // a name the operator chose stays
  // Another company's store: its own regime; the default name follows it.
  FakeHost h2;
  TFrmVUDIRozAzezav fresh(h2, Settings(*erp, dir));
  ASSERT_TRUE(fresh.FormCreate());
  fresh.FormShow();
  fresh.DateEdit1.Date = EncodeDate(2024, 3, 1);
  fresh.DateEdit1Change();
  fresh.RxDBLookupCombo1.KeyValue = "004";
  fresh.RxDBLookupCombo1Change();
  EXPECT_EQ(fresh.RxLabel1.Caption, "Lucro Presumido");
  EXPECT_NE(fresh.lblEmpresa.Caption.find("(raiz 11444777), 1 estabelecimento"), std::string::npos)
      << fresh.lblEmpresa.Caption;
  EXPECT_EQ(fresh.VornVUDIRozAzezav1.Arquivo(), "VudiRozAzezavPresumido_11444777_2024-03.txt");
}

TEST_F(MainWindow, ConcomitantRunStepByStep) {
  const Enabled all{true, true, true, true, true, true, true, true, true, true, true};
  EXPECT_EQ(States(*frm), all);
  frm->btnInicioClick();
  EXPECT_EQ(States(*frm), (Enabled{false, true, true, true, true, true, true, true, true, true, false}));
  EXPECT_TRUE(std::filesystem::exists(File()) || frm->memoTXT.Lines.empty());
  frm->btnB_0Click();
  EXPECT_EQ(States(*frm), (Enabled{false, false, true, true, true, true, true, true, true, true, false}));
  EXPECT_EQ(frm->memoTXT.Lines.front().substr(0, 6), "|0000|");
  frm->btnB_AClick();
  frm->btnB_CClick();
  frm->btnB_DClick();
  frm->btnB_FClick();
  frm->btnB_MClick();
  EXPECT_EQ(States(*frm), (Enabled{false, false, false, false, false, false, false, true, true, true, false}));
  frm->btnB_1Click();
  EXPECT_TRUE(frm->btnB_9.Enabled);
  frm->btnB_9Click();
  // The file is complete: the window is ready for a new run, which starts at "Inicio".
  EXPECT_EQ(States(*frm), (Enabled{true, true, true, true, true, true, true, true, true, false, true}));
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_EQ(frm->memoTXT.Lines.back().substr(0, 6), "|9999|");
  EXPECT_EQ(frm->memoTXT.Lines.size(), FileLines(File()).size());
}

TEST_F(MainWindow, TodosConcomitant) {
  std::vector<int> progress;
  host.onProcessMessages = [&] { progress.push_back(frm->ProgressBar1.Position); };
  frm->BitBtn1Click();
  EXPECT_EQ(frm->ProgressBar1.Position, 100);
  EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  // The window stays open with the result: no box to dismiss, nothing closed.
  EXPECT_FALSE(host.closed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_FALSE(frm->VornVUDIRozAzezav1.Inicializado());
  auto regs = Registers();
  EXPECT_NE(std::find(regs.begin(), regs.end(), "D001"), regs.end());
  // The run's own messages stay, the check's findings after them; the summary line is red
  // while the file has errors.
  ASSERT_TRUE(frm->Geracao().Validacao().has_value());
  const TResultadoValidacao& r = *frm->Geracao().Validacao();
  const auto achados = MensagensValidacao(r);
  ASSERT_GE(frm->memoError.Lines.size(), achados.size());
  EXPECT_TRUE(std::equal(achados.begin(), achados.end(), frm->memoError.Lines.end() - achados.size()));
  EXPECT_EQ(frm->lblValidacao.Caption, ResumoValidacao(r));
  EXPECT_EQ(frm->lblValidacao.Color, r.Erros > 0 ? "red" : "");

  // The result: where the file is, its lines per block, what the month pays, the timing.
  ASSERT_TRUE(frm->Resultado().has_value());
  const auto& res = *frm->Resultado();
  EXPECT_EQ(res.Arquivo, File());
  EXPECT_EQ(res.Resumo.Linhas, static_cast<int64_t>(FileLines(File()).size()));
  EXPECT_EQ(res.Tempo.rfind("Iniciou as ", 0), 0u);
  const auto texto = frm->TextoResultado();
  ASSERT_GE(texto.size(), 6u);
  EXPECT_EQ(texto[0], "Arquivo gravado: " + File());
  // The company: its root and the establishments of the file, the head office first.
  EXPECT_EQ(texto[1].rfind("Empresa: ", 0), 0u) << texto[1];
  EXPECT_NE(texto[1].find(" (raiz 12345678), 3 estabelecimentos no arquivo: 12345678000195, 12345678000276, "
                          "12345678000357"),
            std::string::npos)
      << texto[1];
  EXPECT_EQ(texto[2].rfind("Linhas por bloco: 0 ", 0), 0u) << texto[2];
  EXPECT_EQ(texto[3].rfind("PIS/Pasep: contribuição do mês ", 0), 0u) << texto[3];
  EXPECT_EQ(texto[4].rfind("Cofins: contribuição do mês ", 0), 0u) << texto[4];
  // The credits by COD_CRED with their bases by nature, as the command line lists them.
  EXPECT_NE(std::find_if(texto.begin(), texto.end(),
                         [](const std::string& l) {
                           return l.find("COD_CRED 101: apurado 85,25, descontado 42,50, a levar 42,75") !=
                                  std::string::npos;
                         }),
            texto.end());
  EXPECT_EQ(texto.back(), res.Tempo);
  // Ready for another run.
  EXPECT_TRUE(frm->btnInicio.Enabled && frm->BitBtn1.Enabled && frm->cbConcomitante.Enabled);
}

// A second run in the same window starts from nothing: "TODOS" twice, and a run step by step
// after them, give the same file byte for byte (block M once counted the first run's
// documents again).
TEST_F(MainWindow, EveryRunStartsClean) {
  auto bytes = [&] {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  frm->BitBtn1Click();
  const std::string primeiro = bytes();
  ASSERT_FALSE(primeiro.empty());
  frm->BitBtn1Click();
  EXPECT_EQ(bytes(), primeiro);
  frm->btnInicioClick();
  for (auto h : {&TFrmVUDIRozAzezav::btnB_0Click, &TFrmVUDIRozAzezav::btnB_AClick, &TFrmVUDIRozAzezav::btnB_CClick,
                 &TFrmVUDIRozAzezav::btnB_DClick, &TFrmVUDIRozAzezav::btnB_FClick, &TFrmVUDIRozAzezav::btnB_MClick,
                 &TFrmVUDIRozAzezav::btnB_1Click, &TFrmVUDIRozAzezav::btnB_9Click})
    (frm.get()->*h)();
  EXPECT_EQ(bytes(), primeiro);
  // A run abandoned half way leaves nothing behind for the next one.
  frm->btnInicioClick();
  frm->btnB_0Click();
  frm->btnB_AClick();
  frm->btnB_CClick();
  frm->BitBtn1Click();
  EXPECT_EQ(bytes(), primeiro);
}

TEST_F(MainWindow, TodosAllAtOnceWithTheCriterionOfANonCumulativeCompany) {
  frm->cbConcomitante.Checked = false;
  frm->cbConcomitanteClick();
  EXPECT_TRUE(frm->btnTXT.Enabled);
  EXPECT_TRUE(frm->edBufNotas.Enabled == false);
  // The criterion does not apply: block D follows block C as with criterion 9.
  frm->RadioGroup3.ItemIndex = 1;
  frm->BitBtn1Click();
  EXPECT_TRUE(FileCountsAgree(File()));
  auto lines = FileLines(File());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "|D001|0|"), lines.end());
}

TEST_F(MainWindow, GerarTxtRightAfterInicio) {
  frm->cbConcomitante.Checked = false;
  frm->cbConcomitanteClick();
  EXPECT_EQ(States(*frm), (Enabled{true, true, false, false, false, false, false, false, false, true, true}));
  frm->btnInicioClick();
  EXPECT_FALSE(std::filesystem::exists(File()));  // all at once: nothing written yet
  frm->btnTXTClick();
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_EQ(States(*frm), (Enabled{true, true, true, true, true, true, true, true, true, true, true}));
  // The trees went to the file: "Gerar TXT" again would write an empty month over it.
  const auto antes = FileLines(File());
  try { frm->btnTXTClick(); FAIL(); } catch (const Erro& e) { EXPECT_NE(std::string(e.what()).find("Inicio"), std::string::npos); }
  EXPECT_EQ(FileLines(File()), antes);
}

// "Gerar TXT Error" writes its fixed-period test file beside the user's file and says so.
TEST_F(MainWindow, TestFileNeverOverwritesTheUsersFile) {
  frm->BitBtn1Click();
  const auto bom = FileLines(File());
  frm->cbConcomitante.Checked = false;
  frm->cbConcomitanteClick();
  frm->btnInicioClick();
  frm->btnB_0Click();
  frm->btnErrorClick();
  EXPECT_EQ(FileLines(File()), bom);
  const std::string teste = TFrmVUDIRozAzezav::ArquivoDeTeste(File());
  EXPECT_EQ(teste, dir.File("efd_TESTE_periodo_fixo_2011-04.txt"));
  const auto linhas = FileLines(teste);
  ASSERT_FALSE(linhas.empty());
  EXPECT_NE(linhas.front().find("|01042011|30042011|"), std::string::npos);
  ASSERT_FALSE(frm->memoError.Lines.empty());
  EXPECT_NE(frm->memoError.Lines.back().find(teste), std::string::npos);
  EXPECT_EQ(frm->VornVUDIRozAzezav1.Path() + frm->VornVUDIRozAzezav1.Arquivo(), File());
}

// "Finalidade" substitute: the receipt of the replaced file is asked for and goes to 0000.
TEST_F(MainWindow, SubstituteFileCarriesTheReceipt) {
  EXPECT_FALSE(frm->edtRecibo.Enabled);
  frm->RadioGroup2.ItemIndex = 1;
  frm->RadioGroup2Click();
  EXPECT_TRUE(frm->edtRecibo.Enabled);
  try { frm->BitBtn1Click(); FAIL(); } catch (const Erro& e) {
    EXPECT_STREQ(e.what(), "Informe o número do recibo do arquivo que este substitui");
  }
  frm->edtRecibo.Text = " 12.34.56.78.90.12.34.56.78.90.12.34.56.78 ";
  frm->BitBtn1Click();
  EXPECT_EQ(FileLines(File()).front().substr(0, 55), "|0000|006|1||12.34.56.78.90.12.34.56.78.90.12.34.56.78|");
}

// A period that is not one month (or part of one) is refused before anything is written; so is
// a block pressed before "Inicio", saying what to press.
TEST_F(MainWindow, RefusedBeforeAnythingIsWritten) {
  struct Case { TDateTime de, ate; const char* mensagem; } casos[] = {
      {EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 30), "O período deve estar dentro de um mês (01/03/2024 a 30/04/2024)"},
      {EncodeDate(2023, 3, 1), EncodeDate(2024, 3, 31), "O período deve estar dentro de um mês (01/03/2023 a 31/03/2024)"},
      {EncodeDate(2024, 3, 31), EncodeDate(2024, 3, 1), "A data final é anterior à inicial (31/03/2024 a 01/03/2024)"},
      {0, EncodeDate(2024, 3, 31), "Informe a data inicial do período"},
  };
  for (const Case& c : casos) {
    frm->DateEdit1.Date = c.de;
    frm->DateEdit2.Date = c.ate;
    for (auto h : {&TFrmVUDIRozAzezav::BitBtn1Click, &TFrmVUDIRozAzezav::btnInicioClick}) {
      try { (frm.get()->*h)(); ADD_FAILURE() << c.mensagem; } catch (const Erro& e) { EXPECT_EQ(std::string(e.what()), c.mensagem); }
    }
    EXPECT_TRUE(frm->btnInicio.Enabled);
  }
  EXPECT_FALSE(std::filesystem::exists(File()));
  frm->DateEdit1.Date = EncodeDate(2024, 3, 1);
  frm->DateEdit2.Date = EncodeDate(2024, 3, 31);
  // A folder that is not there is named as the operator chose it.
  frm->EscolheArquivo(dir.File("sem-pasta/efd.txt"));
  try { frm->BitBtn1Click(); FAIL(); } catch (const Erro& e) {
    EXPECT_EQ(std::string(e.what()), "A pasta \"" + dir.File("sem-pasta") + "\" não existe: escolha outra pasta para o arquivo");
  }
  frm->EscolheArquivo(File());
  frm->DateEdit2.Date = EncodeDate(2024, 3, 31);
  try { frm->btnB_CClick(); FAIL(); } catch (const Erro& e) {
    EXPECT_EQ(std::string(e.what()), "Pressione \"Inicio\" antes de \"Bloco C\": ele prepara as tabelas de trabalho e o arquivo");
  }
  EXPECT_TRUE(frm->btnB_C.Enabled);
}

// Cancel during "TODOS": the run stops at its next document, the previous file stays, no
// temporary file is left, the ERP is not written and the window can run again.
TEST_F(MainWindow, CancelKeepsThePreviousFileAndTheErp) {
  { std::ofstream(File()) << "anterior\r\n"; }
  {
    // Marks the NFC-e the run writes back, so that a write-back shows.
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL("update nfce set vl_pis = 0.01, vl_cofins = 0.01");
    db.Commit();
  }
  auto checksum = [&] { return Count("select count(*) as n from nfce where vl_pis = 0.01 and vl_cofins = 0.01"); };
  const int64_t antes = checksum();
  ASSERT_GT(antes, 0);
  host.onProcessMessages = [&] {
    if (frm->ProgressBar1.Position == 40) frm->btnCancelarClick();
  };
  EXPECT_NO_THROW(frm->BitBtn1Click());
  EXPECT_FALSE(frm->EmExecucao());
  EXPECT_EQ(FileLines(File()), std::vector<std::string>{"anterior"});
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(e.path() == File() || e.is_directory()) << e.path();
  EXPECT_EQ(checksum(), antes);
  EXPECT_EQ(frm->lblPasso.Caption, "Geração interrompida: nenhum arquivo foi alterado");
  EXPECT_FALSE(frm->Resultado().has_value());
  host.onProcessMessages = nullptr;
  frm->BitBtn1Click();
  EXPECT_TRUE(FileCountsAgree(File()));
  EXPECT_LT(checksum(), antes);  // a complete run does write back
}

TEST_F(MainWindow, ErrorsStopTheStep) {
  frm->RxDBLookupCombo1.KeyValue = "";
  try { frm->btnInicioClick(); FAIL(); } catch (const Erro& e) { EXPECT_STREQ(e.what(), "Escolha a Loja"); }
  EXPECT_TRUE(frm->btnInicio.Enabled);
  frm->RxDBLookupCombo1.KeyValue = "001";
  frm->btnInicioClick();
  frm->ComboBox1.Text = "";
  try { frm->btnB_0Click(); FAIL(); } catch (const Erro& e) { EXPECT_STREQ(e.what(), "Escolha a Versão do Layout"); }
  EXPECT_TRUE(frm->btnB_0.Enabled);

  // An exception inside "TODOS" stops it with the window open.
  FakeHost h2;
  TFrmVUDIRozAzezav other(h2, Settings(*erp, dir));
  ASSERT_TRUE(other.FormCreate());
  other.FormShow();
  other.DateEdit1.Date = EncodeDate(2024, 3, 1);
  other.DateEdit2.Date = EncodeDate(2024, 3, 31);
  other.EscolheArquivo(dir.File("no-such-folder/efd.txt"));
  EXPECT_THROW(other.BitBtn1Click(), std::exception);
  EXPECT_TRUE(other.BitBtn1.Enabled);
  EXPECT_FALSE(h2.closed);
  EXPECT_TRUE(h2.messages.empty());
}

TEST_F(MainWindow, WorkingTables) {
  frm->btnInicioClick();
  for (const char* c : {"Aguarde... Criando Arquivo Temporario Unidade", "Aguarde... Criando Arquivo Temporario Participantes"})
    EXPECT_NE(std::find(host.captions.begin(), host.captions.end(), c), host.captions.end()) << c;
  EXPECT_TRUE(host.inputBoxes.empty());
  // Every table exists; the temporary ones are visible only on the window's own connection.
  TDbQuery q(frm->db0);
  auto count = [&](const std::string& sql) {
    q.Clear();
    q.Add(sql);
    q.Open();
    return q.FieldByName("n").AsInteger();
  };
  EXPECT_GT(count("select count(*) as n from unidade"), 0);
  EXPECT_GT(count("select count(*) as n from participantes"), 0);
  EXPECT_GT(count("select count(*) as n from natope"), 0);
  EXPECT_EQ(count("select count(*) as n from c490"), 0);
  // The sales and purchase lines wait until something asks for them.
  EXPECT_THROW(count("select count(*) as n from m200600"), EDatabaseError);
  frm->CriandoTabelas();
  EXPECT_GE(count("select count(*) as n from m100500"), 0);
  EXPECT_GE(count("select count(*) as n from m400800"), 0);
  EXPECT_GE(count("select count(*) as n from m200600"), 0);
  // NFC-e buyers: placeholders and CPF/CNPJ by length.
  EXPECT_EQ(count("select count(*) as n from participantes where length(nr_cpf) not in (0,11)"), 0);
  // Consolidated option: natope holds only the nature of the producer's invoice, which is listed
  // one by one; without NFC-e no NFC-e rows.
  frm->RadioGroup1.ItemIndex = 0;
  frm->CheckBox7.Checked = false;
  frm->CriandoTabelas();
  EXPECT_EQ(count("select count(*) as n from natope"), 1);
  EXPECT_EQ(count("select count(*) as n from m400800 where tp_doc = 3"), 0);
  EXPECT_EQ(count("select count(*) as n from m200600 where tp_doc = 3"), 0);
  // No index: a participant or unit comes once per document line that brings it.
  EXPECT_GT(count("select count(*) - count(distinct cd_part) as n from participantes"), 0);
  EXPECT_GT(count("select count(*) - count(distinct cd_prod) as n from unidade"), 0);
  // The discount fraction keeps two decimals: 7.5 % is kept as 0.08.
  {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL("update nfentit set tx_desc = 7.5");
    db.Commit();
  }
  frm->CriandoTabelas();
  EXPECT_GT(count("select count(*) as n from m100500 where cd_prod <> '' and tx_desc = 0.08"), 0);
  // An NFC-e with a zero total no longer stops the non-contribution revenue script.
  frm->RadioGroup1.ItemIndex = 1;
  frm->CheckBox7.Checked = true;
  {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL("update nfce set vl_nf = 0");
    db.Commit();
  }
  frm->CriandoTabelas();
  EXPECT_TRUE(host.inputBoxes.empty());
  EXPECT_GT(count("select count(*) as n from m400800 where tp_doc = 3"), 0);
  // A period without documents leaves every table empty.
  frm->DateEdit1.Date = EncodeDate(2019, 1, 1);
  frm->DateEdit2.Date = EncodeDate(2019, 1, 31);
  frm->CriandoTabelas();
  for (const char* t : {"unidade", "natope", "m400800", "m100500", "participantes"})
    EXPECT_EQ(count(std::string("select count(*) as n from ") + t), 0) << t;
  EXPECT_EQ(count("select count(*) as n from m200600"), 0);
}

TEST(Login, FailuresEndStartUp) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  struct Case { std::string empresa, usuario, senha; bool ok; std::string message; } cases[] = {
      {"1", "operador", "kivo123", true, ""},
      {"001", "operador", "kivo123", true, ""},
      {"9", "operador", "kivo123", false, "CÓDIGO DA EMPRESA INVÁLIDO!"},
      {"001", "operador", "errada", false, "USUARIO E/OU SENHA INVÁLIDOS"},
      {"001", " operador", "kivo123", false, "USUARIO E/OU SENHA INVÁLIDOS"},
      {"001", "OPERADOR", "kivo123", false, "USUARIO E/OU SENHA INVÁLIDOS"},
      {"001", "semnome", "kivo123", false, "USUARIO E/OU SENHA INVÁLIDOS"},
      {"001", "maiusculo", "kivo123", false, "USUARIO E/OU SENHA INVÁLIDOS"},
  };
  // A refused login is shown and asked again (here cancelled the second time), keeping the
  // company and user typed.
  for (auto& c : cases) {
    FakeHost host;
    host.empresa = c.empresa;
    host.usuario = c.usuario;
    host.senha = c.senha;
    host.loginsAntesDeCancelar = 1;
    TFrmVUDIRozAzezav frm(host, Settings(erp, dir));
    EXPECT_EQ(frm.FormCreate(), c.ok) << c.usuario;
    if (!c.ok) {
      EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.usuario;
      EXPECT_EQ(frm.FalhaInicio(), TFrmVUDIRozAzezav::TFalhaInicio::LoginCancelado);
      EXPECT_EQ(host.logins, 2);
      EXPECT_EQ(host.campos.back().first, c.usuario);
    }
  }
  // Wrong, then right: the window starts.
  FakeHost depois;
  depois.senha = "errada";
  depois.proximasSenhas = {"kivo123"};
  TFrmVUDIRozAzezav corrigido(depois, Settings(erp, dir));
  EXPECT_TRUE(corrigido.FormCreate());
  EXPECT_EQ(depois.messages, std::vector<std::string>{"USUARIO E/OU SENHA INVÁLIDOS"});
  EXPECT_EQ(corrigido.DatabaseName, erp.CompanyName());
  FakeHost cancel;
  cancel.loginOk = false;
  TFrmVUDIRozAzezav frm(cancel, Settings(erp, dir));
  EXPECT_FALSE(frm.FormCreate());
  EXPECT_TRUE(cancel.messages.empty());
  EXPECT_EQ(frm.FalhaInicio(), TFrmVUDIRozAzezav::TFalhaInicio::LoginCancelado);

  TAppSettings semServidor = Settings(erp, dir);
  semServidor.Conexao.Socket.clear();
  semServidor.Conexao.HostName = "127.0.0.1";
  semServidor.Conexao.Port = 1;
  FakeHost down;
  TFrmVUDIRozAzezav off(down, semServidor);
  EXPECT_FALSE(off.FormCreate());
  // The message names the server and the reason it gave.
  ASSERT_EQ(down.messages.size(), 1u);
  EXPECT_EQ(down.messages[0].rfind("NÃO FOI POSSIVEL CONECTAR AO BANCO DE DADOS! (", 0), 0u) << down.messages[0];
  EXPECT_NE(down.messages[0].find("127.0.0.1:1"), std::string::npos) << down.messages[0];
  EXPECT_EQ(off.FalhaInicio(), TFrmVUDIRozAzezav::TFalhaInicio::Conexao);
}

TEST(Login, DialogRules) {
  TfrloginKivo d;
  d.SetCodigoEmpresa("a1b2c3d4");
  EXPECT_EQ(d.Edit1.Text, "123");
  EXPECT_EQ(d.Edit3.PasswordChar, '*');
  struct Case { const char* e; const char* u; const char* s; const char* msg; } cases[] = {
      {"", "u", "s", "CÓDIGO DA EMPRESA EM BRANCO"}, {"1", "", "s", "LOGIN EM BRANCO"}, {"1", "u", "", "SENHA EM BRANCO"}};
  for (auto& c : cases) {
    TfrloginKivo dlg;
    dlg.Edit1.Text = c.e;
    dlg.Edit2.Text = c.u;
    dlg.Edit3.Text = c.s;
    try { dlg.btnOKClick(); FAIL(); } catch (const std::exception& e) { EXPECT_STREQ(e.what(), c.msg); }
    EXPECT_NE(dlg.ModalResult, TfrloginKivo::Resultado::OK);
  }
}

TEST_F(MainWindow, CaptionsPacedToTenASecond) {
  using namespace std::chrono;
  auto agora = steady_clock::time_point(hours(1000000));  // well after every caption shown so far
  host.relogio = [&] { return agora; };
  host.captions.clear();
  frm->SetCaption("a");  // shown: the last one shown is long past
  frm->SetCaption("b");
  agora += milliseconds(99);
  frm->SetCaption("c");
  agora += milliseconds(1);
  frm->SetCaption("d");  // a tenth of a second after "a"
  frm->SetCaption("e");
  frm->cbConcomitanteClick();  // a handler's end shows the one waiting
  frm->cbConcomitanteClick();  // nothing waits
  frm->MostraCaptionPendente();
  EXPECT_EQ(host.captions, (std::vector<std::string>{"a", "d", "e"}));

  // A whole run with the clock held still: a caption per document would be hundreds; the
  // window is told only as steps start and end, and ends on the run's last caption.
  host.captions.clear();
  frm->BitBtn1Click();
  EXPECT_FALSE(host.captions.empty());
  EXPECT_LE(host.captions.size(), 30u);
  EXPECT_EQ(host.captions.back(), frm->Caption());
  EXPECT_EQ(frm->Caption(), TFrmVUDIRozAzezav::kCaption);  // the title is the program's again
}
