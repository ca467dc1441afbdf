#pragma once

#include "platform/report/function_registry.h"
#include "reportframework/rules/report_function_args.h"

// The functions of the "VNS Routines" family, each as the registry calls it;
// AddVnsRoutines registers them in their order.
namespace vns_routines {

using report::CallArgs;
using report::CallContext;
using report::Value;

// Bands
Value ShowHideTotalLines(CallArgs& args, CallContext& context);
Value ShowHideDetailFields(CallArgs& args, CallContext& context);
Value ShowHideLines(CallArgs& args, CallContext& context);
Value CheckforZeroValues(CallArgs& args, CallContext& context);
Value CalculateCheckDigit(CallArgs& args, CallContext& context);
Value PackNumber(CallArgs& args, CallContext& context);

// Look-ups
Value AnyDelinquentBills(CallArgs& args, CallContext& context);
Value CurrentTaxYear(CallArgs& args, CallContext& context);
Value YearForTaxPeriod(CallArgs& args, CallContext& context);
Value GetParcelDistrictMult(CallArgs& args, CallContext& context);
Value GetTaxExemptCode(CallArgs& args, CallContext& context);
Value DelinquentBillTotals(CallArgs& args, CallContext& context);
Value JXTaxreceiptsTotals(CallArgs& args, CallContext& context);
Value JXTaxreceiptsTotalsWithYear(CallArgs& args, CallContext& context);
Value JXTaxreceiptsTotalsWithYearForVimley(CallArgs& args, CallContext& context);
Value GetReceiptCheckNbr(CallArgs& args, CallContext& context);
// The check look-up GetReceiptCheckNbr prepares once per run; its one
// parameter is the receipt's ID.
extern const char* const ReceiptCheckSql;
Value GetLegalDescr(CallArgs& args, CallContext& context);
Value IsTransferrableBill(CallArgs& args, CallContext& context);
Value PayoffFormatIs(CallArgs& args, CallContext& context);
Value PayoffFormatWithDateIs(CallArgs& args, CallContext& context);

// Report options
Value ReportOptions(CallArgs& args, CallContext& context);
Value ReportLegalDescOptions(CallArgs& args, CallContext& context);
Value ReportDetailorSummaryOption(CallArgs& args, CallContext& context);
Value ReportDateorMonthOption(CallArgs& args, CallContext& context);
Value ReportCategoryCodeOption(CallArgs& args, CallContext& context);
Value ReportSeqNbrOption(CallArgs& args, CallContext& context);

}  // namespace vns_routines
