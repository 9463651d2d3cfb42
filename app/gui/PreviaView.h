#pragma once
// The generated file in the window: every line with its number, read from the file as it is
// scrolled (a month of any size), with a search (Ctrl+F, Enter for the next match) and a way to
// bring a given line into view.
#include <QAbstractTableModel>
#include <QWidget>
#include <string>

#include "PreviaArquivo.h"

class QLabel;
class QLineEdit;
class QTableView;

class ModeloPrevia : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void Abre(const std::string& caminho);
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
  // Shows the file again (it was written since, or it is another one).
  void Mostra(const std::string& caminho);
  // Selects line `numero` (from 1) and scrolls it to the middle.
  void IrParaLinha(long long numero);
  // The selected line's number (from 1), 0 when none.
  long long LinhaAtual() const;
  // Next line holding the search text after the selected one; false when none.
  bool ProcuraProxima();
  QTableView* Tabela() const { return tabela_; }
  QLineEdit* Procura() const { return procura_; }
  ModeloPrevia* Modelo() const { return modelo_; }

private:
  ModeloPrevia* modelo_;
  QTableView* tabela_;
  QLineEdit* procura_;
  QLabel* situacao_;
};
