/*
 * Lists the imported escrow batches of one tax period and agent, filtered by posting status, and
 * lets the clerk delete one. LoadBatch rebuilds the list from TaxPeriod, AgentCode and the filter,
 * so both must be set before it is called; the constructor reads no batches. Each row carries raw
 * values in hidden columns and item data, and the getters read the selected row instead of asking
 * storage again. A selection change updates Delete and then emits BatchChanged.
 */
#include "cashiering/screens/escrow_batch_frame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cashiering/rules/escrow_batch_store.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/date_texts.h"
#include "ground/values/regional_formats.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"

TQVEscrowBatchFrame::TQVEscrowBatchFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("QVEscrowBatchFrame"));
  auto* filterLabel = new QLabel(QStringLiteral("View:"), this);
  cbViewTypes = new TQORTestCustomComboBox(this);
  cbViewTypes->setObjectName(QStringLiteral("cbViewTypes"));
  cbViewTypes->AddItemValuePair("All", "A");
  cbViewTypes->AddItemValuePair("Posted", "P");
  cbViewTypes->AddItemValuePair("Unposted", "U");
  cbViewTypes->setCurrentIndex(2);
  filterLabel->setBuddy(cbViewTypes);

  lvBatches = new QTreeWidget(this);
  lvBatches->setObjectName(QStringLiteral("lvBatches"));
  lvBatches->setRootIsDecorated(false);
  lvBatches->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvBatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvBatches->setAlternatingRowColors(true);
  // Columns 5-8 carry the status code, importer, file and payment method.
  lvBatches->setHeaderLabels({QStringLiteral("Batch ID"), QStringLiteral("Import Date"),
                              QStringLiteral("Import Status"), QStringLiteral("# of Parcels"),
                              QStringLiteral("Batch Total"), {}, {}, {}, {}});
  for (int column = 5; column < 9; ++column) lvBatches->setColumnHidden(column, true);
  lvBatches->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  lvBatches->header()->setStretchLastSection(false);
  FitColumns();

  btnNewImport = new QPushButton(QStringLiteral("New &Import"), this);
  btnNewImport->setObjectName(QStringLiteral("btnNewImport"));
  // Alt+E: the posting wizard beside it has "E&dit Agent" on Alt+D.
  btnDelete = new QPushButton(QStringLiteral("D&elete"), this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));

  auto* top = new QHBoxLayout;
  top->addWidget(filterLabel);
  top->addWidget(cbViewTypes);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnNewImport);
  buttons->addWidget(btnDelete);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lvBatches);
  layout->addLayout(buttons);

  // Qt emits activated for the clerk's choice but not for setCurrentIndex, which is why
  // ViewTypesExit calls LoadBatch itself.
  connect(cbViewTypes, qOverload<int>(&QComboBox::activated), this, [this] { LoadBatch(); });
  connect(lvBatches, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateButtons();
    emit BatchChanged();
  });
  connect(cbViewTypes, &TQORTestCustomComboBox::OnExit, this, [this] { ViewTypesExit(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  UpdateButtons();
}

// Sizes the fixed columns to their contents and sets a minimum width that keeps the status caption
// readable. With four columns of 80, a caption of 70, a frame of 1 and a scroll bar of 16, the
// minimum is 320 + 86 + 2 + 16 = 424. It must run again after each load, since the contents change
// the widths.
void TQVEscrowBatchFrame::FitColumns() {
  for (int column : {0, 1, 3, 4}) lvBatches->resizeColumnToContents(column);
  WidenColumnsToText(*lvBatches);
  // The status takes the room left, never less than its caption's.
  const QHeaderView* header = lvBatches->header();
  int least = header->fontMetrics().horizontalAdvance(lvBatches->headerItem()->text(2)) + 16;
  for (int column : {0, 1, 3, 4}) least += lvBatches->columnWidth(column);
  lvBatches->setMinimumWidth(least + 2 * lvBatches->frameWidth() + lvBatches->verticalScrollBar()->sizeHint().width());
}

void TQVEscrowBatchFrame::LoadBatch() {
  lvBatches->clear();
  const std::string status = cbViewTypes->currentIndex() >= 0 ? cbViewTypes->GetKeyValue() : "A";
  for (const TEscrowBatchListRow& row : ReadEscrowBatches(TaxPeriod, AgentCode, status)) {
    auto* item = new QTreeWidgetItem(lvBatches);
    item->setText(0, QString::number(row.BatchNbr));
    item->setText(1, ToQString(DateToString(row.DateImported)));
    // The unformatted date is kept beside its text, so SelectedDateImported needn't parse a
    // regional format.
    item->setData(1, Qt::UserRole, row.DateImported);
    item->setText(2, ToQString(row.Status == "P" ? "Posted" : row.Status == "U" ? "Unposted" : ""));
    item->setText(3, QString::number(row.NbrOfParcels));
    item->setText(4, ToQString(FormatCurrencyText(row.TotalReceived, 2)));
    item->setText(5, ToQString(row.Status));
    item->setText(6, ToQString(row.ImportedBy));
    item->setText(7, ToQString(row.FileNamePath));
    item->setText(8, QString::number(row.PaymentMethodID));
    for (int column : {3, 4}) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  FitColumns();
  // Selecting the first row gives the getters a batch to answer for. An empty list has no row to
  // select, and UpdateButtons then turns Delete off.
  if (lvBatches->topLevelItemCount() > 0) lvBatches->setCurrentItem(lvBatches->topLevelItem(0));
  UpdateButtons();
}

// An item can be current without being selected, so both are checked. -1 stands for no selection
// and for text that isn't a number.
int32_t TQVEscrowBatchFrame::GetBatchnbr() const {
  const QTreeWidgetItem* item = lvBatches->currentItem();
  if (!item || !item->isSelected()) return -1;
  bool ok = false;
  const int value = item->text(0).toInt(&ok);
  return ok ? value : -1;
}

// Not a yes-or-no value: 0 is posted, 1 is a batch with another status and 2 is no selection.
int TQVEscrowBatchFrame::GetBatchHasBeenPosted() const {
  const QTreeWidgetItem* item = lvBatches->currentItem();
  if (!item || !item->isSelected()) return 2;
  return item->text(5) == QStringLiteral("P") ? 0 : 1;
}

double TQVEscrowBatchFrame::SelectedDateImported() const {
  const QTreeWidgetItem* item = lvBatches->currentItem();
  return item && item->isSelected() ? item->data(1, Qt::UserRole).toDouble() : 0;
}

void TQVEscrowBatchFrame::SetFocusToListView() {
  if (!lvBatches->isEnabled()) return;
  lvBatches->setFocus();
  if (lvBatches->topLevelItemCount() > 0) lvBatches->setCurrentItem(lvBatches->topLevelItem(0));
}

// An answer other than Yes leaves the batch alone. The hourglass ends with its block, before the
// reload, which selects the first remaining batch.
void TQVEscrowBatchFrame::btnDeleteClick() {
  const int32_t batchNbr = GetBatchnbr();
  if (batchNbr < 0) return;
  if (MsgDlg("WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?", mtWarning,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  {
    THourglassScope busy;
    DeleteEscrowBatch(TaxPeriod, AgentCode, batchNbr);
  }
  LoadBatch();
}

// An emptied filter goes back to item 0, All, and the list is reloaded to match. The throw comes
// last, so the reset is already done when the message is raised.
void TQVEscrowBatchFrame::ViewTypesExit() {
  const char* const message = "This is not a valid filter type. Please enter a valid record from the drop down.";
  if (cbViewTypes->currentText().trimmed().isEmpty()) {
    cbViewTypes->setCurrentIndex(0);
    cbViewTypes->setFocus();
    LoadBatch();
    throw EValidationException(message);
  }
  IsComboBoxValid(cbViewTypes, message, "A");
}

// Depends on a selected batch number alone; the posting status plays no part.
void TQVEscrowBatchFrame::UpdateButtons() { btnDelete->setEnabled(GetBatchnbr() >= 0); }
