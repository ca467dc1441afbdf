#pragma once

#include <string>

#include "ground/values/string_list.h"

class TQVRptTaxReportSearchCriteria;
class TQVTaxReportParamCriteria;

// The tax-bill options page of the tax report filter without its widgets.

enum class TDeferredChoice { Yes, No, Both };
enum class TPaymentStatusChoice { Paid, Unpaid, All, Partial };
enum class TBankruptcyChoice { Yes, No, Only };

struct TTaxBillOptionsState {
  bool ChangedOnly = false;
  bool ExcludeLevy = false;
  bool TaxBillAdvice = false;
  TDeferredChoice Deferred = TDeferredChoice::Both;
  TPaymentStatusChoice PaymentStatus = TPaymentStatusChoice::All;
  std::string UnpaidInt;
  std::string DeferredInt;
  std::string UnpaidPen;
  std::string DeferredPen;
  bool AmountDueShown = false;
  std::string AmountDue;
  bool ExcludeXNPHPShown = false;
  bool ExcludeXNPHP = false;
  // Shown only when asked for and bankruptcies are tracked.
  bool BankruptcyShown = false;
  TBankruptcyChoice Bankruptcy = TBankruptcyChoice::Yes;
};

// "All", then "Paid" for DEFAULTPAID and "Unpaid" for DEFAULTUNPAID in the
// option words (the latter wins).
TPaymentStatusChoice InitialPaymentStatus(const std::string& optionWords);
void AddTaxBillOptionsLines(const TTaxBillOptionsState& state, TStringList& lines);
// Puts back the page's own lines of a saved filter.
void RestoreTaxBillOptions(const TStringList& lines, TTaxBillOptionsState& state);
std::string TaxBillOptionsEnglish(const TTaxBillOptionsState& state);
void AssignTaxBillOptionsCriteria(const TTaxBillOptionsState& state, TQVRptTaxReportSearchCriteria& criteria);
// The bankruptcy choice (when shown) and the settlement flag.
void AssignTaxBillOptionsParams(const TTaxBillOptionsState& state, bool useSettlement,
                                TQVTaxReportParamCriteria& params);
