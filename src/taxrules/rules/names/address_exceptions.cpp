/*
 * Keeps a table of street texts whose parts are given outright, loaded from the options and
 * searched by the trimmed, upper-case text. Load stores its keys in that same form, which is why
 * Find can compare them exactly. A check set from outside is asked before the table.
 */
#include "taxrules/rules/names/address_exceptions.h"

#include <memory>

#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"

void TAdrsException::Clone(const TCustomModel& source) {
  const auto& other = dynamic_cast<const TAdrsException&>(source);
  Raw = other.Raw;
  StreetDir = other.StreetDir;
  StreetName = other.StreetName;
  StreetType = other.StreetType;
  Quadrant = other.Quadrant;
}

TAdrsExceptions::TAdrsExceptions() : TCustomModels([] { return std::make_unique<TAdrsException>(); }) {}

const TAdrsException* TAdrsExceptions::Find(std::string_view text) const {
  const std::string key = UpperCase(Trim(text));
  if (key.empty()) return nullptr;
  if (FOnCheckException) {
    // A null answer from the check settles nothing: the search goes on to the loaded rows, where
    // the first of equal Raw texts wins.
    if (const TAdrsException* found = FOnCheckException(key)) return found;
  }
  for (int i = 0; i < Count(); ++i) {
    if (GetItem(i)->Raw == key) return GetItem(i);
  }
  return nullptr;
}

void TAdrsExceptions::Load(TCustomIniFile& options) {
  Clear();
  TStringList lines;
  options.ReadSectionValues("AdrsExceptions", lines);
  TStringList fields;
  for (int i = 0; i < lines.Count(); ++i) {
    Split(UpperCase(Trim(lines.ValueFromIndex(i))), ",", fields);
    const auto field = [&fields](int index) { return index < fields.Count() ? Trim(fields[index]) : std::string(); };
    TAdrsException* row = Add();
    row->Raw = UpperCase(Trim(lines.Names(i)));
    row->StreetDir = field(0);
    row->StreetName = field(1);
    row->StreetType = field(2);
    row->Quadrant = field(3);
  }
}
