#pragma once

#include <string>

#include "data/models/prefixed_tables/qv_jxtaxreceipts.h"
#include "data/models/prefixed_tables/qv_taxreceiptdetails.h"
#include "taxrules/rules/base/vns_constants.h"

class TCustomQvParcel;
class TQvRcptGetdetailResultSet;
class TQvTaxreceiptdetails;

// A receipt (a QV_JXTAXRECEIPTS row) with its type, voided flag, checks,
// parcel and levy lines.
class TTaxReceipt : public TCustomQvJxtaxreceipt {
 public:
  const TPropTable& PropTable() const override;

  TTaxReceiptType GetReceiptTypeEnum() const;
  void SetReceiptTypeEnum(TTaxReceiptType value);
  // Hasbeenvoidedyn is exactly "Y".
  bool GetVoidedReceipt() const;
  // The first check's number; empty when the receipt has none.
  std::string GetChecknbr() const;
  // Null when the parcel is not found.
  TCustomQvParcel* GetParcel() const;
  // The receipt's levy lines (TTaxReceiptDetail rows on the model heap).
  TQvTaxreceiptdetails* GetDetails() const;
  // One row per levy of the bill with what this receipt paid on it.
  TQvRcptGetdetailResultSet* GetBillDetails() const;
  std::string GetBatchNumber() const { return {}; }
};

// A levy line of a receipt (a QV_TAXRECEIPTDETAILS row).
class TTaxReceiptDetail : public TCustomQvTaxreceiptdetail {};
