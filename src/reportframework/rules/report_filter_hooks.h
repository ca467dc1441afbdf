#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class TStringList;
class TTaxReportFilterOptions;
class TReceiptReportFilterOptions;
class TDeliquentBillsFilterOptions;

// The report classes and families the dispatch's filter step tells apart.
// A class declares its own kind and those of the families it belongs to
// (a Form 4142 summary is also a receipt listing report).
enum class TReportKind {
  ParcelReport,
  ReceiptReport,
  District,
  ParcelData,
  TaxByPeriod,
  ReceiptListing,
  ReceiptStatistics,
  TaxReceipt,
  DenialCollectionReceipt,
  DepositSlip,
  CertifiedExemptions,
  TaxRollGeneral,
  TaxRollLevy,
  TopRank,
  DS4410,
  TaxesWithinAuthority,
  ReceiptsWithinAuthority,
  LeviedWithinAuthorityList,
  TaxesUserSelected,
  TaxStatistics,
  ContactHistory,
  ByStateCategory,
  TaxBill,
  TaxBillWithNames,
  Form4142,
  Denials,
  ParcelNotes,
  RenaissanceZone,
  TIFAParcel,
  EPayment,
  PayList,
  Count
};

class TReportKinds {
 public:
  TReportKinds() = default;
  TReportKinds(std::initializer_list<TReportKind> kinds) {
    for (TReportKind kind : kinds) bits_.set(static_cast<size_t>(kind));
  }
  bool Has(TReportKind kind) const { return bits_.test(static_cast<size_t>(kind)); }

 private:
  std::bitset<static_cast<size_t>(TReportKind::Count)> bits_;
};

// What the filter step asks of a report class beyond the two run bases:
// every report class of the reports subsystem derives from this beside its
// run base and overrides what it uses; the defaults do nothing.
class TReportFilterHooks {
 public:
  virtual ~TReportFilterHooks() = default;

  virtual TReportKinds ReportKinds() const { return {}; }
  bool IsKind(TReportKind kind) const { return ReportKinds().Has(kind); }

  // Set-up before the dialog.
  virtual void AssignFilterFormProps(TTaxReportFilterOptions&) {}
  virtual void AssignFilterFormProps(TDeliquentBillsFilterOptions&) {}
  virtual void AssignReportProperties(TTaxReportFilterOptions&) {}
  virtual void SetReportFilterOptions(const std::string& /*procedureWord*/, const std::string& /*options*/) {}
  virtual void SetFilterOptions(TTaxReportFilterOptions&) {}
  virtual void SetDoParcelContactHistory(bool) {}
  virtual void SetDoParcelDistricts(bool) {}
  // The tax options the report reads again while it runs; they live as long
  // as the report keeps them.
  virtual void KeepTaxOptions(std::shared_ptr<const TTaxReportFilterOptions>) {}
  // Denial reports: their own options take these of the tax options.
  virtual void TakeDenialOptions(const TTaxReportFilterOptions&) {}

  // Dialogs of the report's own; each answers whether to run.
  virtual bool ShowFilterForm() { return true; }
  virtual bool ShowFilterForm(TStringList& /*criteria*/) { return true; }
  virtual bool ShowFilterForm(TStringList& /*criteria*/, bool /*showAllZeroLines*/) { return true; }

  // The criteria handed over after the dialog. On a class of the common
  // parcel and tax base, the base's own AssignUnitProperties has run first
  // and the one with the tax options adds the class's part.
  virtual void AssignUnitProperties(const TStringList& /*criteria*/) {}
  virtual void AssignUnitProperties(const TStringList& /*criteria*/, const TTaxReportFilterOptions&) {}
  virtual void AssignUnitProperties(const TStringList& /*criteria*/, const TReceiptReportFilterOptions&) {}
  virtual void AssignUnitProps(const TStringList& /*criteria*/) {}
  virtual void AssignProps(const TDeliquentBillsFilterOptions&) {}
  virtual void AssignProperties(const TStringList& /*criteria*/) {}
  virtual void AssignProperties(const TTaxReportFilterOptions&) {}

  // Fields the filter step sets.
  virtual void SetPriorYearOnly(const std::string& /*yesNo*/) {}
  virtual void SetHideMBORValue(bool) {}
  virtual void SetMailingLabels(bool) {}
  virtual void SetMailingAddressSource(const std::string& /*TBILL, OWNER, ADDR or empty*/) {}
  virtual void SetTIFACode(const std::string&) {}
  virtual void SetReceiptIDList(const std::string&) {}
  virtual void SetTaxAuthority(const std::string&) {}
  virtual void SetTaxIDList_In(const std::string&) {}
  virtual void SetRates(double /*interest*/, double /*deferredInterest*/, double /*penalty*/,
                        double /*deferredPenalty*/) {}
  virtual void SetDenialDetail(bool) {}
  virtual void SetForDenials(bool) {}
  virtual void SetPeriodTotals(bool) {}
  virtual void SetOrderByTaxCode(bool) {}
};

// The e-payment batch report's fields set by its filter step.
class TEPaymentReportHooks {
 public:
  virtual ~TEPaymentReportHooks() = default;
  virtual void SetKeyList(const TStringList&) {}
  virtual void SetTaxPeriod(const std::string&) {}
  virtual void SetCollectionAgent(const std::string&) {}
  virtual void SetBatchNumber(const std::string&) {}
  virtual void SetFirstParcel(const std::string&) {}
  virtual void SetLastParcel(const std::string&) {}
  // "P" posted, "U" unposted.
  virtual void SetPostingState(const std::string&) {}
  virtual void SetSkipNullAfter(const std::string&) {}
};
