#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/rules/business_rules.h"
#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/base/vns_constants.h"
#include "taxrules/rules/payments/accounting_date_check.h"

class TCustomQvJxtaxreceipt;
class TSysOption;
class TTaxReceipt;

// The rules of a receipt: its type letters, whether it may be voided, the
// proposed void comment and accounting date.
class TVNSTaxReceiptBusinessRules : public TQORBusinessRules {
 public:
  explicit TVNSTaxReceiptBusinessRules(TCustomQvJxtaxreceipt* receipt);
  ~TVNSTaxReceiptBusinessRules() override;

  // "R", "B", "S" or "M"; EVNSBRException "unknown receipt enum n" otherwise.
  static std::string ReceiptEnumToType(int ordinal);
  // By the first letter in any case; EVNSBRException "unknown receipt type
  // X" for another, std::out_of_range for the empty text.
  static TTaxReceiptType ReceiptTypeToEnum(const std::string& text);

  // Not voided, regular, and the user holds the void-receipt right.
  virtual bool CanVoidReceipt();
  // Answers the id of the voiding receipt.
  virtual int32_t VoidReceipt(const std::string& comment, const std::string& reason, TDateTime accountingDate) = 0;
  // "Reversing receipt: " and the receipt's number.
  std::string GetDefaultComment() const;
  // The server's date when "JX.RECEIPT.VOID_ACCOUNTINGDATE" is exactly "C";
  // else the receipt's accounting date.
  TDateTime GetDefaultVoidAccountingDate();

  // The row's own validation; EVNSBRException with the messages.
  void Validate() override;
  void Save() override {}
  void Delete() override {}

 protected:
  // The messages of the row's validation, empty when it passes.
  std::string RowValidationText();
  TSysOption& SysOption() { return *FSysOption; }

 private:
  TCustomQvJxtaxreceipt* FReceipt;
  std::unique_ptr<TSysOption> FSysOption;
};

// A receipt a void reverses, as the clerk is shown it.
struct TReversedReceipt {
  int32_t TaxReceiptID = 0;
  std::string UIReceiptNbr;
  std::string ParcelNbr;
  std::string TaxPeriod;
  Currency TaxBillPaid;
  TDateTime AccountingDate = 0;
  // "Parcel #12-345-1 (W24)", as refusals name a bill.
  std::string BillName() const { return "Parcel #" + ParcelNbr + " (" + TaxPeriod + ")"; }
};

// The program's receipt rules: voids a receipt through JX_RECEIPT_VOID_EXEC.
class TTaxReceiptBusinessRules : public TVNSTaxReceiptBusinessRules {
 public:
  // The receipt row stays its collection's.
  explicit TTaxReceiptBusinessRules(TTaxReceipt* receipt);
  // Rules without a receipt: nothing may be voided through them.
  static std::unique_ptr<TTaxReceiptBusinessRules> CreateEmpty();

  // As the base, raising std::runtime_error.
  void Validate() override;
  bool CanVoidReceipt() override;
  // Voids in its own procedure transaction, all or nothing; refuses a
  // receipt CanVoidReceipt does not allow. -1 when the procedure answers no
  // row. The accounting date is held to the counter's window first
  // (EAccountingDateRefused), before the transaction opens.
  int32_t VoidReceipt(const std::string& comment, const std::string& reason, TDateTime accountingDate) override;
  // The same inside a transaction the caller opened. A receipt of a list
  // paid as one amount is voided together with the rest of its list, each
  // with a reversing receipt of its own; answers this receipt's reversal. A
  // refusal on another receipt of the list names that receipt's bill.
  int32_t VoidReceiptWithoutTrx(const std::string& comment, const std::string& reason, TDateTime accountingDate);
  // The receipt numbers still standing that were paid with this receipt as
  // one amount, this one left out: they are voided with it.
  std::vector<std::string> ReceiptsVoidedWith();
  // Every receipt a void of this one reverses: this one first, then the
  // rest of its one-amount list still standing, by receipt id.
  std::vector<TReversedReceipt> ReceiptsReversed();
  // What the last void made, a sentence a receipt voided, in void order:
  // "Receipt E0000012 is voided by reversing receipt E0000015."
  const std::vector<std::string>& Reversals() const { return FReversals; }

  TTaxReceipt* Receipt() const { return FReceipt; }

 private:
  // A void dated before a receipt it reverses is refused, naming the receipt.
  void RequireNotBeforeReversed(TDateTime accountingDate, const std::vector<TReversedReceipt>& reversed) const;

  TTaxReceipt* FReceipt;
  TAccountingDateGuard FAccountingDateGuard{VoidOnDateQuestion};
  std::vector<std::string> FReversals;
};
