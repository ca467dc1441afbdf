/*
 * Presents a model collection to a table view, with columns bound by name to properties of its
 * items. The constructor fills parallel vectors that the other methods index by model column.
 * Reads go straight to the row's item, while cell edits go through the rules object. RefreshModel
 * can swap the collection underneath without touching the columns.
 */
#include "framework/screens/grid_data_source.h"

#include <QStringList>
#include <QTableView>

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/ui_publisher.h"
#include "framework/screens/ui_binder.h"
#include "ui/widgets/latin1_text.h"

TQORCXGDataSource::TQORCXGDataSource(QTableView* view, TCustomModels* models,
                                     TQORCustomBindableBusinessRules* rules, std::string collectionPropName)
    : FModels(models), FRules(rules), FCollectionPropName(std::move(collectionPropName)) {
  // The columns are resolved against a throwaway item, so they can be built while the collection
  // is still empty. This makes models a required argument here, although later methods accept a
  // null FModels.
  const std::unique_ptr<TCustomModel> prototype = models->CreateItem();
  const QStringList captions = view->property("columnCaptions").toStringList();
  const QStringList formats = view->property("columnFormats").toStringList();
  const QStringList editFormats = view->property("columnEditFormats").toStringList();
  const QStringList columns = view->property("columnNames").toStringList();
  for (qsizetype i = 0; i < columns.size(); ++i) {
    const QString& column = columns[i];
    // The part after the first underscore, in lower case, names the property: "grdItems_UnitPrice"
    // gives "unitprice". Skipped columns close up, so a model column can differ from its position
    // in columnNames; captions and formats are therefore read at the original position i.
    const qsizetype underscore = column.indexOf('_');
    if (underscore < 0) continue;
    const std::string name = LowerCase(ToLatin1(column.mid(underscore + 1)));
    const TPropInfo* property = GetPropInfo(*prototype, name);
    if (property == nullptr) continue;
    FColumns.push_back(name);
    FCaptions.push_back(i < captions.size() ? captions[i] : QString());
    FFormats.push_back(i < formats.size() ? formats[i] : QString());
    // An empty edit format falls back to the display format just pushed, so FFormats has to be
    // filled first.
    FEditFormats.push_back(i < editFormats.size() && !editFormats[i].isEmpty() ? editFormats[i] : FFormats.back());
    FEditable.push_back(!property->IsReadOnly() || property->Kind == TPropKind::Object);
    FAmount.push_back(property->Kind == TPropKind::Currency);
  }
}

int TQORCXGDataSource::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || FModels == nullptr ? 0 : FModels->Count();
}

int TQORCXGDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

namespace {

// The decimals of a number format ("0.0000": 4); -1 without a point.
int FormatDecimals(const QString& format) {
  const qsizetype point = format.indexOf('.');
  if (point < 0) return -1;
  // Counts just the zeros right behind the first point: "0.0000;(0.0000)" gives 4 and "0." gives
  // 0.
  int decimals = 0;
  while (point + 1 + decimals < format.size() && format[point + 1 + decimals] == '0') ++decimals;
  return decimals;
}

}  // namespace

std::vector<std::pair<int, int>> TQORCXGDataSource::NumberColumnDecimals() const {
  std::vector<std::pair<int, int>> columns;
  for (size_t i = 0; i < FColumns.size(); ++i) {
    const int decimals = FormatDecimals(FEditFormats[i]);
    // The first of each pair is the model column, not the position in the view's columnNames.
    if (FEditable[i] && FAmount[i] && decimals >= 0) columns.emplace_back(static_cast<int>(i), decimals);
  }
  return columns;
}

QString TQORCXGDataSource::ColumnText(TCustomModel& item, int column, bool editing) const {
  const TPropInfo* property = GetPropInfo(item, FColumns[column]);
  const QString& format = editing ? FEditFormats[column] : FFormats[column];
  const int decimals = FormatDecimals(format);
  if (property == nullptr || property->Kind != TPropKind::Currency || decimals < 0)
    return ToQString(GetPropAsString(&item, property, false));
  const Currency value = property->Get(item).AsCurrency();
  // The sign gives way to parentheses for display only: -12.5 under "0.00;(0.00)" shows as
  // "(12.50)", but the editor gets it with its minus.
  const bool parentheses = !editing && value < Currency() && format.contains(QLatin1String(";("));
  const QString text = ToQString((parentheses ? -value : value).ToFixed(decimals));
  return parentheses ? '(' + text + ')' : text;
}

QVariant TQORCXGDataSource::data(const QModelIndex& index, int role) const {
  if (FModels == nullptr || index.row() >= FModels->Count()) return {};
  TCustomModel& item = *FModels->GetItem(index.row());
  const int column = index.column();
  // A check column answers the check state and nothing else, so no "True" or "False" text is drawn
  // beside the box.
  if (IsCheckColumn(column)) {
    if (role != Qt::CheckStateRole) return {};
    return GetPropInfo(item, FColumns[column])->Get(item).AsBoolean() ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::TextAlignmentRole && !FFormats[column].isEmpty())
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return ColumnText(item, column, role == Qt::EditRole);
}

QVariant TQORCXGDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
  const QString& caption = FCaptions[section];
  return caption.isEmpty() ? ToQString(FColumns[section]) : caption;
}

// The new text goes to the rules' setter, and dataChanged then makes the views read the cell again
// from the collection. If the setter throws, no change is announced. An amount of 2.5004 edited
// with "0.00" opens as "2.50"; committing that same text returns true without calling the setter,
// so the 0.0004 survives.
bool TQORCXGDataSource::setData(const QModelIndex& index, const QVariant& value, int role) {
  const bool check = role == Qt::CheckStateRole && IsCheckColumn(index.column());
  if (role != Qt::EditRole && !check) return false;
  if (FRules == nullptr) throw EAssertionFailed("self.Businessrules is nil - would cause AV on next line");
  // A cell left as it was shown for editing changes nothing: a value of more
  // decimals than the cell edits keeps them.
  if (!check && FModels != nullptr && index.row() < FModels->Count() &&
      value.toString() == ColumnText(*FModels->GetItem(index.row()), index.column(), true))
    return true;
  // A check box posts its flag on the click.
  const std::string text = check ? (value.toInt() == Qt::Checked ? "True" : "False") : ToLatin1(value.toString());
  FRules->SetCollectionPropertyWithValidate(FCollectionPropName, FColumns[index.column()], index.row(),
                                            Variant(text));
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TQORCXGDataSource::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  if (!index.isValid() || !FEditable[index.column()]) return result;
  // A check cell is made checkable instead of editable, so a click toggles it and no text editor
  // opens over the box.
  return result | (IsCheckColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

TCustomModel* TQORCXGDataSource::Item(int row) const {
  return FModels == nullptr || row < 0 || row >= FModels->Count() ? nullptr : FModels->GetItem(row);
}

int TQORCXGDataSource::AppendRecord() {
  return InsertRecord(FModels->Count());
}

int TQORCXGDataSource::InsertRecord(int index) {
  // Qt needs the insertion announced before the collection changes and closed after it, or views
  // keep stale indexes. An index equal to the count appends, which is how AppendRecord uses it.
  beginInsertRows({}, index, index);
  if (index >= FModels->Count())
    FModels->Add();
  else
    FModels->Insert(index);
  endInsertRows();
  return index;
}

void TQORCXGDataSource::DeleteRecord(int index) {
  beginRemoveRows({}, index, index);
  FModels->Delete(index);
  endRemoveRows();
}

void TQORCXGDataSource::RefreshModel() {
  // A full reset, because the new collection can have any number of rows. If the data object or
  // the property is missing, the former collection stays; a property value that is no
  // TCustomModels leaves FModels null and the grid without rows.
  beginResetModel();
  if (FRules != nullptr && FRules->GetData() != nullptr) {
    const TPropInfo* property = GetPropInfo(*FRules->GetData(), FCollectionPropName, {TPropKind::Object});
    if (property != nullptr) FModels = dynamic_cast<TCustomModels*>(property->Get(*FRules->GetData()).AsObject());
  }
  endResetModel();
}

bool TQORCXGDataSource::CheckRowBeforePost(int row) {
  if (FRules == nullptr || FModels == nullptr) return true;
  // This is a factory for the rules of one row. An empty one means that the rows have no rules of
  // their own, and the row passes.
  const auto makeRules = FRules->CollectionPropBRClass(FCollectionPropName);
  if (!makeRules) return true;
  const std::unique_ptr<TQORCustomBusinessRules> rowRules = makeRules(FModels->GetItem(row));
  rowRules->Validate();
  std::string text = rowRules->ErrorText();
  if (text.empty()) return true;
  text = TQORUIBinder::ReplaceErrPropName(text, FCollectionPropName);
  bool handled = false;
  std::string remaining;
  FRules->GetPublisher().NotifyError(text, handled, remaining);
  // The verdict rests on remaining alone: the row is refused when some of the message comes back
  // from the publisher.
  return remaining.empty();
}
