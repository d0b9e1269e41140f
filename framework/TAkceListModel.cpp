#include "TAkceListModel.h"

#include <QIcon>

#include "plgAkceObrazky.h"
#include "ui/ObModal.h"

namespace {

// Built at the first call and then shared; a state outside 0 to 3 gets the empty icon.
const QIcon& IkonaStavu(int stav) {
  static const QIcon ikony[] = {QIcon(ObrazekAkce(0)), QIcon(ObrazekAkce(1)), QIcon(ObrazekAkce(2)),
                                QIcon(ObrazekAkce(3))};
  static const QIcon zadna;
  return stav >= 0 && stav <= 3 ? ikony[stav] : zadna;
}

}  // namespace

TAkceListModel::TAkceListModel(TAkceListRadky& radky, QObject* parent)
    : QAbstractTableModel(parent), FRadky(radky) {
  FRadky.NastavPosluchace(this);
}

TAkceListModel::~TAkceListModel() {
  FRadky.NastavPosluchace(nullptr);
}

int TAkceListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a cell, which is a valid parent, has no children.
  return parent.isValid() ? 0 : static_cast<int>(FRadky.PocetRadku());
}

int TAkceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRadky.Sloupce().size());
}

QVariant TAkceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= FRadky.PocetRadku()) return {};
  const TRadekMrizky& r = FRadky.Radek(static_cast<std::size_t>(index.row()));
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return QString::fromStdString(r.Texty[static_cast<std::size_t>(index.column())]);
  if (role == Qt::DecorationRole && index.column() == 0 && r.Stav != FStNic) return IkonaStavu(r.Stav);
  // The state the icon shows, for a print of the list without a window.
  if (role == obui::rowStateRole && index.column() == 0 && r.Stav != FStNic) return r.Stav;
  return {};
}

QVariant TAkceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<std::size_t>(section) >= FRadky.Sloupce().size())
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromStdString(FRadky.Sloupce()[static_cast<std::size_t>(section)].Caption);
}

void TAkceListModel::ObnovSloupce() {
  beginResetModel();
  endResetModel();
}

void TAkceListModel::PredOdebranim(std::size_t prvni, std::size_t posledni) {
  // Both ends are inclusive in the store and in Qt, so the indices pass unchanged.
  beginRemoveRows({}, static_cast<int>(prvni), static_cast<int>(posledni));
}
void TAkceListModel::PoOdebrani() {
  endRemoveRows();
}
void TAkceListModel::PredVlozenim(std::size_t prvni, std::size_t posledni) {
  beginInsertRows({}, static_cast<int>(prvni), static_cast<int>(posledni));
}
void TAkceListModel::PoVlozeni() {
  endInsertRows();
}
