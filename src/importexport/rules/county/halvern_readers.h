#pragma once

#include <string>

#include "importexport/rules/county/county_reader.h"

// The readers of the Halvern County files: TRAMST.ASC (322 characters a
// line), TRADET.ASC (73) and TRADES.ASC (77).
class TVNSHalvernTRAMST : public TVNSCountyReader {
 public:
  TVNSHalvernTRAMST() : TVNSCountyReader(5, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

class TVNSHalvernTRADET : public TVNSCountyReader {
 public:
  TVNSHalvernTRADET() : TVNSCountyReader(5, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

class TVNSHalvernTRADES : public TVNSCountyReader {
 public:
  TVNSHalvernTRADES() : TVNSCountyReader(1, 14) {}
  void ImportRow(const std::string& line) override;
  static const TVNSImportReaderClass Class;
};

// The class a parcel number makes of a translated class: 99999 in
// characters 3-7 turns 201 into 251; an IFT certificate makes 352 on
// 888888 parcels (characters 3-8) and 305 elsewhere.
std::string HalvernClass(const std::string& parcel, const std::string& translated, bool ift);
// The special district of a parcel number: OPRAN for 66666 in characters
// 3-7, OPRAF for 55555, else empty.
std::string HalvernSpecialDistrict(const std::string& parcel);
