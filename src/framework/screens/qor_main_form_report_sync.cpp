/*
 * Fills a user's empty option sections from the application's options, and erases those sections
 * on request, for a fixed list of section names. AppCode picks the names from a table into
 * SectionNames, and SyncReports and ClearReports walk that array once the base class has done its
 * own part. SaveSectionNames therefore has to run before either of them, as it does in Execute.
 */
#include "framework/screens/qor_main_form_report_sync.h"

#include <map>
#include <vector>

#include "foundation/services/metadata/metadata_services.h"
#include "ground/values/text_basics.h"

namespace {

// The sections of each application, by position (empty: none).
const std::map<std::string, std::vector<std::string>>& ReportSyncSectionTable() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"QV",
       {"TQOROverViewForm", "TQVTaxBillViewForm", "TQVTaxReceiptForm", "TQVMasterFileForm", "TQVTaxRollSetUpForm", "",
        "Parcels", "Print Receipts", "Print Denial Receipts", "Tax Roll Setup", "Tax Bills"}},
      {"JX",
       {"TQOROverViewForm", "TQVMasterFileForm", "TQVTaxRollSetUpForm", "TJXMTBViewForm", "TQVTaxBillViewForm",
        "TQVTaxReceiptForm", "TVNSManagePAForm", "Parcels", "Print Receipts", "Print Denial Receipts",
        "Tax Roll Setup", "Tax Bills"}},
      {"WG",
       {"TQOROverViewForm", "TWGManageDelinquentTaxForm", "TWGTaxReceiptForm", "TQVMasterFileForm",
        "TQVTaxBillViewForm", "TWGPDRViewForm", "Print WG Receipts", "DELIQ Receipt", "FORFT Receipt",
        "FCLOS Receipt", "Manage Delinquent Bills", "Tax Bills"}},
  };
  return table;
}

}  // namespace

// The names are wiped first, so a code that is not in the table leaves nothing of an earlier code
// behind. QV has 11 entries: indexes 0 to 10 are set from it, with 5 empty, and 11 to 19 stay
// empty.
void TVNSMavrelMetadataSyncAppUserOptions::SaveSectionNames() {
  SectionNames.fill("");
  const auto& table = ReportSyncSectionTable();
  const auto found = table.find(AppCode);
  if (found == table.end()) return;
  for (std::size_t i = 0; i < found->second.size() && i < SectionNames.size(); ++i) SectionNames[i] = found->second[i];
}

// Overwrites whatever AppCode held before.
void TVNSMavrelMetadataSyncAppUserOptions::Execute() {
  AppCode = "QV";
  SaveSectionNames();
  TQorMavrelMetadataSyncAppUserOptions::Execute();
}

void TVNSMavrelMetadataSyncAppUserOptions::SyncReports() {
  TQorMavrelMetadataSyncAppUserOptions::SyncReports();
  TQorMetadataINIFile& appOptions = AppINIOptionsService->GetINI();
  TQorMetadataINIFile& userOptions = UserINIOptionsService->GetINI();
  for (const std::string& name : SectionNames) {
    const std::string section = Trim(name);
    if (section.empty()) continue;
    FAppValues.Clear();
    FUserValues.Clear();
    appOptions.ReadSectionValues(section, FAppValues);
    userOptions.ReadSectionValues(section, FUserValues);
    // One value is enough to keep the user's section: keys found only in the application's section
    // are not added to it.
    if (FUserValues.Count() > 0) continue;
    for (int i = 0; i < FAppValues.Count(); ++i)
      userOptions.WriteString(section, FAppValues.Names(i), FAppValues.ValueFromIndex(i));
    userOptions.UpdateFile();
  }
}

// A section erased here has no values left, so the next SyncReports fills it again.
void TVNSMavrelMetadataSyncAppUserOptions::ClearReports() {
  TQorMavrelMetadataSyncAppUserOptions::ClearReports();
  TQorMetadataINIFile& userOptions = UserINIOptionsService->GetINI();
  for (const std::string& name : SectionNames) {
    const std::string section = Trim(name);
    if (!section.empty()) userOptions.EraseSection(section);
  }
  userOptions.UpdateFile();
}
