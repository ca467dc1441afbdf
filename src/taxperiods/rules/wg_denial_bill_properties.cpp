/*
 * Publishes a denial bill's own values under text names, so that code holding a name can read or
 * set them. PropTable hands out one table, made on the first call and given the table of
 * TVNSTaxBill as its base. Each row ties a name to a getter and, where the value may be set by
 * name, to a setter. The totals and the formatted texts have getters alone, so they can be read by
 * name but not written.
 */
#include "ground/values/qor_typinfo.h"
#include "taxperiods/rules/wg_denial_bill.h"

namespace {

// The type info gets the names and no values, so a name's place in this list is what ties it to a
// member of TDeniedByList. A new member needs its name at the matching place.
constexpr std::string_view DeniedByNames[] = {"NULL", "County", "State", "Township"};
const TEnumTypeInfo DeniedByTypeInfo{"TDeniedByList", DeniedByNames};

}  // namespace

// The view's columns (Parcelnbr and Denialdate through the bill's own
// setters) come from the row model; these are the bill's own.
const TPropTable& TWGDenialBill::PropTable() const {
  using B = TWGDenialBill;
  // The accessors are template arguments that the compiler checks, while the quoted names are
  // plain text: a renamed getter stops the build, a mistyped name does not. A nullptr in the
  // setter's place makes the row read-only; Periods and DeniedPeriods, for instance, cannot be
  // exchanged for another object by name.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Currency, &B::GetAdminFee, &B::SetAdminFee>("AdminFee"),
      MakeProp<TPropKind::Currency, &B::GetAdminFeePaid, &B::SetAdminFeePaid>("AdminFeePaid"),
      MakeProp<TPropKind::String, &B::GetCurrentPrevOwnerID, &B::SetCurrentPrevOwnerID>("CurrentPrevOwnerID"),
      MakeProp<TPropKind::Currency, &B::GetDenialBilledTotal, nullptr>("DenialBilledTotal"),
      MakeProp<TPropKind::Currency, &B::GetDenialPaidTotal, nullptr>("DenialPaidTotal"),
      MakeProp<TPropKind::Currency, &B::GetDenialBaseDue, nullptr>("DenialBaseDue"),
      MakeProp<TPropKind::Currency, &B::GetAdminFeeDue, nullptr>("AdminFeeDue"),
      MakeProp<TPropKind::Currency, &B::GetDenialBillBaseWithAdmin, nullptr>("DenialBillBaseWithAdmin"),
      MakeProp<TPropKind::Currency, &B::GetTotalInterest, nullptr>("TotalInterest"),
      MakeProp<TPropKind::Currency, &B::GetTotalPenalty, nullptr>("TotalPenalty"),
      MakeProp<TPropKind::Currency, &B::GetDenialBillPaymentsToDate, &B::SetDenialBillPaymentsToDate>(
          "DenialBillPaymentsToDate"),
      MakeProp<TPropKind::Currency, &B::GetDenialBillTotalDue, nullptr>("DenialBillTotalDue"),
      MakeProp<TPropKind::Integer, &B::GetDenialYear, nullptr>("DenialYear"),
      MakeProp<TPropKind::String, &B::GetDenialPeriod, &B::SetDenialPeriod>("DenialPeriod", {}, nullptr, 3),
      MakeProp<TPropKind::Enumeration, &B::GetDeniedByEnum, &B::SetDeniedByEnum>("DeniedByEnum", {},
                                                                                  &DeniedByTypeInfo),
      MakeProp<TPropKind::Currency, &B::GetGroupPC, &B::SetGroupPC>("GroupPC"),
      MakeProp<TPropKind::Boolean, &B::GetIsAmnesty, nullptr>("IsAmnesty"),
      MakeProp<TPropKind::Boolean, &B::GetIsReasonNotPrincipalRes, &B::SetIsReasonNotPrincipalRes>(
          "IsReasonNotPrincipalRes"),
      MakeProp<TPropKind::Boolean, &B::GetIsReasonOwnerNotMIres, &B::SetIsReasonOwnerNotMIres>(
          "IsReasonOwnerNotMIres"),
      MakeProp<TPropKind::Boolean, &B::GetIsReasonPersonNotOwner, &B::SetIsReasonPersonNotOwner>(
          "IsReasonPersonNotOwner"),
      MakeProp<TPropKind::String, &B::GetOwnerMailingLabel, nullptr>("OwnerMailingLabel"),
      MakeProp<TPropKind::Date, &B::GetPaymentDate, &B::SetPaymentDate>("PaymentDate"),
      MakeProp<TPropKind::Object, &B::GetPeriods, nullptr>("Periods"),
      MakeProp<TPropKind::String, &B::GetAdminFeeWGStr, nullptr>("AdminFeeWGStr"),
      MakeProp<TPropKind::String, &B::GetAdminFeeDueWGStr, nullptr>("AdminFeeDueWGStr"),
      MakeProp<TPropKind::String, &B::GetDenialBillBaseWithAdminWGStr, nullptr>("DenialBillBaseWithAdminWGStr"),
      MakeProp<TPropKind::String, &B::GetDenialBilledTotalWGStr, nullptr>("DenialBilledTotalWGStr"),
      MakeProp<TPropKind::String, &B::GetDenialPaidTotalWGStr, nullptr>("DenialPaidTotalWGStr"),
      MakeProp<TPropKind::String, &B::GetDenialBaseDueWGStr, nullptr>("DenialBaseDueWGStr"),
      MakeProp<TPropKind::String, &B::GetTotalInterestWGStr, nullptr>("TotalInterestWGStr"),
      MakeProp<TPropKind::String, &B::GetTotalPenaltyWGStr, nullptr>("TotalPenaltyWGStr"),
      MakeProp<TPropKind::String, &B::GetDenialBillTotalDueWGStr, nullptr>("DenialBillTotalDueWGStr"),
      MakeProp<TPropKind::Object, &B::DeniedPeriods, nullptr>("DeniedPeriods"),
      MakeProp<TPropKind::String, &B::GetVoidReason, &B::SetVoidReason>("VoidReason", {}, nullptr, 1),
      MakeProp<TPropKind::Boolean, &B::GetVoidReasonReqd, &B::SetVoidReasonReqd>("VoidReasonReqd"),
  };
  // The rows are static like the table and are built before it, so they outlive it whether it
  // copies them or points to them. Asking for the base table inside the function, not at file
  // scope, keeps this independent of the order in which source files initialise their globals.
  static const TPropTable table("TWGDenialBill", &TVNSTaxBill::PropTable(), properties);
  return table;
}
