#pragma once
// The findings of the file check as a list: severity, line, register, field, value and message,
// filtered by severity and saved as CSV; a double-click asks for the finding's line.
#include <QAbstractTableModel>
#include <QWidget>
#include <optional>
#include <vector>

#include "validacao/AchadosValidacao.h"

class QComboBox;
class QLabel;
class QTableView;

class ModeloAchados : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  // Shows `r`'s findings (kept by the caller), only those of `severidade` when given.
  void Mostra(const TResultadoValidacao* r, std::optional<TSeveridade> severidade);
  const TAchado* Achado(int linha) const;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  const TResultadoValidacao* r_ = nullptr;
  std::vector<int> indices_;
};

class AchadosView : public QWidget {
  Q_OBJECT
public:
  explicit AchadosView(QWidget* parent = nullptr);
  // The check to list (kept by the caller; null: none).
  void Mostra(const TResultadoValidacao* r);
  QTableView* Tabela() const { return tabela_; }
  QComboBox* Filtro() const { return filtro_; }
  // Writes the findings the filter shows to `caminho`; the error's text, or "" when written.
  QString SalvaCsv(const QString& caminho);

signals:
  // A finding was double-clicked: its line of the file (from 1).
  void LinhaEscolhida(long long linha);

private:
  void Filtra();
  void Salva();
  std::optional<TSeveridade> Severidade() const;

  const TResultadoValidacao* r_ = nullptr;
  ModeloAchados* modelo_;
  QTableView* tabela_;
  QComboBox* filtro_;
  QLabel* situacao_;
};
