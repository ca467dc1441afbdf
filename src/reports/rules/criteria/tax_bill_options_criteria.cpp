/*
 * Converts the state of the tax bill options page into NAME=VALUE filter lines, into English text
 * and into fields of two criteria objects, and reads saved lines back into a state. The functions
 * share no data beyond the state passed to them, so they can be called in whatever order the
 * caller needs. Where a choice restricts nothing, such as Both or All, the converters write no
 * line and leave the target field untouched, so a default must already be in place there.
 */
#include "reports/rules/criteria/tax_bill_options_criteria.h"

#include "ground/values/currency.h"
#include "ground/values/text_basics.h"
#include "reports/rules/criteria/english_lines.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "reportframework/rules/report_param_criteria.h"

namespace {


// Dollar signs, commas and blanks are dropped first, so "$1,250" is parsed as "1250". Text with
// nothing left, or text the parser rejects with an exception, counts as zero, which keeps such an
// amount out of the English description instead of failing the report.
bool IsZeroAmount(const std::string& typed) {
  std::string digits;
  for (char c : typed)
    if (c != '$' && c != ',' && c != ' ') digits += c;
  if (digits.empty()) return true;
  try {
    return Currency::Parse(digits) == Currency();
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

TPaymentStatusChoice InitialPaymentStatus(const std::string& optionWords) {
  const std::string words = UpperCase(optionWords);
  TPaymentStatusChoice status = TPaymentStatusChoice::All;
  // Upper-casing makes the search ignore case. "DEFAULTUNPAID" does not contain "DEFAULTPAID", so
  // neither search can hit the other's word.
  if (words.find("DEFAULTPAID") != std::string::npos) status = TPaymentStatusChoice::Paid;
  if (words.find("DEFAULTUNPAID") != std::string::npos) status = TPaymentStatusChoice::Unpaid;
  return status;
}

void AddTaxBillOptionsLines(const TTaxBillOptionsState& state, TStringList& lines) {
  if (state.ChangedOnly) lines.Add("CHANGEDONLY=Y");
  if (state.Deferred == TDeferredChoice::Yes) lines.Add("DEFERONLY=Y");
  if (state.Deferred == TDeferredChoice::No) lines.Add("DEFERONLY=N");
  if (state.ExcludeLevy) lines.Add("EXCLUDELEVY=Y");
  if (state.TaxBillAdvice) lines.Add("TBILLADVICE=Y");
  // The letters P, U and R are the ones the filter criteria class turns back into words; All
  // writes no line.
  if (state.PaymentStatus == TPaymentStatusChoice::Paid) lines.Add("Filter_PaymentStatus=P");
  if (state.PaymentStatus == TPaymentStatusChoice::Unpaid) lines.Add("Filter_PaymentStatus=U");
  if (state.PaymentStatus == TPaymentStatusChoice::Partial) lines.Add("Filter_PaymentStatus=R");
  // The names carry their "=" so that name and value join directly into a line. The pointers refer
  // into the state and avoid copying the four texts.
  const std::pair<const char*, const std::string*> amounts[] = {{"EDTUNPAIDINT=", &state.UnpaidInt},
                                                                {"EDTDEFERREDINT=", &state.DeferredInt},
                                                                {"EDTUNPAIDPEN=", &state.UnpaidPen},
                                                                {"EDTDEFERREDPEN=", &state.DeferredPen}};
  // Trimming decides only whether a line is written; the value itself goes out exactly as typed.
  for (const auto& [name, value] : amounts)
    if (!Trim(*value).empty()) lines.Add(name + *value);
}

void RestoreTaxBillOptions(const TStringList& lines, TTaxBillOptionsState& state) {
  // These three flags are overwritten on every restore, so a value other than "Y" clears them.
  state.ChangedOnly = lines.Values("CHANGEDONLY") == "Y";
  state.ExcludeLevy = lines.Values("EXCLUDELEVY") == "Y";
  state.TaxBillAdvice = lines.Values("TBILLADVICE") == "Y";
  const std::string deferred = lines.Values("DEFERONLY");
  // Any other value leaves the choice the state already had.
  if (deferred == "Y") state.Deferred = TDeferredChoice::Yes;
  if (deferred == "N") state.Deferred = TDeferredChoice::No;
  const std::pair<const char*, std::string*> amounts[] = {{"EDTUNPAIDINT", &state.UnpaidInt},
                                                          {"EDTDEFERREDINT", &state.DeferredInt},
                                                          {"EDTUNPAIDPEN", &state.UnpaidPen},
                                                          {"EDTDEFERREDPEN", &state.DeferredPen}};
  // Testing for the name first lets a missing line keep the state's amount, rather than replace it
  // with an empty text.
  for (const auto& [name, value] : amounts)
    if (lines.IndexOfName(name) >= 0) *value = lines.Values(name);
}

std::string TaxBillOptionsEnglish(const TTaxBillOptionsState& state) {
  std::string text;
  if (state.ChangedOnly) AddEnglishLine(text, "Include Changed Tax Bills Only");
  if (state.ExcludeLevy) AddEnglishLine(text, "Exclude Tax Bills with Zero Current Levy $'s");
  if (state.TaxBillAdvice) AddEnglishLine(text, "Print Tax Bill Advice Only (Owner is not Tax Bill Recipient)");
  if (state.Deferred == TDeferredChoice::Yes) AddEnglishLine(text, "Deferred - Yes");
  if (state.Deferred == TDeferredChoice::No) AddEnglishLine(text, "Deferred - No");
  if (state.PaymentStatus == TPaymentStatusChoice::Paid) AddEnglishLine(text, "Payment Status - Paid");
  if (state.PaymentStatus == TPaymentStatusChoice::Unpaid) AddEnglishLine(text, "Payment Status - Unpaid");
  if (state.PaymentStatus == TPaymentStatusChoice::Partial) AddEnglishLine(text, "Payment Status - Partial");
  // The amount must be both shown and nonzero. It is printed as typed apart from outer blanks, so
  // " $1,250 " gives "Amount Due >= $1,250".
  if (state.AmountDueShown && !IsZeroAmount(state.AmountDue)) AddEnglishLine(text, "Amount Due >= " + Trim(state.AmountDue));
  if (state.ExcludeXNPHPShown && state.ExcludeXNPHP) AddEnglishLine(text, "Exclude XNPHP = Yes");
  return text;
}

void AssignTaxBillOptionsCriteria(const TTaxBillOptionsState& state, TQVRptTaxReportSearchCriteria& criteria) {
  criteria.ChangedOnly = state.ChangedOnly;
  criteria.ExcludeZeroLevy = state.ExcludeLevy;
  // The stored codes are not truth values: Yes becomes 0 and No becomes 1, while Both leaves the
  // field alone.
  if (state.Deferred == TDeferredChoice::Yes) criteria.Deferred = 0;
  if (state.Deferred == TDeferredChoice::No) criteria.Deferred = 1;
  // These codes differ from the enum's own order, so a cast would not do: Unpaid is 1 in the enum
  // but 2 here.
  if (state.PaymentStatus == TPaymentStatusChoice::Paid) criteria.PaymentStatus = 1;
  if (state.PaymentStatus == TPaymentStatusChoice::Unpaid) criteria.PaymentStatus = 2;
  if (state.PaymentStatus == TPaymentStatusChoice::Partial) criteria.PaymentStatus = 3;
}

void AssignTaxBillOptionsParams(const TTaxBillOptionsState& state, bool useSettlement,
                                TQVTaxReportParamCriteria& params) {
  // A hidden choice, or Yes, leaves the caller's bankruptcy setting unchanged.
  if (state.BankruptcyShown && state.Bankruptcy == TBankruptcyChoice::No) params.Bankruptcy = vnsNo;
  if (state.BankruptcyShown && state.Bankruptcy == TBankruptcyChoice::Only) params.Bankruptcy = vnsOnly;
  if (useSettlement) params.UseAsOfSettlement = true;
}
