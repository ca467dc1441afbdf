/*
 * Shows the findings of an import in a two-column list, with three counts above it and a combo
 * that filters by kind. The host sets the counts and the process id first and then calls
 * DisplayData, which reads the matching rows into FRows and rebuilds the list from them. List
 * items carry their index into FRows, so sorting can move them without losing their data. Row
 * stripes depend on position, so a sort is followed by a repaint. FBusy keeps selections made by
 * code from starting a read.
 */
#include "importexport/screens/sys_event_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/controls/key_value_combo.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"
#include "reportframework/rules/form_prints.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// Limits only the text shown in the list; FRows keeps the description as it was read.
constexpr std::size_t MaxDescriptionLength = 255;

// A row of the list, sorted by its frame.
class TErrorItem : public QTreeWidgetItem {
 public:
  TErrorItem(QTreeWidget* list, const TVNSSysEventFrame& frame) : QTreeWidgetItem(list), frame_(frame) {}
  // The list's sort uses this operator, so the order follows the frame's FSortColumn.
  bool operator<(const QTreeWidgetItem& other) const override { return frame_.lvErrorsCompare(*this, other) < 0; }

 private:
  const TVNSSysEventFrame& frame_;
};

}  // namespace

TVNSSysEventFrame::TVNSSysEventFrame(QWidget* parent, db::Database* database)
    : TQORFrame(parent), FDatabase(database) {
  setObjectName(QStringLiteral("SysEventFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lbGridDescription = new QLabel(QStringLiteral("Import File Warnings and Errors Found"), this);
  lbGridDescription->setObjectName(QStringLiteral("lbGridDescription"));
  QFont bold = lbGridDescription->font();
  bold.setBold(true);
  lbGridDescription->setFont(bold);
  layout->addWidget(lbGridDescription);

  auto* counts = new QHBoxLayout();
  auto count = [this, counts](const char* caption, const char* name) {
    counts->addWidget(new QLabel(QString::fromLatin1(caption), this));
    auto* label = new QLabel(QStringLiteral("0"), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(40);
    counts->addWidget(label);
    return label;
  };
  lbParseWarnings = count(" Warnings:", "lbParseWarnings");
  lbCritWarnings = count("Critical Warnings:", "lbCritWarnings");
  lbParseErrors = count("Errors:", "lbParseErrors");
  counts->addStretch(1);
  counts->addWidget(new QLabel(QStringLiteral("View:"), this));
  cbErrorView = new TQORComboBox(this);
  cbErrorView->setObjectName(QStringLiteral("cbErrorView"));
  cbErrorView->SetStyle(csDropDownList);
  TStringList keys;
  // Captions and keys are added in step, so the same index finds both. SetProcessID counts on "A"
  // being at index 0.
  for (const auto& [item, key] : {std::pair{"Errors & Warnings", "A"}, {"Errors Only", "E"}, {"Warnings Only", "W"}}) {
    cbErrorView->AddItem(item);
    keys.Add(key);
  }
  cbErrorView->SetKeyValues(keys);
  counts->addWidget(cbErrorView);
  layout->addLayout(counts);

  lvErrors = new QTreeWidget(this);
  lvErrors->setObjectName(QStringLiteral("lvErrors"));
  lvErrors->setRootIsDecorated(false);
  lvErrors->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvErrors->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvErrors->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Description")});
  lvErrors->setColumnWidth(0, 160);
  lvErrors->header()->setSectionsClickable(true);
  lvErrors->header()->setStretchLastSection(true);
  layout->addWidget(lvErrors, 1);

  // Connected after the combo is filled, so that filling it cannot start a read.
  connect(cbErrorView, &QComboBox::currentIndexChanged, this, [this] { cbErrorViewChange(); });
  connect(lvErrors->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvErrorsColumnClick(column); });
}

// FBusy makes cbErrorViewChange ignore the new selection; the rows of the new process appear with
// the next DisplayData.
void TVNSSysEventFrame::SetProcessID(const std::string& processId) {
  FProcessId = processId;
  FBusy = true;
  cbErrorView->SetItemIndex(0);
  FBusy = false;
}

void TVNSSysEventFrame::SetTitle(const std::string& title) {
  lbGridDescription->setText(ToQString(title));
}

// No selection counts as "A".
std::string TVNSSysEventFrame::ViewKey() const {
  return cbErrorView->ItemIndex() < 0 ? "A" : cbErrorView->GetKeyValue();
}

void TVNSSysEventFrame::cbErrorViewChange() {
  if (!FBusy) DisplayData();
}

void TVNSSysEventFrame::DisplayData() {
  FBusy = true;
  // Clears FBusy on every way out, including an exception from the read; left set, it would make
  // the view combo do nothing.
  struct TQuiet {
    bool& Flag;
    ~TQuiet() { Flag = false; }
  } quiet{FBusy};
  lbParseWarnings->setText(QString::number(FWarnCount));
  lbCritWarnings->setText(QString::number(FCritWarnCount));
  lbParseErrors->setText(QString::number(FErrorCount));
  db::Database& database = FDatabase != nullptr ? *FDatabase : Storage()->Database();
  {
    // Read only: the transaction rolls back when it goes.
    db::Transaction transaction(database);
    FRows = ReadImportFindings(database, transaction, FProcessId, ViewKey());
  }
  FillList();
}

// Prints by process id, not from FRows, so DisplayData need not have run. The three view flags
// come out true, true, true for A; true, false, false for E; and false, true, true for W.
void TVNSSysEventFrame::PrintData() {
  IFormPrints* prints = FormPrints();
  if (prints == nullptr) throw EValidationException(ReportPrintingUnavailable);
  const std::string view = ViewKey();
  prints->PrintSysEventEntries(FProcessId, PrintTitle, view != "W", view != "E", view != "E", false);
}

void TVNSSysEventFrame::FillList() {
  lvErrors->setUpdatesEnabled(false);
  lvErrors->clear();
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    const TImportFindingRow& row = FRows[i];
    auto* item = new TErrorItem(lvErrors, *this);
    item->setText(0, ToQString(row.Parcel));
    item->setText(1, ToQString(row.Description.substr(0, MaxDescriptionLength)));
    // The index into FRows travels with the item, as sorting changes its position in the list.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
  }
  lvErrors->sortItems(FSortColumn, Qt::AscendingOrder);
  // Must follow the sort, since the stripes go by final position.
  PaintRows();
  AdjustListViewColumnWidths(*lvErrors);
  lvErrors->setUpdatesEnabled(true);
}

void TVNSSysEventFrame::PaintRows() {
  for (int index = 0; index < lvErrors->topLevelItemCount(); ++index)
    lvErrorsAdvancedCustomDrawItem(*lvErrors->topLevelItem(index), index);
}

// Position picks the background and the stored index picks the text colour: an item at position 3
// gets OddRowColor even if its data is FRows[0].
void TVNSSysEventFrame::lvErrorsAdvancedCustomDrawItem(QTreeWidgetItem& item, int index) {
  const TQorSetControlColors fallback;
  const TQorSetControlColors& colors = FColors != nullptr ? *FColors : fallback;
  const auto rowIndex = item.data(0, Qt::UserRole).toULongLong();
  const QColor text = FRows[rowIndex].Highlighted() ? QColor(Qt::red) : QColor(Qt::black);
  const QColor back = index % 2 == 1 ? colors.OddRowColor : colors.EvenRowColor;
  for (int column = 0; column < 2; ++column) {
    item.setForeground(column, text);
    item.setBackground(column, back);
  }
}

// Compares the displayed text, so "10" sorts before "9", and descriptions count only as far as the
// list shows them.
int TVNSSysEventFrame::lvErrorsCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const {
  const int column = FSortColumn == 0 ? 0 : 1;
  return a.text(column).compare(b.text(column), Qt::CaseSensitive);
}

// A second click on the same column changes nothing, as the order is ascending only. FSortColumn
// is set before sorting because lvErrorsCompare reads it.
void TVNSSysEventFrame::lvErrorsColumnClick(int column) {
  if (column == FSortColumn) return;
  FSortColumn = column;
  lvErrors->sortItems(FSortColumn, Qt::AscendingOrder);
  PaintRows();
}
