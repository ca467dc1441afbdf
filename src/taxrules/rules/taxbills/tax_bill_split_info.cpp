/*
 * Holds the child parcel, owner and comments of a bill being split, and serves as the base of the
 * new-bill info. SetParcelnbr asks the database whether the child may be used; acceptance loads
 * its owner and recalculates the bill's details, while a refusal is shown on the screen and then
 * thrown. Changes are written to the bill directly, so the object must not outlive the bill it
 * refers to.
 */
#include "taxrules/rules/taxbills/tax_bill_split_info.h"

#include <stdexcept>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "ground/db/database_error.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/name_adrs_parsers.h"
#include "taxrules/rules/names/postal_address.h"
#include "taxrules/rules/names/postal_name.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

namespace {

constexpr size_t SplitCommentsLimit = 256;
constexpr size_t SplitParcelNbrLimit = 25;

// The database's refusal of a child parcel of another tax unit.
constexpr const char* SplitChildOtherUnit = "E_SPLIT_CHILD_OTHER_UNIT";

// The lookup of the child's unit only adds detail: if it fails, the message goes out without that
// unit, and the failure does not replace the refusal being reported.
std::string SplitOtherUnitMessage(const TQVTaxBill& bill, const std::string& child) {
  std::string message = "Child Parcel Number " + child;
  try {
    if (const TCustomQvParcel* parcel = RequiredStorage().TQvParcels_ByPK(child))
      message += ", Tax Unit " + std::string(parcel->GetTaxunit()) + ".";
  } catch (const std::exception&) {
    // The message is complete without the child's unit.
  }
  return message + "\r\n" + "Parent Parcel Number " + bill.GetParcelnbr() + ", Tax Unit " + bill.GetTaxunit() + "." +
         "\r\n\r\n" + "The Child Parcel must be in the same Tax Unit as the Parent Parcel." + "\r\n\r\n" +
         "Please select a different Child Parcel or Exit and change the Child Parcel's Tax unit with the Edit Tax "
         "Bill function.";
}

}  // namespace

// FPostalName is built from *FParsers. Members are initialised in the order of their declaration
// in the class, so FParsers has to be declared first there.
TQVTaxBillSplitInfo::TQVTaxBillSplitInfo(TQVTaxBill& bill)
    : FBill(bill),
      Comments(bill.GetComments()),
      FParsers(std::make_unique<TNameAdrsParsers>()),
      FPostalName(std::make_unique<TQORPostalName>(*FParsers)),
      FPostalAddress(std::make_unique<TQORPostalAddress>()) {
  FPostalName->GetFullNameParser().SetAssumeLastNameFirst(true);
  FPostalName->SetNameSeparator(TSysOption().GetNameSeparator());
}

// Defined here, where the name and address types are included, because a unique_ptr needs the
// complete type to delete its object.
TQVTaxBillSplitInfo::~TQVTaxBillSplitInfo() = default;

// The result tells whether the parcel is on file, not whether an owner was found: a parcel without
// names also returns true.
bool TQVTaxBillSplitInfo::LoadOwnerOfParcel() {
  auto* parcel = dynamic_cast<TParcel*>(RequiredStorage().TQvParcels_ByPK(ParcelNbr));
  if (parcel == nullptr) return false;
  TQvNameGetparcelnamesResultSet* names = parcel->GetParcelNames();
  if (names == nullptr || names->Count() == 0) return true;
  OwnerSelectable = false;
  // Runs from the end, so the last OWNER row wins: with OWNER, another category and OWNER, the
  // third row supplies the contact.
  for (int i = names->Count() - 1; i >= 0; --i) {
    if (names->GetItem(i)->CATEGORYCODE != "OWNER") continue;
    OwnerContact = RequiredStorage().TQvContacts_ByPK(names->GetItem(i)->CONTACTID);
    break;
  }
  return true;
}

void TQVTaxBillSplitInfo::LoadFromParcelNbr() {
  LoadOwnerOfParcel();
}

void TQVTaxBillSplitInfo::SetParcelnbr(const std::string& parcelNbr) {
  if (parcelNbr == ParcelNbr) return;
  ParcelValid = false;
  OwnerSelectable = false;
  // A refusal is collected here and thrown at the end, so that the screen is told first. The old
  // number stays in ParcelNbr.
  std::string refusal;
  bool accepted = false;
  if (parcelNbr.find(' ') != std::string::npos) {
    refusal = "Incomplete child parcel number not allowed.";
  } else {
    try {
      const TJxTbillSplitCheckExecUiResult* check = RequiredStorage().JxTbillSplitCheckExecUi(
          FBill.GetTaxperiod(), FBill.GetParcelnbr(), parcelNbr.substr(0, SplitParcelNbrLimit), 0);
      accepted = check != nullptr && check->CANPROCEEDYN == "Y";
    } catch (const db::EDatabaseError& error) {
      // Just this one database refusal is reworded. Other database errors leave at once, without
      // the notification below.
      if (!error.IsException(SplitChildOtherUnit)) throw;
      refusal = SplitOtherUnitMessage(FBill, parcelNbr);
    } catch (const std::exception& error) {
      refusal = error.what();
    }
  }
  // Set before the loading, because LoadOwnerOfParcel turns it off again for a parcel that has
  // names.
  OwnerSelectable = accepted;
  if (accepted) {
    ParcelNbr = parcelNbr;
    LoadFromParcelNbr();
    ParcelValid = true;
    FBill.RecalcDetails();
    FBill.SetFullUIChanged();
  } else {
    FBill.SetUIChange(tbuiParcelAccepted);
    FBill.SetUIChange(tbuiSplitInfo);
    FBill.SetUIChange(tbuiOwnerSelectable);
  }
  FBill.NotifyChangesToUI();
  if (!accepted) throw std::runtime_error(refusal);
}

void TQVTaxBillSplitInfo::SetAssignSpecialAssessments(bool value) {
  AssignSpecialAssessments = value;
  // Before a child is accepted there is nothing to recalculate; SetParcelnbr does it on
  // acceptance, with this value already in place.
  if (ParcelValid) FBill.RecalcDetails();
}

void TQVTaxBillSplitInfo::SetComments(const std::string& value) {
  // 256 characters are accepted and 257 throw, leaving both copies of the comments unchanged.
  if (value.size() > SplitCommentsLimit) throw std::runtime_error("Property too long");
  Comments = value;
  FBill.SetComments(value);
}
