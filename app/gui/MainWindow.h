#pragma once
// The main window in Qt: shows what the core window holds, passes the operator's actions to its
// handlers, and is the core's window host (message and input boxes, login, caption, repaint).
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrmVUDIRozAzezav.h"
#include "WindowHost.h"

class ConferenciaWidget;
class ConsultaSqlWindow;
class AchadosView;
class PreviaView;
class QButtonGroup;
class QTabWidget;
class QTimer;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class MainWindow : public QWidget, public IWindowHost {
  Q_OBJECT
public:
  explicit MainWindow(TAppSettings settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Connects, logs in and fills the defaults. False: the program ends (the reason was shown).
  bool Iniciar();

  TFrmVUDIRozAzezav& Logica() { return *frm_; }
  // The "Conferência" tab.
  ConferenciaWidget* Conferencia() { return conferencia_; }
  PreviaView* Previa() const { return previa_; }
  AchadosView* Achados() const { return achados_; }
  // Whether a handler or the step it started is running (the window takes only Cancel meanwhile).
  bool Ocupado() const { return ocupado_; }

  // IWindowHost
  void ShowMessage(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& value) override;
  bool RunLogin(TfrloginKivo& dialog) override;
  void RunQueryWindow(TfrQuery& window) override;
  void ShowQueryWindow(std::unique_ptr<TfrQuery> window) override;
  // The SQL console, while it is open.
  ConsultaSqlWindow* Consulta() const;
  void SetCaption(const std::string& caption) override;
  void ProcessMessages() override;
  void Close() override;
  void ControlsChanged() override;
  std::optional<std::string> InputSenha(const std::string& caption, const std::string& prompt) override;
  void EmSegundoPlano(std::function<void()> trabalho, std::function<void(std::exception_ptr)> fim) override;
  std::chrono::steady_clock::time_point Agora() override { return relogio_(); }
  // The clock that paces repaints during a step (tests hold it still).
  void Relogio(std::function<std::chrono::steady_clock::time_point()> relogio) { relogio_ = std::move(relogio); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  using Handler = void (TFrmVUDIRozAzezav::*)();
  using Acao = std::function<void()>;
  struct Grupo {
    QGroupBox* caixa;
    QButtonGroup* botoes;
    TRadioGroup* controle;
  };

  void CriaJanela();
  QPushButton* Botao(TButton& b, const char* nome, Handler h);
  QCheckBox* Caixa(TCheckBox& c, const char* nome);
  QLineEdit* Campo(TEdit& e, const char* nome);
  QLabel* Rotulo(const std::string& texto, QWidget* controle, const TControl& c);
  Grupo& GrupoRadio(TRadioGroup& g, const char* nome);
  QDateEdit* Data(TDateEdit& d, const char* nome);

  // Runs a handler at the event boundary: the widgets' values go to the core first, a failure
  // is shown in an error box and the window goes on.
  void Executa(Handler h);
  void Executa(const Acao& acao);
  // The end of a step run off this thread: its error, if any, is shown like a handler's.
  void Conclui(const std::function<void(std::exception_ptr)>& fim, std::exception_ptr erro);
  void EscolheArquivo();
  void AbrePasta();
  // What the operator chose last time (company, user, store, options, folder; never a password).
  void LePreferencias(bool depoisDoLogin);
  void GravaPreferencias();
  void Coleta();
  void Espelha();
  // Text, weight and colour of a core label.
  void EspelhaRotulo(QLabel* rotulo, const TLabel& l);
  // The messages' memo: how many lines it shows, and its first and last, so that growth is told
  // from a new list without comparing or copying every line.
  struct LinhasMostradas {
    std::size_t n = 0;
    std::string primeira, ultima;
  };
  void EspelhaMensagens();
  void Repinta();
  // The console may not reach the shared connection while the window is busy.
  void AcompanhaConsulta();

  std::unique_ptr<TFrmVUDIRozAzezav> frm_;
  bool ocupado_ = false;
  bool fechando_ = false;
  bool emSegundoPlano_ = false;   // a step's work runs on its own thread
  bool fecharAoTerminar_ = false;  // closing was asked during a run: close once it stopped

  QWidget* controles_ = nullptr;  // everything a run must not change while it goes on
  QPushButton* cancelar_ = nullptr;
  QLabel* passo_ = nullptr;
  QTabWidget* abas_ = nullptr;
  QWidget* resultado_ = nullptr;
  QLabel* resultadoArquivo_ = nullptr;
  QPlainTextEdit* resultadoTexto_ = nullptr;
  QTimer* recolhe_ = nullptr;

  QComboBox* loja_ = nullptr;
  std::vector<TLookupCombo::Row> lojasMostradas_;
  QDateEdit *de_ = nullptr, *ate_ = nullptr;
  QComboBox* versao_ = nullptr;
  QLabel* regime_ = nullptr;
  QLabel* empresa_ = nullptr;
  QLabel* validacao_ = nullptr;  // the completed file's check
  QToolButton* consultas_ = nullptr;
  QProgressBar* progresso_ = nullptr;
  QPlainTextEdit* erros_ = nullptr;
  LinhasMostradas errosMostrados_;
  bool mensagensPendentes_ = false;  // a burst of messages is still going into the memo
  PreviaView* previa_ = nullptr;
  AchadosView* achados_ = nullptr;
  int previaMostrada_ = 0;
  ConferenciaWidget* conferencia_ = nullptr;
  QPointer<ConsultaSqlWindow> consulta_;

  std::vector<std::pair<QPushButton*, TButton*>> botoes_;
  std::vector<std::pair<QCheckBox*, TCheckBox*>> caixas_;
  std::vector<std::pair<QLineEdit*, TEdit*>> campos_;
  std::vector<std::pair<QDateEdit*, TDateEdit*>> datas_;
  std::vector<std::unique_ptr<Grupo>> grupos_;
  // Labels and the control whose visibility they follow.
  std::vector<std::pair<QLabel*, const TControl*>> rotulos_;
  std::function<std::chrono::steady_clock::time_point()> relogio_ = &std::chrono::steady_clock::now;
};
