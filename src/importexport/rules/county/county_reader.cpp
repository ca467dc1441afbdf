/*
 * Gives the county record readers their common steps: finding the parcel number in a raw line,
 * having the importer convert it, and staging rows under it. Staging goes through the parent
 * importer with the current line number, so a reader needs its parent set and a line being read.
 * The functions at the end pad codes with zeros and name the targets of each kind of file.
 */
#include "importexport/rules/county/county_reader.h"

#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/importer/custom_importer.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"

TVNSCountyReader::TVNSCountyReader(int parcelPosition, int parcelWidth)
    : FParcelPosition(parcelPosition), FParcelWidth(parcelWidth) {}

std::string TVNSCountyReader::ParcelText(const std::string& line) const {
  const size_t start = static_cast<size_t>(FParcelPosition - 1);
  // The start is checked because substr raises std::out_of_range beyond the end of the line; a
  // line that ends inside the parcel gives the part it has.
  return start < line.size() ? Trim(line.substr(start, static_cast<size_t>(FParcelWidth))) : std::string();
}

void TVNSCountyReader::GetContent(std::string& text) {
  text = ParcelText(GetFirstRawLine()) + " .. " + ParcelText(GetLastRawLine());
}

// Conversion is left to the importer's virtual method, so all rows of one import store parcels in
// the same form.
std::string TVNSCountyReader::Parcel(const std::string& text) const {
  std::string parcel;
  Parent().ConvertedParcelNum(text, parcel);
  return parcel;
}

TCustomImpTsum& TVNSCountyReader::NewSummary(const std::string& parcel) {
  return Parent().StageSummary(parcel, LineNbr());
}

TCustomImpTdet& TVNSCountyReader::NewLevyLine(const std::string& parcel) {
  return Parent().StageLevyLine(parcel, LineNbr());
}

TCustomImpLegal& TVNSCountyReader::NewLegalLine(const std::string& parcel) {
  return Parent().StageLegalLine(parcel, LineNbr());
}

TCustomImpContact* TVNSCountyReader::Stage(TCustomImpContact* contact, const std::string& parcel,
                                           const char* category) const {
  // A null contact passes straight through, so callers can hand over the parser's answer
  // unchecked.
  if (!contact) return nullptr;
  contact->SetParcelnbr(parcel);
  contact->SetSourceline(static_cast<int32_t>(LineNbr()));
  contact->SetCategory(category);
  return contact;
}

std::string ZeroFilled(const std::string& text, size_t width) {
  const std::string trimmed = Trim(text);
  // Text already at or over the width is returned whole, never cut: "12345" in width 3 stays
  // "12345".
  return trimmed.size() >= width ? trimmed : std::string(width - trimmed.size(), '0') + trimmed;
}

TVNSImportTargets SummaryTargets() {
  return {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itNames};
}
TVNSImportTargets LevyTargets() {
  return {TVNSImportTarget::itBillDetails};
}
TVNSImportTargets LegalTargets() {
  return {TVNSImportTarget::itLegals};
}
