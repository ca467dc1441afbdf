#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "taxrules/rules/base/vns_constants.h"

// What an import needs and what a reader supplies, as a set.
class TVNSImportTargets {
 public:
  constexpr TVNSImportTargets() = default;
  constexpr TVNSImportTargets(std::initializer_list<TVNSImportTarget> targets) {
    for (TVNSImportTarget target : targets) Include(target);
  }
  constexpr void Include(TVNSImportTarget target) { bits_ |= Bit(target); }
  constexpr bool Contains(TVNSImportTarget target) const { return (bits_ & Bit(target)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool Shares(TVNSImportTargets other) const { return (bits_ & other.bits_) != 0; }
  constexpr void Exclude(TVNSImportTargets other) { bits_ &= ~other.bits_; }
  constexpr bool operator==(const TVNSImportTargets&) const = default;

 private:
  static constexpr uint32_t Bit(TVNSImportTarget target) { return 1u << static_cast<unsigned>(target); }
  uint32_t bits_ = 0;
};

// The staging table of a target: IMP_TSUM for parcels, bills and values,
// IMP_CONTACT for names, IMP_LEGAL for legals, empty for the others.
std::string TargetTableName(TVNSImportTarget target);

class TVNSChildASCIIImporter;

// A reader class: how to make one, what it supplies and which map entries it
// accepts (in place of a class reference).
struct TVNSImportReaderClass {
  std::string Name;
  std::function<std::unique_ptr<TVNSChildASCIIImporter>()> Create;
  TVNSImportTargets Targets;  // GetTargets
  std::function<bool(const std::string& mask)> PermitFilename;  // none: every mask
};

// The class of a reader type (its header included where this is used).
template <class Reader>
TVNSImportReaderClass ReaderClassOf(const char* name, TVNSImportTargets targets = {}) {
  return {name, [] { return std::make_unique<Reader>(); }, targets, nullptr};
}

// One entry of an importer's file map: files matching the mask go to the
// staging table through the reader class.
struct TVNSImportFileMapEntry {
  std::string Mask;
  std::string Table;
  const TVNSImportReaderClass* Reader = nullptr;
};

// The entries one parse pass reads, in map order: an entry is skipped when
// its reader supplies targets none of which is still required, or refuses
// the mask; a reader without targets is always read. What a read entry
// supplies is no longer required.
std::vector<const TVNSImportFileMapEntry*> EntriesToRead(const std::vector<TVNSImportFileMapEntry>& fileMap,
                                                         TVNSImportTargets required);
