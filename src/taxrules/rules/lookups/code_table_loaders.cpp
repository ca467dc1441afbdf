// The loaders of the code tables: schools, units, villages, authorities,
// districts, classes, categories, agents, levy exceptions, TIFAs and void
// reasons.
#include <string>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_unitschools.h"
#include "data/models/rows/levyxcodemethods.h"
#include "data/models/rows/taxreceiptvoidreasons.h"
#include "data/models/rows/taxrollcertificatetypes.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_contactcategories.h"
#include "data/models/views/view_districtcodes.h"
#include "data/models/views/view_epaymentagents.h"
#include "data/models/views/view_levyxcodes.h"
#include "data/models/views/view_schools.h"
#include "data/models/views/view_spatial_ref_sys.h"
#include "data/models/views/view_taxauthorities.h"
#include "data/models/views/view_taxcalcmethods.h"
#include "data/models/views/view_taxdistrictcategories.h"
#include "data/models/views/view_taxesdisburseto.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_tifas.h"
#include "data/models/views/view_villages.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/key_value_list.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

// Adds one line for the school to each of the lists, so they stay in step and the index of a
// display line also finds its code.
void AddSchool(const TCustomViewSchool& row, TStringList* display, TStringList* codes, TStringList* dashed) {
  AddToList(display, CodeAndText(row.GetSchooldistrict(), 8, row.GetSchoolname(), 38));
  AddToList(codes, row.GetSchooldistrict());
  AddToList(dashed, CodeColumnText(row.GetSchooldistrict(), " - ", 8, row.GetSchoolname(), 38));
}

// Shared by both village loaders, which differ only in the rows they select. Display line and code
// are added together, so equal indexes belong to the same village.
template <class Rows>
void AddVillages(Rows* rows, TStringList* display, TStringList* codes) {
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewVillage& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetVillagecode(), 6, row.GetVillagename(), 36));
    AddToList(codes, row.GetVillagecode());
  }
}

// Conditions joined by " and " after " where ", or nothing.
std::string LoaderWhereClause(const std::vector<std::string>& conditions) {
  // The first condition gets " where " and later ones " and ", so two conditions a and b give "
  // where a and b". The leading space lets the clause follow a view name directly. A condition
  // containing "or" would need its own parentheses.
  std::string clause;
  for (const std::string& condition : conditions) clause += (clause.empty() ? " where " : " and ") + condition;
  return clause;
}

}  // namespace

void LoadTaxBillFlagTypes(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  // These entries are fixed and need no database. The codes below must keep the order of the
  // texts, since only the position ties them together: the third text belongs to BANKR.
  AddToList(display, "PRIOR YEAR COUNTY DELINQUENT");
  AddToList(display, "TAX BILL DEFERRED STATUS");
  AddToList(display, "TAX BILL BANKRUPTCIES");
  AddToList(codes, "PRIOR");
  AddToList(codes, "DEFER");
  AddToList(codes, "BANKR");
}

void LoadSchoolDistricts(TStringList* display, TStringList* codes, TStringList* displayDashed) {
  ClearLoaderLists({display, codes, displayDashed});
  // The test comes after the clearing, so a closed database leaves empty lists rather than entries
  // from an earlier load.
  if (!TaxDatabaseOpen()) return;
  TViewSchools* rows = RequiredStorage().TViewSchools_ByCreateSQL(
      "from View_Schools WHERE SchoolDistrict <> '00000' Order by SchoolDistrict");
  for (int i = 0; i < rows->Count(); ++i) AddSchool(*rows->GetItem(i), display, codes, displayDashed);
}

void LoadSchoolDistrictsForUnit(const std::string& taxUnit, TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  TStorage& storage = RequiredStorage();
  // Starts from the unit's links and looks each school up by its key, so the order is that of the
  // links' district codes and every link costs one further read.
  TQvUnitschools* links = storage.TQvUnitschools_ByCreateFirstPage(
      LoaderEveryRow, "TaxUnit = " + TSystaxunitcodeDomain_AsSqlString(taxUnit), "SchoolDistrict");
  for (int i = 0; i < links->Count(); ++i) {
    const TCustomViewSchool* school = storage.TViewSchools_ByPK(links->GetItem(i)->GetSchooldistrict());
    // A link whose school is not found is passed over in both lists, which keeps their indexes
    // aligned. Null stands for the dashed list, which this loader does not offer.
    if (school) AddSchool(*school, display, codes, nullptr);
  }
}

// Unlike the string-list version, this one leaves the list untouched when it already holds the
// unit's schools, so refreshing it does not disturb the user's selection.
void LoadSchoolDistrictsForUnit(const std::string& taxUnit, IKeyValueList& list) {
  if (!TaxDatabaseOpen()) {
    list.Clear();
    return;
  }
  // The selection has to be noted before Clear, because it is set again once the list has been
  // refilled.
  const std::string selected = list.SelectedKey();
  TViewSchools* rows = RequiredStorage().TViewSchools_ByCreateFirstPage(
      LoaderEveryRow,
      "schooldistrict in (select schooldistrict from qv_unitschools where taxunit=" +
          TSystaxunitcodeDomain_AsSqlString(taxUnit) + ")",
      "SchoolDistrict");
  // Equal counts plus every row's code found among the keys mean the same set, as long as the
  // codes are distinct. Order and names play no part: keys 00010, 00020 match rows 00020, 00010,
  // while a third row forces a rebuild.
  bool same = list.Count() == rows->Count();
  for (int i = 0; same && i < rows->Count(); ++i) {
    bool found = false;
    for (int k = 0; !found && k < list.Count(); ++k) found = list.Key(k) == rows->GetItem(i)->GetSchooldistrict();
    same = found;
  }
  if (same) return;
  // Clearing, refilling and selecting again happen inside one update bracket, so BeginUpdate must
  // be matched by EndUpdate on the way out.
  list.BeginUpdate();
  list.Clear();
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewSchool& row = *rows->GetItem(i);
    list.AddKeyValue(CodeAndText(row.GetSchooldistrict(), 8, row.GetSchoolname(), 38), row.GetSchooldistrict());
  }
  // Possible only after the keys are back in the list. The former school may not belong to the new
  // unit, so its key need not be among them.
  list.SelectKey(selected);
  list.EndUpdate();
}

void LoadTaxUnits(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  // Unit '000' is left out in the query itself, so neither list gets an entry for it and the
  // indexes need no correction.
  TViewTaxunits* rows =
      RequiredStorage().TViewTaxunits_ByCreateSQL("from View_TaxUnits WHERE TaxUnit <> '000' Order by TaxUnit");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxunit& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetTaxunit(), 6, row.GetUnitname(), 36));
    AddToList(codes, row.GetTaxunit());
  }
}

void LoadVillages(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  // Leaves village '000' out; LoadVillageCode is the loader to use when that row is wanted too.
  AddVillages(RequiredStorage().TViewVillages_ByCreateFirstPage(LoaderEveryRow, "VillageCode <> '000'", "VillageCode"),
              display, codes);
}

void LoadVillageCode(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  // No condition here, so village '000' is listed as well if the view has it.
  AddVillages(RequiredStorage().TViewVillages_ByCreateSQL(" from View_villages order by villagecode"), display, codes);
}

void LoadTaxAuthorities(TStringList* display, TStringList* codes, bool excludeAdminFee, TStringList* descriptions,
                        bool addAll, bool includeSpecial) {
  ClearLoaderLists({display, codes, descriptions});
  if (!TaxDatabaseOpen()) return;
  std::vector<std::string> conditions;
  // Both spellings of the code are shut out. Being joined by "and", the pair can stand as one
  // condition in the clause.
  if (excludeAdminFee) conditions.push_back("AuthorityCode <> 'ADMIN FEE' and AuthorityCode <> 'ADMINFEE'");
  // This flag works the other way round from excludeAdminFee: false adds a condition. With
  // excludeAdminFee false and includeSpecial false the clause is " where AuthorityCode <>
  // 'SPECIAL'"; with includeSpecial true as well there is no clause at all.
  if (!includeSpecial) conditions.push_back("AuthorityCode <> 'SPECIAL'");
  TViewTaxauthorities* rows = RequiredStorage().TViewTaxauthorities_ByCreateSQL(
      " from view_taxauthorities" + LoaderWhereClause(conditions) + " order by uisortorder ");
  // "ALL" goes into every list before the rows, so the lists stay in step: it takes index 0 and
  // the first authority index 1.
  if (addAll)
    for (TStringList* list : {display, codes, descriptions}) AddToList(list, "ALL");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxauthority& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetAuthoritycode(), 13, row.GetDescription(), 43));
    AddToList(codes, row.GetAuthoritycode());
    AddToList(descriptions, row.GetDescription());
  }
}

void LoadTaxDistrictCategories(TStringList* display, TStringList* codes, TStringList* descriptions) {
  ClearLoaderLists({display, codes, descriptions});
  if (!TaxDatabaseOpen()) return;
  // Sorted by UIDescription although the lines show the category and its Description, so the
  // visible texts need not be in alphabetical order.
  TViewTaxdistrictcategories* rows = RequiredStorage().TViewTaxdistrictcategories_ByCreateSQL(
      " from view_taxdistrictcategories order by uidescription ");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxdistrictcategory& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetCategory(), 13, row.GetDescription(), 43));
    AddToList(codes, row.GetCategory());
    AddToList(descriptions, row.GetDescription());
  }
}

void LoadSRSIDs(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  TViewSpatialRefSys* rows = RequiredStorage().TViewSpatialRefSys_ByCreateSQL(" from View_Spatial_Ref_Sys order by Srid");
  for (int i = 0; i < rows->Count(); ++i) {
    const std::string srid = std::to_string(rows->GetItem(i)->GetSrid());
    // Built by hand without a fixed width: the number, three spaces and the authority name, so
    // names after numbers of different length do not line up.
    AddToList(display, srid + "   " + rows->GetItem(i)->GetAuthName());
    AddToList(codes, srid);
  }
}

void LoadCalcMethods(TStringList* display, TStringList* codes, bool excludeMethodA) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  TViewTaxcalcmethods* rows =
      RequiredStorage().TViewTaxcalcmethods_ByCreateSQL(" from view_taxcalcmethods order by uidescription ");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxcalcmethod& row = *rows->GetItem(i);
    // Skipped before anything is added, so both lists miss the method together. Only a code of
    // exactly "A" is meant.
    if (excludeMethodA && row.GetCalculationmethod() == "A") continue;
    AddToList(display, CodeAndText(row.GetCalculationmethod(), 4, row.GetDescription(), 34));
    AddToList(codes, row.GetCalculationmethod());
  }
}

void LoadDisbursesTo(TStringList* descriptions, TStringList* codes, TStringList* nameLines) {
  ClearLoaderLists({descriptions, codes, nameLines});
  if (!TaxDatabaseOpen()) return;
  TViewTaxesdisburseto* rows =
      RequiredStorage().TViewTaxesdisburseto_ByCreateSQL(" from view_taxesdisburseto order by uidescription ");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxesdisburseto& row = *rows->GetItem(i);
    // No combined code-and-text line is built here. The three lists carry separate columns of the
    // same row, so a caller picks by description and takes the code at the same index.
    AddToList(descriptions, row.GetUidescription());
    AddToList(codes, row.GetDisburseto());
    AddToList(nameLines, row.GetNameLine1());
  }
}

void LoadTaxDistrictCodes(TStringList* descriptions, TStringList* codes) {
  ClearLoaderLists({descriptions, codes});
  if (!TaxDatabaseOpen()) return;
  // Only districts that can use a multiplier are offered; LoadAllTaxDistricts lists the others
  // too.
  TViewDistrictcodes* rows = RequiredStorage().TViewDistrictcodes_ByCreateSQL(
      " from view_districtcodes where CanUseMultiplierYN='Y' order by UIDescription");
  for (int i = 0; i < rows->Count(); ++i) {
    AddToList(descriptions, rows->GetItem(i)->GetUidescription());
    AddToList(codes, rows->GetItem(i)->GetDistrictcode());
  }
}

void LoadAllTaxDistricts(TStringList* descriptions, TStringList* display, TStringList* codes,
                         TStringList* multipliers) {
  ClearLoaderLists({descriptions, display, codes, multipliers});
  // Reads every district whatever its flag, and goes to the storage without asking TaxDatabaseOpen
  // first.
  TViewDistrictcodes* rows = RequiredStorage().TViewDistrictcodes_ByCreateFirstPage(LoaderEveryRow, "", "DistrictCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewDistrictcode& row = *rows->GetItem(i);
    AddToList(descriptions, row.GetDescription());
    AddToList(display, CodeAndText(row.GetDistrictcode(), 8, row.GetDescription(), 38));
    AddToList(codes, row.GetDistrictcode());
    // Joins the code and the multiplier flag with "=", so a caller showing all districts can still
    // tell which may use a multiplier.
    AddToList(multipliers, CodeColumnText(row.GetDistrictcode(), "=", 6, row.GetCanusemultiplieryn(), 7));
  }
}

void LoadPropertyClass(TStringList* display, TStringList* codes, bool excludeRetired, bool excludeFromTaxBills) {
  ClearLoaderLists({display, codes});
  if (!TaxDatabaseOpen()) return;
  std::vector<std::string> conditions;
  // In SQL a null flag is not unequal to 'Y', so this condition also drops classes whose RetiredYN
  // is null; the same holds for the tax bill flag below. With both arguments false every class is
  // listed.
  if (excludeRetired) conditions.push_back("RetiredYN <> 'Y'");
  if (excludeFromTaxBills) conditions.push_back("ExcludeFromTaxBillsYN <> 'Y'");
  TViewClasses* rows = RequiredStorage().TViewClasses_ByCreateSQL(" from View_Classes" + LoaderWhereClause(conditions) +
                                                                " order by propertyclass");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewClasse& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetPropertyclass(), 6, row.GetClassDesc(), 31));
    AddToList(codes, row.GetPropertyclass());
  }
}

void LoadCategoryCodes(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  // The condition "1=1" is true for every row, so no category is filtered out.
  TViewContactcategories* rows = RequiredStorage().TViewContactcategories_ByCreateFirstPage(99999, "1=1", "CategoryCode");
  for (int i = 0; i < rows->Count(); ++i) {
    // The trimmed code goes into both lists, so a caller comparing an entry with the raw column
    // value has to trim that value too.
    const std::string code = Trim(rows->GetItem(i)->GetCategorycode());
    AddToList(display, code + "   " + Trim(rows->GetItem(i)->GetDescription()));
    AddToList(codes, code);
  }
}

void LoadEscrowAgents(TStringList* display, TStringList* codes, TStringList* names) {
  ClearLoaderLists({display, codes, names});
  if (!TaxDatabaseOpen()) return;
  // Agents are sorted by name for picking; the agent code settles the order of agents with the
  // same name.
  TViewEpaymentagents* rows =
      RequiredStorage().TViewEpaymentagents_ByCreateSQL(" from View_EPaymentAgents order by Name_Line1, AgentCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewEpaymentagent& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetAgentcode(), 8, row.GetNameLine1(), 38));
    AddToList(codes, row.GetAgentcode());
    AddToList(names, row.GetNameLine1());
  }
}

void LoadAllLevyXs(TStringList* names, TStringList* display, TStringList* codes, bool onlyXNPHP) {
  ClearLoaderLists({names, display, codes});
  TViewLevyxcodes* rows = RequiredStorage().TViewLevyxcodes_ByCreateFirstPage(LoaderEveryRow, "", "LevyXCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewLevyxcode& row = *rows->GetItem(i);
    // The method is tested here rather than in the query, so all rows are read either way.
    // Skipping before the first AddToList keeps the three lists aligned.
    if (onlyXNPHP && row.GetLevyxmethod() != "XNPHP") continue;
    AddToList(names, row.GetLevyxname());
    AddToList(display, CodeAndText(row.GetLevyxcode(), 8, row.GetLevyxname(), 48));
    AddToList(codes, row.GetLevyxcode());
  }
}

void LoadAllLevyXMethods(TStringList* names, TStringList* display, TStringList* codes) {
  ClearLoaderLists({names, display, codes});
  // Lists the methods themselves, not the codes that use them, in the order of their own code and
  // without a filter.
  TLevyxcodemethods* rows = RequiredStorage().TLevyxcodemethods_ByCreateFirstPage(LoaderEveryRow, "", "LevyXCodeMethod");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomLevyxcodemethod& row = *rows->GetItem(i);
    AddToList(names, row.GetLevyxmethodname());
    AddToList(display, CodeAndText(row.GetLevyxcodemethod(), 8, row.GetLevyxmethodname(), 48));
    AddToList(codes, row.GetLevyxcodemethod());
  }
}

void LoadTIFACodes(TStringList* descriptions, TStringList* codes) {
  ClearLoaderLists({descriptions, codes});
  // Sorted by code although the first list shows descriptions, so a caller wanting them
  // alphabetical must move both lists together.
  TViewTifas* rows = RequiredStorage().TViewTifas_ByCreateFirstPage(LoaderEveryRow, "", "TifaCode");
  for (int i = 0; i < rows->Count(); ++i) {
    AddToList(descriptions, rows->GetItem(i)->GetUidescription());
    AddToList(codes, rows->GetItem(i)->GetTifacode());
  }
}

void LoadExemptionCertificateTypes(TStringList* codes, const std::string& taxRollType) {
  ClearLoaderLists({codes});
  // A type that is empty or blank gives no condition and so the certificates of all roll types.
  // Trimming serves only this test; otherwise the type goes into the condition as it was passed.
  const std::string where = Trim(taxRollType).empty() ? "" : "TaxRollType = " + TSystaxrollcodeDomain_AsSqlString(taxRollType);
  TTaxrollcertificatetypes* rows =
      RequiredStorage().TTaxrollcertificatetypes_ByCreateFirstPage(LoaderEveryRow, where, "CertificateTypeCode");
  // Codes are added as they come, without a check for repeats, so a code held by several rows
  // appears once for each.
  for (int i = 0; i < rows->Count(); ++i) AddToList(codes, rows->GetItem(i)->GetCertificatetypecode());
}

void LoadTaxReceiptVoidReasons(TStringList* display, TStringList* codes) {
  ClearLoaderLists({display, codes});
  // No filter applies, so every void reason is offered, in the order of its code.
  TTaxreceiptvoidreasons* rows =
      RequiredStorage().TTaxreceiptvoidreasons_ByCreateFirstPage(LoaderEveryRow, "", "ReceiptVoidCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomTaxreceiptvoidreason& row = *rows->GetItem(i);
    AddToList(display, CodeAndText(row.GetReceiptvoidcode(), 4, row.GetReceiptvoiddescription(), 54));
    AddToList(codes, row.GetReceiptvoidcode());
  }
}
