/*
 * Remembers where each parcel's summary line stood, to refuse a second one and to refuse details
 * without any. Start empties the lists for a new run, and a parcel's summary must be added before
 * its details are checked.
 */
#include "importexport/importer/roll_parcels.h"

#include <stdexcept>

void TRollParcels::Start(bool checkDetails) {
  FSummaries.clear();
  FSummaryFiles.clear();
  FCheckDetails = checkDetails;
}

void TRollParcels::AddSummary(const std::string& parcel, const std::string& file, int64_t line) {
  // An existing entry is left as it was, so the message can name the first place.
  const auto [found, isNew] = FSummaries.emplace(parcel, TSummaryLine{file, line});
  if (!isNew)
    throw std::runtime_error("Parcel " + parcel + " is listed twice: first " +
                             (found->second.File == file ? "on" : "in " + found->second.File + ",") + " line " +
                             std::to_string(found->second.Line));
  // Separators at both ends let only whole names match: "A.TXT" is not found in "BA.TXT".
  const std::string listed = ", " + FSummaryFiles + ", ";
  if (listed.find(", " + file + ", ") == std::string::npos)
    FSummaryFiles += (FSummaryFiles.empty() ? "" : ", ") + file;
}

void TRollParcels::CheckDetail(const std::string& parcel) const {
  if (!FCheckDetails || FSummaries.count(parcel)) return;
  throw std::runtime_error("Parcel " + parcel + " has no summary line" +
                           (FSummaryFiles.empty() ? std::string() : " in " + FSummaryFiles));
}
