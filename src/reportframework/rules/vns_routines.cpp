/*
 * Makes the "VNS Routines" callable from reports by entering them in the function registry from a
 * single table. Each row joins the name, the declaration in the report language and the C++
 * function behind it. When a report calls one, the function reads its arguments by position from
 * CallArgs, gives a function's result as its return Value and hands var parameters back through
 * setVar. The declaration and the C++ code therefore have to agree on the order and kind of the
 * parameters.
 */
#include "reportframework/rules/vns_routines.h"

#include "reportframework/rules/vns_routine_functions.h"

// The using directive stays inside this function. CalculateCheckDigit and PackNumber also exist as
// global functions, so their rows name the namespace to pick the registry versions.
void AddVnsRoutines(report::FunctionRegistry& registry) {
  using namespace vns_routines;
  // One row of the table. Call has the registry's own function type, so the compiler rejects a
  // routine whose signature does not fit it.
  struct TRoutine {
    const char* Name;
    const char* Declaration;
    report::NativeFunction Call;
  };
  // Positions count from 0 across the whole declaration, with each name in a group such as "Date1,
  // Date2, Date3" counting once. In JXTaxreceiptsTotalsWithYear the parcel is 0, the years are 3
  // and 4, and LevyCurrent is 5, which is where BillTotals begins to write. A parameter inserted
  // in the middle shifts all later ones, so the indexes in the C++ function must move with it.
  const TRoutine routines[] = {
      {"ShowHideTotalLines", "procedure ShowHideTotalLines(ABand: Band; ppHeadings: Pipeline);", ShowHideTotalLines},
      {"ShowHideDetailFields", "procedure ShowHideDetailFields(ABand: Band; ppHeadings: Pipeline);",
       ShowHideDetailFields},
      {"ShowHideLines", "procedure ShowHideLines(ABand: Band; ShowThem: Boolean);", ShowHideLines},
      {"CheckforZeroValues", "procedure CheckforZeroValues(var ABand: Band; var AllZero: Boolean);",
       CheckforZeroValues},
      {"ReportOptions", "procedure ReportOptions(var ReportNotation: Text; var PrintBarcode: Boolean);", ReportOptions},
      {"ReportDetailorSummaryOption",
       "procedure ReportDetailorSummaryOption(var ReportNotation: Text; var Detail, Summary: Boolean);",
       ReportDetailorSummaryOption},
      {"ReportDateorMonthOption",
       "procedure ReportDateorMonthOption(var ReportNotation: Text; var ByDate, ByMonth: Boolean);",
       ReportDateorMonthOption},
      {"ReportCategoryCodeOption", "procedure ReportCategoryCodeOption(var ReportNotation, CategoryCode: Text);",
       ReportCategoryCodeOption},
      {"AnyDelinquentBills",
       "function AnyDelinquentBills(ParcelNbr, Date1, Date2, Date3: Text; BeginYear, EndYear: Integer): Boolean;",
       AnyDelinquentBills},
      {"CurrentTaxYear", "function CurrentTaxYear: Integer;", CurrentTaxYear},
      {"YearForTaxPeriod", "function YearForTaxPeriod(TaxPeriod: Text): Integer;", YearForTaxPeriod},
      {"GetParcelDistrictMult",
       "procedure GetParcelDistrictMult(ParcelNbr, DistrictCode: Text; var Multiplier: Money);", GetParcelDistrictMult},
      {"GetTaxExemptCode", "procedure GetTaxExemptCode(DistrictCode: Text; var TaxExemptCode: Text);",
       GetTaxExemptCode},
      {"DelinquentBillTotals",
       "procedure DelinquentBillTotals(TaxBillID: Integer; Date1, Date2, Date3: Text; BeginYear, EndYear: Integer; "
       "var Total1, Total2, Total3: Money);",
       DelinquentBillTotals},
      {"JXTaxreceiptsTotals",
       "procedure JXTaxreceiptsTotals(ParcelNbr: Text; SkipWhenDueZero: Boolean; capturedTaxable: Money; "
       "var LevyCurrent, PenaltyCurrent, InterestCurrent, PaidCurrent, TotalDueWithPin: Money);",
       JXTaxreceiptsTotals},
      {"ReportSeqNbrOption",
       "procedure ReportSeqNbrOption(var ReportNotation, SeqNbrPacked: Text; var SequenceNbr: Integer);",
       ReportSeqNbrOption},
      {"JXTaxreceiptsTotalsWithYear",
       "procedure JXTaxreceiptsTotalsWithYear(ParcelNbr: Text; SkipWhenDueZero: Boolean; capturedTaxable: Money; "
       "BeginYear, EndYear: Integer; var LevyCurrent, PenaltyCurrent, InterestCurrent, PaidCurrent, "
       "TotalDueWithPin: Money);",
       JXTaxreceiptsTotalsWithYear},
      {"JXTaxreceiptsTotalsWithYearForVimley",
       "procedure JXTaxreceiptsTotalsWithYearForVimley(ParcelNbr: Text; SkipWhenDueZero: Boolean; "
       "capturedTaxable: Money; BeginYear, EndYear: Integer; var LevyCurrent, PenaltyCurrent, InterestCurrent, "
       "PaidCurrent, TotalDueWithPin: Money);",
       JXTaxreceiptsTotalsWithYearForVimley},
      {"GetReceiptCheckNbr",
       "procedure GetReceiptCheckNbr(TaxReceiptID: Integer; var CheckNbr: Text; var CheckAmount: Money);",
       GetReceiptCheckNbr},
      {"GetLegalDescr", "procedure GetLegalDescr(ParcelNbr: Text; TaxYear: Integer;var LegalDesc: Text);",
       GetLegalDescr},
      {"CalculateCheckDigit", "function CalculateCheckDigit(Value: Text): Integer;", vns_routines::CalculateCheckDigit},
      {"PackNumber", "function PackNumber(Amount: Money; TotalLength, NbrImpliedDecimals: Integer): Text;",
       vns_routines::PackNumber},
      {"ReportLegalDescOptions", "procedure ReportLegalDescOptions(var ReportNotation: Text; var PrintLegal: Boolean);",
       ReportLegalDescOptions},
      {"IsTransferrableBill", "function IsTransferrableBill(TaxBillID: Integer): Boolean;", IsTransferrableBill},
      {"PayoffFormatIs", "function PayoffFormatIs(TaxBillID: Integer): Text;", PayoffFormatIs},
      {"PayoffFormatWithDateIs", "function PayoffFormatWithDateIs(TaxBillID: Integer; PayoffDate: Date): Text;",
       PayoffFormatWithDateIs},
  };
  // Registers in table order, all under the same category. The name is passed apart from the
  // declaration that repeats it, so a renamed routine needs both changed. The table ends with this
  // call, but its texts are literals and live on.
  for (const TRoutine& routine : routines)
    registry.add(routine.Name, VnsRoutinesCategory, routine.Declaration, routine.Call);
}
