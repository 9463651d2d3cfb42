#include "FrmVUDIRozAzezav.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BuildConfig.h"
#include "CaminhoLocal.h"
#include "ConsultaSql.h"
#include "Funcoes.h"
#include "LoginKivo.h"
#include "Periodo.h"
#include "EmpresaArquivo.h"
#include "PreviaArquivo.h"
#include "ResumoCreditos.h"
#include "TextUtil.h"
#include "validacao/FormatoValidacao.h"

namespace {

// Integer of an edit box, or `fallback` when the text is not a valid integer.
int IntOr(const std::string& text, int fallback) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty() ? v : fallback;
}

}  // namespace

TFrmVUDIRozAzezav::TFrmVUDIRozAzezav(IWindowHost& host, TAppSettings settings)
    : VornVUDIRozAzezav1(geracao_.Arquivo()), host_(host), settings_(std::move(settings)) {
  CriaControles();
  qrloginkivo = std::make_unique<TDbQuery>(db0);
  // A step may run off the window's thread: what it reports waits for Recolhe() there.
  VornVUDIRozAzezav1.SetOnError([this](const std::string& m) {
    if (NaJanela()) return VornVUDIRozAzezav1Error(m);
    std::lock_guard trava(caixaMutex_);
    caixa_.mensagens.push_back(m);
  });
  TGeracaoEventos& ev = geracao_.Eventos();
  ev.Caption = [this](const std::string& t) {
    if (NaJanela()) return SetCaption(t);
    std::lock_guard trava(caixaMutex_);
    caixa_.caption = t;
  };
  ev.Progresso = [this](int p) {
    if (NaJanela()) {
      ProgressBar1.Position = ultimoProgresso_ = p;
      Avisa();
      host_.ProcessMessages();
      return;
    }
    std::lock_guard trava(caixaMutex_);
    caixa_.progresso = p;
  };
  ev.Documentos = [this](int64_t feitos, int64_t previstos) {
    if (NaJanela()) return MostraDocumentos(feitos, previstos);
    std::lock_guard trava(caixaMutex_);
    caixa_.documentos = {feitos, previstos};
  };
  ev.Aviso = [this](const std::string& t) { Evento([this, t] { host_.ShowMessage(t); }); };
  ev.Script = [this](const std::string& t) { Evento([this, t] { host_.InputBox("", "", t); }); };
  ev.Concluido = [this](const std::string& t) { Evento([this, t] { tempo_ = t; }); };
}

void TFrmVUDIRozAzezav::Evento(std::function<void()> acao) {
  if (NaJanela()) return acao();
  std::lock_guard trava(caixaMutex_);
  caixa_.acoes.push_back(std::move(acao));
}

bool TFrmVUDIRozAzezav::Recolhe() {
  TCaixa c;
  {
    std::lock_guard trava(caixaMutex_);
    std::swap(c, caixa_);
  }
  const bool mudou = !c.mensagens.empty() || c.progresso || c.documentos || c.caption || !c.acoes.empty();
  for (std::string& m : c.mensagens) VornVUDIRozAzezav1Error(m);
  if (c.progresso) ProgressBar1.Position = ultimoProgresso_ = *c.progresso;
  // Reported after the step's position: documents move the bar on from it.
  if (c.documentos) MostraDocumentos(c.documentos->first, c.documentos->second);
  if (c.caption) SetCaption(*c.caption);
  for (auto& acao : c.acoes) acao();
  return mudou;
}

void TFrmVUDIRozAzezav::MostraDocumentos(int64_t feitos, int64_t previstos) {
  if (previstos <= 0) {
    ProgressBar1.Texto.clear();
    return;
  }
  ProgressBar1.Texto = TextoDocumentos(feitos, previstos);
  // In "TODOS" within the step's share of the bar; a step run alone fills the bar.
  const int base = std::max(ultimoProgresso_, 0);
  const int faixa = ultimoProgresso_ >= 0 ? TGeracao::kPassoProgresso : 100;
  ProgressBar1.Position = base + static_cast<int>(faixa * feitos / previstos);
}

TFrmVUDIRozAzezav::~TFrmVUDIRozAzezav() = default;

void TFrmVUDIRozAzezav::CriaControles() {
  RxDBLookupCombo1.Label = "Loja";
  RxDBLookupCombo1.KeyField = "cd_loja";
  RxDBLookupCombo1.ListField = "nmemp";
  RxDBLookupCombo1.DropDownCount = 8;
  DateEdit1.Label = "De";
  DateEdit2.Label = "Até";
  ComboBox1.Label = "Cod.Versão";
  ComboBox1.Items = TListasGeracao::Versoes();
  ComboBox1.SetItemIndex(TListasGeracao::kVersaoPadrao);
  edtFile.Label = "Nome do Arquivo";
  edtFile.Text = kArquivoPadrao;
  edtAnterior.Label = "Arquivo do Período Anterior";
  edtAnterior.Hint = "Saldos de créditos a levar adiante; vazio: o arquivo do mês anterior guardado pelo programa";
  cbConcomitante.Caption = "Gerar Concomitante";
  cbConcomitante.Checked = true;
  cbConcomitante.Hint = "Grava os Registros a medida que são alimentados\nEconomizando memória. \nÚtil para evitar erros em arquivos Enormes";
  edBufLinhas.Label = "Buffer Linhas";
  edBufLinhas.Text = "1000";
  edBufNotas.Label = "Buffer Notas";
  edBufNotas.Text = "1000";
  edBufNotas.Enabled = false;
  edNotas.Label = "Num.Notas (C)";
  edNotas.Text = "1000000";
  RadioGroup1.Caption = "Indicador da Apuração das Contribuições e Créditos";
  RadioGroup1.Items = TListasGeracao::IndicadoresApuracao();
  RadioGroup1.ItemIndex = TListasGeracao::kApuracaoIndividual;
  RadioGroup3.Caption = "Código Indicador do Critério de Escrituração e Apuração ";
  RadioGroup3.Items = TListasGeracao::Criterios();
  RadioGroup3.ItemIndex = TListasGeracao::kCriterioDetalhado;
  RadioGroup4.Caption = "M205/605 Detalhamento Código Receita";
  RadioGroup4.Items = TListasGeracao::Detalhamentos();
  RadioGroup4.ItemIndex = 0;
  Edit1.Label = "Código da Receita (M205)";
  Edit1.Text = "691201";
  Edit2.Label = "Código da Receita (M605)";
  Edit2.Text = "585601";
  CheckBox2.Caption = "Inclui CUPOM FISCAL";
  CheckBox7.Caption = "Inclui NFC-e";
  CheckBox7.Checked = true;
  CheckBox1.Caption = "Inclui F120";
  cbBlocoMTabelas.Caption = "Bloco M pelas tabelas de trabalho";
  cbBlocoMTabelas.Hint = "Bases das contribuições pelas tabelas de vendas e totais do bloco C,\ncomo nas versões anteriores, em vez dos registros gravados no arquivo";
  RadioGroup2.Caption = "Finalidade";
  RadioGroup2.Items = {"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"};
  RadioGroup2.ItemIndex = 0;
  edtRecibo.Label = "Recibo do arquivo substituído";
  edtRecibo.MaxLength = 41;
  edtRecibo.Enabled = false;
  CheckBox3.Caption = "Organiza Informações";
  CheckBox3.Visible = false;
  SpeedButton1.Hint = "Consultas";
  RxLabel1.Caption = "RxLabel1";
  RxLabel1.Bold = true;
  RxLabel1.Color = "red";
  lblValidacao.Bold = true;
  btnInicio.Caption = "Inicio";
  btnB_0.Caption = "Bloco 0";
  btnB_A.Caption = "Bloco A";
  btnB_C.Caption = "Bloco C";
  btnB_D.Caption = "Bloco D";
  btnB_F.Caption = "Bloco F";
  btnB_M.Caption = "Bloco M";
  btnB_1.Caption = "Bloco 1";
  btnB_9.Caption = "Bloco 9";
  btnTXT.Caption = "Gerar TXT";
  btnError.Caption = "Gerar TXT Error";
  BitBtn1.Caption = "TODOS";
  btnCancelar.Caption = "Cancelar";
  btnCancelar.Enabled = false;
  memoTXT.Label = "Arquivo Gerado";
}

void TFrmVUDIRozAzezav::SetCaption(const std::string& text) {
  caption_ = text;
  if (ritmoCaption_.Livre()) MostraCaption();
  else captionPendente_ = true;
}

void TFrmVUDIRozAzezav::MostraCaption() {
  captionPendente_ = false;
  ritmoCaption_.Marca();
  // During a run the step shows beside the progress as well as in the title.
  if (emExecucao_) lblPasso.Caption = caption_;
  host_.SetCaption(caption_);
}

void TFrmVUDIRozAzezav::Avisa() {
  // A step's start or end: the window shows where it stands.
  MostraCaptionPendente();
  host_.ControlsChanged();
}

std::string TFrmVUDIRozAzezav::CaminhoLocal(const std::string& path) const {
  return ::CaminhoLocal(path, settings_.PastaUsuario);
}

// ---- Start-up and login ----

bool TFrmVUDIRozAzezav::FormCreate() {
  SetCaption(kCaption);
  HostName = settings_.Conexao.HostName;
  LoginName = settings_.Conexao.User;
  DatabaseName = settings_.Conexao.Database;
  Password = settings_.Conexao.Password;
  Porta = std::to_string(settings_.Conexao.Port);
  TDbSettings& c = db0.Settings();
  c = settings_.Conexao;
  c.HostName = HostName;
  c.Port = static_cast<unsigned>(IntOr(Porta, 3306));
  c.Database = DatabaseName;
  c.User = LoginName;
  c.Password = Password;

  auto falha = [&](const TEntrada& e) {
    falhaInicio_ = e.Falha;
    if (!e.Mensagem.empty()) host_.ShowMessage(e.Mensagem);
    return false;
  };
  std::string& empresa = LoginEmpresa;
  std::string& usuario = LoginUsuario;
  for (;;) {
    if (TEntrada e = ConectaCatalogo(db0); !e.Ok()) return falha(e);
    TfrloginKivo login;
    login.SetCodigoEmpresa(empresa);
    login.Edit2.Text = usuario;
    if (!host_.RunLogin(login) || login.ModalResult != TfrloginKivo::Resultado::OK)
      return falha({TFalhaInicio::LoginCancelado, ""});
    empresa = login.Edit1.Text;
    usuario = login.Edit2.Text;
    TEntrada e = EntraNaEmpresa(db0, login.Edit1.Text, login.Edit2.Text, login.Edit3.Text);
    if (e.Ok()) break;
    if (e.Falha != TFalhaInicio::Login) return falha(e);
    // A mistyped company, user or password: say so and ask again, on the catalogue.
    host_.ShowMessage(e.Mensagem);
    db0.Disconnect();
    db0.Settings().Database = settings_.Conexao.Database;
  }
  DatabaseName = db0.Settings().Database;
  falhaInicio_ = TFalhaInicio::Nenhuma;
  return true;
}

bool TFrmVUDIRozAzezav::ValidaUsuario(const std::string&, const std::string& usuario, const std::string& senha) {
  return ::ValidaUsuario(db0, usuario, senha);
}

void TFrmVUDIRozAzezav::FormShow() {
  std::string arquivo = CaminhoLocal(edtFile.Text);
  if (arquivo != edtFile.Text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(arquivo).parent_path(), ec);
    edtFile.Text = arquivo;
  }
  if (nomePadrao_) nomeGerado_ = edtFile.Text;
  edtFileChange();
  // The month a file is made for is the last complete one; the current month is not over.
  const auto [de, ate] = MesAnterior(Today());
  DateEdit1.Date = de;
  DateEdit2.Date = ate;

  lojas_ = LeLojas(db0);
  RxDBLookupCombo1.Rows.clear();
  for (const TLinhaLoja& l : lojas_) RxDBLookupCombo1.Rows.push_back({l.Texto("cd_loja"), l.Texto("nmemp")});
  lojaRow_ = lojas_.empty() ? -1 : 0;
  SelecionaLoja("001");
  ComboBox1.SetItemIndex(6);
  cdicmsantec = Empresa("cd_icmsantec");
  RadioGroup4.ItemIndex = lojaRow_ < 0 ? -1 : DetalhamentoDaLoja(lojas_[lojaRow_], static_cast<int>(RadioGroup4.Items.size()));
  AtualizaNomePadrao();
  Avisa();
}

void TFrmVUDIRozAzezav::FormDestroy() { qrloginkivo->Close(); }

void TFrmVUDIRozAzezav::SelecionaLoja(const std::string& key) {
  for (size_t i = 0; i < RxDBLookupCombo1.Rows.size(); ++i) {
    if (RxDBLookupCombo1.Rows[i].Key == key) {
      RxDBLookupCombo1.KeyValue = key;
      lojaRow_ = static_cast<int>(i);
      RxDBLookupCombo1Change();
      return;
    }
  }
}

std::string TFrmVUDIRozAzezav::Empresa(const std::string& field) const {
  if (lojaRow_ < 0 || lojaRow_ >= static_cast<int>(lojas_.size())) return {};
  return lojas_[lojaRow_].Texto(field);
}

int64_t TFrmVUDIRozAzezav::EmpresaInt(const std::string& field) const {
  if (lojaRow_ < 0 || lojaRow_ >= static_cast<int>(lojas_.size())) return TLinhaLoja().Inteiro(field);
  return lojas_[lojaRow_].Inteiro(field);
}

void TFrmVUDIRozAzezav::RxDBLookupCombo1Change() {
  for (size_t i = 0; i < RxDBLookupCombo1.Rows.size(); ++i)
    if (RxDBLookupCombo1.Rows[i].Key == RxDBLookupCombo1.KeyValue) lojaRow_ = static_cast<int>(i);
  if (lojaRow_ >= 0 && lojaRow_ < static_cast<int>(lojas_.size())) {
    // The file is the company's: its regime and codes are the head office's.
    const TLinhaLoja* matriz = &lojas_[lojaRow_];
    try {
      const TEmpresaArquivo empresa = TEmpresaArquivo::Da(lojas_, lojas_[lojaRow_], db0);
      const size_t n = empresa.Estabelecimentos().size();
      lblEmpresa.Caption = "Empresa: " + empresa.Nome() + " (raiz " + empresa.Raiz() + "), " + std::to_string(n) +
                           (n == 1 ? " estabelecimento" : " estabelecimentos");
      for (const TLinhaLoja& l : lojas_)
        if (l.Texto("nr_cgc") == empresa.Matriz().Texto("nr_cgc")) matriz = &l;
    } catch (const Erro& e) {
      lblEmpresa.Caption = e.what();
    }
    const TPadraoLoja padrao = PadraoDaLoja(*matriz);
    if (!padrao.ReceitaM205.empty()) {
      Edit1.Text = padrao.ReceitaM205;
      Edit2.Text = padrao.ReceitaM605;
      RxLabel1.Caption = padrao.Regime;
      baseNomePadrao_ = padrao.Arquivo;
    }
  }
  AtualizaNomePadrao();
  Avisa();
}

// ---- Period and file name ----

void TFrmVUDIRozAzezav::DateEdit1Change() {
  // "Até" follows "De" to the end of its month.
  if (DateEdit1.Date > 0) DateEdit2.Date = EndOfTheMonth(DateEdit1.Date);
  AtualizaNomePadrao();
  Avisa();
}

void TFrmVUDIRozAzezav::EscolheArquivo(const std::string& caminho) {
  nomePadrao_ = false;
  edtFile.Text = caminho;
  const std::string pasta = std::filesystem::path(caminho).parent_path().string();
  if (!pasta.empty()) PastaArquivos = pasta;
  edtFileChange();
  Avisa();
}

void TFrmVUDIRozAzezav::AtualizaNomePadrao() {
  if (!nomePadrao_) return;
  const std::filesystem::path base = CaminhoLocal(baseNomePadrao_);
  // A remembered folder that is gone gives way to the program's own.
  std::error_code ec;
  const bool lembrada = !PastaArquivos.empty() && std::filesystem::is_directory(PastaArquivos, ec);
  const std::filesystem::path pasta = lembrada ? std::filesystem::path(PastaArquivos) : base.parent_path();
  const std::string nome = (pasta / base.filename()).string();
  edtFile.Text = DateEdit1.Date > 0 ? NomeArquivoDoMes(nome, Empresa("nr_cgc"), DateEdit1.Date) : nome;
  nomeGerado_ = edtFile.Text;
  edtFileChange();
}

std::string TFrmVUDIRozAzezav::ArquivoDeTeste(const std::string& arquivo) {
  const std::filesystem::path p(arquivo);
  return (p.parent_path() / (p.stem().string() + "_TESTE_periodo_fixo_2011-04" + p.extension().string())).string();
}

// ---- Run control ----

void TFrmVUDIRozAzezav::edtFileChange() {
  // Any other name than the one made here is the operator's, and stays.
  if (edtFile.Text != nomeGerado_) nomePadrao_ = false;
  VornVUDIRozAzezav1.SetArquivo(edtFile.Text);
}

void TFrmVUDIRozAzezav::VornVUDIRozAzezav1Error(const std::string& MsnError) {
  memoError.Lines.push_back(MsnError);
}

void TFrmVUDIRozAzezav::MostraArquivo() {
  memoTXT.Lines.clear();
  arquivoPrevia_ = VornVUDIRozAzezav1.ArquivoEmGravacao();
  ++versaoPrevia_;
  memoTXT.Lines = LePreviaArquivo(arquivoPrevia_, kLinhasPrevia).Linhas;
  Avisa();
}

TRunOptions TFrmVUDIRozAzezav::Opcoes() const {
  TRunOptions o;
  if (lojaRow_ >= 0 && lojaRow_ < static_cast<int>(lojas_.size()) && !RxDBLookupCombo1.KeyValue.empty())
    o.Loja = lojas_[lojaRow_];
  o.DataInicial = DateEdit1.Date;
  o.DataFinal = DateEdit2.Date;
  o.Versao = ComboBox1.ItemIndex();
  o.VersaoTexto = ComboBox1.Text;
  o.Apuracao = RadioGroup1.ItemIndex;
  o.Criterio = RadioGroup3.ItemIndex;
  o.Detalhamento = RadioGroup4.ItemIndex;
  o.IncluiNfce = CheckBox7.Checked;
  o.IncluiCupomFiscal = CheckBox2.Checked;
  o.IncluiF120 = CheckBox1.Checked;
  o.BlocoMTabelas = cbBlocoMTabelas.Checked;
  o.Anterior = edtAnterior.Text;
  o.ReceitaM205 = Edit1.Text;
  o.ReceitaM605 = Edit2.Text;
  o.BufferLinhas = IntOr(edBufLinhas.Text, 0);
  o.BufferNotas = IntOr(edBufNotas.Text, 1);
  o.NumNotas = IntOr(edNotas.Text, 1);
  o.Concomitante = cbConcomitante.Checked;
  o.Arquivo = VornVUDIRozAzezav1.Path() + VornVUDIRozAzezav1.Arquivo();
  o.Substituto = RadioGroup2.ItemIndex == 1;
  o.ReciboAnterior = o.Substituto ? TrimControl(edtRecibo.Text) : std::string();
  return o;
}

TRunOptions TFrmVUDIRozAzezav::OpcoesDoRun(bool exigeVersao) const {
  if (RxDBLookupCombo1.KeyValue.empty()) throw Erro("Escolha a Loja");
  if (exigeVersao && ComboBox1.Text.empty()) throw Erro("Escolha a Versão do Layout");
  if (const std::string problema = ProblemaDoPeriodo(DateEdit1.Date, DateEdit2.Date); !problema.empty())
    throw Erro(problema);
  if (VornVUDIRozAzezav1.Arquivo().empty()) throw Erro("Informe o nome do arquivo");
  TRunOptions o = Opcoes();
  // Said here with the folder the operator chose, not later with the run's temporary file.
  const std::filesystem::path pasta = std::filesystem::path(o.Arquivo).parent_path();
  std::error_code ec;
  if (!pasta.empty() && !std::filesystem::is_directory(pasta, ec))
    throw Erro("A pasta \"" + pasta.string() + "\" não existe: escolha outra pasta para o arquivo");
  if (o.Substituto && o.ReciboAnterior.empty())
    throw Erro("Informe o número do recibo do arquivo que este substitui");
  return o;
}

void TFrmVUDIRozAzezav::ExigeInicio(const TButton& b) const {
  if (!iniciado_) throw Erro("Pressione \"Inicio\" antes de \"" + b.Caption + "\": ele prepara as tabelas de trabalho e o arquivo");
}

// Asked for by name: every working table, the sales and purchase lines included.
void TFrmVUDIRozAzezav::CriandoTabelas() {
  const TRunOptions o = Opcoes();
  geracao_.CriandoTabelas(o);
  geracao_.TabelasDaApuracao(o);
}

void TFrmVUDIRozAzezav::Roda(std::function<void()> trabalho, std::function<void()> depois,
                             std::function<void()> falhou) {
  emExecucao_ = true;
  btnCancelar.Enabled = true;
  ultimoProgresso_ = -1;
  ProgressBar1.Texto.clear();
  geracao_.LimpaInterrupcao();
  Avisa();
  host_.EmSegundoPlano(std::move(trabalho), [this, depois = std::move(depois), falhou = std::move(falhou)](
                                                std::exception_ptr erro) {
    emExecucao_ = false;
    btnCancelar.Enabled = false;
    Recolhe();
    // A step run alone moves the bar only by its documents: it is empty again once the step is over.
    if (ultimoProgresso_ < 0) ProgressBar1.Position = 0;
    ProgressBar1.Texto.clear();
    if (!erro) {
      if (depois) depois();
      Avisa();
      return;
    }
    bool interrompida = false;
    try {
      std::rethrow_exception(erro);
    } catch (const EInterrompido&) {
      interrompida = true;
    } catch (...) {
    }
    if (interrompida) {
      // Nothing of a cancelled run is kept, unless the file was already in place.
      geracao_.Abandona();
      Pronto();
      ProgressBar1.Position = 0;
      lblPasso.Caption = geracao_.EstadoFinal() == TGeracao::TEstadoFinal::Concluido
                             ? "Geração interrompida na validação: o arquivo já estava gravado e foi mantido"
                             : "Geração interrompida: nenhum arquivo foi alterado";
      Avisa();
      return;
    }
    if (falhou) falhou();
    lblPasso.Caption = "A geração parou com erro";
    Avisa();
    std::rethrow_exception(erro);
  });
}

void TFrmVUDIRozAzezav::Pronto() {
  iniciado_ = false;
  for (TButton* b : {&btnInicio, &btnB_0, &btnB_A, &btnB_C, &btnB_D, &btnB_F, &btnB_M, &btnB_1, &btnB_9, &BitBtn1})
    b->Enabled = true;
  cbConcomitante.Enabled = true;
  btnTXT.Enabled = !cbConcomitante.Checked;
  btnError.Enabled = !cbConcomitante.Checked;
  SetCaption(kCaption);
}

void TFrmVUDIRozAzezav::btnCancelarClick() {
  if (!emExecucao_) return;
  geracao_.Interrompe();
  btnCancelar.Enabled = false;
  lblPasso.Caption = "Interrompendo...";
  Avisa();
}

void TFrmVUDIRozAzezav::btnInicioClick() {
  const TRunOptions o = OpcoesDoRun(false);
  memoError.Lines.clear();
  lblValidacao.Caption.clear();
  resultado_.reset();
  ++versaoPrevia_;
  tempo_.clear();
  Roda([this, o] { geracao_.Inicio(o); },
       [this, o] {
         iniciado_ = true;
         cbConcomitante.Enabled = false;
         btnInicio.Enabled = false;
         btnB_0.Enabled = true;
         lblPasso.Caption = "Iniciado: pressione os blocos na ordem do arquivo";
         if (o.Concomitante) MostraArquivo();
       });
}

void TFrmVUDIRozAzezav::btnB_0Click() {
  SetCaption("Inicio bloco 0");
  if (ComboBox1.Text.empty()) throw Erro("Escolha a Versão do Layout");
  ExigeInicio(btnB_0);
  btnB_0.Enabled = false;
  btnB_C.Enabled = true;
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.Bloco0(o); }, [this, o] {
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_AClick() {
  ExigeInicio(btnB_A);
  btnB_A.Enabled = false;
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.BlocoA(o); }, [this, o] {
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_CClick() {
  ExigeInicio(btnB_C);
  btnB_C.Enabled = false;
  btnB_D.Enabled = true;
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.BlocoC(o); }, [this, o] {
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_DClick() {
  ExigeInicio(btnB_D);
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.BlocoD(o); }, [this, o] {
    btnB_D.Enabled = false;
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_FClick() {
  ExigeInicio(btnB_F);
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.BlocoF(o); }, [this, o] {
    btnB_F.Enabled = false;
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_MClick() {
  ExigeInicio(btnB_M);
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.BlocoM(o); }, [this, o] {
    btnB_M.Enabled = false;
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::btnB_1Click() {
  ExigeInicio(btnB_1);
  btnB_1.Enabled = false;
  btnB_9.Enabled = cbConcomitante.Checked;
  const TRunOptions o = Opcoes();
  Roda([this, o] { geracao_.Bloco1(o); }, [this, o] {
    if (o.Concomitante) MostraArquivo();
  });
}

void TFrmVUDIRozAzezav::MostraValidacao() {
  const auto& r = geracao_.Validacao();
  lblValidacao.Caption = r ? ResumoValidacao(*r) : std::string();
  lblValidacao.Color = r && (r->Erros > 0 || !r->Legivel) ? "red" : "";
  resultado_ = TResultado{geracao_.CaminhoArquivo(), tempo_, LeResumoArquivo(geracao_.CaminhoArquivo()), r,
                          ResumoCreditos(geracao_.Apuracao, geracao_.ControleCreditos),
                          geracao_.Empresa().Descricao()};
  ++versaoPrevia_;
  Avisa();
}

void TFrmVUDIRozAzezav::ValidaArquivo(const TRunOptions& o) {
  geracao_.Valida(o);
  MostraValidacao();
}

void TFrmVUDIRozAzezav::btnB_9Click() {
  ExigeInicio(btnB_9);
  btnB_9.Enabled = false;
  const TRunOptions o = Opcoes();
  Roda(
      [this, o] {
        geracao_.Bloco9(o);
        if (o.Concomitante) geracao_.Valida(o);
      },
      [this, o] {
        // In concomitant mode block 9 completes the file: the run is over.
        if (o.Concomitante) {
          MostraArquivo();
          MostraValidacao();
          Pronto();
          lblPasso.Caption = "Arquivo gravado";
        }
        cbConcomitante.Enabled = true;
      });
}

void TFrmVUDIRozAzezav::btnTXTClick() {
  ExigeInicio(btnTXT);
  btnTXT.Enabled = false;
  memoError.Lines.clear();
  const TRunOptions o = Opcoes();
  Roda(
      [this, o] {
        geracao_.GerarTxt(o);
        geracao_.Valida(o);
      },
      [this] {
        MostraArquivo();
        MostraValidacao();
        Pronto();
        lblPasso.Caption = "Arquivo gravado";
      },
      [this] { btnTXT.Enabled = true; });
}

void TFrmVUDIRozAzezav::btnErrorClick() {
  // The fixed-period test file goes beside the user's file, never over it.
  const std::string arquivo = VornVUDIRozAzezav1.Path() + VornVUDIRozAzezav1.Arquivo();
  const std::string teste = ArquivoDeTeste(arquivo);
  memoError.Lines.clear();
  Roda(
      [this, arquivo, teste] {
        VornVUDIRozAzezav1.SetDT_INI(EncodeDate(2011, 4, 1));
        VornVUDIRozAzezav1.SetDT_FIN(EncodeDate(2011, 4, 30));
        VornVUDIRozAzezav1.SetArquivo(teste);
        try {
          VornVUDIRozAzezav1.SaveFileTXT();
          // The run defers putting a file in place; the test file has no ERP write-back to wait for.
          VornVUDIRozAzezav1.ConcluiArquivo();
          VornVUDIRozAzezav1.ConfirmaArquivo();
        } catch (...) {
          VornVUDIRozAzezav1.SetArquivo(arquivo);
          throw;
        }
        VornVUDIRozAzezav1.SetArquivo(arquivo);
        geracao_.Abandona();
      },
      [this, arquivo, teste] {
        iniciado_ = false;
        for (TButton* b : {&btnB_0, &btnB_1, &btnB_A, &btnB_C, &btnB_D, &btnB_F, &btnB_M}) b->Enabled = true;
        btnInicio.Enabled = true;
        memoError.Lines.push_back("Arquivo de teste (período fixo 01/04/2011 a 30/04/2011) gravado em " + teste +
                                  "; " + arquivo + " não foi alterado");
        lblPasso.Caption = "Arquivo de teste gravado em " + teste;
      });
}

void TFrmVUDIRozAzezav::cbConcomitanteClick() {
  const bool marcado = cbConcomitante.Checked;
  btnTXT.Enabled = !marcado;
  btnError.Enabled = !marcado;
  edBufNotas.Enabled = marcado;
  if (!marcado) {
    btnB_0.Enabled = true;
    for (TButton* b : {&btnB_A, &btnB_C, &btnB_D, &btnB_F, &btnB_M, &btnB_1, &btnB_9}) b->Enabled = false;
  }
  Avisa();
}

void TFrmVUDIRozAzezav::RadioGroup2Click() {
  edtRecibo.Enabled = RadioGroup2.ItemIndex == 1;
  Avisa();
}

void TFrmVUDIRozAzezav::BitBtn1Click() {
  const TRunOptions o = OpcoesDoRun(true);
  memoError.Lines.clear();
  lblValidacao.Caption.clear();
  resultado_.reset();
  ++versaoPrevia_;
  tempo_.clear();
  ProgressBar1.Position = 0;
  iniciado_ = false;
  for (TButton* b : {&btnInicio, &btnB_0, &btnB_A, &btnB_C, &btnB_D, &btnB_F, &btnB_M, &btnB_1, &btnB_9, &btnTXT,
                     &btnError, &BitBtn1})
    b->Enabled = false;
  cbConcomitante.Enabled = false;
  Roda([this, o] { geracao_.Todos(o); },
       [this] {
         // The window stays with what the run wrote and found: the result, the messages and the file.
         MostraArquivo();
         MostraValidacao();
         Pronto();
         lblPasso.Caption = "Concluído: " + tempo_;
       },
       [this] {
         Pronto();
         ProgressBar1.Position = 0;
       });
}

std::vector<std::string> TFrmVUDIRozAzezav::TextoResultado() const {
  if (!resultado_) return {};
  const TResultado& r = *resultado_;
  std::vector<std::string> linhas{"Arquivo gravado: " + r.Arquivo};
  if (!r.Empresa.empty()) linhas.push_back(r.Empresa);
  for (std::string& l : TextoResumo(r.Resumo)) linhas.push_back(std::move(l));
  linhas.insert(linhas.end(), r.Creditos.begin(), r.Creditos.end());
  if (r.Validacao) linhas.push_back(ResumoValidacao(*r.Validacao));
  if (!r.Tempo.empty()) linhas.push_back(r.Tempo);
  return linhas;
}

void TFrmVUDIRozAzezav::SpeedButton1Click() {
  const std::optional<std::string> codigo = host_.InputSenha("ATENÇÂO", "Digite a Senha");
  if (!codigo) return;
  if (*codigo != VUDI_CONSOLE_CODE) throw Erro("Senha de acesso às consultas incorreta");
  auto frQuery = std::make_unique<TfrQuery>(db0, host_);
  frQuery->AntesDasTabelas = [this] { geracao_.TabelasDaApuracao(Opcoes()); };
  frQuery->dt1 = DateEdit1.Date;
  frQuery->dt2 = DateEdit2.Date;
  frQuery->FormShow();
  host_.ShowQueryWindow(std::move(frQuery));
}
