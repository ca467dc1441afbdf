/*
 * Answers whether a tax unit's assessment year is official, since when, and which is its latest.
 * Each question calls LoadTable first; when the cache is Enabled the answer comes from FRows,
 * otherwise a query is run for that question alone. Both ways must give the same answer, so a
 * change to one belongs in the other as well. The free functions put their questions to the shared
 * gCachedAYC, apart from the two that take only a year and work from 1 March.
 */
#include "taxrules/rules/assessmentyears/cached_ayc.h"

#include <algorithm>

#include "data/queries/query_enumerators.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

// Starts out not Enabled, so questions go to the database until an alerter is registered.
TCachedAYC gCachedAYC;

namespace {

// The condition is appended directly to the view's name, so it must begin with a space. Only the
// parameters it names are bound; the year is ignored when ":YEAR" is absent.
std::vector<TAYCRow> ReadAYCRows(const std::string& condition, int year, const std::string& taxUnit) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select ASSESSMENTYEAR, TAXUNIT, OFFICIALDATE from VIEW_ASSESSMENTYEARCONTROL" + condition);
  if (condition.find(":YEAR") != std::string::npos) query->ParamByName("YEAR").SetInt32(year);
  if (condition.find(":TAXUNIT") != std::string::npos) query->ParamByName("TAXUNIT").SetString(taxUnit);
  std::vector<TAYCRow> rows;
  for (query->Execute(); !query->Eof(); query->Next()) {
    const auto& official = query->FieldByName("OFFICIALDATE");
    // A null official date becomes 0, the value IsOfficialRow takes as not official.
    rows.push_back({query->FieldByName("ASSESSMENTYEAR").AsInteger(), query->FieldByName("TAXUNIT").AsString(),
                    official.IsNull() ? 0 : DateOf(official.AsDateTime())});
  }
  return rows;
}

TAYCRow RowOf(const TCustomViewAssessmentyearcontrol& row) {
  return {row.GetAssessmentyear(), row.GetTaxunit(), row.GetOfficialdate()};
}

// The official date itself already counts: with 1 March as the date, the year is official on 1
// March and not on the last day of February.
bool IsOfficialRow(const TAYCRow* row, TDateTime today) {
  return row && row->OfficialDate > 0 && today >= row->OfficialDate;
}

}  // namespace

void TCachedAYC::LoadTable() {
  // Nothing is read while the cache is off, or when rows are held and no change was reported.
  if (!Enabled || (!Changed && FRows)) return;
  auto rows = TViewAssessmentyearcontrol::CreateWithBaseRows();
  TViewAssessmentyearcontrolEnumerator::CreateAll(RequiredStorage())->LoadInto(rows.get(), false);
  // The old rows are replaced and Changed is cleared only after a complete read; if it throws,
  // Changed stays as it was and the next question tries again.
  FRows = std::move(rows);
  Changed = false;
}

// Needs FRows, so it may be called only after LoadTable with the cache Enabled.
std::optional<TAYCRow> TCachedAYC::CachedRow(int year, const std::string& taxUnit) const {
  const TCustomViewAssessmentyearcontrol* row = FRows->FindItemPK(year, taxUnit);
  return row ? std::optional<TAYCRow>(RowOf(*row)) : std::nullopt;
}

bool TCachedAYC::IsYearTentative(int year, const std::string& taxUnit) {
  LoadTable();
  const TDateTime today = DateOf(RequiredStorage().CurrentDate());
  if (Enabled) {
    const auto row = CachedRow(year, taxUnit);
    // A year without a row counts as tentative, as it does in the query below.
    return !IsOfficialRow(row ? &*row : nullptr, today);
  }
  const auto rows = ReadAYCRows(" where ASSESSMENTYEAR = :YEAR and TAXUNIT = :TAXUNIT", year, taxUnit);
  return rows.empty() || !IsOfficialRow(&rows.front(), today);
}

std::optional<TAYCRow> TCachedAYC::AYCRow(int year, const std::string& taxUnit) {
  LoadTable();
  if (Enabled) return CachedRow(year, taxUnit);
  const auto rows = ReadAYCRows(" where ASSESSMENTYEAR = :YEAR and TAXUNIT = :TAXUNIT", year, taxUnit);
  return rows.empty() ? std::nullopt : std::optional<TAYCRow>(rows.front());
}

TDateTime TCachedAYC::FCVDate(int year, const std::string& taxUnit) {
  const auto row = AYCRow(year, taxUnit);
  return row ? row->OfficialDate : 0;
}

int TCachedAYC::MaxYear(const std::string& taxUnit) {
  LoadTable();
  // Starting from 0 gives 0 for a unit without rows.
  int highest = 0;
  if (Enabled) {
    for (int i = 0; i < FRows->Count(); ++i)
      if (const TCustomViewAssessmentyearcontrol* row = FRows->GetItem(i); row->GetTaxunit() == taxUnit)
        highest = std::max(highest, row->GetAssessmentyear());
    return highest;
  }
  // Sorted downwards and cut to one row, so the first row holds the highest year.
  const auto rows = ReadAYCRows(" where TAXUNIT = :TAXUNIT order by ASSESSMENTYEAR desc rows 1", 0, taxUnit);
  return rows.empty() ? 0 : rows.front().AssessmentYear;
}

bool YearIsTentative(int year, const std::string& taxUnit) { return gCachedAYC.IsYearTentative(year, taxUnit); }

TDateTime YearFCVDate(int year, const std::string& taxUnit) { return gCachedAYC.FCVDate(year, taxUnit); }

std::optional<TAYCRow> YearAYCRow(int year, const std::string& taxUnit) { return gCachedAYC.AYCRow(year, taxUnit); }

// If 2025 is the highest year and tentative and 2024 is official, the result is 2024. If 2024 has
// no row, the walk ends with 0, even when 2023 is official.
int LatestOfficialYear(const std::string& taxUnit) {
  int year = gCachedAYC.MaxYear(taxUnit);
  while (year > 0 && YearIsTentative(year, taxUnit)) {
    --year;
    if (!YearAYCRow(year, taxUnit)) year = 0;
  }
  return year;
}

// Unlike the form with a tax unit, this one ignores the official dates in the table. A year of 0
// or less has date 0 and so is not tentative.
bool YearIsTentative(int year) { return DateOf(RequiredStorage().CurrentDate()) < YearMBORDate(year); }

TDateTime YearMBORDate(int year) { return year <= 0 ? 0 : EncodeDate(year, 3, 1); }
