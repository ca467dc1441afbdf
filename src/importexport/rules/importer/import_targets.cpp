/*
 * Names the staging table of a target and picks the file map entries one pass needs.
 */
#include "importexport/rules/importer/import_targets.h"

std::string TargetTableName(TVNSImportTarget target) {
  switch (target) {
    case TVNSImportTarget::itParcels:
    case TVNSImportTarget::itBills:
    case TVNSImportTarget::itValues:
      return "IMP_TSUM";
    case TVNSImportTarget::itNames:
      return "IMP_CONTACT";
    case TVNSImportTarget::itLegals:
      return "IMP_LEGAL";
    default:
      return {};
  }
}

std::vector<const TVNSImportFileMapEntry*> EntriesToRead(const std::vector<TVNSImportFileMapEntry>& fileMap,
                                                         TVNSImportTargets required) {
  std::vector<const TVNSImportFileMapEntry*> entries;
  for (const TVNSImportFileMapEntry& entry : fileMap) {
    if (!entry.Reader) continue;
    const TVNSImportReaderClass& reader = *entry.Reader;
    if (!reader.Targets.Empty() && !reader.Targets.Shares(required)) continue;
    if (reader.PermitFilename && !reader.PermitFilename(entry.Mask)) continue;
    // Points into `fileMap`, which must outlive the result unchanged.
    entries.push_back(&entry);
    // `required` is a copy, so the caller's set stays whole. With parcels and names required, a
    // reader of parcels leaves names, and a second reader of parcels alone is skipped.
    required.Exclude(reader.Targets);
  }
  return entries;
}
