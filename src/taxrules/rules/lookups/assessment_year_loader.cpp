// The loader of assessment years.
#include <string>

#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "data/models/views/view_assessmentyearcontrol.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

// Whether a user without the right to view tentative values may not see
// the year yet: in January and February the current year and later are
// still tentative, from March on only the years after it.
bool TentativeYearHidden(int year, const DateParts& today) {
  return today.month <= 2 ? year >= today.year : year > today.year;
}

}  // namespace

void LoadAssessmentYears(TStringList& years, TStringList* officialDates, const std::string& taxUnit, bool officialOnly,
                         bool currentYearOn, bool descending, bool checkTentativeRight) {
  years.Clear();
  ClearLoaderLists({officialDates});
  TStorage& storage = RequiredStorage();
  const DateParts today = DecodeDate(storage.CurrentDate());
  const bool hideTentative = checkTentativeRight && !Permits_ViewTentValues();
  TViewAssessmentyearcontrol* rows = storage.TViewAssessmentyearcontrol_ByCreateFirstPage(
      LoaderEveryRow, "", descending ? "AssessmentYear DESC" : "AssessmentYear");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewAssessmentyearcontrol& row = *rows->GetItem(i);
    const int year = row.GetAssessmentyear();
    const bool tentative = row.GetOfficialdate() == 0 || IsNullDate(row.GetOfficialdate());
    if (officialOnly && tentative) continue;
    if (currentYearOn && year < today.year) continue;
    if (!taxUnit.empty() && row.GetTaxunit() != taxUnit) continue;
    if (hideTentative && TentativeYearHidden(year, today)) continue;
    const std::string text = std::to_string(year);
    if (years.IndexOf(text) >= 0) continue;
    years.Add(text);
    AddToList(officialDates, DateToString(row.GetOfficialdate()));
  }
}
