/*
 * Derives a staged row's state from two stored columns, the applied flag and the status. Only "Y"
 * counts as applied; any other flag value reads as not applied.
 */
#include "importexport/rules/batches/vns_imp_tsum.h"

bool TVNSImpTSum::GetApplied() const {
  return GetAppliedyn() == "Y";
}

void TVNSImpTSum::SetApplied(bool value) {
  SetAppliedyn(value ? "Y" : "N");
}

std::string TVNSImpTSum::GetStatusDesc() const {
  struct TDescription {
    const char* status;
    const char* pending;
    const char* applied;
  };
  static constexpr TDescription descriptions[] = {
      {"C", "Rejected", "Rejected (applied)"},
      {"E", "Error", "Error (applied)"},
      {"F", "Pending (changes)", "Applied (changes)"},
      {"P", "Pending", "Applied (no change)"},
      {"S", "Skipped", "Skipped (applied)"},
  };
  // Status F gives "Pending (changes)" before the row is applied and "Applied (changes)"
  // afterwards; a status outside the table gives an empty text.
  for (const TDescription& description : descriptions)
    if (GetStatus() == description.status) return GetApplied() ? description.applied : description.pending;
  return {};
}
