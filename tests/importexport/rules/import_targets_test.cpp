/*
 * Checks which staging table belongs to an import target and which readers are picked for the
 * targets a load requires. The map holds pointers to the reader classes, so these have to outlive
 * it.
 */
#include "importexport/rules/importer/import_targets.h"

#include <gtest/gtest.h>

namespace {

using T = TVNSImportTarget;

TEST(ImportTargets, StagingTableOfEachTarget) {
  // Parcels, bills and values share one summary table. An empty name means that the target has no
  // staging table here.
  const std::pair<T, const char*> cases[] = {
      {T::itParcels, "IMP_TSUM"}, {T::itBills, "IMP_TSUM"}, {T::itValues, "IMP_TSUM"}, {T::itNames, "IMP_CONTACT"},
      {T::itLegals, "IMP_LEGAL"}, {T::itBillDetails, ""},   {T::itRecordings, ""},     {T::itAddrs, ""}};
  for (const auto& [target, table] : cases) EXPECT_EQ(TargetTableName(target), table);
}

TEST(ImportTargets, ReadersAreChosenByWhatIsStillRequired) {
  const TVNSImportReaderClass summary{"TSUM", nullptr, {T::itParcels, T::itBills, T::itNames}, nullptr};
  const TVNSImportReaderClass altSummary{"TSUM2", nullptr, {T::itParcels, T::itBills}, nullptr};
  const TVNSImportReaderClass details{"TDET", nullptr, {T::itBillDetails}, nullptr};
  const TVNSImportReaderClass legal{"LEGAL", nullptr, {T::itLegals}, nullptr};
  const TVNSImportReaderClass anything{"ANY", nullptr, {}, nullptr};
  const TVNSImportReaderClass picky{
      "PICKY", nullptr, {T::itLegals}, [](const std::string& mask) { return mask != "LEGAL*.*"; }};
  const std::vector<TVNSImportFileMapEntry> map = {
      {"TSUM*.*", "IMP_TSUM", &summary}, {"SUM2*.*", "IMP_TSUM", &altSummary}, {"TDET*.*", "IMP_TDET", &details},
      {"LEGAL*.*", "IMP_LEGAL", &picky}, {"LGL*.*", "IMP_LEGAL", &legal},      {"NOTES*.*", "IMP_NOTES", &anything},
      {"X*.*", "IMP_X", nullptr}};
  struct Case {
    const char* name;
    TVNSImportTargets required;
    std::vector<std::string> read;
  };
  // The map is walked in order, and a target that one reader supplies is no longer required of the
  // next. With bills required, TSUM is taken and SUM2 is then passed over. PICKY refuses its own
  // mask, so legals fall to the later LGL entry. A reader without targets is read in every case,
  // and an entry without a reader is skipped.
  const Case cases[] = {
      {"a full roll",
       {T::itParcels, T::itBills, T::itNames, T::itBillDetails, T::itLegals},
       {"TSUM", "TDET", "LEGAL", "ANY"}},
      {"bills only", {T::itBills}, {"TSUM", "ANY"}},
      {"details only", {T::itBillDetails}, {"TDET", "ANY"}},
      {"nothing required", {}, {"ANY"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> read;
    for (const TVNSImportFileMapEntry* entry : EntriesToRead(map, c.required)) read.push_back(entry->Reader->Name);
    EXPECT_EQ(read, c.read) << c.name;
  }
}

}  // namespace
