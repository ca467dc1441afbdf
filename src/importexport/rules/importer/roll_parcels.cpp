/*
 * Remembers where each parcel's summary line stood and raises an error for a second summary or for
 * a detail without one. Start empties it for a new roll, and summaries must be added before their
 * details are checked.
 */
#include "importexport/rules/importer/roll_parcels.h"

#include <algorithm>
#include <stdexcept>

void TRollParcels::Start(bool checkDetails) {
  FSummaries.clear();
  FSummaryFiles.clear();
  FCheckDetails = checkDetails;
}

void TRollParcels::AddSummary(const std::string& parcel, const std::string& file, int64_t line) {
  const auto [found, isNew] = FSummaries.emplace(parcel, TSummaryLine{file, line});
  if (!isNew)
    throw std::runtime_error("Parcel " + parcel + " is listed twice: first " +
                             (found->second.File == file ? "on" : "in " + found->second.File + ",") + " line " +
                             std::to_string(found->second.Line));
  if (std::find(FSummaryFiles.begin(), FSummaryFiles.end(), file) == FSummaryFiles.end())
    FSummaryFiles.push_back(file);
}

void TRollParcels::CheckDetail(const std::string& parcel) const {
  if (!FCheckDetails || FSummaries.count(parcel)) return;
  std::string files;
  for (const std::string& file : FSummaryFiles) files += (files.empty() ? " in " : ", ") + file;
  throw std::runtime_error("Parcel " + parcel + " has no summary line" + files);
}

std::string TRollParcels::SummaryFile(const std::string& parcel) const {
  const auto found = FSummaries.find(parcel);
  return found == FSummaries.end() ? std::string() : found->second.File;
}
