/*
 * Passes questions of an assessment year control row to a handler and works out the default
 * official date for a year.
 */
#include "taxrules/rules/assessmentyears/assessment_year_control_rules.h"

#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/sys_option_kinds.h"

int TAssessmentyearcontrolBusinessRules::DoAskQuestion(const std::string& question, TMsgDlgButtons buttons) {
  int answer = 0;
  if (OnQuestion) OnQuestion(*this, question, answer, buttons);
  return answer;
}

void TAssessmentyearcontrolBusinessRules::Validate() {
  TQVBusinessRules::Validate();
  Messages.Clear();
}

std::string TAssessmentyearcontrolBusinessRules::NewOfficialDateIs(const std::string& yearText) {
  int64_t year = 0;
  // Values outside 1 to 9999 are treated like text that is no number, which also keeps the later
  // cast to int in range. "2024" gives 03/01/2024, while "abc" and "0" take the current year.
  if (!TryParseInteger(yearText, year) || year < 1 || year > 9999) {
    TStorage* storage = Storage();
    // The storage's date is preferred, but asking for it needs a connection; otherwise the
    // system's year is used.
    year = storage && storage->Database().Connected() ? DecodeDate(storage->CurrentDate()).year : CurrentYear();
  }
  return SysOptionDateText(EncodeDate(static_cast<int>(year), 3, 1));
}
