/*
 * Words the question put to the clerk before receipts are posted with payment dates after today;
 * choosing which dates belong in the list is the caller's part.
 */
#include "taxrules/rules/payments/future_payment_dates.h"

#include "ground/values/date_texts.h"

std::string PaymentDateAfterToday(TDateTime date, TDateTime today) {
  return "The payment date " + DateToString(date) + " is after today (" + DateToString(today) + ")";
}

std::string FuturePaymentDatesQuestion(const std::vector<std::pair<std::string, TDateTime>>& dates, TDateTime today) {
  if (dates.empty()) return "";
  bool oneDate = true;
  // Compares days without their times, so several parcels paid on one day get the short question,
  // which names no parcel.
  for (const auto& [parcel, date] : dates) oneDate = oneDate && DateOf(date) == DateOf(dates.front().second);
  if (oneDate)
    return PaymentDateAfterToday(dates.front().second, today) + ", and " + PaymentDateSetsInterest +
           ".\nPost the receipts with this date?";
  std::string text =
      "These payment dates are after today (" + DateToString(today) + "), and " + PaymentDateSetsInterest + ":\n";
  for (const auto& [parcel, date] : dates) text += "parcel " + parcel + ": " + DateToString(date) + "\n";
  return text + "Post the receipts with these dates?";
}
