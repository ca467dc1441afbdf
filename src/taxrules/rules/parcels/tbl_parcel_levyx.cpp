/*
 * Adds the code's definition and method to a parcel's levy exemption and checks its years against
 * other exemptions and existing tax bills. The row keeps a copy of the definition, while the
 * method is queried on each use. The business rules report failed checks as NAME=text messages,
 * and their years run from the start tax year to the value in levyxvar, where 0 means no final
 * year. Delinquent bills block only XNPHP exemptions; bills that no longer match the exemption
 * lead to a warning.
 */
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

#include <climits>
#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "data/models/rows/levyxcodemethods.h"
#include "data/models/rows/parcellevyxs.h"
#include "data/models/views/view_levyxcodes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

int LevyXCurrentYear() {
  // The year comes from the storage's date, so active exemptions and open-ended bill checks share
  // one notion of today.
  return DecodeDate(Storage()->CurrentDate()).year;
}

// The exemption's method, empty for an unknown code.
std::string LevyXMethodOf(const std::string& code) {
  // Looks the code up on each call without a row's kept definition, which lets the static methods
  // use it for any code.
  const TCustomViewLevyxcode* definition = Storage()->TViewLevyxcodes_ByPK(code);
  return definition != nullptr ? definition->GetLevyxmethod() : std::string();
}

}  // namespace

TTblParcelLevyX::TTblParcelLevyX() = default;
TTblParcelLevyX::~TTblParcelLevyX() = default;

const TPropTable& TTblParcelLevyX::PropTable() const {
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &TTblParcelLevyX::GetFinalTaxYear, &TTblParcelLevyX::SetFinalTaxYear>("FinalTaxYear"),
      MakeProp<TPropKind::String, &TTblParcelLevyX::GetLevyxname, nullptr>("Levyxname"),
      MakeProp<TPropKind::Boolean, &TTblParcelLevyX::GetFinalYearRequired, nullptr>("FinalYearRequired"),
      MakeProp<TPropKind::Boolean, &TTblParcelLevyX::GetNoDTRequired, nullptr>("NoDTRequired"),
      MakeProp<TPropKind::Boolean, &TTblParcelLevyX::GetLevyIsXNPHP, nullptr>("LevyIsXNPHP"),
      MakeProp<TPropKind::Boolean, &TTblParcelLevyX::GetLevyIsActiveXNPHP, nullptr>("LevyIsActiveXNPHP"),
      MakeProp<TPropKind::String, &TTblParcelLevyX::GetReportLabel, nullptr>("ReportLabel"),
  };
  static const TPropTable table("TTblParcelLevyX", &TCustomParcellevyx::PropTable(), properties);
  return table;
}

void TTblParcelLevyX::SetLevyxcode(const TSysdistrictcodeDomain& value) {
  const std::string current = GetLevyxcode();
  // Clearing is refused before any change. Setting an empty code on a row without one is allowed
  // and returns at the next test.
  if (!current.empty() && value.empty())
    throw std::runtime_error("Use the \"-\" (delete) button in the lower left corner of the list to remove a record.");
  if (value == current) return;
  // Pointer and flag go together: with the flag left set, the new code would get a null definition
  // and look unknown.
  FLevyXDef.reset();
  FLevyXDefRead = false;
  TCustomParcellevyx::SetLevyxcode(value);
}

const TCustomViewLevyxcode* TTblParcelLevyX::GetLevyXDef() const {
  // An unknown code sets the flag too, so its null answer is kept and the lookup isn't repeated.
  // Callers must not hold the pointer across a change of code.
  if (!FLevyXDefRead) {
    // A row of its own that shares the read values, so that it outlives the heap.
    if (const TCustomViewLevyxcode* read = Storage()->TViewLevyxcodes_ByPK(GetLevyxcode())) {
      FLevyXDef = std::make_unique<TDefaultViewLevyxcode>();
      FLevyXDef->Assign(*read);
    }
    FLevyXDefRead = true;
  }
  return FLevyXDef.get();
}

const TCustomLevyxcodemethod* TTblParcelLevyX::GetLevyXMethod() const {
  const TCustomViewLevyxcode* definition = GetLevyXDef();
  if (definition == nullptr) return nullptr;
  // The method text is rendered as an SQL literal by its domain function before it joins the
  // condition. Since this query runs on every call, GetFinalYearRequired and GetReportLabel each
  // cost one.
  const TLevyxcodemethods* methods = Storage()->TLevyxcodemethods_ByCreateFirstPage(
      INT_MAX, "LevyXCodeMethod = " + TSysdistrictcodeDomain_AsSqlString(definition->GetLevyxmethod()), "");
  return methods->Count() > 0 ? methods->GetItem(0) : nullptr;
}

std::string TTblParcelLevyX::GetFinalTaxYear() const {
  return std::to_string(GetLevyxvar());
}

void TTblParcelLevyX::SetFinalTaxYear(const std::string& value) {
  int64_t year = 0;
  // Text that is no number, or one outside 32 bits, becomes 0, which makes the exemption
  // open-ended instead of raising an error.
  if (!TryParseInteger(value, year) || year < INT_MIN || year > INT_MAX) year = 0;
  SetLevyxvar(static_cast<int32_t>(year));
}

std::string TTblParcelLevyX::GetLevyxname() const {
  const TCustomViewLevyxcode* definition = GetLevyXDef();
  return definition != nullptr ? definition->GetLevyxname() : std::string();
}

bool TTblParcelLevyX::GetFinalYearRequired() const {
  const TCustomLevyxcodemethod* method = GetLevyXMethod();
  return method != nullptr && method->GetEndyearisrequiredyn() == "Y";
}

bool TTblParcelLevyX::GetLevyIsXNPHP() const {
  const TCustomViewLevyxcode* definition = GetLevyXDef();
  return definition != nullptr && definition->GetLevyxmethod() == LevyXMethodXNPHP;
}

bool TTblParcelLevyX::GetLevyIsActiveXNPHP() const {
  const TCustomViewLevyxcode* definition = GetLevyXDef();
  // The null test must come first, since the call after it reads the method from the definition.
  return definition != nullptr &&
         IsActiveXNPHP(definition->GetLevyxmethod(), GetLevyxvar(), GetStarttaxyear(), LevyXCurrentYear());
}

std::string TTblParcelLevyX::GetReportLabel() const {
  const TCustomLevyxcodemethod* method = GetLevyXMethod();
  return (method != nullptr ? method->GetReportlabel() : std::string()) + ":";
}

bool TTblParcelLevyX::CodeIsXNPHP(const std::string& code) {
  return LevyXMethodOf(code) == LevyXMethodXNPHP;
}

bool TTblParcelLevyX::IsActiveXNPHP(const std::string& method, int finalYear, int startYear, int year) {
  // Both end years are included, and a final year of 0 sets no end. For 2015 to 2018, 2015 and
  // 2018 are covered but 2014 and 2019 are not; with final year 0, 2019 is covered as well.
  return method == LevyXMethodXNPHP && !(finalYear != 0 && finalYear < year) && year >= startYear;
}

TTblParcelLevyxs::TTblParcelLevyxs() : TParcellevyxs(RowClass<TTblParcelLevyX>()) {}

TTblParcelLevyX* TTblParcelLevyxs::GetItem(int index) const {
  // The constructor's row class makes this cast valid.
  return static_cast<TTblParcelLevyX*>(TParcellevyxs::GetItem(index));
}

TTblParcelLevyXBusinessRules::TTblParcelLevyXBusinessRules(TTblParcelLevyX* row) : TQORBusinessRules(row), FRow(row) {}

void TTblParcelLevyXBusinessRules::Validate() {
  ValidateLevyXCode(FRow->GetLevyxcode());
  ValidateStartTaxyear(FRow->GetStarttaxyear());
  ValidateEndTaxyear(FRow->GetLevyxvar(), FRow->GetStarttaxyear());
  // This step throws on a row without parcel number or code instead of adding a message, so both
  // must be set before Validate is called.
  ValidateTaxBillsWarn(FRow->GetLevyxvar(), FRow->GetStarttaxyear());
}

void TTblParcelLevyXBusinessRules::ValidateLevyXCode(const std::string& code) {
  const TCustomModels* rows = FRow->Collection();
  // Without a collection there are no sibling rows, and so no duplicates.
  if (rows == nullptr) return;
  const int own = FRow->Index();
  for (int index = 0; index < rows->Count(); ++index) {
    // Without this skip the row would be reported as its own duplicate.
    if (index == own) continue;
    const auto* other = static_cast<const TCustomParcellevyx*>(rows->GetItem(index));
    BRCheck(other->GetLevyxcode() != code, "LevyXcode=Duplicate LevyX code not allowed");
  }
}

void TTblParcelLevyXBusinessRules::ValidateStartTaxyear(int startYear) {
  // A start year of 0 or less gets only this message, because the tax-period check below is
  // guarded by the same test.
  BRCheck(startYear >= 1, "StartTaxYear=Please enter a valid start year.");
  // The years of the exempted bills are their tax periods' years.
  if (startYear >= 1)
    BRCheck(TaxPeriodYearRefusal(startYear).empty(), "StartTaxYear=" + TaxPeriodYearRefusal(startYear));
}

void TTblParcelLevyXBusinessRules::ValidateEndTaxyear(int finalYear, int startYear) {
  // Applies only where the code's method demands an end year. Elsewhere 0 passes this check and
  // the next two, as the open-ended case.
  BRCheck(!(FRow->GetFinalYearRequired() && finalYear <= 0), "LevyxVar=Please provide an Ending Tax Year.");
  // For a start of 2018, a final year of 2017 fails, while 2018 and 0 pass.
  BRCheck(!(finalYear != 0 && finalYear < startYear),
          "FinalTaxYear=Final year must be greater than or equal to Start Year.");
  if (finalYear > 0)
    BRCheck(TaxPeriodYearRefusal(finalYear).empty(), "FinalTaxYear=" + TaxPeriodYearRefusal(finalYear));
  // ValidateNoDT returns true when delinquent bills are found, hence the negation in the check.
  // The requirement is read from the row's own code, even when the years come from
  // ValidateFromValues.
  if (FRow->GetNoDTRequired())
    BRCheck(!ValidateNoDT(finalYear, startYear),
            "StartTaxYear=Delinquent Bills Exist; cannot assign this exemption when delinquent Bills exist for "
            "specified tax years");
}

void TTblParcelLevyXBusinessRules::ValidateTaxBillsWarn(int finalYear, int startYear) {
  if (FRow->GetParcelnbr().empty() || FRow->GetLevyxcode().empty())
    throw EAssertionFailed("A levy exemption needs its parcel and code before its tax bills are checked.");
  int count = 0;
  std::string periods;
  // A count above 0 means bills out of step with the exemption, and the periods text names them in
  // the warning.
  AnyLevyXTaxBills(startYear, finalYear, FRow->GetParcelnbr(), FRow->GetLevyxcode(), count, periods);
  BRCheck(count <= 0, "?StartTaxYear=Warning:Tax Bills may need Exemption corrections: " + periods);
}

void TTblParcelLevyXBusinessRules::ValidateFromValues(const std::string& /*code*/, int startYear, int finalYear) {
  TStringList& messages = GetValidateErrors();
  // The checks below write into this same list, so it is emptied first to keep older messages out
  // of the result. Duplicate codes and existing tax bills are not checked on this path.
  messages.Clear();
  ValidateStartTaxyear(startYear);
  ValidateEndTaxyear(finalYear, startYear);
  for (int index = 0; index < messages.Count(); ++index) {
    const std::string& line = messages.Strings(index);
    const std::size_t equals = line.find('=');
    // Cuts at the first "=" only, so a later one in the text survives: "StartTaxYear=Please enter
    // a valid start year." becomes "Please enter a valid start year."
    if (equals != std::string::npos) messages.SetString(index, line.substr(equals + 1));
  }
}

bool TTblParcelLevyXBusinessRules::ValidateNoDT(int finalYear, int startYear) {
  std::string where = "parcelnbr = " + TSysparcelnbrDomain_AsSqlString(FRow->GetParcelnbr()) +
                      " and taxyear >= " + TSysyearDomain_AsSqlString(startYear);
  // A final year of 0 adds no upper limit, so all delinquent bills from the start year on count.
  // With 2015 and 2018, only bills of those years and the ones between do.
  if (finalYear > 0) where += " and taxyear <= " + TSysyearDomain_AsSqlString(finalYear);
  return Storage()->CountRows("WGTAXBILLS", where, true) > 0;
}

bool TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(const std::string& parcelNbr, int year, int& startYear) {
  const TParcellevyxs* exemptions = Storage()->TParcellevyxs_ByParcelnbrFK(parcelNbr);
  for (int index = 0; index < exemptions->Count(); ++index) {
    const TCustomParcellevyx* exemption = exemptions->GetItem(index);
    // The method is looked up for each exemption in turn, and the search stops at the first one
    // that covers the year. Since startYear is written only on a match, the caller must test the
    // result before using it.
    if (TTblParcelLevyX::IsActiveXNPHP(LevyXMethodOf(exemption->GetLevyxcode()), exemption->GetLevyxvar(),
                                       exemption->GetStarttaxyear(), year)) {
      startYear = exemption->GetStarttaxyear();
      return true;
    }
  }
  return false;
}

void TTblParcelLevyXBusinessRules::AnyLevyXTaxBills(int startYear, int finalYear, const std::string& parcelNbr,
                                                    const std::string& code, int& count, std::string& periods) {
  count = 0;
  periods.clear();
  // Here an open end becomes a fixed one, unlike in ValidateNoDT: if the current year is 2024,
  // bills up to 2026 are examined.
  if (finalYear == 0) finalYear = LevyXCurrentYear() + 2;
  // A bill's exemption row is keyed by its parcel and period.
  db::Transaction transaction(Storage()->Database());
  // The left join keeps bills without an exemption row; their levyxcode is null. For code A from
  // 2015 to 2018, a 2019 bill carrying A is selected, and so is a 2016 bill with no exemption. A
  // 2016 bill carrying A or another code is not.
  db::Statement query(Storage()->Database(),
                      "Select taxperiods.taxperiod from TaxBills"
                      " left join TaxBillLevyXs on taxbilllevyxs.parcelnbr = taxbills.parcelnbr"
                      " and taxbilllevyxs.taxperiod = taxbills.taxperiod"
                      " join taxperiods on taxbills.taxperiod = taxperiods.taxperiod"
                      " where TaxBills.ParcelNbr = :PARCELNBR and ((TaxBillLevyXs.levyxcode = :LEVYXCODE"
                      " and ((taxperiods.taxyear < :STARTYEAR) or (taxperiods.taxyear > :FINALYEAR)))"
                      " or (TaxBillLevyXs.levyxcode is null and taxperiods.taxyear >= :STARTYEAR"
                      " and taxperiods.taxyear <= :FINALYEAR))"
                      " order by taxperiods.taxyear, taxperiods.taxperiod",
                      &transaction);
  query.ParamByName("PARCELNBR").SetString(parcelNbr);
  query.ParamByName("LEVYXCODE").SetString(code);
  // The two year parameters each occur twice in the query but are set once by name.
  query.ParamByName("STARTYEAR").SetInt32(startYear);
  query.ParamByName("FINALYEAR").SetInt32(finalYear);
  std::string firstPeriod;
  std::string lastPeriod;
  for (query.Execute(); !query.Eof(); query.Next()) {
    // Counts every row, even one whose period is then skipped, so the count can exceed the number
    // of periods listed.
    ++count;
    const std::string period = query.Fields(0).AsString();
    if (periods.find(period) != std::string::npos) continue;
    // The query sorts by tax year and then period, so the first row gives the start of the range
    // and the last period added gives its end.
    if (count == 1) firstPeriod = period;
    lastPeriod = period;
    if (!periods.empty()) periods += ",";
    periods += period;
  }
  query.Close();
  transaction.Commit();
  // Replaces the list built above once there are more than two bills: S15, W15 and W16 become "S15
  // thru W16", while two bills stay "S15,W15".
  if (count > 2) periods = firstPeriod + " thru " + lastPeriod;
}
