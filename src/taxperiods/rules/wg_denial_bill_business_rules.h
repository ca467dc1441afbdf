#pragma once

#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/taxbills/custom_tax_bill_business_rules.h"

class TWGDenialBill;

// The rules of a denial bill: its defaults, the checks of what the clerk
// enters ("property=text" lines, "?" before the name for a warning),
// deletion, and (in the subclasses) saving a new or an edited bill. The
// rules are made through Create or CreateEmpty so that a subclass's steps
// run on creation; their messages are collected there for the binding.
class TWGDenialBillBusinessRules : public TQVCustomTaxBillBusinessRules {
 public:
  // Rules over a bill the screen read (viewing, deleting).
  static std::unique_ptr<TWGDenialBillBusinessRules> Create(TWGDenialBill* bill);
  ~TWGDenialBillBusinessRules() override;

  TWGDenialBill* GetDenialBill() const { return FBill; }
  TVNSTaxBill* GetVNSTaxBill() override;
  void CancelEdit() override {}
  void Commit() override {}

  bool ValidateDataProp(const std::string& propName, const Variant& value) override;
  bool ValidateCollectionDataProp(const std::string& collectionPropName, const std::string& propName, int index,
                                  const Variant& value) override;
  // Collects every message; raises them together only with RaiseOnError.
  void Validate() override;
  // Refuses a bill with payments (EVNSBRException "Bill with payments cannot
  // be deleted"); otherwise deletes it in one unit of work.
  void Delete() override;
  // The line that forbids deleting, or empty.
  std::string DeleteCheck();

  void ValidateGeneral();
  // With the page check on: other owners' periods warn, a new bill of no amount is refused.
  void ValidateDetails(bool pageCheck);
  void ValidateGroupPC(Currency value);
  void ValidatePaymentDate(TDateTime value);
  bool SanityOK() const { return FSanity; }

 protected:
  explicit TWGDenialBillBusinessRules(TWGDenialBill* bill);
  // Gives the bill the rules and their publisher.
  void Attach();
  // The creation steps over an existing bill.
  void InitializeOver();
  // Adds the line; answers false so that a check can say whether it passed.
  bool Refuse(const std::string& line);

  virtual void ValidateParcelNbr(const std::string& parcelNbr) {}
  virtual void LoadExistingLevies();
  virtual void SetDefaultValues();
  virtual void ValidateDenialDate(TDateTime value);
  virtual void ValidateDenialYear(const std::string& parcelNbr, const std::string& period) {}
  virtual bool DenialSanityOK() { return true; }

  bool FCreatedEmpty = false;
  bool FSanity = false;
  std::unique_ptr<TWGDenialBill> FOwnedBill;

 private:
  TWGDenialBill* FBill;
};

// A new denial bill, made empty by the rules.
class TWGDenialBillNewBusinessRules : public TWGDenialBillBusinessRules {
 public:
  static std::unique_ptr<TWGDenialBillNewBusinessRules> CreateEmpty();
  // WG_TBILLDENIAL_NEW_EXEC with the bill's values; the fee as held, asked
  // for first when it never was.
  void Save() override;

 protected:
  using TWGDenialBillBusinessRules::TWGDenialBillBusinessRules;
  void ValidateParcelNbr(const std::string& parcelNbr) override;
  void LoadExistingLevies() override {}
  void SetDefaultValues() override;
  void ValidateDenialDate(TDateTime value) override;
  void ValidateDenialYear(const std::string& parcelNbr, const std::string& period) override;
};

// An edit of a stored denial bill.
class TWGDenialBillEDitBusinessRules : public TWGDenialBillBusinessRules {
 public:
  static std::unique_ptr<TWGDenialBillEDitBusinessRules> Create(TWGDenialBill* bill);
  // WG_TBILLDENIAL_EDIT_EXEC; the receipts it made become the edit results.
  void Save() override;
  void BeginWGEdit(int32_t delinquentID) override;
  void CancelEdit() override;
  void Commit() override { Save(); }

 protected:
  using TWGDenialBillBusinessRules::TWGDenialBillBusinessRules;
  void LoadExistingLevies() override;
  void SetDefaultValues() override;
  void ValidateDenialYear(const std::string& parcelNbr, const std::string& period) override;
  bool DenialSanityOK() override;

 private:
  // The denial period the bill was stored with.
  std::string FStoredPeriod;
};
