#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ground/values/string_list.h"
#include "platform/report/table.h"

class TReportStatement;

namespace db {
class Database;
class Transaction;
}  // namespace db

// The inputs of JX_RPT_PARCEL_EXEC, one field per parameter in its order.
struct TJXRptDistrictExecParams {
  std::string GetNames_In = "N";
  std::string BeginParcelNbr_In, EndParcelNbr_In, BeginOwnerName_In, EndOwnerName_In;
  std::string BeginPropStreetNbr_In, BeginPropDirection_In, BeginPropStreetName_In;
  std::string EndPropStreetNbr_In, EndPropDirection_In, EndPropStreetName_In;
  std::string SplitDate_Lower, SplitDate_Upper, ParcelNbrList_In;
  std::string Filter_TaxUnit_List, Filter_Village_List, Filter_DistrictsList;
  std::string Filter_Districts_AnyYN = "N", Filter_Districts_AllYN = "N";
  std::string Filter_LastEditDate_Lower_in, Filter_LastEditDate_Upper_In, Filter_LastEditDateType_In;
  std::string Filter_Username1, Filter_Username2;
  int32_t Filter_TaxYear = 0;
  std::string Filter_GetMbor = "Y";
  std::string Filter_School_List, Filter_PropType_List, Filter_ClassesList, Filter_RollTypes;
  std::string Filter_HomesteadStatus, Filter_TaxExemptionID_List;
  int32_t Filter_Taxable_Lower = 0, Filter_Taxable_Upper = 0, Filter_Assessed_Lower = 0, Filter_Assessed_Upper = 0;
  std::string Filter_TransferDate_Lower, Filter_TransferDate_Upper;
  double Filter_DescribedAcres_Lower = 0, Filter_DescribedAcres_Upper = 0;
  std::string TableXlates, Filter_SwampCode, Filter_PriorYearOnly = "N";
  std::string NameRange_CatCode, NameTypeToGet_in;
};

// One total of the calculator: the parcel rows of one key of one section.
struct TJXRptDistExecResult {
  int16_t Section = 0;
  int64_t RowCount = 0;
  std::string Description;
  std::string UIDescription;
  std::string TallyFor;
  int32_t ParcelCount = 0;
  int64_t Taxable = 0, Equalized = 0, Assessed = 0, Homestead = 0, Nonhomestead = 0;
  double Acres = 0;
  int64_t MBORTaxable = 0, MBORAssessed = 0, MBOREqualized = 0, MBORHomestead = 0, MBORNonHomestead = 0;
  int64_t MBORSwampExemption = 0, SwampExemption = 0;
  int64_t NonRenZoneNonPreTV = 0, NonRenZoneTV = 0;
};

// Totals the parcels JX_RPT_PARCEL_EXEC selects per tax unit, village,
// school, debt school, class, parcel type, district (and district with its
// multiplier), TIFA district and renaissance-zone exemption. Widget-free:
// the caller follows the rows through OnStep, which may cancel.
//
// The codes of the parcels (districts, TIFA districts, levy exemptions) are
// read once per run into maps keyed by parcel number, so a parcel number
// never reaches SQL text.
class TJXRptDistrictExec {
 public:
  static constexpr int16_t UnitSection = 1, VillageSection = 2, SchoolSection = 3, DebtSchoolSection = 4,
                           ClassSection = 5, ParcelTypeSection = 6, DistrictSection = 7, TIFASection = 9,
                           RenZoneSection = 10;
  using TStepEvent = std::function<void(TJXRptDistrictExec& sender, int row, bool& cancel, int recordCount)>;

  // Runs in the transaction given; reads the district codes that may carry a
  // multiplier.
  TJXRptDistrictExec(db::Database& database, db::Transaction& transaction);
  ~TJXRptDistrictExec();
  TJXRptDistrictExec(const TJXRptDistrictExec&) = delete;
  TJXRptDistrictExec& operator=(const TJXRptDistrictExec&) = delete;

  // Rebuilds the totals from the parcels of the parameters; after a cancel
  // Results keeps the previous run's rows.
  void Execute(TJXRptDistrictExecParams& params);

  int GetItemCount() const { return static_cast<int>(Items.size()); }
  TJXRptDistExecResult* GetItems(int index);
  TJXRptDistExecResult* FindItem(const std::string& key, int16_t section);

  // The procedure's parameters bound from the fields (null when unset).
  void SetParameters(TReportStatement& query, const TJXRptDistrictExecParams& params) const;

  std::vector<std::unique_ptr<TJXRptDistExecResult>> Items;
  std::string ProcParameters;
  TStepEvent OnStep;
  TStringList ClassTypes;
  bool TallyUnits = true, TallyVillages = true, TallySchools = true, TallyDebtSchools = true, TallyClasses = true,
       TallyParcelTypes = true, TallyDistricts = true, TallyTIFA = true, TallyRenZones = true;
  report::Table Results;
  TStringList DistrictCodes;
  int64_t NonRenZoneTV = 0, NonRenZoneNonPreTV = 0;
  int TaxYear = 0;
  // The empty parcel number of the system options; a range end equal to it is
  // no range end.
  std::string BlankParcelNbr;

 private:
  struct TDistrict {
    std::string Code;
    double Multiplier = 0;
  };
  struct TLevyX {
    std::string Code;
    int StartYear = 0;
    int FinalYear = 0;
  };
  struct TRowValues;

  int CountParcels(TJXRptDistrictExecParams& params);
  void LoadParcelCodes(const TJXRptDistrictExecParams& params);
  std::string ParcelType(const std::string& propertyClass);
  void RenZoneValues(const TRowValues& row);
  void Tally(const std::string& key, const std::string& caption, int16_t section, const TRowValues& row);
  void BuildResults();

  db::Database& database_;
  db::Transaction& transaction_;
  std::unordered_map<std::string, std::vector<TDistrict>> districts_;
  std::unordered_map<std::string, std::vector<std::string>> tifas_;
  std::unordered_map<std::string, std::vector<TLevyX>> levyXs_;
  std::map<std::string, std::string> levyXLabels_;
  const std::vector<TLevyX>* rowLevyXs_ = nullptr;
};
