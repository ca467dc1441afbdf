/*
 * Keeps a list of code records in memory and lets the clerk walk, add, recode and delete them
 * before anything reaches the database. Load fills FRecords, and FCurrent points at the record
 * shown, or is -1 when there is none. Moving, adding and applying go through SaveShown first,
 * which checks the form, puts the record back in code order and notes an edited code in FChanged;
 * deletes are noted in FDeleted. ApplyUpdates hands just the noted records to the derived page.
 * FShowing marks the page's own changes to the form, so they are not taken for typing.
 */
#include "admin/screens/unit_record_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/rules/unit_record_rules.h"
#include "admin/screens/code_table_panel.h"
#include "admin/screens/panel_helpers.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/contact_edit_frames.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "ui/widgets/latin1_text.h"

namespace {

QPushButton* NewButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(ToQString(caption), parent);
  button->setObjectName(name);
  if (*hint) button->setToolTip(ToQString(hint));
  row->addWidget(button);
  return button;
}

}  // namespace

void TCodePickCombo::hidePopup() {
  // The list is closed before the callback runs, so a message raised there does not appear under
  // an open list. A page that never sets OnCloseUp gets the plain behaviour.
  QComboBox::hidePopup();
  if (OnCloseUp) OnCloseUp();
}

TQVUnitRecordPanel::TQVUnitRecordPanel(const char* className, const char* caption, const char* codeColumn,
                                       const char* codeCaption, std::vector<TCodeField> fields)
    : FCodeColumn(codeColumn) {
  setObjectName(className);
  // No scrolling: the page's least size is what the host dialog makes room for.
  QWidget* content = this;
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(NewPanelCaption(content, caption));
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(ToQString(codeCaption), content);
  cbCode = new TCodePickCombo(content);
  cbCode->setObjectName("cbCode");
  cbCode->setEditable(true);
  // Typed text never joins the list by itself; the entries come from FRecords through ReloadCodes.
  cbCode->setInsertPolicy(QComboBox::NoInsert);
  cbCode->lineEdit()->setMaxLength(3);
  label->setBuddy(cbCode);
  row->addWidget(label);
  row->addWidget(cbCode);
  sbFirst = NewButton(content, row, "sbFirst", "|<", "First");
  sbPrior = NewButton(content, row, "sbPrior", "<", "Prior");
  sbNext = NewButton(content, row, "sbNext", ">", "Next");
  sbLast = NewButton(content, row, "sbLast", ">|", "Last");
  for (QPushButton* button : {sbFirst, sbPrior, sbNext, sbLast}) button->setFixedWidth(32);
  row->addStretch(1);
  layout->addLayout(row);
  Form = new TCodeRecordForm(content, std::move(fields), "TREASURER");
  layout->addWidget(Form);
  layout->addStretch(1);
  ButtonRow = new QHBoxLayout;
  btnNew = NewButton(content, ButtonRow, "btnNew", "&New", "");
  btnDelete = NewButton(content, ButtonRow, "btnDelete", "&Delete", "");
  ButtonRow->addStretch(1);
  layout->addLayout(ButtonRow);

  // Each handler is wrapped because the checks report by throwing, and an exception must not
  // escape from a slot into Qt's event loop.
  auto handled = [](std::function<void()> handler) { return [handler] { RunHandlingErrors(handler); }; };
  connect(sbFirst, &QPushButton::clicked, this, handled([this] { sbFirstClick(); }));
  connect(sbPrior, &QPushButton::clicked, this, handled([this] { sbPriorClick(); }));
  connect(sbNext, &QPushButton::clicked, this, handled([this] { sbNextClick(); }));
  connect(sbLast, &QPushButton::clicked, this, handled([this] { sbLastClick(); }));
  connect(btnNew, &QPushButton::clicked, this, handled([this] { btnNewClick(); }));
  connect(btnDelete, &QPushButton::clicked, this, handled([this] { btnDeleteClick(); }));
  if (auto* memo = qobject_cast<QPlainTextEdit*>(Form->Control("TREASURER")))
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { TreasurerChanged(); });
  if (QWidget* email = Form->Control("EMAIL_ADDRESS")) {
    email->setCursor(Qt::PointingHandCursor);
    email->installEventFilter(this);
  }
}

void TQVUnitRecordPanel::EscapeInMemosCancels() {
  FMemosEscapeCancel = true;
  for (const char* column : {"TREASURER", "ASSESSOR"})
    if (QWidget* memo = Form->Control(column)) memo->installEventFilter(this);
}

bool TQVUnitRecordPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only a plain Escape counts; with a modifier held it goes on to the base. Returning true ends
  // the event here, so the memo does not see the key as well.
  if (FMemosEscapeCancel && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
      (watched == Form->Control("TREASURER") || watched == Form->Control("ASSESSOR"))) {
    CancelHostDialog(*this);
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched == Form->Control("EMAIL_ADDRESS")) {
    RunHandlingErrors([this] { edtEMailDblClick(); });
    return true;
  }
  return TQVCategoryDetailPanelForm::eventFilter(watched, event);
}

void TQVUnitRecordPanel::edtEMailDblClick() {
  const std::string address = Trim(ToLatin1(static_cast<QLineEdit*>(Form->Control("EMAIL_ADDRESS"))->text()));
  if (!address.empty()) OpenMailTo(address);
}

TQVUnitRecordPanel::~TQVUnitRecordPanel() {
  // The boxes close their list and lose the focus while the page goes: no handler of the page may run then.
  cbCode->OnCloseUp = nullptr;
  cbCode->disconnect(this);
  if (QWidget* memo = Form->Control("TREASURER")) memo->disconnect(this);
}

void TQVUnitRecordPanel::SelectByCode() {
  // The two hooks share the work: closing the list checks the text against the known codes, and
  // activating an entry moves to its record.
  cbCode->OnCloseUp = [this] { RunHandlingErrors([this] { CodeCloseUp(); }); };
  connect(cbCode, &QComboBox::activated, this, [this](int index) { RunHandlingErrors([this, index] { CodeSelected(index); }); });
}

void TQVUnitRecordPanel::SetupAsPreferenceForm() {
  // The records are read once, so coming back to the page keeps edits not yet applied. The checks
  // below run at every visit.
  if (!FLoaded) {
    FLoaded = true;
    Load();
  }
  TQVCategoryDetailPanelForm::SetupAsPreferenceForm();
  SetOKButtonStatus(FRecords.empty() || ValidTreasurerAddr());
  // The host dialog grows to show the whole page.
  if (TQorCategoryDetailForm* dialog = Dialog()) {
    // Each direction is clamped on its own, so the dialog only grows: a page of 700 by 500 in a
    // panel of 640 by 520 lacks 60 by -20, which becomes 60 by 0.
    const QSize lacking = (sizeHint() - dialog->FormPanel->contentsRect().size()).expandedTo(QSize(0, 0));
    if (!lacking.isNull()) dialog->resize(dialog->size() + lacking);
  }
}

void TQVUnitRecordPanel::Load() {
  FDeleted.clear();
  FChanged.clear();
  // Without an open database the page is simply empty, and ShowCurrent then disables its fields.
  FRecords = TaxDatabaseOpen() ? ReadRecords() : std::vector<TCodeRecord>();
  FCurrent = FRecords.empty() ? -1 : 0;
  FInserting = false;
  ReloadCodes();
  ShowCurrent();
}

std::string TQVUnitRecordPanel::CurrentCode() const {
  return FCurrent < 0 ? std::string() : FRecords[FCurrent].at(FCodeColumn);
}

void TQVUnitRecordPanel::ReloadCodes() {
  // Clearing and refilling the list changes the text in the box, so it is kept and put back last.
  const QString text = cbCode->currentText();
  cbCode->clear();
  for (const TCodeRecord& record : FRecords)
    if (!Trim(record.at(FCodeColumn)).empty()) cbCode->addItem(ToQString(record.at(FCodeColumn)));
  cbCode->setEditText(text);
}

void TQVUnitRecordPanel::ShowCurrent() {
  // Filling the form changes the treasurer memo; with the flag set, TreasurerChanged does not take
  // that for an edit and switch OK off.
  FShowing = true;
  if (FCurrent < 0) {
    Form->Clear();
    cbCode->setEditText("");
    EnableControls(false);
    SetOKButtonStatus(true);
  } else {
    EnableControls(true);
    Form->Show(FRecords[FCurrent]);
    // The record as storing it unedited gives it: a store that differs was edited.
    FShownAs = FRecords[FCurrent];
    Form->Store(FShownAs);
    StoringShown(FShownAs);
    cbCode->setEditText(ToQString(CurrentCode()));
    // A new record whose code is still blank is dropped, never checked.
    SetOKButtonStatus(Trim(CurrentCode()).empty() || ValidTreasurerAddr());
  }
  UpdateButtons();
  FShowing = false;
}

void TQVUnitRecordPanel::EnableControls(bool enabled) {
  Form->setEnabled(enabled);
  cbCode->setEnabled(enabled);
}

void TQVUnitRecordPanel::UpdateButtons() {
  // Converted to int before subtracting, so an empty list gives -1 and not a huge unsigned number.
  // With three records and FCurrent at 2, last is 2 and Next and Last are off.
  const int last = static_cast<int>(FRecords.size()) - 1;
  sbFirst->setEnabled(FCurrent > 0);
  sbPrior->setEnabled(FCurrent > 0);
  sbNext->setEnabled(FCurrent >= 0 && FCurrent < last);
  sbLast->setEnabled(FCurrent >= 0 && FCurrent < last);
  btnDelete->setEnabled(!FRecords.empty());
}

void TQVUnitRecordPanel::SetOKButtonStatus(bool enabled) {
  // OK and the category tree are switched together, so an unchecked treasurer can neither be
  // applied nor left for another page. Outside a dialog there is nothing to switch.
  if (TQorCategoryDetailForm* dialog = Dialog()) {
    dialog->OkButton->setEnabled(enabled);
    dialog->CategoryTreeView->setEnabled(enabled);
  }
}

void TQVUnitRecordPanel::TreasurerChanged() {
  // Typing only locks the dialog; the address itself is judged later, by ValidTreasurerAddr.
  if (!FShowing) SetOKButtonStatus(false);
}

bool TQVUnitRecordPanel::ValidTreasurerAddr() {
  const std::vector<std::string> lines = Form->Lines("TREASURER");
  if (!lines.empty() && KeptAddressLines(lines).empty()) {
    // Lines of which KeptAddressLines keeps nothing are cleared from the memo. The old flag is
    // restored, not reset, because ShowCurrent calls this while its own flag is still set.
    const bool showing = FShowing;
    FShowing = true;
    Form->SetLines("TREASURER", {});
    FShowing = showing;
  }
  return !Form->Lines("TREASURER").empty();
}

void TQVUnitRecordPanel::SaveShown(bool validate) {
  const std::string code = Trim(ToLatin1(cbCode->currentText()));
  if (code.empty()) {
    // A blank code means an abandoned new record: it is dropped without any check, and the first
    // record left is shown.
    std::erase_if(FRecords, [this](const TCodeRecord& record) { return Trim(record.at(FCodeColumn)).empty(); });
    FCurrent = FRecords.empty() ? -1 : 0;
    FInserting = false;
    ReloadCodes();
    ShowCurrent();
    return;
  }
  if (FCurrent < 0) return;
  // A code taken by another record and text over the limits are refused even when validate is
  // false; that flag skips only the treasurer and CheckShown.
  RefuseTakenCode();
  if (validate) {
    if (!ValidTreasurerAddr()) throw EVNSBRException(InvalidTreasurerAddress);
    CheckShown();
  }
  Form->CheckLimits();
  // Working on a copy keeps the columns the form does not store, and an error before the erase
  // leaves the list as it was.
  TCodeRecord record = FRecords[FCurrent];
  Form->Store(record);
  record[FCodeColumn] = code;
  StoringShown(record);
  if (record != FShownAs) FChanged.insert(code);
  FShownAs = record;
  FRecords.erase(FRecords.begin() + FCurrent);
  // A changed code moves the record. With 010, 020, 030 and the first recoded to 025, the erase
  // leaves 020, 030 and the place found is 1. The search needs the rest in code order; a new
  // record waiting at the end does not disturb it, being the one just erased.
  const auto place = std::upper_bound(FRecords.begin(), FRecords.end(), code, [this](const std::string& key, const TCodeRecord& other) {
    return key < other.at(FCodeColumn);
  });
  // The index is taken before the insert, which may invalidate place.
  FCurrent = static_cast<int>(place - FRecords.begin());
  FRecords.insert(place, std::move(record));
  FInserting = false;
  ReloadCodes();
  UpdateButtons();
  SetOKButtonStatus(true);
}

void TQVUnitRecordPanel::RefuseTakenCode() {
  const std::string code = Trim(ToLatin1(cbCode->currentText()));
  // An unchanged code must return here, or the record would be found as its own duplicate.
  if (FCurrent < 0 || code.empty() || code == Trim(CurrentCode())) return;
  for (const TCodeRecord& other : FRecords)
    if (Trim(other.at(FCodeColumn)) == code) {
      cbCode->setFocus();
      throw EVNSBRException(DuplicateCodeMessage);
    }
}

void TQVUnitRecordPanel::Navigate(const std::function<int()>& target) {
  SaveShown(true);
  if (FRecords.empty()) return;
  // The target is asked for after the save, since saving can move the record or drop a blank one;
  // an index worked out earlier could point at another record. The clamp keeps a step past either
  // end on the list.
  FCurrent = std::clamp(target(), 0, static_cast<int>(FRecords.size()) - 1);
  ShowCurrent();
}

void TQVUnitRecordPanel::btnNewClick() {
  // Stands outside the try, so a taken code is reported even on a page where the other failed
  // checks just stop New.
  RefuseTakenCode();
  try {
    SaveShown(true);
  } catch (const EVNSBRException&) {
    if (NewRaisesChecks) throw;
    return;
  }
  // The new record has only its code column; the form adds the others when it is saved. While
  // FInserting is set, the code box's list handlers do nothing.
  FRecords.push_back({{FCodeColumn, ""}});
  FCurrent = static_cast<int>(FRecords.size()) - 1;
  FInserting = true;
  ShowCurrent();
  cbCode->setFocus();
}

void TQVUnitRecordPanel::btnDeleteClick() {
  if (!ConfirmCodeTableDelete()) return;
  const std::string code = Trim(ToLatin1(cbCode->currentText()));
  // The database is not touched before Apply. A blank code stands for a record never stored, so
  // there is nothing to note.
  if (!code.empty()) FDeleted.push_back(code);
  std::erase_if(FRecords, [&](const TCodeRecord& record) { return Trim(record.at(FCodeColumn)) == code; });
  FCurrent = FRecords.empty() ? -1 : 0;
  FInserting = false;
  ReloadCodes();
  ShowCurrent();
}

void TQVUnitRecordPanel::CodeCloseUp() {
  if (FInserting || FCurrent < 0) return;
  if (cbCode->findText(cbCode->currentText(), Qt::MatchExactly) >= 0) {
    SaveShown(false);
    return;
  }
  // The shown record's code is put back before the error, so the unknown text cannot be saved as a
  // new code for it.
  cbCode->setEditText(ToQString(CurrentCode()));
  cbCode->setFocus();
  throw EVNSBRException(InvalidCodeMessage);
}

void TQVUnitRecordPanel::CodeSelected(int index) {
  if (FInserting || FCurrent < 0) return;
  const std::string chosen = ToLatin1(cbCode->itemText(index));
  // The box already shows the chosen code; saving with it would look like recoding the shown
  // record to a taken code. The choice is read first, because the save refills the list, and is
  // looked up again by code, because positions may have shifted.
  cbCode->setEditText(ToQString(CurrentCode()));
  SaveShown(false);
  for (std::size_t i = 0; i < FRecords.size(); ++i)
    if (FRecords[i].at(FCodeColumn) == chosen) FCurrent = static_cast<int>(i);
  ShowCurrent();
}

void TQVUnitRecordPanel::ApplyUpdates() {
  if (!FLoaded || !TaxDatabaseOpen()) return;
  // A failed check throws here, before anything is written.
  SaveShown(true);
  ApplyCodeTableWork(true, [this] {
    // Deletes run first, so a code deleted and then entered again ends up stored; in the other
    // order the new record would be removed.
    for (const std::string& code : FDeleted) DeleteRecord(code);
    // Only the records edited here (or entered again after a delete): another workstation's
    // changes to the rest stay.
    for (const TCodeRecord& record : FRecords) {
      const std::string code = Trim(record.at(FCodeColumn));
      if (!code.empty() &&
          (FChanged.count(code) || std::find(FDeleted.begin(), FDeleted.end(), code) != FDeleted.end()))
        WriteRecord(record);
    }
    WriteWithRecords();
  });
  // Reached only when the work went through; after an error the edited codes stay noted for the
  // next apply.
  FChanged.clear();
  Applied();
  SetOKButtonStatus(true);
}
