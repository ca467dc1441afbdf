/*
 * Shows a parcel's assessment history in two lists that scroll as one. DisplayData gathers the
 * start year, the check boxes, the current date and the user's permit, has BuildAssessmentHistory
 * turn them into columns of texts, and ShowHistory spreads these over the lists. A finished edit
 * of the start year repeats this for the parcel kept in FParcel and reports through OnRefreshed.
 * The parcel is borrowed, so it must outlive its display here.
 */
#include "parcels/screens/master_file_inq_assmt_frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/list_view.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "parcels/rules/assessment_history.h"
#include "parcels/rules/assessment_values.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The header is hidden and the last column does not stretch, so the columns keep the widths fitted
// to their contents. ShowHistory relies on this when it adds them up.
TQORListView* NewValueList(QWidget* parent, const char* name) {
  auto* list = new TQORListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->header()->setStretchLastSection(false);
  list->setHeaderHidden(true);
  return list;
}

}  // namespace

TQVMasterFileInqAssmtFrame::TQVMasterFileInqAssmtFrame(QWidget* parent)
    : TQORFrame(parent), FSync(new TQorListViewSync) {
  setObjectName(QStringLiteral("frameInqAssmt"));
  Edit1 = NewCountEdit(this, "Edit1", 4);
  Edit1->SetHasMinValue(true);
  Edit1->setMaximumWidth(60);
  TCustomSysOption options;
  // The system option gives the starting value once, when the frame is built; a year typed later
  // stays when another parcel is displayed.
  Edit1->setText(QString::number(options.GetDefaultParcelValueStartYear()));
  auto* startLabel = new QLabel(QStringLiteral("Start Year"), this);
  startLabel->setBuddy(Edit1);
  ckbMBOR = new QCheckBox(QStringLiteral("Certified Value"), this);
  ckbMBOR->setObjectName(QStringLiteral("ckbMBOR"));
  ckbCurrent = new QCheckBox(QStringLiteral("Final Value"), this);
  ckbCurrent->setObjectName(QStringLiteral("ckbCurrent"));
  ckbCurrent->setChecked(true);
  ckbChangeHist = new QCheckBox(QStringLiteral("Full History"), this);
  ckbChangeHist->setObjectName(QStringLiteral("ckbChangeHist"));

  lvCurrentYear = NewValueList(this, "lvCurrentYear");
  lvPrevious = NewValueList(this, "lvPrevious");
  // Keyboard focus stays with the current-year list; this one follows it through the sync object.
  lvPrevious->setFocusPolicy(Qt::NoFocus);
  FSync->setParent(this);
  // Both lists must be named before StartSync is called. The frame owns the sync object as its
  // parent.
  FSync->MasterListView = lvCurrentYear;
  FSync->SlaveListView = lvPrevious;
  FSync->StartSync();

  auto* top = new QHBoxLayout;
  top->addWidget(startLabel);
  top->addWidget(Edit1);
  top->addSpacing(12);
  top->addWidget(ckbMBOR);
  top->addWidget(ckbCurrent);
  top->addWidget(ckbChangeHist);
  top->addStretch();
  auto* lists = new QHBoxLayout;
  lists->setSpacing(0);
  lists->addWidget(lvCurrentYear, 0);
  lists->addWidget(lvPrevious, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  setTabOrder(Edit1, ckbMBOR);
  setTabOrder(ckbMBOR, ckbCurrent);
  setTabOrder(ckbCurrent, ckbChangeHist);
  setTabOrder(ckbChangeHist, lvCurrentYear);

  // editingFinished comes on Enter or when the box loses focus, so the history is not rebuilt at
  // every digit.
  connect(Edit1, &QLineEdit::editingFinished, this, [this] { StartYearDone(); });
}

// Stops the sync while both lists still exist: they are child widgets, which the base class
// destroys after this body has run.
TQVMasterFileInqAssmtFrame::~TQVMasterFileInqAssmtFrame() { FSync->StopSync(); }

void TQVMasterFileInqAssmtFrame::StartYearDone() {
  if (InFilter || !FParcel) return;
  bool tentativeDisabled = false;
  DisplayData(FParcel, tentativeDisabled);
  if (OnRefreshed) OnRefreshed(tentativeDisabled);
}

// A null parcel clears the flag and the kept pointer, then returns before the lists are touched.
// The output flag is set on every path, so the caller need not initialise it.
void TQVMasterFileInqAssmtFrame::DisplayData(TParcel* parcel, bool& tentativeDisabled) {
  FParcel = parcel;
  tentativeDisabled = false;
  if (!parcel) return;
  const TDateTime today = Storage()->CurrentDate();
  const int32_t year = DecodeDate(today).year;
  TCustomSysOption options;
  TAssessmentChoices choices;
  choices.StartYear = Edit1->IntegerValue();
  choices.CertifiedValue = ckbMBOR->isChecked();
  choices.FinalValue = ckbCurrent->isChecked();
  choices.FullHistory = ckbChangeHist->isChecked();
  const std::string taxUnit = parcel->GetTaxunit();
  // The one date read above serves both the tentative-date lookup and the history, so they cannot
  // fall on different days. The callback refers to the local tax unit and is therefore valid just
  // during this function.
  const TAssessmentHistory history = BuildAssessmentHistory(
      AssessmentValues(*parcel->GetBORandTaxValues()), today, options.DisplayTentativeDate(year), choices,
      [&](int32_t taxYear) { return YearIsTentative(taxYear, taxUnit); }, Permits_ViewTentValues());
  ShowHistory(history);
  tentativeDisabled = history.TentativeHidden;
}

// Column 0 of the history goes to the left list and the rest to the right one, so at least one
// column is needed. Four columns give previousColumns = 3, and the right list gets 1 + 3 columns.
// Both lists get the same number of rows, which scrolling them together depends on.
void TQVMasterFileInqAssmtFrame::ShowHistory(const TAssessmentHistory& history) {
  setUpdatesEnabled(false);
  lvCurrentYear->clear();
  lvPrevious->clear();
  const int previousColumns = static_cast<int>(history.Columns.size()) - 1;
  lvCurrentYear->setColumnCount(2);
  lvCurrentYear->setHeaderLabels({QString(), QString()});
  lvPrevious->setColumnCount(1 + previousColumns);
  lvPrevious->setHeaderLabels(QStringList(1 + previousColumns, QString()));
  // The hidden column holds the row captions, so column n of this list is also column n of the
  // history and the loop below needs no offset.
  lvPrevious->setColumnHidden(0, true);
  const auto captions = AssessmentRowCaptions();
  for (int row = 0; row < AssessmentRowCount; ++row) {
    auto* current = new QTreeWidgetItem(lvCurrentYear, {ToQString(captions[row]), ToQString(history.Columns[0][row])});
    current->setTextAlignment(1, Qt::AlignCenter);
    auto* previous = new QTreeWidgetItem(lvPrevious);
    previous->setText(0, ToQString(captions[row]));
    for (int column = 1; column <= previousColumns; ++column) {
      previous->setText(column, ToQString(history.Columns[column][row]));
      previous->setTextAlignment(column, Qt::AlignCenter);
    }
  }
  lvCurrentYear->WidenColumnsToContents();
  lvPrevious->WidenColumnsToContents();
  // Fixes the left list at the width of its contents, and the right list takes what remains. With
  // a frame of 1 and columns of 120 and 80 this gives 2 + 200 + 4 = 206 pixels. It must follow the
  // widening above, which changes the column widths.
  int width = lvCurrentYear->frameWidth() * 2;
  for (int column = 0; column < lvCurrentYear->columnCount(); ++column) width += lvCurrentYear->columnWidth(column);
  lvCurrentYear->setFixedWidth(width + 4);
  setUpdatesEnabled(true);
}
