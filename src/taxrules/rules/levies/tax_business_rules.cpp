/*
 * Checks levy definitions and writes them, with their district rows, parcel ranges and accounts,
 * through the storage's procedures. ValidateAndSave reads the stored levy before writing, because
 * both its answer and the removal of an old multiplier district depend on the former values. The
 * two list savers work alike: a stored row named by a list is updated and its line struck off, a
 * row no list names is deleted, and the lines left over are inserted. Tax points into FTax after
 * ValidateAndSave or SaveTaxGLAccts, and Save writes the levy Tax points at.
 */
#include "taxrules/rules/levies/tax_business_rules.h"

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/rules/business_rule_errors.h"
#include "taxrules/rules/levies/tax.h"

namespace {

// Strips only spaces and tabs. The result serves to test for blank text; the values written to the
// storage keep their blanks.
std::string TrimmedLevyText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct TLevyDistrictRow {
  int RecordID;
  std::string DistrictCode;
};

// The rows are copied out before the callers update or delete any of them, so their writes cannot
// disturb the reading.
std::vector<TLevyDistrictRow> ReadDistrictRows(int taxID, const std::string& category) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select RECORDID, DISTRICTCODE from QV_TAXESDISTRICTS where TAXID = :TAXID and CATEGORY = :CATEGORY "
                "order by RECORDID");
  query->ParamByName("TAXID").SetInt32(taxID);
  query->ParamByName("CATEGORY").SetString(category);
  std::vector<TLevyDistrictRow> rows;
  for (query->Execute(); !query->Eof(); query->Next())
    rows.push_back({query->FieldByName("RECORDID").AsInteger(), query->FieldByName("DISTRICTCODE").AsString()});
  return rows;
}

std::vector<int> ReadRangeIDs(int taxID) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select RECORDID from QV_TAXESPARCELRANGES where TAXID = :TAXID order by RECORDID");
  query->ParamByName("TAXID").SetInt32(taxID);
  std::vector<int> ids;
  for (query->Execute(); !query->Eof(); query->Next()) ids.push_back(query->FieldByName("RECORDID").AsInteger());
  return ids;
}

// A line without an object counts as 0, the mark of a new range. An object of another type than
// int makes any_cast throw std::bad_any_cast.
int RangeRecordID(const TStringList& list, int index) {
  const std::any& object = list.Objects(index);
  return object.has_value() ? std::any_cast<int>(object) : 0;
}

// The rate column a levy cannot have below zero, or null.
const char* RateBelowZero(double millageRate, Currency flatRate) {
  // The millage rate is tested first, so when both rates are negative only MILLAGERATE is named.
  // Zero passes both tests.
  if (millageRate < 0) return "MILLAGERATE";
  if (flatRate < Currency()) return "FLATRATE";
  return nullptr;
}

std::string RateBelowZeroMessage(const std::string& column) {
  return column == "MILLAGERATE" ? "The Millage Rate may not be less than zero."
                                 : "The Flat Rate may not be less than zero.";
}

int IndexOfRecordID(const TStringList& list, int recordID) {
  for (int i = 0; i < list.Count(); ++i)
    if (RangeRecordID(list, i) == recordID) return i;
  return -1;
}

}  // namespace

// Returns the text instead of throwing, so the caller picks the exception. ValidateAndSave uses
// RateBelowZero directly because it also needs the column to focus.
std::string LevyRateRefusal(double millageRate, Currency flatRate) {
  const char* column = RateBelowZero(millageRate, flatRate);
  return column ? RateBelowZeroMessage(column) : std::string();
}

std::unique_ptr<TTax> ReadLevy(int taxID) {
  const TCustomViewTax* row = RequiredStorage().TViewTaxes_ByPK(taxID);
  if (!row) return nullptr;
  auto tax = std::make_unique<TTax>();
  tax->Assign(*row);
  return tax;
}

TTaxBusinessRules::TTaxBusinessRules() : TQVBusinessRules(nullptr) {}
// Defined here, where TTax is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
TTaxBusinessRules::~TTaxBusinessRules() = default;

// The levy is taken by value because the district may be cleared and a new id filled in below; the
// caller's own definition stays as it was.
bool TTaxBusinessRules::ValidateAndSave(TLevyDefinition levy) {
  TStorage& storage = RequiredStorage();
  // This must come before QvTaxesIu overwrites the row. It also frees the levy read earlier, so
  // pointers once taken from Tax end here. Without a stored row Tax is null and the method answers
  // false.
  FTax = ReadLevy(levy.TaxID);
  Tax = FTax.get();
  const TDateTime stamp = storage.CurrentTimeStamp();
  const std::string user = storage.CurrentUser();

  // Done before the comparison below, so "None" with the multiplier off does not count as a change
  // against a stored empty district.
  if (levy.DistrictForMultiplier == "None" && levy.UseDistrictMultiplierYN == "N") levy.DistrictForMultiplier.clear();

  // The order decides what the user hears first: with both the tax code and the description blank,
  // only UITAXCODE is focused and reported. Nothing has been written yet when a check raises.
  const struct {
    const std::string& value;
    const char* column;
    const char* message;
  } required[] = {
      {levy.UITaxCode, "UITAXCODE", "You must enter a Tax Code before you may save this record."},
      {levy.Description, "DESCRIPTION", "You must enter a Tax Description before you may save this record."},
      {levy.ReportTitle, "REPORTTITLE", "You must enter a Report Title before you may save this record."},
      {levy.AuthorityCode, "AUTHORITYCODE", "You must enter an Authority Code before you may save this record."},
      {levy.CalculationMethod, "CALCULATIONMETHOD",
       "You must enter a Calculation Method before you may save this record."},
  };
  for (const auto& check : required) {
    if (TrimmedLevyText(check.value).empty()) {
      SetFocusCntrlOnError(check.column);
      throw std::runtime_error(check.message);
    }
  }
  if (const char* column = RateBelowZero(levy.MillageRate, levy.FlatRate)) {
    SetFocusCntrlOnError(column);
    throw std::runtime_error(RateBelowZeroMessage(column));
  }

  bool changed = false;
  bool oldMultiplier = false;
  std::string oldDistrict;
  if (Tax) {
    oldMultiplier = Tax->GetUsedistrictmultiplieryn() == "Y";
    oldDistrict = Tax->GetDistrictformultiplier();
    // Only the fields compared here count as a change: a MillageRate going from 1.5 to 1.6 answers
    // true, a new ReportTitle alone answers false.
    changed = Tax->GetCalculationmethod() != levy.CalculationMethod || Tax->GetMillagerate() != levy.MillageRate ||
              Tax->GetFlatrate() != levy.FlatRate || Tax->GetSubjecttoadminfeeyn() != levy.SubjectToAdminFeeYN ||
              Tax->GetAuthoritycode() != levy.AuthorityCode || Tax->GetIftcftfullrateyn() != levy.IFTCFTFullRateYN ||
              Tax->GetSubjecttotifayn() != levy.SubjectToTIFAYN || Tax->GetDisburseto() != levy.DisburseTo ||
              Tax->GetUsedistrictmultiplieryn() != levy.UseDistrictMultiplierYN ||
              Tax->GetDistrictformultiplier() != levy.DistrictForMultiplier ||
              Tax->GetSubjecttodiscountyn() != levy.SubjectToDiscountYN ||
              Tax->GetSubjecttorenzoneyn() != levy.SubjectToRenZoneYN || Tax->GetLevynotes() != levy.LevyNotes;
  }

  // The id has to be settled before the levy is written, since the district rows saved further
  // down refer to it.
  if (levy.TaxID == -1) levy.TaxID = storage.GenID("jx_taxes_id", 1);

  storage.QvTaxesIu(levy.TaxID, levy.UITaxCode, levy.TaxPeriod, levy.AlternateUITaxCode, levy.Description,
                    levy.ReportTitle, levy.CalculationMethod, levy.MillageRate, levy.FlatRate,
                    levy.SubjectToAdminFeeYN, levy.AuthorityCode, levy.IFTCFTFullRateYN, levy.SubjectToTIFAYN,
                    levy.DisburseTo, levy.UseDistrictMultiplierYN, levy.DistrictForMultiplier, stamp, user,
                    levy.SubjectToDiscountYN, levy.SubjectToRenZoneYN, levy.SubjectToPenalty, levy.SubjectToInterest,
                    levy.LevyNotes);

  // The multiplier district becomes the levy's only SPECIAL row: with D1 and D2 stored and D2
  // chosen, D2 is updated and D1 deleted.
  if (levy.UseDistrictMultiplierYN == "Y") {
    TStringList includes;
    includes.Add(levy.DistrictForMultiplier);
    SaveCategoryRestrictions(levy.TaxID, "SPECIAL", includes, TStringList(), false);
  } else if (Tax && oldMultiplier && !oldDistrict.empty()) {
    // The multiplier was switched off, so only rows of the former district go; other SPECIAL rows
    // of the levy stay.
    for (const TLevyDistrictRow& row : ReadDistrictRows(levy.TaxID, "SPECIAL"))
      if (row.DistrictCode == oldDistrict) storage.TaxesdistrictsD(row.RecordID);
  }
  return changed;
}

void TTaxBusinessRules::IsUITaxCodeUnique(bool& unique, std::string& message, const std::string& uiTaxCode,
                                          const std::string& taxPeriod, int taxID) {
  unique = true;
  message.clear();
  // A blank code counts as unique here; ValidateAndSave is what refuses it.
  if (TrimmedLevyText(uiTaxCode).empty()) return;
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql(std::string("select first 1 TAXID from VIEW_TAXES where UITAXCODE = :UITAXCODE and TAXPERIOD = "
                            ":TAXPERIOD") +
                (taxID != -1 ? " and TAXID <> :TAXID" : ""));
  query->ParamByName("UITAXCODE").SetString(uiTaxCode);
  query->ParamByName("TAXPERIOD").SetString(taxPeriod);
  // Bound under the same condition that put :TAXID into the text. A stored levy must not collide
  // with itself, while -1 has no row to leave out.
  if (taxID != -1) query->ParamByName("TAXID").SetInt32(taxID);
  query->Execute();
  if (query->Eof()) return;
  unique = false;
  message = "Tax Code " + uiTaxCode + " has already been assigned for Tax Period " + taxPeriod +
            ".  Please enter a different code.";
}

bool TTaxBusinessRules::SaveCategoryRestrictions(int taxID, const std::string& category, TStringList includes,
                                                 TStringList excludes, bool allMustMatch) {
  TStorage& storage = RequiredStorage();
  const std::string includeOperation = allMustMatch ? "A" : "O";
  const auto rows = ReadDistrictRows(taxID, category);
  for (const TLevyDistrictRow& row : rows) {
    // Each match uses up its line, so a second stored row of the same district is deleted. With
    // rows D1, D1, D2 and includes D1, D3, the first D1 is updated, the other two rows are deleted
    // and D3 is inserted.
    if (const int at = includes.IndexOf(row.DistrictCode); at >= 0) {
      storage.TaxesdistrictsU(row.RecordID, taxID, row.DistrictCode, "I", category, includeOperation);
      includes.Delete(at);
    } else if (const int out = excludes.IndexOf(row.DistrictCode); out >= 0) {
      storage.TaxesdistrictsU(row.RecordID, taxID, row.DistrictCode, "E", category, "O");
      excludes.Delete(out);
    } else {
      storage.TaxesdistrictsD(row.RecordID);
    }
  }
  for (int i = 0; i < includes.Count(); ++i)
    storage.TaxesdistrictsI(0, taxID, includes[i], "I", category, includeOperation);
  for (int i = 0; i < excludes.Count(); ++i) storage.TaxesdistrictsI(0, taxID, excludes[i], "E", category, "O");
  // The counts are those left after the matching, but any matched line implies a stored row. So
  // the answer is false only when nothing was stored and nothing given, and true even if no value
  // differed.
  return !rows.empty() || includes.Count() > 0 || excludes.Count() > 0;
}

bool TTaxBusinessRules::SaveParcelRanges(int taxID, TStringList includes, TStringList excludes) {
  TStorage& storage = RequiredStorage();
  const auto ids = ReadRangeIDs(taxID);
  for (const int id : ids) {
    // Ranges are matched by RECORDID, not by text, so an edited range keeps its row, and so does
    // one moved from included to excluded. With ids 7 and 8 stored, "100=200" for 7 and "300=400"
    // for 0, row 7 is updated, 8 deleted and the second line inserted.
    if (const int at = IndexOfRecordID(includes, id); at >= 0) {
      storage.TaxesparcelrangesU(id, taxID, includes.Names(at), includes.ValueFromIndex(at), "I");
      includes.Delete(at);
    } else if (const int out = IndexOfRecordID(excludes, id); out >= 0) {
      storage.TaxesparcelrangesU(id, taxID, excludes.Names(out), excludes.ValueFromIndex(out), "E");
      excludes.Delete(out);
    } else {
      storage.TaxesparcelrangesD(id);
    }
  }
  // Besides new lines, this also inserts lines whose RECORDID is no longer stored.
  for (int i = 0; i < includes.Count(); ++i)
    storage.TaxesparcelrangesI(0, taxID, includes.Names(i), includes.ValueFromIndex(i), "I");
  for (int i = 0; i < excludes.Count(); ++i)
    storage.TaxesparcelrangesI(0, taxID, excludes.Names(i), excludes.ValueFromIndex(i), "E");
  return !ids.empty() || includes.Count() > 0 || excludes.Count() > 0;
}

void TTaxBusinessRules::SaveTaxGLAccts(int taxID, const std::string& taxAccount, const std::string& penaltyAccount,
                                       const std::string& interestAccount, const std::string& discountAccount) {
  // Tax now holds this levy as it stood before the accounts are written, or null when there is
  // none; the write below does not depend on it.
  FTax = ReadLevy(taxID);
  Tax = FTax.get();
  RequiredStorage().TaxesacctU(taxID, taxAccount, penaltyAccount, interestAccount, discountAccount);
}

void TTaxBusinessRules::DeleteLevy(int taxID) {
  TStorage& storage = RequiredStorage();
  storage.StartProcedures();
  try {
    storage.TaxesD(taxID);
  } catch (...) {
    // Cancelled before the bare throw, which passes the original exception on with its type
    // intact.
    storage.CancelProcedures(false);
    throw;
  }
}

void TTaxBusinessRules::Save() {
  if (!Tax) return;
  // Checked outside the try block, so the refusal reaches the caller as EVNSBRException and is not
  // wrapped as a storage error.
  if (const std::string refusal = LevyRateRefusal(Tax->GetMillagerate(), Tax->GetFlatrate()); !refusal.empty())
    throw EVNSBRException(refusal);
  try {
    // Writes the edit date and user that Tax carries, whereas ValidateAndSave takes a fresh stamp
    // and the current user.
    RequiredStorage().TaxesIu(Tax->GetTaxid(), Tax->GetUitaxcode(), Tax->GetTaxperiod(), Tax->GetAlternateuitaxcode(),
                          Tax->GetDescription(), Tax->GetReporttitle(), Tax->GetCalculationmethod(),
                          Tax->GetMillagerate(), Tax->GetFlatrate(), Tax->GetSubjecttoadminfeeyn(),
                          Tax->GetAuthoritycode(), Tax->GetIftcftfullrateyn(), Tax->GetSubjecttotifayn(),
                          Tax->GetDisburseto(), Tax->GetUsedistrictmultiplieryn(), Tax->GetDistrictformultiplier(),
                          Tax->GetLasteditdate(), Tax->GetLastedituser(), Tax->GetSubjecttodiscountyn(),
                          Tax->GetSubjecttorenzoneyn(), Tax->GetLevynotes());
  } catch (const std::exception& error) {
    throw EBusinessRulesException("Insert/update tax " + std::to_string(Tax->GetTaxid()), Tax, error.what());
  }
}

void TTaxBusinessRules::SetFocusCntrlOnError(const std::string& column) {
  // The handler is optional; without one the exception that follows is the only sign of the error.
  if (OnSetFocusCntrlOnError) OnSetFocusCntrlOnError(*this, column);
}
