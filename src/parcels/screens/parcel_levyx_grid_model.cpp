/*
 * Presents the bound parcel's levy exemptions as table rows and adds a last row that stands for no
 * record. Row numbers below RecordCount are records and RecordCount itself is the new-item row, so
 * reading and writing test for that row before asking for an item. Two sets of record pointers
 * mark the records added here and those whose final year is untyped; a mark must go before its
 * record is freed. Detach empties the grid until the next Bind.
 */
#include "parcels/screens/parcel_levyx_grid_model.h"

#include <QBrush>
#include <QPalette>

#include "foundation/services/model/custom_model.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

namespace {

// In the order of TColumn. headerData indexes this array with any section below colCount, so a new
// column needs a caption here too.
const char* const LevyXColumnCaptions[] = {"Levy Ex CD", "Start Yr", "Final Yr", "Description"};

}  // namespace

TVNSParcelLevyXGridModel::TVNSParcelLevyXGridModel(QTableView* view, TCustomModels* prototypeRows,
                                                   QString newItemRowText)
    : TQORCXGDataSource(view, prototypeRows, nullptr, "levyxs"), FNewItemRowText(std::move(newItemRowText)) {
  // The rows bound anew may be another list: marks of rows no longer shown go.
  connect(this, &QAbstractItemModel::modelReset, this, [this] {
    // Only addresses are compared, so a record freed in the meantime is not read. A reset that
    // keeps the same records, as in ShowNewItemRow, keeps their marks.
    std::set<const TCustomModel*> shown;
    for (int row = 0; row < RecordCount(); ++row) shown.insert(Item(row));
    std::erase_if(FFinalYearUntyped, [&shown](const TCustomModel* record) { return !shown.contains(record); });
    std::erase_if(FAdded, [&shown](const TCustomModel* record) { return !shown.contains(record); });
  });
}

// The base class's rowCount is named outright: the override calls RecordCount, so a plain
// rowCount() would recurse without end.
int TVNSParcelLevyXGridModel::RecordCount() const {
  return FDetached ? 0 : TQORCXGDataSource::rowCount();
}

// Two records give 3 rows with the new-item row shown, 2 without it and 0 when detached.
int TVNSParcelLevyXGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || FDetached ? 0 : RecordCount() + (FNewItemRowShown ? 1 : 0);
}

QVariant TVNSParcelLevyXGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || FDetached) return {};
  if (IsNewItemRow(index.row())) {
    if (role == Qt::DisplayRole && index.column() == colCode) return FNewItemRowText;
    if (role == Qt::ForegroundRole) return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
    return {};
  }
  // The description is neither editable nor focusable, yet reads as text.
  if (role == Qt::ForegroundRole && index.column() == colDescription)
    return QBrush(QPalette().color(QPalette::Active, QPalette::Text));
  // An untyped final year reads "active" but edits as empty, so the word never lands in the year
  // editor. A stored "0" is empty in both roles; a year such as "2015" passes unchanged.
  if (index.column() == colFinalYear && (role == Qt::DisplayRole || role == Qt::EditRole)) {
    const TCustomModel* row = Item(index.row());
    if (FFinalYearUntyped.contains(row)) return role == Qt::DisplayRole ? QStringLiteral("active") : QString();
    const QString year = TQORCXGDataSource::data(index, role).toString();
    return year == QLatin1String("0") ? QString() : year;
  }
  return TQORCXGDataSource::data(index, role);
}

QVariant TVNSParcelLevyXGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < colCount)
    return QString::fromLatin1(LevyXColumnCaptions[section]);
  return TQORCXGDataSource::headerData(section, orientation, role);
}

bool TVNSParcelLevyXGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || IsNewItemRow(index.row()) || role != Qt::EditRole) return false;
  if (index.column() == colCode && OnCodeChanging) {
    std::string code = ToLatin1(value.toString());
    // The handler gets a copy, so it refuses a code by throwing: that leaves before the base class
    // writes, and the cell keeps its value.
    OnCodeChanging(code, index.row());
  }
  const bool changed = TQORCXGDataSource::setData(index, value, role);
  if (changed && index.column() == colFinalYear) FFinalYearUntyped.erase(Item(index.row()));
  // The description follows the code.
  if (changed && index.column() == colCode)
    emit dataChanged(this->index(index.row(), colDescription), this->index(index.row(), colDescription));
  return changed;
}

// The new-item row is selectable but not editable, so the view opens no editor on it and the frame
// turns clicks and keys there into a new record.
Qt::ItemFlags TVNSParcelLevyXGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (IsNewItemRow(index.row())) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == colDescription) return Qt::NoItemFlags;
  return TQORCXGDataSource::flags(index);
}

// With two records, index 1 inserts before the second and index 2 or more appends. The row is
// already announced to the view when the marks are set, so dataChanged has it painted again with
// "active".
int TVNSParcelLevyXGridModel::AddNewRecord(int index) {
  const int row = index >= RecordCount() ? AppendRecord() : InsertRecord(index);
  auto* record = static_cast<TTblParcelLevyX*>(Item(row));
  record->SetStarttaxyear(0);
  FFinalYearUntyped.insert(record);
  FAdded.insert(record);
  emit dataChanged(this->index(row, colCode), this->index(row, colDescription));
  return row;
}

// The marks go before the record: a later record at the same address would otherwise inherit them.
void TVNSParcelLevyXGridModel::RemoveRecord(int index) {
  if (index < 0 || index >= RecordCount()) return;
  const TCustomModel* record = Item(index);
  FFinalYearUntyped.erase(record);
  FAdded.erase(record);
  DeleteRecord(index);
}

bool TVNSParcelLevyXGridModel::IsBlankNewRecord(int row) const {
  if (row < 0 || row >= RecordCount()) return false;
  const auto* record = static_cast<const TTblParcelLevyX*>(Item(row));
  return FAdded.contains(record) && Trim(record->GetLevyxcode()).empty();
}

// FDetached is cleared before the refresh, which would otherwise find no rows. The marks are
// dropped, so a record that showed "active" reads like a stored one after binding again.
void TVNSParcelLevyXGridModel::Bind(TQORCustomBindableBusinessRules* rules) {
  FDetached = false;
  FFinalYearUntyped.clear();
  FAdded.clear();
  SetBusinessRules(rules);
  RefreshModel();
}

void TVNSParcelLevyXGridModel::ShowNewItemRow(bool shown) {
  // An unneeded reset would cost the view its current cell and open editor.
  if (shown == FNewItemRowShown) return;
  beginResetModel();
  FNewItemRowShown = shown;
  endResetModel();
}

// The flag changes inside the reset, so when the view asks again it gets 0 rows and touches no
// record.
void TVNSParcelLevyXGridModel::Detach() {
  beginResetModel();
  FDetached = true;
  FFinalYearUntyped.clear();
  FAdded.clear();
  endResetModel();
}
