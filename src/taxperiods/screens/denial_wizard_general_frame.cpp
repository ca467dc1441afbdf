/*
 * Shows the owner a denial is raised for and the denied base amounts, and passes a newly chosen
 * owner to the rules. Control updates lead to ShowOwner, which fills the contact selector from the
 * bill; a choice in the selector goes the other way, through OwnerContactChange into the
 * currentprevownerid property. Metadata updates read from the bill whether the selector may be
 * edited and when the focus moves to the denial date. FContact keeps the contact last looked up,
 * for restoring the selector.
 */
#include "taxperiods/screens/denial_wizard_general_frame.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "ground/values/qor_variant.h"
#include "parcels/screens/contact_select_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxperiods/rules/denial_owner_code.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxrules/rules/contacts/contact.h"

TDenialWizardGeneralFrame::TDenialWizardGeneralFrame(QWidget* parent) : TQORUIFrame(parent) {
  ContactSelectFrame = new TVNSContactSelectFrame(this);
  ContactSelectFrame->setObjectName(QStringLiteral("ContactSelectFrame"));
  ContactSelectFrame->SetOnChange([this](TVNSContactSelectFrame&) { OwnerContactChange(); });
  // The search button offers the parcel's owners with the same-as choice.
  ContactSelectFrame->btnSearch->disconnect(ContactSelectFrame);
  connect(ContactSelectFrame->btnSearch, &QToolButton::clicked, this, [this] { ContactSelectFramebtnSearchClick(); });

  pnlDeniedBase = new QGroupBox(QStringLiteral("Current Denied Base Summary"), this);
  pnlDeniedBase->setObjectName(QStringLiteral("pnlDeniedBase"));
  auto* amounts = new QFormLayout(pnlDeniedBase);
  const auto amount = [&](const char* caption, const char* name) {
    auto* label = new QLabel(pnlDeniedBase);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addRow(QString::fromLatin1(caption), label);
    return label;
  };
  lblDenialBilledTotalWGStr = amount("Amount Denied:", "lblDenialBilledTotalWGStr");
  lblDenialPaidTotalWGStr = amount("Amount Paid:", "lblDenialPaidTotalWGStr");
  lblDenialBaseDueWGStr = amount("Amount Unpaid:", "lblDenialBaseDueWGStr");
}

bool TDenialWizardGeneralFrame::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TWGDenialBillBusinessRules*>(rules) != nullptr;
}

// Null while no denial rules are bound, so callers test the result before using it.
TWGDenialBill* TDenialWizardGeneralFrame::Bill() const {
  auto* rules = dynamic_cast<TWGDenialBillBusinessRules*>(GetBusinessRules());
  return rules == nullptr ? nullptr : rules->GetDenialBill();
}

void TDenialWizardGeneralFrame::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  TQORUIFrame::UpdateControls(sender, names);
  ShowOwner();
}

void TDenialWizardGeneralFrame::UpdateControlMetadata(IQORUISubscriber* sender) {
  TQORUIFrame::UpdateControlMetadata(sender);
  const TWGDenialBill* bill = Bill();
  // The parcel known, the clerk goes on at the denial date.
  const bool dateEditable = bill != nullptr && !bill->GetModelReadOnly() && !bill->IsPropReadOnly("denialdate");
  // Focus moves only when the date turns from locked to editable. Without the remembered state
  // each metadata refresh would pull the clerk back out of another box.
  if (dateEditable && !FDenialDateEditable) {
    if (auto* date = findChild<QWidget*>(QStringLiteral("txtDenialDate")); date != nullptr && date->isVisible())
      date->setFocus();
  }
  FDenialDateEditable = dateEditable;
  ContactSelectFrame->SetEditMode(bill != nullptr && !bill->GetModelReadOnly() &&
                                  !bill->IsPropReadOnly("Currentprevownerid"));
}

void TDenialWizardGeneralFrame::ShowOwner() {
  const TWGDenialBill* bill = Bill();
  if (bill == nullptr) return;
  const TCurrentPrevOwnerID& owner = bill->SelectedOwner();
  // Three cases: a current owner with ID 12 is read from storage; an ID of 0 or less gives a null
  // contact; a former owner with ID 12 is shown from the history of the bill's parcel.
  if (owner.IsCurrent || owner.ContactID <= 0) {
    FContact = owner.ContactID > 0 ? Storage()->TQvContacts_ByPK(owner.ContactID) : nullptr;
    ContactSelectFrame->SetContact(FContact);
  } else {
    ContactSelectFrame->ShowHistoricParcelOwner(bill->GetParcelnbr(), owner.ContactID);
  }
}

// An emptied selector gets the kept contact back and the bill stays as it was. A real choice is
// coded with true, as a current owner, and goes through the validating setter so that the rules
// can check it.
void TDenialWizardGeneralFrame::OwnerContactChange() {
  TCustomQvContact* contact = ContactSelectFrame->Contact();
  if (contact == nullptr) {
    ContactSelectFrame->SetContact(FContact);
    return;
  }
  GetBusinessRules()->SetPropertyWithValidate(
      "currentprevownerid", Variant(TCurrentPrevOwnerID::MakeCode(true, contact->GetContactid())));
}

void TDenialWizardGeneralFrame::ContactSelectFramebtnSearchClick() {
  const TWGDenialBill* bill = Bill();
  if (bill != nullptr) ContactSelectFrame->ShowSelectWithSameAsButton(bill->GetParcelnbr());
}
