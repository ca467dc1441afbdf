/*
 * Builds the add/edit dialog around one contact frame and hands the edited data back as lines
 * instead of storing it. A call to ShowContactAddEditForm creates the form, fills it through
 * DisplayData and runs it modally. Saving passes the frame's lines through the address rules, and
 * the caller's list is replaced after an accepted close. DisplayData has to run before the form is
 * shown, because the first show picks the focus from what it stored.
 */
#include "parcels/screens/contact_general_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/mask_edit.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "ground/values/qor_strings_pieces.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "parcels/screens/contact_edit_frames.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Each registration ties a class name to a factory during static initialization, so the form can
// be created from its name.
const TFormClassRegistration gContactsGeneralFormClass(TQORContactsGeneralForm::ClassName, [] {
  return std::make_unique<TQORContactsGeneralForm>();
});
const TFormClassRegistration gVNSContactsGeneralFormClass(TVNSContactsGeneralForm::ClassName, [] {
  return std::make_unique<TVNSContactsGeneralForm>();
});

}  // namespace

TQORContactsGeneralForm::TQORContactsGeneralForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName(QStringLiteral("QORContactsGeneralForm"));
  setWindowTitle(QStringLiteral("Add/Edit Contacts"));
  frameContactsGeneral = new TQORContactsGeneralFrame(this);
  btnSave = new QPushButton(QStringLiteral("&Save"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameContactsGeneral, 1);
  layout->addLayout(buttons);
  // The lambda calls SaveClicked through the virtual table, so a derived form's checks run
  // although the connection is made in this base constructor.
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  resize(760, 420);
}

void TQORContactsGeneralForm::SetFormMode(bool add) {
  setWindowTitle(ToQString((add ? "Add " : "Edit ") + FRecordNoun));
}

void TQORContactsGeneralForm::SaveClicked() { accept(); }

// The base constructor has already built the frame, so the punctuation option can be set on it
// here.
TVNSContactsGeneralForm::TVNSContactsGeneralForm(QWidget* parent) : TQORContactsGeneralForm(parent) {
  setObjectName(QStringLiteral("VNSContactsGeneralForm"));
  frameContactsGeneral->SetRemoveNamePunct(TCachedSysOption().GetRemoveNamePunctuation());
}

// Copies the contact into the frame through a local TContact; with no contact that object keeps
// its initial values and the same statements fill the boxes for a new record.
void TVNSContactsGeneralForm::DisplayData(const TCustomQvContact* contact, bool namesEditable,
                                          const std::string& categoryCode, const std::string& parcelNbr,
                                          const std::string& taxUnit, const std::string& villageCode) {
  TQORContactsGeneralFrame& frame = *frameContactsGeneral;
  FNamesEditable = namesEditable;
  if (!namesEditable) frame.DisableNames();
  // Must be set before SetFormMode below, which builds the title from it: "ADDR" with an existing
  // contact gives "Edit Property Address ".
  FRecordNoun = categoryCode == "ADDR" ? "Property Address " : "Name Record ";
  FCategoryCode = categoryCode;
  // The keys for the address check are cut to at most 25, 3 and 3 characters.
  FParcelNbr = Left(parcelNbr, 25);
  FTaxUnit = Left(taxUnit, 3);
  FVillageCode = Left(villageCode, 3);
  // Keeps the frame's change handlers quiet while the boxes are filled; otherwise they would treat
  // these writes as typing. The last statement turns them on again.
  frame.SetMuted(true);
  frame.Names().Clear();
  frame.Address().Clear();
  TContact parts;
  if (contact != nullptr) parts.Assign(*contact);
  parts.GetNamesData(frame.Names());
  parts.GetAddressData(frame.Address());
  frame.edtSecondName->setText(ToQString(parts.GetNameline2()));
  frame.edtName3->setText(ToQString(parts.GetNameline3()));
  frame.edtPhone->setText(ToQString(parts.GetPhonenumber()));
  frame.edtFax->setText(ToQString(parts.GetFaxnumber()));
  frame.edtEMail->setText(ToQString(parts.GetEmail()));
  // An id of -1 marks a contact that does not exist yet.
  frame.SetContactID(contact != nullptr ? contact->GetContactid() : -1);
  frame.ckbNotPublic->setChecked(parts.GetIssecureyn() == "Y");
  // A new contact starts with both auto-format boxes on, whatever the flags in the parts hold.
  frame.ckbNameAutoFormat->setChecked(contact == nullptr || parts.GetAutoformatnameyn() == "Y");
  frame.ckbAddressAutoFormat->setChecked(contact == nullptr || parts.GetAutoformataddressyn() == "Y");
  frame.ckbRetain->setChecked(parts.GetRetainoncleanupyn() == "Y");
  // Comes after both lists are filled, since it shows the name, memo and sample from them.
  frame.LoadNewContactInfo();
  frame.lvAssocParcels->clear();
  if (contact != nullptr) {
    THourglassScope busy;
    TScreenLockScope lock;
    for (const auto& [number, address] : parts.LoadAssociatedParcels())
      new QTreeWidgetItem(frame.lvAssocParcels, {ToQString(number), ToQString(address)});
  }
  SetFormMode(contact == nullptr);
  frame.SetMuted(false);
}

// Chooses the first focus once; later shows leave the focus where it is. With names locked it goes
// to the address memo, or to the address button when the memo cannot be typed in.
void TVNSContactsGeneralForm::showEvent(QShowEvent* event) {
  TQORContactsGeneralForm::showEvent(event);
  if (FShown) return;
  FShown = true;
  TQORContactsGeneralFrame& frame = *frameContactsGeneral;
  if (FNamesEditable)
    frame.edtFullName->setFocus();
  else if (frame.memAddress->isEnabled() && !frame.memAddress->isReadOnly())
    frame.memAddress->setFocus();
  else
    frame.btnAddress->setFocus();
}

// Validates a copy of the frame's lines in standalone rules. The dialog closes only when
// UserConfirmError returns an empty text; otherwise it stays open with the entries intact.
void TVNSContactsGeneralForm::SaveClicked() {
  std::unique_ptr<TContactBusinessRules> rules = TContactBusinessRules::CreateStandalone();
  rules->Data() = frameContactsGeneral->GetAllData();
  rules->ValidateAddress(FParcelNbr, FTaxUnit, FCategoryCode, FVillageCode);
  if (UserConfirmError(rules->GetValidateErrors().Text()).empty()) accept();
}

// On cancel the caller's lines are left untouched. The lines are read while the form still exists,
// as its frame is destroyed with it on return.
bool ShowContactAddEditForm(const TCustomQvContact* contact, TStringList& lines, bool namesEditable,
                            const std::string& categoryCode, const std::string& parcelNbr, const std::string& taxUnit,
                            const std::string& villageCode) {
  TVNSContactsGeneralForm form(QApplication::activeWindow());
  form.DisplayData(contact, namesEditable, categoryCode, parcelNbr, taxUnit, villageCode);
  if (form.exec() != QDialog::Accepted) return false;
  lines = form.frameContactsGeneral->GetAllData();
  return true;
}
