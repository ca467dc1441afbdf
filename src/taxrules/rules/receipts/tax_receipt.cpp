/*
 * Adds derived values to a stored receipt row. The type letter is translated both ways by
 * TVNSTaxReceiptBusinessRules, so the letters are defined in one place. Checks, parcel, details
 * and bill lines are requested from RequiredStorage() on every call, keyed by ids taken from the
 * row, and the receipt holds no copy of them. The property table offers some of these values by
 * name beside the row's own columns.
 */
#include "taxrules/rules/receipts/tax_receipt.h"

#include <string_view>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/qor_typinfo.h"
#include "data/models/views/view_taxreceiptchecks.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"

namespace {

// The names carry no values, so their order has to follow the ordinals of TTaxReceiptType.
constexpr std::string_view ReceiptTypeNames[] = {"rtRegular", "rtBoardOfReviewChange", "rtSplit", "rtMisc"};
const TEnumTypeInfo ReceiptTypeInfo{"TTaxReceiptType", ReceiptTypeNames};

}  // namespace

const TPropTable& TTaxReceipt::PropTable() const {
  using T = TTaxReceipt;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Enumeration, &T::GetReceiptTypeEnum, &T::SetReceiptTypeEnum>("ReceiptTypeEnum", {},
                                                                                       &ReceiptTypeInfo),
      MakeProp<TPropKind::Boolean, &T::GetVoidedReceipt, nullptr>("VoidedReceipt"),
      MakeProp<TPropKind::String, &T::GetBatchNumber, nullptr>("BatchNumber"),
      MakeProp<TPropKind::String, &T::GetChecknbr, nullptr>("Checknbr"),
  };
  // Chaining to the row's table keeps the stored columns reachable by name; the entries above only
  // add to them.
  static const TPropTable table("TTaxReceipt", &TCustomQvJxtaxreceipt::PropTable(), properties);
  return table;
}

TTaxReceiptType TTaxReceipt::GetReceiptTypeEnum() const {
  return TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum(GetReceipttype());
}

void TTaxReceipt::SetReceiptTypeEnum(TTaxReceiptType value) {
  SetReceipttype(TVNSTaxReceiptBusinessRules::ReceiptEnumToType(static_cast<int>(value)));
}

bool TTaxReceipt::GetVoidedReceipt() const {
  return GetHasbeenvoidedyn() == "Y";
}

std::string TTaxReceipt::GetChecknbr() const {
  TViewTaxreceiptchecks* checks = RequiredStorage().TViewTaxreceiptchecks_ByCreateSQL(
      "from View_TaxReceiptChecks WHERE TaxReceiptID = " + TSysidDomain_AsSqlString(GetTaxreceiptid()));
  // The count is tested before the first item is taken, so a null list and an empty one both give
  // the empty text.
  return checks && checks->Count() > 0 ? checks->GetItem(0)->GetChecknbr() : std::string();
}

TCustomQvParcel* TTaxReceipt::GetParcel() const {
  return RequiredStorage().TQvParcels_ByPK(GetParcelnbr());
}

TQvTaxreceiptdetails* TTaxReceipt::GetDetails() const {
  return RequiredStorage().TQvTaxreceiptdetails_ByCreateSQL("from QV_TAXRECEIPTDETAILS WHERE TaxReceiptID = " +
                                                           TSysidDomain_AsSqlString(GetTaxreceiptid()));
}

TQvRcptGetdetailResultSet* TTaxReceipt::GetBillDetails() const {
  return RequiredStorage().QvRcptGetdetail(GetTaxbillid(), GetTaxreceiptid());
}
