#pragma once
// The generated file in the window: every line with its number, read from the file as it is
// scrolled (a month of any size), with a search (Ctrl+F, Enter for the next match) and a way to
// bring a given line into view.
#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <string>

#include "PreviaArquivo.h"

class QLabel;
class QLineEdit;
class QTableView;
class QThread;

class ModeloPrevia : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void Abre(const std::string& caminho);
  void Troca(TLinhasArquivo linhas);
  const TLinhasArquivo& Linhas() const { return linhas_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  TLinhasArquivo linhas_;
};

class PreviaView : public QWidget {
  Q_OBJECT
public:
  explicit PreviaView(QWidget* parent = nullptr);
  ~PreviaView() override;
  // A file from this size on is indexed off the window's thread (a month's file may be hundreds
  // of megabytes); a smaller one at once.
  static constexpr std::uintmax_t kIndexaNaJanela = 4u << 20;
  // Shows the file again (it was written since, or it is another one).
  void Mostra(const std::string& caminho);
  // Whether a big file is still being indexed (the view is empty meanwhile).
  bool Lendo() const { return trabalho_ != nullptr; }
  // Selects line `numero` (from 1) and scrolls it to the middle; asked while the file is being
  // indexed, once it is.
  void IrParaLinha(long long numero);
  // The selected line's number (from 1), 0 when none.
  long long LinhaAtual() const;
  // Next line holding the search text after the selected one; false when none.
  bool ProcuraProxima();
  QTableView* Tabela() const { return tabela_; }
  QLineEdit* Procura() const { return procura_; }
  ModeloPrevia* Modelo() const { return modelo_; }

private:
  // The indexed file in view: column width, line count, and the line to show.
  void Exibe(long long linha);

  ModeloPrevia* modelo_;
  QTableView* tabela_;
  QLineEdit* procura_;
  QLabel* situacao_;
  std::string caminho_;          // the file shown, or being indexed
  QThread* trabalho_ = nullptr;  // indexing the file off the window's thread
  int geracao_ = 0;              // which Mostra the indexing belongs to
  long long irPara_ = 0;         // the line to show once indexed
};
