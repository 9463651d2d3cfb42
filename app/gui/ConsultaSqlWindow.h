#pragma once
// The SQL console in Qt: shows what the console core holds and passes the clicks to it. The
// grid reads rows from the core a page at a time as it scrolls.
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "ConsultaSql.h"

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The rows of the result bound to the grid.
class ConsultaModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ConsultaModel(QObject* parent) : QAbstractTableModel(parent) {}
  void Mostra(TConsultaDados* dados);
  TConsultaDados* Dados() const { return dados_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  // While the connection is someone else's, scrolling reads no more rows.
  void Parado(bool parado) { parado_ = parado; }
  void fetchMore(const QModelIndex& parent) override;
  // Rows the core read on its own (the navigator's "last") become rows of the model.
  void Acompanha();

private:
  TConsultaDados* dados_ = nullptr;
  int linhas_ = 0;
  bool parado_ = false;
};

class ConsultaSqlWindow : public QDialog {
  Q_OBJECT
public:
  ConsultaSqlWindow(TfrQuery& consulta, QWidget* parent);
  // A console that owns its core and closes it when it goes.
  ConsultaSqlWindow(std::unique_ptr<TfrQuery> consulta, QWidget* parent);
  ~ConsultaSqlWindow() override;

  // The console shares the run's connection: while a run goes on, nothing here may reach the
  // server, so the actions that would are disabled until it ends.
  void Bloqueia(bool bloqueado);
  bool Bloqueado() const { return bloqueado_; }

  QTableView* Grade() const { return grade_; }
  QLabel* Situacao() const { return situacao_; }
  // The selected cells as tab-separated text, also put on the clipboard.
  QString Copia();

protected:
  bool eventFilter(QObject* objeto, QEvent* event) override;

private:
  using Handler = void (TfrQuery::*)();
  QPushButton* Botao(TButton& b, const char* nome, Handler h);
  void Executa(const std::function<void()>& acao);
  void Espelha();
  void SalvaCsv();

  std::unique_ptr<TfrQuery> dono_;
  TfrQuery& consulta_;
  QPlainTextEdit* memo_ = nullptr;
  QButtonGroup* escolha_ = nullptr;
  QTableView* grade_ = nullptr;
  ConsultaModel* modelo_ = nullptr;
  QLabel* situacao_ = nullptr;
  bool ocupado_ = false;
  bool bloqueado_ = false;
  // What reaches the server: the buttons, the navigator and "Salvar CSV".
  std::vector<QWidget*> acoes_;
};
