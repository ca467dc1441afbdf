/*
 * Turns a bill, parcel and owner view row into the texts and states shown for it, and tells
 * whether the bill may be edited or paid. The states build on each other: GetTaxBillState feeds
 * GetIsOnWGBill, which feeds GetIsTBCEditable, which GetIsWGTBCPayable checks before it queries
 * the control row. Nothing is cached here, so each call works from the row's present values and
 * may ask the storage again. The rules class takes such a row but refuses to create an empty one,
 * save or delete, because the row belongs to a view.
 */
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"

#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/security/permits.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_schools.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_villages.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// The row's UIDESCRIPTION, or the code when the look-up finds none.
template <class Row>
std::string CodeDescriptionOr(const std::string& code, Row* row) {
  // The description is returned alone, without the code in front; the code appears only when there
  // is no row.
  return row ? std::string(row->GetUidescription()) : code;
}

}  // namespace

const TPropTable& TQVTaxBillParcelOwnerView::PropTable() const {
  using T = TQVTaxBillParcelOwnerView;
  // All are read-only, having no setter. TaxBillState also needs its type information, which
  // supplies the names of the enumeration's values.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &T::GetPropertyAddress, nullptr>("PropertyAddress"),
      MakeProp<TPropKind::String, &T::GetOwnerSortName2, nullptr>("OwnerSortName2"),
      MakeProp<TPropKind::String, &T::GetOwnername, nullptr>("Ownername"),
      MakeProp<TPropKind::String, &T::GetPropSortAddr2, nullptr>("PropSortAddr2"),
      MakeProp<TPropKind::String, &T::GetTaxBillNbrStr, nullptr>("TaxBillNbrStr"),
      MakeProp<TPropKind::String, &T::GetBillAmountStr, nullptr>("BillAmountStr"),
      MakeProp<TPropKind::String, &T::GetUITaxCodeAndDesc, nullptr>("UITaxCodeAndDesc"),
      MakeProp<TPropKind::String, &T::GetVillageCodeAndDesc, nullptr>("VillageCodeAndDesc"),
      MakeProp<TPropKind::String, &T::GetPropClassAndDesc, nullptr>("PropClassAndDesc"),
      MakeProp<TPropKind::String, &T::GetSchoolCodeAndDesc, nullptr>("SchoolCodeAndDesc"),
      MakeProp<TPropKind::Enumeration, &T::GetTaxBillState, nullptr>("TaxBillState", {}, &TaxBillStateTypeInfo),
      MakeProp<TPropKind::Boolean, &T::GetIsOnWGBill, nullptr>("IsOnWGBill"),
      MakeProp<TPropKind::Boolean, &T::GetIsTBCEditable, nullptr>("IsTBCEditable"),
      MakeProp<TPropKind::Boolean, &T::GetIsWGTBCPayable, nullptr>("IsWGTBCPayable"),
  };
  static const TPropTable table("TQVTaxBillParcelOwnerView", &TCustomQvTaxbillParcelOwner::PropTable(), properties);
  return table;
}

std::string TQVTaxBillParcelOwnerView::GetPropertyAddress() const {
  const std::string address = StrArrayConcat(
      {GetStreetnumber(), GetFractional(), GetStreetdirection(), GetStreetname(), GetStreettype(), GetQuadrant()}, " ");
  // Both conditions are needed: a row not marked "Y" is shown to everyone, and a marked one is
  // starred only for users without the right to view secured names.
  if (GetAddrsecureyn() == "Y" && !VNSAuthenticationRights().Permits_ViewSecuredNames()) return SecurewithStar(address);
  return address;
}

std::string TQVTaxBillParcelOwnerView::GetTaxBillNbrStr() const {
  // A row without a bill has id 0 and shows no number at all.
  if (GetTaxbillid() == 0) return {};
  return PackZeroCodedStr(Trim(std::to_string(GetTaxbillnbr())), 6);
}

std::string TQVTaxBillParcelOwnerView::GetBillAmountStr() const {
  return CurToString(GetLevyCurrent());
}

std::string TQVTaxBillParcelOwnerView::GetUITaxCodeAndDesc() const {
  // The look-up goes by primary key on each call, so showing many rows asks the storage once for
  // each of them.
  return CodeDescriptionOr(GetTaxunit(), RequiredStorage().TViewTaxunits_ByPK(GetTaxunit()));
}
std::string TQVTaxBillParcelOwnerView::GetVillageCodeAndDesc() const {
  return CodeDescriptionOr(GetVillagecode(), RequiredStorage().TViewVillages_ByPK(GetVillagecode()));
}
std::string TQVTaxBillParcelOwnerView::GetPropClassAndDesc() const {
  return CodeDescriptionOr(GetPropertyclass(), RequiredStorage().TViewClasses_ByPK(GetPropertyclass()));
}
std::string TQVTaxBillParcelOwnerView::GetSchoolCodeAndDesc() const {
  return CodeDescriptionOr(GetSchooldistrict(), RequiredStorage().TViewSchools_ByPK(GetSchooldistrict()));
}

TVNSTaxBillState TQVTaxBillParcelOwnerView::GetTaxBillState() const {
  const auto delinquent = GetDelinquentid();
  // Both 0 and the null integer mean that there is no delinquency record. Only these two states
  // are ever returned, so the others in the enumeration do not come from this row.
  return delinquent != 0 && !IsNullInteger(delinquent) ? TVNSTaxBillState::tsDELINQ : TVNSTaxBillState::tsPAID;
}

bool TQVTaxBillParcelOwnerView::GetIsOnWGBill() const {
  // Relies on the order of TVNSTaxBillState: tsDELINQ and the values after it count, while tsPAID
  // and tsJXDELINQ stand before it. Reordering the enumeration would change the result.
  return GetTaxBillState() >= TVNSTaxBillState::tsDELINQ;
}

bool TQVTaxBillParcelOwnerView::GetIsTBCEditable() const {
  const std::string period = GetTaxperiod();
  // A tax period starting with 'D' rules editing out whatever the state. The test for an empty
  // period comes first, and an empty period does not prevent editing.
  return !(!period.empty() && period[0] == 'D') && !GetIsOnWGBill();
}

bool TQVTaxBillParcelOwnerView::GetIsWGTBCPayable() const {
  // Tested first, so a bill that cannot be edited costs no query.
  if (!GetIsTBCEditable()) return false;
  TStorage& storage = RequiredStorage();
  // Starts from the bill and joins the control row of its period. Periods starting with 'V' are
  // matched by village code, the others by tax unit, and both case expressions must choose by the
  // same test. Being a left join, it still returns a row when the bill has no control row, with
  // the control columns null.
  TViewTaxunitcontrol* rows = storage.TViewTaxunitcontrol_ByCreateSQL(
      "from taxbills left join view_taxunitcontrol on view_taxunitcontrol.taxperiod=taxbills.taxperiod and case "
      "when taxbills.taxperiod starting with 'V' then taxbills.villagecode else taxbills.taxunit end = case when "
      "taxbills.taxperiod starting with 'V' then view_taxunitcontrol.villagecode else view_taxunitcontrol.taxunit "
      "end where taxbills.taxbillid= " +
      TSysidDomain_AsSqlString(GetTaxbillid()));
  if (!rows || rows->Count() == 0) return false;
  const TDateTime taken = rows->GetItem(0)->GetCollectauthdate();
  // The first two tests drop a missing date. The date must lie before today: with a date of 1
  // March the bill is payable from 2 March, not on the day itself.
  return taken > NullDate && taken > 0 && taken < DateOf(storage.CurrentDate());
}

// The row goes to the base as its model and is kept again in FRow with its full type.
TQVTaxBillParcelOwnerBusinessRules::TQVTaxBillParcelOwnerBusinessRules(TQVTaxBillParcelOwnerView* row)
    : TQVBusinessRules(row), FRow(row) {}

// Has a return type but never returns; callers must be ready for the exception.
TQVTaxBillParcelOwnerBusinessRules* TQVTaxBillParcelOwnerBusinessRules::CreateEmpty() {
  throw std::runtime_error("cannot create an empty view row");
}

void TQVTaxBillParcelOwnerBusinessRules::Save() {
  // The inherited step runs before the refusal, so anything added to the base's Save would take
  // effect even though this call fails.
  TQVBusinessRules::Save();
  throw std::runtime_error("cannot save a view row");
}

// Ends with an exception like Save, so no caller can take a delete for done.
void TQVTaxBillParcelOwnerBusinessRules::Delete() {
  TQVBusinessRules::Delete();
  throw std::runtime_error("cannot delete view row");
}
