/*
 * Finds the payment dates of a file that lie after today or before the bill's tax roll date and
 * lets the clerk decide on them all at once. ConfirmPaymentDates drives it: QuestionedPaymentDates
 * collects the lines, PaymentDatesQuestion words them, and the answer leaves the payments alone,
 * changes their dates in place or throws. It has to run before the payments are stored, because a
 * No takes effect only in the file's payments in memory.
 */
#include "cashiering/rules/epayment_payment_dates.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "ground/db/statement.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/payments/future_payment_dates.h"

namespace {

// The latest tax roll date of the period's units: a date on or after it is
// after every bill's roll, so only earlier dates look their bill up.
TDateTime LatestRollDate(TStorage& storage, const std::string& taxPeriod) {
  auto query = storage.GetNewQuery();
  query->SetSql("select max(TAXROLLDATE) from TAXUNITCONTROL where TAXPERIOD = :TAXPERIOD");
  query->ParamByName("TAXPERIOD").SetString(taxPeriod);
  query->Execute();
  // max gives one row holding null when the period has no units, hence both tests. With 0 as the
  // result, dates after 12/30/1899 pass without a bill lookup.
  const TDateTime latest = query->Eof() || query->Fields(0).IsNull() ? 0 : DateOf(query->Fields(0).AsDateTime());
  query->Close();
  return latest;
}

}  // namespace

// A RollDate of 0 is the mark for a date after today, so the two reasons need no separate flag.
std::string TEPayQuestionedDate::Reason(TDateTime today) const {
  if (RollDate == 0) return PaymentDateAfterToday(Date, today) + ".";
  return "The payment date " + DateToString(Date) + " is before the bill's tax roll date (" + DateToString(RollDate) +
         ").";
}

std::vector<TEPayQuestionedDate> QuestionedPaymentDates(TStorage& storage, const TEPaymentFile& file,
                                                        const std::string& taxPeriod, TDateTime today) {
  std::vector<TEPayQuestionedDate> dates;
  const TDateTime latestRoll = LatestRollDate(storage, taxPeriod);
  std::unique_ptr<db::Statement> rollOfBill;
  // Each parcel's roll date, 0 when it has no bill of the period or none set.
  std::map<std::string, TDateTime> rollDates;
  for (const TStagedEPayment& payment : file.Payments) {
    if (payment.PaymentDate == 0) continue;
    const TDateTime date = DateOf(payment.PaymentDate);
    // Today itself passes. This test comes first, so a date after today is reported as such and
    // its bill is not looked up.
    if (date > today) {
      dates.push_back({payment.LineNumber, payment.ParcelNbr, payment.PaymentDate, 0});
      continue;
    }
    // With roll dates of 12/01 and 12/15 in the period, a payment of 12/20 cannot precede its roll
    // and skips the lookup; one of 12/10 needs its bill to tell.
    if (date >= latestRoll) continue;
    const std::string parcel = Trim(payment.ParcelNbr);
    auto known = rollDates.find(parcel);
    if (known == rollDates.end()) {
      // Prepared at the first date that needs it and then reused, so a file without early dates
      // never prepares it.
      if (!rollOfBill) {
        rollOfBill = storage.GetNewQuery();
        rollOfBill->SetSql(
            "select T.TAXROLLDATE from TAXBILLS B join TAXUNITCONTROL T on T.RECORDID = "
            "TAX_PAY.CONTROL_ID(B.TAXPERIOD, B.TAXUNIT, B.VILLAGECODE) where B.PARCELNBR = :PARCELNBR and "
            "B.TAXPERIOD = :TAXPERIOD");
        rollOfBill->Prepare();
      }
      rollOfBill->ParamByName("PARCELNBR").SetString(parcel);
      rollOfBill->ParamByName("TAXPERIOD").SetString(taxPeriod);
      rollOfBill->Execute();
      const bool found = !rollOfBill->Eof() && !rollOfBill->Fields(0).IsNull();
      TDateTime roll = found ? DateOf(rollOfBill->Fields(0).AsDateTime()) : 0;
      rollOfBill->Close();
      // A roll date left empty (12/30/1899 or before) checks nothing.
      if (!IsTypedDateInRange(roll)) roll = 0;
      // A 0 is kept too, so a parcel without a usable roll date is queried only once however many
      // lines it has.
      known = rollDates.emplace(parcel, roll).first;
    }
    if (known->second != 0 && date < known->second)
      dates.push_back({payment.LineNumber, payment.ParcelNbr, payment.PaymentDate, known->second});
  }
  return dates;
}

std::string PaymentDatesQuestion(const std::vector<TEPayQuestionedDate>& dates, const std::string& fileName,
                                 TDateTime today) {
  std::string text = "These payment dates of \"" + std::filesystem::path(fileName).filename().string() +
                     "\" are after today or before their bill's tax roll, and " + PaymentDateSetsInterest + ":\n";
  const size_t listed = std::min(dates.size(), EEPaymentFileRefused::ListedLines);
  for (size_t i = 0; i < listed; ++i) {
    const TEPayQuestionedDate& date = dates[i];
    text += "line " + std::to_string(date.LineNumber) + ", parcel " + date.ParcelNbr + ": " + DateToString(date.Date) +
            (date.RollDate == 0 ? ", after today" : ", before the tax roll date " + DateToString(date.RollDate)) + "\n";
  }
  // For 23 dates, 20 are listed and the text ends with "and 3 more lines."
  if (dates.size() > listed) text += "and " + std::to_string(dates.size() - listed) + " more lines.\n";
  return text + "\nYes: take these dates, each for its own line only.\nNo: pay these lines as of today, " +
         DateToString(today) + ".\nCancel: refuse the file; nothing of it is imported.";
}

void ConfirmPaymentDates(TStorage& storage, TEPaymentFile& file, const std::string& fileName,
                         const std::string& taxPeriod) {
  const TDateTime today = DateOf(storage.CurrentDate());
  const std::vector<TEPayQuestionedDate> dates = QuestionedPaymentDates(storage, file, taxPeriod, today);
  if (dates.empty()) return;
  TMessageDialogRequest question;
  question.Message = PaymentDatesQuestion(dates, fileName, today);
  question.DialogType = mtWarning;
  question.Buttons = TMsgDlgButtons{mbYes, mbNo, mbCancel};
  // Return refuses: a date is taken or changed only by choice.
  question.DefaultButton = mbCancel;
  const TModalResult answer = DialogService().ShowMessageDialog(question).Result;
  // The payments keep the dates read from the file.
  if (answer == mrYes) return;
  if (answer == mrNo) {
    std::map<int, TStagedEPayment*> byLine;
    // The pointers go into file.Payments, which must not grow or shrink while they are used. Every
    // questioned line was taken from this same file, so each lookup below finds its payment. Lines
    // not questioned keep their dates.
    for (TStagedEPayment& payment : file.Payments) byLine[payment.LineNumber] = &payment;
    for (const TEPayQuestionedDate& date : dates) byLine[date.LineNumber]->PaymentDate = today;
    return;
  }
  std::vector<EEPaymentFileError> refused;
  // The refusal carries every questioned line, also those beyond the ones listed in the question.
  for (const TEPayQuestionedDate& date : dates) refused.emplace_back(date.Reason(today), date.LineNumber);
  throw EEPaymentFileRefused(std::move(refused), fileName);
}
