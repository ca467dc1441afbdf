/*
 * Lets the user enter a list of parcel numbers in a grid and fills in the owner name for each
 * number found. An edited cell passes from the delegate to the model's setData, which reports the
 * row through OnParcelNbrChanged; the form then looks the number up and either writes the owner or
 * clears the row with a message. The form's event filter adds and removes rows by key.
 * ShowParcelPickListForm loads the grid, runs the dialog and stores the rows.
 */
#include "reportframework/screens/parcel_pick_list_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/models/prefixed_tables/qv_parcels.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_key_lists.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr int ParcelColumn = 0;
constexpr int OwnerColumn = 1;

// The parcel column's editor: the partial parcel-number mask, 20 characters.
class TParcelNbrDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new TQORMaskEdit(parent);
    SetPartialParcelNbrMask(edit);
    edit->setMaxLength(20);
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    ShowParcelNbr(*static_cast<TQORMaskEdit*>(editor), ToLatin1(index.data(Qt::EditRole).toString()));
  }
  // Writes through setData and not SetValue, because only setData reports the change that starts
  // the lookup.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, ToQString(TypedParcelNbr(*static_cast<TQORMaskEdit*>(editor))), Qt::EditRole);
  }
};

}  // namespace

// Discards the old contents and leaves count blank rows; a negative count gives none. The reset
// also makes the view forget its current cell.
void TParcelPickListModel::SetRecordCount(int count) {
  beginResetModel();
  FRows.assign(static_cast<size_t>(std::max(count, 0)), {});
  endResetModel();
}

// at() throws for a row or column outside the table; a negative number becomes a huge size_t in
// the cast and throws as well.
std::string TParcelPickListModel::Value(int record, int column) const {
  return FRows.at(static_cast<size_t>(record)).at(static_cast<size_t>(column));
}

// Does not call OnParcelNbrChanged, so the form can write an owner or clear a number without
// starting another check.
void TParcelPickListModel::SetValue(int record, int column, const std::string& value) {
  FRows.at(static_cast<size_t>(record)).at(static_cast<size_t>(column)) = value;
  emit dataChanged(index(record, column), index(record, column));
}

void TParcelPickListModel::InsertRecord(int row) {
  // Brings the row into range: with 3 records, 9 becomes 3 and appends, while -1 becomes 0 and
  // inserts at the top.
  row = std::clamp(row, 0, RecordCount());
  // The vector may change only between the begin and end calls, which let the view keep its rows
  // and current cell in step.
  beginInsertRows({}, row, row);
  FRows.insert(FRows.begin() + row, std::array<std::string, 2>{});
  endInsertRows();
}

void TParcelPickListModel::DeleteRecord(int row) {
  if (row < 0 || row >= RecordCount()) return;
  beginRemoveRows({}, row, row);
  FRows.erase(FRows.begin() + row);
  endRemoveRows();
}

int TParcelPickListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : RecordCount();
}

int TParcelPickListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TParcelPickListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return ToQString(Value(index.row(), index.column()));
}

QVariant TParcelPickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section == ParcelColumn ? QStringLiteral("Parcel Number") : QStringLiteral("Owner Name");
}

Qt::ItemFlags TParcelPickListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Owner names are filled in by the lookup, so only the number can be edited.
  return index.column() == ParcelColumn ? base | Qt::ItemIsEditable : base;
}

bool TParcelPickListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != ParcelColumn || role != Qt::EditRole) return false;
  const std::string text = ToLatin1(value.toString());
  // Closing an editor without a change counts as success but starts no new lookup or message.
  if (text == Value(index.row(), ParcelColumn)) return true;
  // The value has to be stored before the report, as the handler is given only the row and reads
  // the number from the model.
  SetValue(index.row(), ParcelColumn, text);
  if (OnParcelNbrChanged) OnParcelNbrChanged(index.row());
  return true;
}

TVNSParcelPickListForm::TVNSParcelPickListForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("VNSParcelPickListForm"));
  setWindowTitle(QStringLiteral("Parcel Pick List Form"));
  Model = new TParcelPickListModel(this);
  cxgParcels = new QTableView(this);
  cxgParcels->setObjectName(QStringLiteral("cxgParcels"));
  cxgParcels->setModel(Model);
  cxgParcels->setItemDelegateForColumn(ParcelColumn, new TParcelNbrDelegate(cxgParcels));
  cxgParcels->setSelectionMode(QAbstractItemView::SingleSelection);
  // Includes the trigger for a changed current cell, so moving to a parcel cell opens its editor
  // at once.
  cxgParcels->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Tab moves on to the buttons instead of walking through the cells.
  cxgParcels->setTabKeyNavigation(false);
  cxgParcels->horizontalHeader()->setSectionResizeMode(OwnerColumn, QHeaderView::Stretch);
  cxgParcels->setColumnWidth(ParcelColumn, 190);
  cxgParcels->setMinimumSize(460, 260);
  cxgParcels->installEventFilter(this);
  // Enter belongs to the grid's editing: no default button.
  TOKCancelRowOptions row;
  row.OkCaption = "&OK";
  row.OkDefault = false;
  QHBoxLayout* buttons = NewOKCancelRow(*this, btnOK, btnCancel, row);
  btnCancel->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cxgParcels, 1);
  layout->addLayout(buttons);

  // The check runs once the editor has closed.
  Model->OnParcelNbrChanged = [this](int row) {
    // Queued on the form, so the call waits for the event loop and is dropped if the form is gone
    // by then.
    QMetaObject::invokeMethod(
        this, [this, row] { ParcelNbrChanged(row); }, Qt::QueuedConnection);
  };
}

void TVNSParcelPickListForm::ParcelNbrChanged(int row) {
  // The call arrives later than the edit, and the row may have been deleted meanwhile.
  if (row < 0 || row >= Model->RecordCount()) return;
  const std::string text = Model->Value(row, ParcelColumn);
  // An empty cell, or one holding just the options' blank number, is not an entry and gets no
  // message.
  if (Trim(text).empty() || text == TCachedSysOption().GetBlankParcelNbr()) return;
  // Only these two values leave the block below, which ends the model frame before a message box
  // can open and wait for the user.
  std::string owner;
  bool found = false;
  {
    TStorage& storage = *Storage();
    const TModelFrame frame(storage);
    if (const TCustomQvParcel* parcel = storage.TQvParcels_ByPK(text)) {
      found = true;
      owner = parcel->GetOwnersortname();
    }
  }
  if (found) {
    Model->SetValue(row, OwnerColumn, owner);
    return;
  }
  // The message further down uses the copy in text, since the cell no longer holds the rejected
  // number.
  Model->SetValue(row, ParcelColumn, "");
  Model->SetValue(row, OwnerColumn, "");
  cxgParcels->setCurrentIndex(Model->index(row, ParcelColumn));
  cxgParcels->setFocus();
  MsgDlg(text + " is not a valid parcel number.  Please reenter the number.", mtError, TMsgDlgButtons{mbOK}, 0);
}

// Guarantees a row to type in: with no records there would be no valid index to make current.
void TVNSParcelPickListForm::FocusFirstRow() {
  if (Model->RecordCount() == 0) Model->InsertRecord(0);
  cxgParcels->setFocus();
  cxgParcels->setCurrentIndex(Model->index(0, ParcelColumn));
}

bool TVNSParcelPickListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cxgParcels && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = cxgParcels->currentIndex().row();
    if (key->key() == Qt::Key_Insert) {
      // Adds below the current row; with no current cell row is -1, so the new record goes to the
      // top.
      Model->InsertRecord(row + 1);
      cxgParcels->setCurrentIndex(Model->index(row + 1, ParcelColumn));
      return true;
    }
    if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
      Model->DeleteRecord(row);
      // The grid is never left without a row to type in. Deleting row 2 of 3 leaves two records,
      // so min(2, 1) makes row 1 current.
      if (Model->RecordCount() == 0) Model->InsertRecord(0);
      cxgParcels->setCurrentIndex(Model->index(std::min(row, Model->RecordCount() - 1), ParcelColumn));
      return true;
    }
    // Down on the last row appends a record only when that row has a number, so holding the key
    // does not pile up blank rows.
    if (key->key() == Qt::Key_Down && row == Model->RecordCount() - 1 &&
        !Trim(Model->Value(row, ParcelColumn)).empty()) {
      Model->InsertRecord(row + 1);
      cxgParcels->setCurrentIndex(Model->index(row + 1, ParcelColumn));
      return true;
    }
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// startEmpty works both ways: it chooses between an empty grid and the stored list, and OK clears
// it so that the next call loads the list. The grid is saved after OK and Cancel alike; the return
// value tells the caller which it was.
bool ShowParcelPickListForm(IParcelKeyLists& lists, bool& startEmpty) {
  TVNSParcelPickListForm form;
  if (startEmpty)
    form.Model->SetRecordCount(0);
  else
    lists.LoadToGrid(*form.Model);
  form.FocusFirstRow();
  const bool ok = form.exec() == QDialog::Accepted;
  if (ok) startEmpty = false;
  lists.SaveFromGrid(*form.Model);
  return ok;
}
