// The decisions of one run and how the configuration moves on after it.
#include <algorithm>
#include <cctype>
#include <tuple>

#include "ground/db/statement.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "webexport/rules/jx_web_export.h"
#include "webexport/rules/web_export_texts.h"

// One row of the control view. A null date column is held as 0, which CheckTaxPeriodsRequired
// reads as not set.
struct TJXWebExport::TTaxUnitControlDates {
  std::string TaxPeriod;
  std::string TaxUnit;
  std::string VillageCode;
  TDateTime TaxRollDate = 0;
  TDateTime SettlementDate = 0;
};

namespace {

TDateTime DateOrNone(const db::Field& field) {
  return field.IsNull() ? 0 : DateOf(field.AsDateTime());
}

// The position of a season letter in "SVW"; 0 for any other character.
int SeasonRank(char season) {
  static const std::string seasons = "SVW";
  const auto at = seasons.find(season);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

void TJXWebExport::CheckFullRequired() {
  // A Since above 0 overrides the date of the last run. This has to run before
  // PostExportConfigUpdate, which moves LastMaint to Today.
  ExportSince = Since > 0 ? Since : LastMaint;
  // A forced full export leaves the schedule alone, so a NextFull1 that is due stays due for a
  // later unforced run.
  if (ForceFullAlways) {
    FullExport = true;
    return;
  }
  if (NextFull1 > 0 && Today >= NextFull1) {
    FullExport = true;
    // LastFull takes the planned date, not Today, so late runs do not shift the plan. With 10
    // January and 10 July 2024 planned, a run on 12 January leaves 10 July 2024 and 10 January
    // 2025.
    LastFull = NextFull1;
    NextFull1 = NextFull2;
    NextFull2 = OneYearLater(LastFull);
  }
}

// The control rows in the order of their period (as TaxPeriodtoHash orders
// codes), then unit and village, so that every run decides the same way.
std::vector<TJXWebExport::TTaxUnitControlDates> TJXWebExport::ReadTaxUnitControls() const {
  std::vector<TTaxUnitControlDates> rows;
  auto query = Storage()->GetNewQuery();
  query->SetSql("select TAXPERIOD, TAXUNIT, VILLAGECODE, TAXROLLDATE, SETTLEMENTDATE from VIEW_TAXUNITCONTROL");
  query->Execute();
  for (; !query->Eof(); query->Next()) {
    TTaxUnitControlDates row;
    row.TaxPeriod = query->Fields(0).AsString();
    row.TaxUnit = query->Fields(1).AsString();
    row.VillageCode = query->Fields(2).AsString();
    row.TaxRollDate = DateOrNone(query->Fields(3));
    row.SettlementDate = DateOrNone(query->Fields(4));
    rows.push_back(std::move(row));
  }
  query->Close();
  // The hash puts W23 (202323) before S24 (202419), which plain text order would not.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::make_tuple(TaxPeriodtoHash(a.TaxPeriod), a.TaxPeriod, a.TaxUnit, a.VillageCode) <
           std::make_tuple(TaxPeriodtoHash(b.TaxPeriod), b.TaxPeriod, b.TaxUnit, b.VillageCode);
  });
  return rows;
}

void TJXWebExport::CheckTaxPeriodsRequired() {
  TaxPeriods.Clear();
  SettlementDue = false;
  // A due date moves on a year at once, so a second call in the same run would clear SettlementDue
  // and usually not set it again.
  for (TDateTime* settleDate : {&SettleDate1, &SettleDate2}) {
    if (*settleDate > 0 && Today >= *settleDate) {
      *settleDate = OneYearLater(*settleDate);
      SettlementDue = true;
    }
  }
  std::string seasons;
  for (int i = 0; i < PeriodsToExport.Count(); ++i) {
    std::string item = PeriodsToExport[i];
    std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) { return std::toupper(c); });
    seasons += item;
  }
  const int lastHash = TaxPeriodtoHash(LastTaxPeriod);
  int sinceYear = TaxSinceYear;
  // A negative year counts back from the current one: -2 in 2024 gives 2022. The value 0 sets no
  // year limit and turns on the comparison with LastTaxPeriod below.
  if (sinceYear < 0) sinceYear += DecodeDate(Today).year;

  for (const TTaxUnitControlDates& row : ReadTaxUnitControls()) {
    const std::string& period = row.TaxPeriod;
    // The first row of a period to pass all the tests decides its kind; later rows for other units
    // or villages are skipped.
    if (period.empty() || TaxPeriods.IndexOfName(period) >= 0) continue;
    if (WebExpTaxPeriodToYear(period) < sinceYear) continue;
    if (!seasons.empty() && seasons.find(period[0]) == std::string::npos) continue;
    if (row.TaxRollDate <= 0 || row.TaxRollDate > Today) continue;
    if (TaxPeriodtoHash(period) <= lastHash && sinceYear == 0) {
      // A period no newer than the last exported one goes out again only when a settlement is due
      // and its roll date is at most 366 days old.
      if (!SettlementDue) continue;
      if (row.TaxRollDate < Today - 366) continue;
    }
    const bool settled = row.SettlementDate > 0 && row.SettlementDate <= Today;
    TaxPeriods.Add(period + "=" + (settled ? "SETTLEMENT" : "INITIAL"));
  }
}

void TJXWebExport::PostExportConfigUpdate() {
  LastMaint = Today;
  if (SettlementDue) LastSettleDate = Today;
  // Three blanks read as the year 1940 with season rank 0, so the first code of a later year with
  // any season replaces them.
  std::string running = LastTaxPeriod.empty() ? std::string("   ") : LastTaxPeriod;
  for (int i = 0; i < TaxPeriods.Count(); ++i) {
    const std::string& line = TaxPeriods[i];
    if (WebExpTaxPeriodToYear(line) >= WebExpTaxPeriodToYear(running) && SeasonRank(line[0]) >= SeasonRank(running[0]))
      running = line;
  }
  // A line taken from TaxPeriods still carries its kind: S24=INITIAL is cut to S24. Three blanks
  // trim to an empty string.
  running = running.substr(0, 3);
  const auto first = running.find_first_not_of(' ');
  const auto last = running.find_last_not_of(' ');
  LastTaxPeriod = first == std::string::npos ? std::string() : running.substr(first, last - first + 1);
}
