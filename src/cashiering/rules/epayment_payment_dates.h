#pragma once

#include <string>
#include <vector>

#include "cashiering/rules/epayment_file_reader.h"
#include "ground/values/tdatetime.h"

class TStorage;

// A payment date of an agent's file to be checked by the clerk before it
// sets the interest charged: after today, or before the tax roll date of
// the line's bill.
struct TEPayQuestionedDate {
  int LineNumber = 0;
  std::string ParcelNbr;
  TDateTime Date = 0;
  // The bill's tax roll date when the date is before it; 0 when the date
  // is after today.
  TDateTime RollDate = 0;
  // "The payment date 02/10/2027 is after today (02/10/2025)."
  std::string Reason(TDateTime today) const;
};

// The lines of the file whose payment date is after `today` or before the
// tax roll date of their parcel's bill of `taxPeriod`, in line order.
std::vector<TEPayQuestionedDate> QuestionedPaymentDates(TStorage& storage, const TEPaymentFile& file,
                                                        const std::string& taxPeriod, TDateTime today);

// The question listing the lines (the first EEPaymentFileRefused::ListedLines
// of them) with the clerk's three choices.
std::string PaymentDatesQuestion(const std::vector<TEPayQuestionedDate>& dates, const std::string& fileName,
                                 TDateTime today);

// Asks the clerk, through the dialog service, about the file's payment dates
// after today or before their bill's tax roll, in one question: Yes takes
// them, No pays those lines as of today, Cancel (or Escape) refuses the file
// with EEPaymentFileRefused naming each of them. Nothing is asked when every
// date is in order.
void ConfirmPaymentDates(TStorage& storage, TEPaymentFile& file, const std::string& fileName,
                         const std::string& taxPeriod);
