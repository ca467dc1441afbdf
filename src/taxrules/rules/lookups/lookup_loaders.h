#pragma once

#include <cstdint>
#include <string>

class IKeyValueList;
class TStringList;
class TVNSTaxUnitVillage;

// The loaders of the combo and list boxes. Every list argument may be null;
// a loader fills the lists it is given in the same row order (item n of one
// belongs to item n of another) and empties them first unless said
// otherwise. Display texts are a code column and a text column: the code
// and a separator cut to a first width, then the text, the whole cut to a
// second width. Loaders marked "open database" only empty their lists while
// no tax database is open.

// Fixed: the three bill flag types and their codes.
void LoadTaxBillFlagTypes(TStringList* display, TStringList* codes);

// Open database. Newest first; onlySeason keeps the periods of its first
// letter, excludeSeason drops those of its letter; currentYearOnly keeps the
// server year's.
void LoadTaxPeriods(TStringList* display, TStringList* codes, const std::string& onlySeason = "",
                    const std::string& excludeSeason = "", bool currentYearOnly = false);
// The periods of the unit whose tax roll date has come, newest first,
// appended to the list (not emptied); with a season, only its periods.
void LoadTaxPeriodsForUnit(const std::string& taxUnit, const std::string& season, TStringList* list);
// Open database. The distinct season letters, year digits and tax years of
// the periods, newest first; with a season, of its periods only.
void LoadTaxPeriodYears(TStringList* seasons, TStringList* yearDigits, TStringList* taxYears,
                        const std::string& season = "");

// Open database. Every school district but "00000"; displayDashed writes
// "code - name".
void LoadSchoolDistricts(TStringList* display, TStringList* codes, TStringList* displayDashed = nullptr);
// Open database. The school districts of the unit.
void LoadSchoolDistrictsForUnit(const std::string& taxUnit, TStringList* display, TStringList* codes);
// Open database. The same into a key-value list, which is rebuilt (in one
// update, keeping its selection when it is still there) only when it does
// not already hold exactly those schools.
void LoadSchoolDistrictsForUnit(const std::string& taxUnit, IKeyValueList& list);

// Open database. Every unit but "000".
void LoadTaxUnits(TStringList* display, TStringList* codes);
// Open database. Every village but "000".
void LoadVillages(TStringList* display, TStringList* codes);
// Open database. Every village.
void LoadVillageCode(TStringList* display, TStringList* codes);

// Open database. By sort order; addAll puts "ALL" first in every list.
void LoadTaxAuthorities(TStringList* display, TStringList* codes, bool excludeAdminFee,
                        TStringList* descriptions = nullptr, bool addAll = false, bool includeSpecial = true);
// Open database.
void LoadTaxDistrictCategories(TStringList* display, TStringList* codes, TStringList* descriptions = nullptr);
// Open database. "SRID   AUTH_NAME".
void LoadSRSIDs(TStringList* display, TStringList* codes);
// Open database.
void LoadCalcMethods(TStringList* display, TStringList* codes, bool excludeMethodA = false);
// Open database.
void LoadDisbursesTo(TStringList* descriptions, TStringList* codes, TStringList* nameLines = nullptr);

// Open database. The levies' UI codes; nothing without the list.
void LoadTaxLevyUICodes(TStringList* list, bool includeMethodA, bool specialOnly, const std::string& taxPeriod = "");
// Open database. The levies by UI code and description.
void LoadTaxes(TStringList* display, TStringList* taxIDs, bool includeMethodA, bool specialOnly,
               TStringList* descriptions = nullptr, const std::string& taxPeriod = "");
// Open database. The levies of an authority (or of all with allAuthorities)
// that reach the districts named in districtCode, within the years.
// displayWithPeriod carries each levy's TAXID as a TInteger object.
void LoadTaxesForAuthority(const std::string& authorityCode, const std::string& districtCode, TStringList* descriptions,
                           TStringList* taxIDs, TStringList* display, bool allAuthorities, const std::string& taxPeriod,
                           bool includeSpecial, TStringList* displayWithPeriod, int32_t fromYear = 0,
                           int32_t toYear = 0);
// Open database. The same levies that apply to the parcel (parcels are
// keyed by their number), else to the unit or village of taxUnitVillage
// (null: no test).
void LoadTaxesForAuthority(const std::string& authorityCode, const TVNSTaxUnitVillage* taxUnitVillage,
                           TStringList* descriptions, TStringList* taxIDs, TStringList* display, bool allAuthorities,
                           const std::string& taxPeriod, bool includeSpecial, const std::string& parcelNbr);

// Open database. The districts that may carry a multiplier.
void LoadTaxDistrictCodes(TStringList* descriptions, TStringList* codes);
// Every district; multipliers holds "code=Y" or "code=N" lines.
void LoadAllTaxDistricts(TStringList* descriptions, TStringList* display, TStringList* codes,
                         TStringList* multipliers = nullptr);
// Open database.
void LoadPropertyClass(TStringList* display, TStringList* codes, bool excludeRetired = false,
                       bool excludeFromTaxBills = false);
// Every contact category, trimmed.
void LoadCategoryCodes(TStringList* display, TStringList* codes);
// Open database. By name, then code.
void LoadEscrowAgents(TStringList* display, TStringList* codes, TStringList* names = nullptr);
// Every levy exception code; onlyXNPHP keeps those of method "XNPHP".
void LoadAllLevyXs(TStringList* names, TStringList* display, TStringList* codes, bool onlyXNPHP = false);
void LoadAllLevyXMethods(TStringList* names, TStringList* display, TStringList* codes);
void LoadTIFACodes(TStringList* descriptions, TStringList* codes);
// The certificate type codes of a tax-roll type (all of them for a blank type), by code.
void LoadExemptionCertificateTypes(TStringList* codes, const std::string& taxRollType);
void LoadTaxReceiptVoidReasons(TStringList* display, TStringList* codes);

// The assessment years, each once, with their official dates (short date,
// empty for a tentative year); years is required. checkTentativeRight hides
// the tentative years of the coming roll from users without the right to
// view tentative values.
void LoadAssessmentYears(TStringList& years, TStringList* officialDates, const std::string& taxUnit = "",
                         bool officialOnly = false, bool currentYearOn = false, bool descending = false,
                         bool checkTentativeRight = false);
