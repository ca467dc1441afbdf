#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"

// The denial reports dialog and its "Denial" page without their widgets:
// the page's lines and conditions, the dialog's sort items and the WHERE
// text over WG_TAXBILLS_DENIALS_TOTALS.

// What the Denial page shows.
struct TDenialPageState {
  std::string BeginDenialDate;
  std::string EndDenialDate;
  std::string BeginGraceDate;
  std::string EndGraceDate;
  // The chosen denied-by types; none for "All".
  std::vector<std::string> DeniedByKeys;
  std::vector<std::string> DeniedByCaptions;
  // "P" paid, "U" unpaid, empty both.
  std::string PaymentStatus;
  std::string PayoffDates[3];
  bool NonTransferrableShown = false;
  // "E" exclude, "O" only, empty include.
  std::string NonTransferrable;
};

// The denied-by types the page offers, in order: caption and key.
const std::vector<TTaxSortItem>& DeniedByTypeItems();
// The payment status the option words preselect: "U" wins over "P".
std::string DefaultDenialPaymentStatus(const std::string& optionWords);
// DENIEDBYTYPES, DENIEDBYITEMS, Filter_PaymentStatus, EDTPAYOFFDATE1-3
// (a blank date removes its line) and NONTRANSFERRABLE while shown.
void AddDenialPageLines(const TDenialPageState& state, TStringList& lines);
// The page's conditions joined by " and "; every date an ISO literal, every
// key a quoted literal. A date box that holds no date raises
// EReportCriteriaError naming it.
std::string DenialPageSQL(const TDenialPageState& state);

// The first Sort By of the denial dialog; the next ones follow the tax
// report dialog's cascade.
std::vector<TTaxSortItem> DenialSortBy1Items();

// The fragments the dialog's pages give, for its WHERE text.
struct TDenialWhereParts {
  std::string Year;
  std::string PrintBy;
  std::string Selection;
  bool ActivityShown = true;
  std::string Activity;
  bool DenialShown = true;
  std::string Denial;
  std::string Notes;
};

// " TaxPeriod starting 'Dyy'" and the pages' fragments, trimmed: the
// activity one over WG_TAXBILLS_DENIALS_TOTALS instead of the alias "wg",
// the notes one as the parcels with such notes.
std::string DenialFilterWhere(const TDenialWhereParts& parts);
