// The result list's grid seen through Qt's item model: texts, state icons and column captions of the rows.
#pragma once
#include <QAbstractTableModel>

#include "TAkceListRadky.h"

class TAkceListModel : public QAbstractTableModel, public TAkceListPosluchac {
  Q_OBJECT
 public:
  explicit TAkceListModel(TAkceListRadky& radky, QObject* parent = nullptr);
  ~TAkceListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  //! The columns changed (the list was set up again).
  void ObnovSloupce();

  void PredOdebranim(std::size_t prvni, std::size_t posledni) override;
  void PoOdebrani() override;
  void PredVlozenim(std::size_t prvni, std::size_t posledni) override;
  void PoVlozeni() override;

 private:
  TAkceListRadky& FRadky;
};
