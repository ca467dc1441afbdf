/*
 * Runs the parcel selection procedure and adds each row it returns to running totals, one per
 * section and code, then copies the totals into the Results table. Execute drives a run: it counts
 * the parcels, loads the codes of parcels into maps, reads the rows, and hands the sums to
 * BuildResults. For each row RenZoneValues must come before Tally, because it leaves the zone-free
 * values in members that Tally adds. TaxYear and rowLevyXs_ carry the year and the current
 * parcel's exemptions between these steps. Items owns the totals, and Results is a cut-down copy
 * of them.
 */
#include "reports/rules/parcels/jx_rpt_district_exec.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ground/db/field.h"
#include "ground/db/statement.h"
#include "reportframework/rules/report_statement.h"
#include "reports/rules/parcels/parcel_proc_parameters.h"
#include "reports/rules/parcels/renaissance_zone_share.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

using report::ColumnType;
using report::Value;

// The sums a parcel row adds, in the order of TRowValues::Numbers.
enum TSum {
  // The position of a name here is the index into SumColumns, TRowValues::Numbers and the sums
  // array in Tally. A sum that is added or moved has to change in all of these at once, or amounts
  // land in the wrong total.
  SumTaxable,
  SumEqualized,
  SumAssessed,
  SumHomestead,
  SumNonhomestead,
  SumMBORTaxable,
  SumMBORAssessed,
  SumMBOREqualized,
  SumMBORHomestead,
  SumMBORNonHomestead,
  SumSwamp,
  SumMBORSwamp,
  SumCount
};
// The column read for each TSum value. The two swamp names are written as the result columns spell
// them, while the others follow the field names.
const char* const SumColumns[SumCount] = {"Taxable",       "Equalized",        "Assessed",       "Homestead",
                                          "Nonhomestead",  "MBORTaxable",      "MBORAssessed",   "MBOREqualized",
                                          "MBORHomestead", "MBORNonHomestead", "swampexemption", "mborswampexemption"};

// The builtin detects overflow without the undefined behaviour of a plain signed addition. The
// exception ends the tally, since Execute rethrows it.
void AddChecked(int64_t& total, int64_t amount) {
  if (__builtin_add_overflow(total, amount, &total)) throw std::overflow_error("A district total is too large.");
}

// An absent column and a null value both read as empty text, which Tally then skips as a blank
// key.
std::string FieldText(const db::Field* field) {
  return field == nullptr || field->IsNull() ? "" : field->AsString();
}

// Returns null for any other letter, so that ParcelType keeps the stored text as it is.
const char* ParcelTypeName(const std::string& letter) {
  if (letter == "E") return "Exempt";
  if (letter == "P") return "Personal";
  if (letter == "R") return "Real";
  return nullptr;
}

// The text sizes 15, 20 and 10 are the lengths BuildResults cuts to, and the names are the ones it
// sets, so both places must change together.
std::vector<report::ColumnDef> ResultColumns() {
  std::vector<report::ColumnDef> columns = {
      {"Section", ColumnType::Integer, 0},     {"RowCount", ColumnType::Int64, 0},
      {"Description", ColumnType::String, 15}, {"UIDescription", ColumnType::String, 20},
      {"TallyFor", ColumnType::String, 10},    {"ParcelCount", ColumnType::Integer, 0}};
  for (const char* name : {"Taxable", "Equalized", "Assessed", "Homestead", "Nonhomestead"})
    columns.push_back({name, ColumnType::Int64, 0});
  columns.push_back({"Acres", ColumnType::Float, 0});
  for (const char* name : {"MBORTaxable", "MBORAssessed", "MBOREqualized", "MBORHomestead", "MBORNonHomestead",
                           "swampexemption", "mborswampexemption", "nonrenzonetv", "nonrenzonenonpretv"})
    columns.push_back({name, ColumnType::Int64, 0});
  return columns;
}

}  // namespace

// The values of the current parcel row.
struct TJXRptDistrictExec::TRowValues {
  std::string ParcelNbr;
  // Indexed by TSum. Execute reuses one row object, so it overwrites every element for each
  // parcel, with zero for an absent or null column.
  std::array<int64_t, SumCount> Numbers{};
  double Acres = 0;
};

// The multiplier codes are read once here and not again by Execute, so a change to them in the
// database is seen only by a new object.
TJXRptDistrictExec::TJXRptDistrictExec(db::Database& database, db::Transaction& transaction)
    : ProcParameters(ParcelProcParameters), database_(database), transaction_(transaction) {
  Results.defineColumns(ResultColumns());
  db::Statement codes(database_, "select DistrictCode from VIEW_DISTRICTCODES where CanUseMultiplierYN = 'Y'",
                      &transaction_);
  for (codes.Execute(); !codes.Eof(); codes.Next()) DistrictCodes.Add(codes.Fields(0).AsString());
  codes.Close();
}

TJXRptDistrictExec::~TJXRptDistrictExec() = default;

// An index out of range gives null. The pointer stays owned by Items and is dangling once the next
// Execute clears the list.
TJXRptDistExecResult* TJXRptDistrictExec::GetItems(int index) {
  return index >= 0 && index < GetItemCount() ? Items[static_cast<size_t>(index)].get() : nullptr;
}

// Section is part of the match because the same code can occur in two sections, such as a school
// and a debt school. The key is compared exactly, with case and spaces, by a linear search.
TJXRptDistExecResult* TJXRptDistrictExec::FindItem(const std::string& key, int16_t section) {
  for (const auto& item : Items)
    if (item->TallyFor == key && item->Section == section) return item.get();
  return nullptr;
}

// Clears the query's parameters first and then binds only fields that hold something, so an unset
// field never sends an empty text or a zero as if it were a filter.
void TJXRptDistrictExec::SetParameters(TReportStatement& query, const TJXRptDistrictExecParams& p) const {
  query.ClearParameters();
  // Spaces alone count as unset, but a value that is bound goes out untrimmed.
  auto text = [&query](const char* name, const std::string& value) {
    if (!Trim(value).empty()) query.ParamByName(name).SetString(value);
  };
  // Zero is the default of these fields and means no limit, so an upper limit of 0 is not sent.
  auto whole = [&query](const char* name, int32_t value) {
    if (value != 0) query.ParamByName(name).SetInteger(value);
  };
  // The number is bound as text formatted by FormatGeneralFloat, not as a floating-point value.
  auto number = [&query](const char* name, double value) {
    if (value != 0) query.ParamByName(name).SetString(FormatGeneralFloat(value));
  };
  // A range end is skipped when it is blank or, spaces aside, equal to BlankParcelNbr. Otherwise
  // it passes through GetPartialParcelNbr, unless no blank number is set, in which case the value
  // is sent as typed.
  auto parcel = [&](const char* name, const std::string& value) {
    if (Trim(value).empty() || Trim(value) == Trim(BlankParcelNbr)) return;
    query.ParamByName(name).SetString(BlankParcelNbr.empty() ? value : GetPartialParcelNbr(value, BlankParcelNbr));
  };
  text("GetNames_In", p.GetNames_In);
  parcel("BeginParcelNbr_In", p.BeginParcelNbr_In);
  parcel("EndParcelNbr_In", p.EndParcelNbr_In);
  text("BeginOwnerName_In", Latin1LowerCase(p.BeginOwnerName_In));
  text("EndOwnerName_In", Latin1LowerCase(p.EndOwnerName_In));
  text("BeginPropStreetNbr_In", p.BeginPropStreetNbr_In);
  text("BeginPropDirection_In", p.BeginPropDirection_In);
  text("BeginPropStreetName_In", p.BeginPropStreetName_In);
  text("EndPropStreetNbr_In", p.EndPropStreetNbr_In);
  text("EndPropDirection_In", p.EndPropDirection_In);
  text("EndPropStreetName_In", p.EndPropStreetName_In);
  text("SplitDate_Lower", p.SplitDate_Lower);
  text("SplitDate_Upper", p.SplitDate_Upper);
  text("ParcelNbrList_In", p.ParcelNbrList_In);
  text("Filter_TaxUnit_List", p.Filter_TaxUnit_List);
  text("Filter_Village_List", p.Filter_Village_List);
  text("Filter_DistrictsList", p.Filter_DistrictsList);
  text("Filter_Districts_AnyYN", p.Filter_Districts_AnyYN);
  text("Filter_Districts_AllYN", p.Filter_Districts_AllYN);
  text("Filter_LastEditDate_Lower_in", p.Filter_LastEditDate_Lower_in);
  text("Filter_LastEditDate_Upper_In", p.Filter_LastEditDate_Upper_In);
  text("Filter_LastEditDateType_In", p.Filter_LastEditDateType_In);
  text("Filter_Username1", p.Filter_Username1);
  text("Filter_Username2", p.Filter_Username2);
  whole("Filter_TaxYear", p.Filter_TaxYear);
  text("Filter_GetMbor", p.Filter_GetMbor);
  text("Filter_School_List", p.Filter_School_List);
  text("Filter_PropType_List", p.Filter_PropType_List);
  text("Filter_ClassesList", p.Filter_ClassesList);
  text("Filter_RollTypes", p.Filter_RollTypes);
  text("Filter_HomesteadStatus", p.Filter_HomesteadStatus);
  text("Filter_TaxExemptionID_List", p.Filter_TaxExemptionID_List);
  whole("Filter_Taxable_Lower", p.Filter_Taxable_Lower);
  whole("Filter_Taxable_Upper", p.Filter_Taxable_Upper);
  whole("Filter_Assessed_Lower", p.Filter_Assessed_Lower);
  whole("Filter_Assessed_Upper", p.Filter_Assessed_Upper);
  text("Filter_TransferDate_Lower", p.Filter_TransferDate_Lower);
  text("Filter_TransferDate_Upper", p.Filter_TransferDate_Upper);
  number("Filter_DescribedAcres_Lower", p.Filter_DescribedAcres_Lower);
  number("Filter_DescribedAcres_Upper", p.Filter_DescribedAcres_Upper);
  // These last fields are tested without trimming, so a value of spaces alone is still bound,
  // unlike with the text helper above.
  if (!p.TableXlates.empty()) query.ParamByName("TableXlates").SetString(LowerCase(p.TableXlates));
  if (!p.Filter_SwampCode.empty()) query.ParamByName("Filter_SwampCode").SetString(p.Filter_SwampCode);
  if (!p.Filter_PriorYearOnly.empty()) query.ParamByName("Filter_PriorYearOnly").SetString(p.Filter_PriorYearOnly);
  if (!p.NameTypeToGet_in.empty()) query.ParamByName("NameTypeToGet_in").SetString(p.NameTypeToGet_in);
}

// Runs the same procedure with GetNames_In set to "X" and takes parcelcount from the first row, or
// 0 when there is none. The count only feeds the recordCount of OnStep; it does not limit the row
// loop.
int TJXRptDistrictExec::CountParcels(TJXRptDistrictExecParams& params) {
  const std::string names = params.GetNames_In;
  params.GetNames_In = "X";
  int count = 0;
  try {
    TReportStatement query;
    query.SetSql("Select * from jx_rpt_parcel_exec(" + ProcParameters + ")");
    SetParameters(query, params);
    std::unique_ptr<db::Statement> statement = query.Open(database_, transaction_);
    statement->Execute();
    if (!statement->Eof()) count = statement->FieldByName("parcelcount").AsInteger();
    statement->Close();
  } catch (...) {
    // The parameters belong to the caller and are used again for the real run, so the changed
    // field is put back on failure as well as on success.
    params.GetNames_In = names;
    throw;
  }
  params.GetNames_In = names;
  return count;
}

// Empties the maps first, since one object may run Execute several times and the entries are
// appended. Each query reads the codes of all parcels in its source, not just of those selected.
void TJXRptDistrictExec::LoadParcelCodes(const TJXRptDistrictExecParams& params) {
  districts_.clear();
  tifas_.clear();
  levyXs_.clear();
  levyXLabels_.clear();
  // Runs one query and passes each of its rows to the callback, which picks fields by position;
  // the column order in each select therefore matters.
  auto read = [this](const char* sql, const std::function<void(const db::Statement&)>& take) {
    db::Statement query(database_, sql, &transaction_);
    for (query.Execute(); !query.Eof(); query.Next()) take(query);
    query.Close();
  };
  if (TallyDistricts) {
    // When the table translations send parceldistricts to the temporary table, the districts must
    // come from there too, so that they agree with the parcels selected.
    const bool temporary = params.TableXlates.find("parceldistricts=tmp_parceldistricts") != std::string::npos;
    read(temporary ? "select ParcelNbr, DistrictCode, FlatRateMultiplier from tmp_parceldistricts"
                   : "select ParcelNbr, DistrictCode, FlatRateMultiplier from VIEW_PARCEL_DISTRICTSWITHJOIN",
         [this](const db::Statement& q) {
           // One parcel may have several districts, so they collect in a list. A null multiplier
           // becomes 0.
           districts_[q.Fields(0).AsString()].push_back(
               {FieldText(&q.Fields(1)), q.Fields(2).IsNull() ? 0.0 : q.Fields(2).AsDouble()});
         });
  }
  if (TallyTIFA)
    read("select ParcelNbr, TIFACode from VIEW_PARCELTIFAS",
         [this](const db::Statement& q) { tifas_[q.Fields(0).AsString()].push_back(FieldText(&q.Fields(1))); });
  // Only renaissance-zone exemptions make a zone share or a zone total; other levy exemptions are not zones.
  read("select x.ParcelNbr, x.LevyXCode, x.StartTaxYear, x.LevyXVar from PARCELLEVYXS x"
       " join LEVYXCODES c on c.LevyXCode = x.LevyXCode where c.LevyXMethod = 'RENZN'"
       " order by x.ParcelNbr, x.LevyXCode",
       [this](const db::Statement& q) {
         // LevyXVar is kept as the final year. This query does not depend on TallyRenZones,
         // because RenZoneValues needs the exemptions for the totals of every section. Its sort by
         // code fixes which exemption RenZoneValues meets first.
         levyXs_[q.Fields(0).AsString()].push_back(
             {q.Fields(1).AsString(), q.Fields(2).AsInteger(), q.Fields(3).AsInteger()});
       });
  // The labels serve only as captions of the zone section, so they are not read when that section
  // is off.
  if (TallyRenZones)
    read(
        "select x.LevyXCode, m.ReportLabel from LEVYXCODES x join LEVYXCODEMETHODS m"
        " on m.LevyXCodeMethod = x.LevyXMethod",
        [this](const db::Statement& q) { levyXLabels_[q.Fields(0).AsString()] = q.Fields(1).AsString(); });
}

// Looks the class up in ClassTypes before asking the database, so a class found there costs one
// query however many parcels have it. An unknown class gives empty text, which Tally skips, and is
// not cached.
std::string TJXRptDistrictExec::ParcelType(const std::string& propertyClass) {
  const int cached = ClassTypes.IndexOfName(propertyClass);
  if (cached >= 0) return ClassTypes.ValueFromIndex(cached);
  db::Statement query(database_, "select PropertyType, RetiredYN from VIEW_CLASSES where PropertyClass = :code",
                      &transaction_);
  query.ParamByName("code").SetString(propertyClass);
  query.Execute();
  if (query.Eof()) return {};
  std::string type = FieldText(&query.Fields(0));
  // Retirement overrides the type: a class of type "R" that is retired is tallied under "Retired"
  // and not under "Real".
  if (FieldText(&query.Fields(1)) == "Y") {
    type = "Retired";
  } else if (const char* name = ParcelTypeName(type)) {
    type = name;
  }
  query.Close();
  // Stored as a name and value pair, for example "401=Real", which is the form IndexOfName and
  // ValueFromIndex read back.
  ClassTypes.Add(propertyClass + "=" + type);
  return type;
}

// Starts from the full taxable and non-homestead values and takes off the exempt share of the
// first zone exemption in force. Tally later adds the two members to each total the row belongs
// to.
void TJXRptDistrictExec::RenZoneValues(const TRowValues& row) {
  const int64_t taxable = row.Numbers[SumTaxable];
  const int64_t nonHomestead = row.Numbers[SumNonhomestead];
  NonRenZoneTV = taxable;
  NonRenZoneNonPreTV = nonHomestead;
  if (rowLevyXs_ == nullptr) return;
  for (const TLevyX& levyX : *rowLevyXs_) {
    // Both end years are included. With TaxYear 0, an exemption that starts in a positive year is
    // skipped, so the full values stand.
    if (levyX.StartYear > TaxYear || levyX.FinalYear < TaxYear) continue;
    const int percent = RenZoneExemptPercent(TaxYear, levyX.FinalYear);
    // The division drops the fraction of the exempt part: 50001 at 25 percent gives 1250025 / 100
    // = 12500 exempt, which leaves 37501.
    NonRenZoneTV = taxable - taxable * percent / 100;
    NonRenZoneNonPreTV = nonHomestead - nonHomestead * percent / 100;
    // Only one exemption reduces the values; shares of several are not added up.
    return;
  }
}

// Finds or creates the total of this key and section, then adds the whole row to it. A row tallied
// under two districts counts in full in both, so totals within a section need not add up to the
// parcels selected.
void TJXRptDistrictExec::Tally(const std::string& key, const std::string& caption, int16_t section,
                               const TRowValues& row) {
  if (Trim(key).empty()) return;
  TJXRptDistExecResult* total = FindItem(key, section);
  if (total == nullptr) {
    auto created = std::make_unique<TJXRptDistExecResult>();
    created->Section = section;
    created->TallyFor = key;
    created->Description = caption;
    created->UIDescription = caption + " " + key;
    // The pointer is taken before the move and stays valid, because moving the unique_ptr, or
    // growing Items later, does not move the object itself.
    total = created.get();
    Items.push_back(std::move(created));
  }
  total->ParcelCount += 1;
  total->RowCount += 1;
  // Must list the fields in TSum order. The struct declares its two swamp fields the other way
  // round, so its declaration order cannot be copied here.
  int64_t* sums[SumCount] = {&total->Taxable,          &total->Equalized,      &total->Assessed,
                             &total->Homestead,        &total->Nonhomestead,   &total->MBORTaxable,
                             &total->MBORAssessed,     &total->MBOREqualized,  &total->MBORHomestead,
                             &total->MBORNonHomestead, &total->SwampExemption, &total->MBORSwampExemption};
  for (size_t at = 0; at < SumCount; ++at) AddChecked(*sums[at], row.Numbers[at]);
  total->Acres += row.Acres;
  // These two come from members and not from the row, so they are right only if RenZoneValues has
  // run for this same row.
  AddChecked(total->NonRenZoneTV, NonRenZoneTV);
  AddChecked(total->NonRenZoneNonPreTV, NonRenZoneNonPreTV);
}

void TJXRptDistrictExec::Execute(TJXRptDistrictExecParams& params) {
  TaxYear = 0;
  // Counted before Items is cleared, so a failure here leaves the previous totals and Results in
  // place.
  const int recordCount = CountParcels(params);
  Items.clear();
  bool cancel = false;
  try {
    LoadParcelCodes(params);
    TReportStatement query;
    query.SetSql("Select * from jx_rpt_parcel_exec(" + ProcParameters + ")");
    SetParameters(query, params);
    // Has to be set before the first row, as RenZoneValues and the zone section compare against
    // it.
    TaxYear = params.Filter_TaxYear;
    std::unique_ptr<db::Statement> statement = query.Open(database_, transaction_);
    statement->Execute();
    const db::Statement& rows = *statement;
    // The fields are looked up by name once and then read again for each row, which avoids a
    // search per parcel.
    const db::Field* parcelField = rows.FindField("ParcelNbr");
    const db::Field* keys[] = {rows.FindField("TaxUnit"), rows.FindField("VillageCode"),
                               rows.FindField("SchoolDistrict"), rows.FindField("DebtSchoolDistrict"),
                               rows.FindField("PropertyClass")};
    const db::Field* numbers[SumCount];
    for (size_t at = 0; at < SumCount; ++at) numbers[at] = rows.FindField(SumColumns[at]);
    const db::Field* acres = rows.FindField("DescribedAcres");
    // Empty lists for parcels without codes. As named objects they let the conditional in the
    // loops below yield a reference, where a temporary would make it copy the parcel's list.
    static const std::vector<TDistrict> NoDistricts;
    static const std::vector<std::string> NoTIFAs;
    TRowValues row;
    // Cancel is tested between rows, so the row during which OnStep sets it has already been
    // tallied in Items.
    for (int n = 1; !statement->Eof() && !cancel; ++n, statement->Next()) {
      row.ParcelNbr = FieldText(parcelField);
      for (size_t at = 0; at < SumCount; ++at)
        row.Numbers[at] = numbers[at] == nullptr || numbers[at]->IsNull() ? 0 : numbers[at]->AsInteger();
      row.Acres = acres == nullptr || acres->IsNull() ? 0.0 : acres->AsDouble();
      const std::string propertyClass = FieldText(keys[4]);
      const std::string type = ParcelType(propertyClass);
      const auto levyXs = levyXs_.find(row.ParcelNbr);
      // Points into levyXs_, so it holds only until LoadParcelCodes clears that map. Null means
      // the parcel has no zone exemption.
      rowLevyXs_ = levyXs == levyXs_.end() ? nullptr : &levyXs->second;
      RenZoneValues(row);
      if (TallyUnits) Tally(FieldText(keys[0]), "Unit:", UnitSection, row);
      if (TallyVillages) Tally(FieldText(keys[1]), "Village:", VillageSection, row);
      if (TallySchools) Tally(FieldText(keys[2]), "School:", SchoolSection, row);
      if (TallyDebtSchools) Tally(FieldText(keys[3]), "Debt School:", DebtSchoolSection, row);
      if (TallyClasses) Tally(propertyClass, "Class:", ClassSection, row);
      if (TallyParcelTypes) Tally(type, "ParcelType:", ParcelTypeSection, row);
      if (TallyDistricts) {
        const auto found = districts_.find(row.ParcelNbr);
        for (const TDistrict& district : found == districts_.end() ? NoDistricts : found->second) {
          Tally(district.Code, "Districts:", DistrictSection, row);
          // A district that may carry a multiplier gets a second total for each multiplier: code
          // "DR1" with 2.5 adds to "DR1" and also to "DR1 x 2.5".
          if (!Trim(district.Code).empty() && DistrictCodes.IndexOf(district.Code) >= 0)
            Tally(district.Code + " x " + FormatGeneralFloat(district.Multiplier), "", DistrictSection, row);
        }
      }
      if (TallyTIFA) {
        const auto found = tifas_.find(row.ParcelNbr);
        for (const std::string& code : found == tifas_.end() ? NoTIFAs : found->second)
          Tally(code, "TIFA:", TIFASection, row);
      }
      if (TallyRenZones && rowLevyXs_ != nullptr)
        for (const TLevyX& levyX : *rowLevyXs_) {
          // Without a tax year every zone exemption of the parcel counts. For 2020, one running
          // from 2010 to 2019 is passed over and one ending in 2020 is kept.
          if (TaxYear != 0 && (levyX.StartYear > TaxYear || levyX.FinalYear < TaxYear)) continue;
          const auto label = levyXLabels_.find(levyX.Code);
          Tally(levyX.Code, (label == levyXLabels_.end() ? std::string() : label->second) + ":", RenZoneSection, row);
        }
      if (OnStep) OnStep(*this, n, cancel, recordCount);
    }
    statement->Close();
  } catch (...) {
    // After an error the totals reached so far are still put into Results before the exception
    // goes on. After a cancel Results is left alone.
    if (!cancel) BuildResults();
    throw;
  }
  if (!cancel) BuildResults();
}

// Drops the filter and the index before refilling the table, then sets the index once all rows are
// in.
void TJXRptDistrictExec::BuildResults() {
  Results.clearFilter();
  Results.setIndex({});
  Results.clear();
  // Cuts only the copy in Results. Items keeps the full key, so two long keys with the same first
  // ten characters stay separate rows that show the same TallyFor.
  auto cut = [](const std::string& text, size_t size) { return Value::Text(text.substr(0, size)); };
  for (const auto& item : Items) {
    Results.append()
        .set("Section", Value::Integer(item->Section))
        .set("RowCount", Value::Integer(item->RowCount))
        .set("Description", cut(item->Description, 15))
        .set("UIDescription", cut(item->UIDescription, 20))
        .set("TallyFor", cut(item->TallyFor, 10))
        .set("ParcelCount", Value::Integer(item->ParcelCount))
        .set("Taxable", Value::Integer(item->Taxable))
        .set("Equalized", Value::Integer(item->Equalized))
        .set("Assessed", Value::Integer(item->Assessed))
        .set("Homestead", Value::Integer(item->Homestead))
        .set("Nonhomestead", Value::Integer(item->Nonhomestead))
        .set("Acres", Value::Float(item->Acres))
        .set("MBORTaxable", Value::Integer(item->MBORTaxable))
        .set("MBORAssessed", Value::Integer(item->MBORAssessed))
        .set("MBOREqualized", Value::Integer(item->MBOREqualized))
        .set("MBORHomestead", Value::Integer(item->MBORHomestead))
        .set("MBORNonHomestead", Value::Integer(item->MBORNonHomestead))
        .set("swampexemption", Value::Integer(item->SwampExemption))
        .set("mborswampexemption", Value::Integer(item->MBORSwampExemption))
        .set("nonrenzonetv", Value::Integer(item->NonRenZoneTV))
        .set("nonrenzonenonpretv", Value::Integer(item->NonRenZoneNonPreTV))
        .post();
  }
  // Orders the rows by section number, units first and renaissance zones last, and by code within
  // a section.
  Results.setIndex({{"Section"}, {"TallyFor"}, {"Description"}});
  Results.first();
}
