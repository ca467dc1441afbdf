/*
 * Keeps a user's defaults as text in the user option file, in one section per database. Both
 * reading and writing ask for the section name anew each time, so after a change of database the
 * next call already uses the other section. An empty section name is the sign that nothing can be
 * read or written.
 */
#include "taxrules/rules/userdefaults/qv_user_options.h"

#include <limits>

#include "foundation/services/options/option_files.h"
#include "ground/values/number_texts.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

TQvUserOptions::TQvUserOptions() = default;
TQvUserOptions::~TQvUserOptions() = default;

std::string TQvUserOptions::DefaultsSection() {
  TStorage* storage = Storage();
  if (!storage || !storage->Database().Connected() || !UserOptionsFile) return {};
  return "Defaults-" + storage->Database().DatabaseName();
}

std::string TQvUserOptions::ReadDefault(const std::string& key) {
  const std::string section = DefaultsSection();
  if (section.empty()) return {};
  return UserOptionsFile->ReadString(section, key, "");
}

void TQvUserOptions::WriteDefault(const std::string& key, const std::string& value) {
  const std::string section = DefaultsSection();
  if (section.empty()) return;
  UserOptionsFile->WriteString(section, key, value);
}

int TQvUserOptions::GetDefaultPaymentMethod() {
  if (DefaultsSection().empty()) return -1;
  int64_t value = 0;
  // A number that does not fit an int, such as 3000000000, gives -1 here instead of being cut by
  // the cast below.
  if (!TryParseInteger(ReadDefault("PaymentMethod"), value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return -1;
  return static_cast<int>(value);
}

void TQvUserOptions::SetDefaultPaymentMethod(int value) { WriteDefault("PaymentMethod", std::to_string(value)); }

TVNSTaxUnitVillage& TQvUserOptions::GetDefaultTaxUnitVillage() {
  if (!FTaxUnitVillage) FTaxUnitVillage = std::make_unique<TVNSTaxUnitVillage>();
  // Each call hands out the same object, so a reference kept from an earlier call shows the new
  // unit too.
  FTaxUnitVillage->SetTaxunit(GetDefaultTaxUnit());
  return *FTaxUnitVillage;
}
