#pragma once
// The main window's logic: start-up and login, the store list and defaults, and the run control
// (one handler per button), which maps the controls to the run's options and hands each step to
// the run context. Headless: what only a real window can do goes through IWindowHost.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controls.h"
#include "Database.h"
#include "DbQuery.h"
#include "CaminhoLocal.h"
#include "Erro.h"
#include "Geracao.h"
#include "LinhaLoja.h"
#include "Ritmo.h"
#include "ResumoArquivo.h"
#include "RunOptions.h"
#include "SessaoErp.h"
#include "VornVudiRozAzezav.h"
#include "WindowHost.h"

class TFrmVUDIRozAzezav {
public:
  static constexpr const char* kCaption = kTituloPrograma;

  TFrmVUDIRozAzezav(IWindowHost& host, TAppSettings settings = TAppSettings::BuildTime());
  ~TFrmVUDIRozAzezav();

  // Window creation: connects, logs in and switches to the company database. A refused login
  // (unknown company, wrong user or password) is shown and the dialog asked again; false means
  // the program ends (cancelled, or the server failed: the reason was already shown, and
  // FalhaInicio() tells its kind).
  bool FormCreate();
  using TFalhaInicio = ::TFalhaInicio;
  TFalhaInicio FalhaInicio() const { return falhaInicio_; }
  // Window shown: file name, period, store list and defaults.
  void FormShow();
  void FormDestroy();

  // Run control.
  void btnInicioClick();
  void btnB_0Click();
  void btnB_AClick();
  void btnB_CClick();
  void btnB_DClick();
  void btnB_FClick();
  void btnB_MClick();
  void btnB_1Click();
  void btnB_9Click();
  void btnTXTClick();
  void btnErrorClick();
  void BitBtn1Click();
  // Stops the running step at its next document: its temporary file is removed, the previous
  // file and the ERP stay as they were, and the window is ready for a new run.
  void btnCancelarClick();
  // A step's work is running (off the window's thread in a real window): only Cancel applies.
  bool EmExecucao() const { return emExecucao_; }
  // Applies what a step running off the window's thread reported (messages, caption, progress,
  // boxes) to the controls; the window calls it on its own thread while a step runs. True when
  // a control changed.
  bool Recolhe();
  void cbConcomitanteClick();
  // "Finalidade": the receipt number is asked for a substitute file only.
  void RadioGroup2Click();
  void edtFileChange();
  void RxDBLookupCombo1Change();
  void VornVUDIRozAzezav1Error(const std::string& MsnError);
  void MostraArquivo();
  // "Consultas": the SQL console, behind its access code.
  void SpeedButton1Click();

  // The period's default (the last complete month) and the default file name follow the store
  // and the start date until the operator types or chooses a name.
  void DateEdit1Change();
  // The operator typed or chose this file: the default name no longer follows store and period.
  void EscolheArquivo(const std::string& caminho);
  bool NomePadrao() const { return nomePadrao_; }
  // Folder of the default file names (empty: the program's folder in the user's one); the
  // window sets the last one used before it is shown.
  std::string PastaArquivos;

  // What the last complete run wrote and found, for the result panel.
  struct TResultado {
    std::string Arquivo;
    std::string Tempo;  // "Iniciou as ... * Finalizou as ..." (TODOS only)
    TResumoArquivo Resumo;
    std::optional<TResultadoValidacao> Validacao;
    std::vector<std::string> Creditos;  // by tax and COD_CRED: assessed, deducted, carried
    std::string Empresa;                // the company and the establishments of the file
  };
  const std::optional<TResultado>& Resultado() const { return resultado_; }
  std::vector<std::string> TextoResultado() const;
  // Beside the user's file, the name "Gerar TXT Error" writes its fixed-period test file to.
  static std::string ArquivoDeTeste(const std::string& arquivo);
  // The file the preview shows (the one being written, or the complete one), and a counter
  // that moves each time it was written again or the result changed.
  const std::string& ArquivoPrevia() const { return arquivoPrevia_; }
  int VersaoPrevia() const { return versaoPrevia_; }

  // Start-up pieces.
  bool ValidaUsuario(const std::string& empresa, const std::string& usuario, const std::string& senha);
  void CriandoTabelas();
  // The run's options as the controls stand now.
  TRunOptions Opcoes() const;

  // Caption of the window (progress texts of the steps). A step sets one per document: the
  // window shows at most ten a second, and the last one when the step ends.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  // The handler ended (or failed): the last caption set is shown if it was waiting.
  void MostraCaptionPendente() {
    if (captionPendente_) MostraCaption();
  }
  // Lines kept at each end of the file's preview.
  static constexpr std::size_t kLinhasPrevia = 1000;

  // Company code and user the login dialog opens with (the window remembers the last ones);
  // after start-up, the ones that logged in. The password is never kept.
  std::string LoginEmpresa, LoginUsuario;

  // Connection fields, applied to db0 at start-up.
  std::string HostName, LoginName, DatabaseName, Password, Porta;

  // Controls.
  TLookupCombo RxDBLookupCombo1;
  TDateEdit DateEdit1, DateEdit2;
  TComboBox ComboBox1;
  TEdit edtFile, edBufLinhas, edBufNotas, edNotas, Edit1, Edit2;
  TEdit edtAnterior;  // previous period's file for the credit balances; empty: the archive's
  TCheckBox cbConcomitante, CheckBox1, CheckBox2, CheckBox3, CheckBox7;
  TCheckBox cbBlocoMTabelas;  // "Bloco M pelas tabelas de trabalho"
  TRadioGroup RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4;
  TButton btnInicio, btnB_0, btnB_A, btnB_C, btnB_D, btnB_F, btnB_M, btnB_1, btnB_9, btnTXT, btnError, BitBtn1,
      SpeedButton1, btnCancelar;
  // "Substituto": the receipt number of the file it replaces.
  TEdit edtRecibo;
  // The step running or how the last run ended.
  TLabel lblPasso;
  TProgressBar ProgressBar1;
  TMemo memoError, memoTXT;
  TLabel RxLabel1;
  // The company the chosen store belongs to: its root, name and establishments.
  TLabel lblEmpresa;
  // "Arquivo validado: N erros, M avisos" once a completed file was checked; red with errors.
  TLabel lblValidacao;

  // Company values left by start-up.
  std::string cdicmsantec;

  TDbConnection db0;
  std::unique_ptr<TDbQuery> qrloginkivo;

private:
  TGeracao geracao_{db0};  // before the reference below, which points into it

public:
  // The run context: the file component, the run totals and the steps.
  TGeracao& Geracao() { return geracao_; }
  TVornVUDIRozAzezav& VornVUDIRozAzezav1;

  // The store query's current row (the selected store); empty fields before FormShow.
  std::string Empresa(const std::string& field) const;
  int64_t EmpresaInt(const std::string& field) const;

  // A Windows path under "c:\VudiROZAZEZAV\" in the folder that stands for it on this system.
  std::string CaminhoLocal(const std::string& path) const;
  IWindowHost& Host() { return host_; }

private:
  void CriaControles();
  void Habilita(TButton& b, bool enabled) { b.Enabled = enabled; }
  void Avisa();
  void MostraCaption();
  void SelecionaLoja(const std::string& key);
  // Shows the check of the completed file (made by the run context) and its summary line.
  void MostraValidacao();
  // Checks the completed file through the run context and shows its summary line.
  void ValidaArquivo(const TRunOptions& o);
  // A run's options as the controls stand, refused when the store, version or period cannot
  // make a file.
  TRunOptions OpcoesDoRun(bool exigeVersao) const;
  // A block or "Gerar TXT" needs a run started by "Inicio".
  void ExigeInicio(const TButton& b) const;
  // Runs a step's work through the host; `depois` on success, `falhou` before the step's error
  // goes on to the window. A stop on request abandons the run either way.
  void Roda(std::function<void()> trabalho, std::function<void()> depois, std::function<void()> falhou = {});
  // The window as it opens: every button for a new run, nothing started.
  void Pronto();
  void AtualizaNomePadrao();
  // Events of the run context, from whichever thread the step runs on.
  bool NaJanela() const { return std::this_thread::get_id() == dono_; }
  void Evento(std::function<void()> acao);

  IWindowHost& host_;
  TAppSettings settings_;
  TFalhaInicio falhaInicio_ = TFalhaInicio::Nenhuma;
  std::string caption_;
  bool captionPendente_ = false;  // set but not shown yet
  TRitmo ritmoCaption_{std::chrono::milliseconds(100), [this] { return host_.Agora(); }};
  int lojaRow_ = -1;
  std::vector<TLinhaLoja> lojas_;
  bool emExecucao_ = false;
  bool iniciado_ = false;  // "Inicio" pressed and its file not completed yet
  bool nomePadrao_ = true;
  std::string nomeGerado_;  // the default name last put in edtFile
  std::string baseNomePadrao_ = kArquivoPadrao;  // the regime's default name, before company and month
  std::string arquivoPrevia_;
  int versaoPrevia_ = 0;
  std::optional<TResultado> resultado_;
  std::string tempo_;
  // The last position "TODOS" reported (-1 in a run of one step): documents move the bar from it.
  int ultimoProgresso_ = -1;
  void MostraDocumentos(int64_t feitos, int64_t previstos);

  // What a step running off the window's thread reported, waiting for Recolhe().
  std::thread::id dono_ = std::this_thread::get_id();
  std::mutex caixaMutex_;
  struct TCaixa {
    std::vector<std::string> mensagens;
    std::optional<std::string> caption;
    std::optional<int> progresso;
    std::optional<std::pair<int64_t, int64_t>> documentos;
    std::vector<std::function<void()>> acoes;
  } caixa_;
};
