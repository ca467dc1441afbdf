/*
 * Builds the dialog that picks logged events by type, date range and category, shows how many
 * match, and prints them through the report data module it owns. Filter() turns the current widget
 * state into one filter object, and counting, printing and designing each build it afresh. User
 * changes end in UpdateCount(), which keeps the number in FCount for the later decision about the
 * preview. The dialog openers go through PreparedForm(), which must settle the process and the
 * category panel before the first count; PrintReport() sets the boxes itself and prints without
 * that count.
 */
#include "admin/screens/event_entries_report_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

constexpr const char* EventEntriesTitle = "System Event Entries Report";

// Used when the form is given no database of its own. Without an open storage it throws, so the
// form's constructor fails instead of holding a module with nothing to read.
db::Database& ProgramDatabase() {
  TStorage* storage = Storage();
  if (storage == nullptr) throw std::logic_error("The event entries need the open tax database");
  return storage->Database();
}

// The dialog as the main window and the show operations open it.
std::unique_ptr<TQOREventEntriesReportForm> PreparedForm(const std::string& process, bool withCategory) {
  auto form = std::make_unique<TQOREventEntriesReportForm>();
  form->SetProcess(process);
  if (withCategory)
    form->LoadCategories();
  else
    form->HideCategory();
  // The count comes after the process and category steps because the filter reads both; counting
  // earlier would show a number for a different selection.
  form->UpdateCount();
  form->DataModule().AddTitle(EventEntriesTitle);
  return form;
}

// The main window of a program that sets the event-categories flag opens
// this name; the variant without categories stays unregistered until a
// program asks for it.
const TFormClassRegistration EventEntriesRegistration = {"TQorSysEventCategoriesForm",
                                                         [] { return PreparedForm("", true); }};

}  // namespace

TQOREventEntriesReportForm::TQOREventEntriesReportForm(QWidget* parent, db::Database* database)
    : TQorSecondaryForm(parent),
      FModule(std::make_unique<TQOREventEntriesReportDataModule>(database ? *database : ProgramDatabase())) {
  setObjectName("TQOREventEntriesReportForm");
  setWindowTitle("Event Entries Report");

  auto* events = new QGroupBox("Events to Print", this);
  auto* eventsLayout = new QGridLayout(events);
  ErrorsCheckBox = NewCheckBox(events, "ErrorsCheckBox", "&Errors");
  WarningsCheckBox = NewCheckBox(events, "WarningsCheckBox", "&Warnings");
  InfoCheckBox = NewCheckBox(events, "InfoCheckBox", "&Information");
  CritWarningsCheckBox = NewCheckBox(events, "CritWarningsCheckBox", "C&ritical Warnings");
  eventsLayout->addWidget(ErrorsCheckBox, 0, 0);
  eventsLayout->addWidget(WarningsCheckBox, 0, 1);
  eventsLayout->addWidget(InfoCheckBox, 1, 0);
  eventsLayout->addWidget(CritWarningsCheckBox, 1, 1);
  for (QCheckBox* box : {ErrorsCheckBox, WarningsCheckBox, InfoCheckBox, CritWarningsCheckBox}) {
    // setChecked() does not emit clicked, so neither this initial state nor a later change from
    // code reaches TypeClick(); code that changes a box must call UpdateCount() itself if the
    // number shown should follow.
    box->setChecked(true);
    connect(box, &QCheckBox::clicked, this, [this, box] { TypeClick(box); });
  }

  edtBeginDate = new TQORCalendarEdit(this);
  edtBeginDate->setObjectName("edtBeginDate");
  edtEndDate = new TQORCalendarEdit(this);
  edtEndDate->setObjectName("edtEndDate");
  auto* dates = new QFormLayout;
  dates->addRow("&Begin Date:", edtBeginDate);
  dates->addRow("E&nd Date:", edtEndDate);
  for (TQORCalendarEdit* edit : {edtBeginDate, edtEndDate}) {
    // A typed date is counted on leaving the edit, which avoids a database count for each
    // keystroke. An emptied edit is the exception and recounts at once.
    connect(edit, &TQorComboEdit::OnExit, this, [this] { UpdateCount(); });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text.isEmpty()) UpdateCount();
    });
  }

  pnlCategory = new QWidget(this);
  pnlCategory->setObjectName("pnlCategory");
  cbCategory = new TTestQORComboBox(pnlCategory);
  cbCategory->setObjectName("cbCategory");
  cbCategory->setEditable(true);
  auto* categoryLayout = new QFormLayout(pnlCategory);
  categoryLayout->setContentsMargins(0, 0, 0, 0);
  categoryLayout->addRow("&Category:", cbCategory);
  connect(cbCategory, &QComboBox::currentTextChanged, this, [this] { UpdateCount(); });

  edtErrors = new QLineEdit(this);
  edtErrors->setObjectName("edtErrors");
  edtErrors->setReadOnly(true);
  edtErrors->setFocusPolicy(Qt::NoFocus);
  auto* count = new QFormLayout;
  count->addRow("Number of Entries:", edtErrors);

  btnPrint = new QPushButton("&Print", this);
  btnPrint->setObjectName("btnPrint");
  btnClose = new QPushButton("Close", this);
  btnClose->setObjectName("btnClose");
  btnClose->setDefault(true);
  btnEdit = new QPushButton("Edit", this);
  btnEdit->setObjectName("btnEdit");
  btnEdit->setVisible(false);
  connect(btnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnEdit);
  buttons->addStretch(1);
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(events);
  layout->addLayout(dates);
  layout->addWidget(pnlCategory);
  layout->addLayout(count);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // The dialog's size is tied to the layout's size hint, so the user cannot resize it and it
  // shrinks when the category panel is hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  btnPrint->setEnabled(TQOREventEntriesReportDataModule::TemplateExists());
}

TQOREventEntriesReportForm::~TQOREventEntriesReportForm() = default;

void TQOREventEntriesReportForm::HideCategory() {
  pnlCategory->setVisible(false);
  adjustSize();
}

void TQOREventEntriesReportForm::LoadCategories() {
  cbCategory->Clear();
  // The blank first item is selected after loading, so the filter's category starts out empty.
  cbCategory->AddItemValuePair("", "");
  for (const std::string& category : FModule->Categories()) cbCategory->AddItemValuePair(category, category);
  cbCategory->setCurrentIndex(0);
}

TEventEntriesFilter TQOREventEntriesReportForm::Filter() const {
  TEventEntriesFilter filter;
  filter.Errors = ErrorsCheckBox->isChecked();
  filter.Warnings = WarningsCheckBox->isChecked();
  filter.Information = InfoCheckBox->isChecked();
  filter.CriticalWarnings = CritWarningsCheckBox->isChecked();
  filter.BeginDate = edtBeginDate->GetDate();
  filter.EndDate = edtEndDate->GetDate();
  filter.Process = FProcess;
  // isHidden() tells whether the panel was explicitly hidden. isVisible() would also be false
  // before the dialog is shown, and the first count, made before exec(), would then ignore the
  // category panel.
  if (!pnlCategory->isHidden()) filter.Category = Trim(ToLatin1(cbCategory->currentText()));
  return filter;
}

void TQOREventEntriesReportForm::UpdateCount() {
  FCount = FModule->Count(Filter());
  edtErrors->setText(QString::number(FCount));
}

void TQOREventEntriesReportForm::TypeClick(QCheckBox* box) {
  const bool anyChecked = ErrorsCheckBox->isChecked() || WarningsCheckBox->isChecked() ||
                          InfoCheckBox->isChecked() || CritWarningsCheckBox->isChecked();
  // The click has already toggled the box when this runs. If Errors is the one checked box and is
  // clicked, all four are now off, so Errors is checked again and the count stays the same.
  if (!anyChecked) box->setChecked(true);
  UpdateCount();
}

void TQOREventEntriesReportForm::PrintClick() {
  bool toPrinter = false;
  // The question depends on the number from the last UpdateCount(), while the report itself uses a
  // fresh filter. A count equal to the limit goes straight to the preview, and an answer other
  // than Yes keeps the preview too.
  if (FCount > EventEntriesPreviewLimit)
    toPrinter = MsgDlg("The number of errors is very large, do you wish to skip the preview form?", mtConfirmation,
                       TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
  FModule->Print(Filter(), toPrinter);
}

void TQOREventEntriesReportForm::EditClick() {
  FModule->Design(Filter());
}

void TQOREventEntriesReportForm::PrintReport(const std::string& process, const std::string& title, bool errors,
                                             bool critWarnings, bool warnings, bool information) {
  // Nothing here recounts, so FCount and the number shown keep their earlier values, and the
  // large-report question is not asked. The rule that one type stays checked is not applied
  // either: four false arguments give a filter with no type. The date range is whatever the edits
  // hold.
  SetProcess(process);
  ErrorsCheckBox->setChecked(errors);
  CritWarningsCheckBox->setChecked(critWarnings);
  WarningsCheckBox->setChecked(warnings);
  InfoCheckBox->setChecked(information);
  FModule->AddTitle(title);
  FModule->Print(Filter(), false);
}

void ShowEventEntriesFormWithCat(const std::string& process) {
  // The temporary pointer lives until the end of this statement, so the form is destroyed after
  // the modal dialog has closed.
  PreparedForm(process, true)->exec();
}

void ShowEventEntriesForm(const std::string& process) {
  PreparedForm(process, false)->exec();
}
