/*
 * Turns the filter dialog's named lines into the parameter record of the district report.
 * WithCodeLists copies single unit and village codes into their list lines, and
 * DistrictExecParamsFromFilter reads the list lines along with the other criteria.
 * DistrictExecParamsForYear builds a record limited by the tax year alone.
 */
#include "reports/rules/parcels/district_graph_params.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/report_utils.h"

// DistrictExecParamsFromFilter reads just the list names, so a single code counts there only if
// the lines went through here first. The caller's lines stay unchanged.
TStringList WithCodeLists(const TStringList& lines) {
  TStringList result = lines;
  for (const std::string single : {"Filter_TaxUnit", "Filter_Village"}) {
    const std::string list = single + "List";
    // A list already given wins over the single code. With Filter_TaxUnit at 12 and no
    // Filter_TaxUnitList, the list becomes 12; with a list of 10,11 it stays 10,11.
    if (Trim(result.Values(list)).empty() && !Trim(result.Values(single)).empty())
      result.SetValue(list, Trim(result.Values(single)));
  }
  return result;
}

TJXRptDistrictExecParams DistrictExecParamsFromFilter(const TStringList& lines, int32_t taxYear) {
  auto value = [&lines](const char* name) { return lines.Values(name); };
  TJXRptDistrictExecParams p;
  // The year comes from the caller; no line of the filter can change it.
  p.Filter_TaxYear = taxYear;
  p.GetNames_In = "N";
  p.BeginParcelNbr_In = value("EDTBEGINPARCELNBR");
  p.EndParcelNbr_In = value("EDTENDPARCELNBR");
  p.NameRange_CatCode = value("RPT_NAMECATEGORY");
  p.BeginOwnerName_In = value("EDTBEGINOWNERNAME");
  p.EndOwnerName_In = value("EDTENDOWNERNAME");
  p.BeginPropStreetNbr_In = value("EDTBEGINPROPSTREETNBR");
  p.BeginPropDirection_In = value("CBBEGINPROPDIRECTION");
  p.BeginPropStreetName_In = value("EDTBEGINPROPSTREETNAME");
  p.EndPropStreetNbr_In = value("EDTENDPROPSTREETNBR");
  p.EndPropDirection_In = value("CBENDPROPDIRECTION");
  p.EndPropStreetName_In = value("EDTENDPROPSTREETNAME");
  p.SplitDate_Lower = value("EDTBEGINDATEOFSPLIT");
  p.SplitDate_Upper = value("EDTENDDATEOFSPLIT");
  // The file's and the pick list's key lists given, joined by a comma.
  for (const char* name : {"PRINTFROMFILE2", "PICKLIST2"}) {
    const std::string keyList = Trim(value(name));
    // The comma goes in only when something is already there: keys A from the file and B from the
    // pick list give A,B, while B alone gives B.
    if (!keyList.empty()) p.ParcelNbrList_In += (p.ParcelNbrList_In.empty() ? "" : ",") + keyList;
  }
  p.Filter_TaxUnit_List = value("Filter_TaxUnitList");
  p.Filter_Village_List = value("Filter_VillageList");
  p.Filter_DistrictsList = value("Filter_DistrictsList");
  p.Filter_Districts_AnyYN = value("Filter_Districts_AnyYN");
  p.Filter_Districts_AllYN = value("Filter_Districts_AllYN");
  p.Filter_LastEditDate_Lower_in = value("EDTBEGINLASTEDITDATE");
  p.Filter_LastEditDate_Upper_In = value("EDTENDLASTEDITDATE");
  p.Filter_LastEditDateType_In = value("EDITDATETYPES");
  p.Filter_Username1 = value("EDTUSER1");
  p.Filter_Username2 = value("EDTUSER2");
  p.Filter_GetMbor = value("FILTER_GETMBOR");
  p.Filter_School_List = value("Filter_SchoolList");
  p.Filter_PropType_List = value("Filter_PropTypeList");
  p.Filter_ClassesList = value("Filter_ClassesList");
  p.Filter_RollTypes = value("Filter_RollTypes");
  p.Filter_HomesteadStatus = value("Filter_HomesteadStatus");
  p.Filter_TaxExemptionID_List = value("Filter_TaxExemptionID_List");
  p.Filter_Taxable_Lower = WholeNumberOr0(value("BEGINCURRENTTAXABLE"));
  p.Filter_Taxable_Upper = WholeNumberOr0(value("ENDCURRENTTAXABLE"));
  p.Filter_Assessed_Lower = WholeNumberOr0(value("BEGINCURRENTASSESSED"));
  p.Filter_Assessed_Upper = WholeNumberOr0(value("ENDCURRENTASSESSED"));
  p.Filter_TransferDate_Lower = value("EDTBEGINTRANSFERDATE");
  p.Filter_TransferDate_Upper = value("EDTENDTRANSFERDATE");
  p.Filter_DescribedAcres_Lower = NumberOr0(value("BEGINACREAGE"));
  p.Filter_DescribedAcres_Upper = NumberOr0(value("ENDACREAGE"));
  p.TableXlates.clear();
  p.Filter_SwampCode = value("FRAMESWAMP");
  // Fixed here like GetNames_In, whatever the lines hold.
  p.Filter_PriorYearOnly = "N";
  return p;
}

// Clears the flags a new record may start with, so that the year is the one criterion set here.
TJXRptDistrictExecParams DistrictExecParamsForYear(int32_t taxYear) {
  TJXRptDistrictExecParams p;
  p.GetNames_In.clear();
  p.Filter_Districts_AnyYN.clear();
  p.Filter_Districts_AllYN.clear();
  p.Filter_GetMbor.clear();
  p.Filter_PriorYearOnly.clear();
  p.Filter_TaxYear = taxYear;
  return p;
}
