/*
 * Keeps a working copy of the tax-roll types in memory, checks edits against it and writes the
 * outcome back in one go. LoadDataToMemTable fills MemTable; SaveData and Delete change that copy
 * and, for removals, DeletedCodes; SaveDataFrommemTable then carries both into storage. Current
 * picks the row shown, and Mode decides whether SaveData overwrites, appends or does nothing, so
 * the caller sets Mode before LoadData, CanSave or SaveData.
 */
#include "taxperiods/rules/tax_roll_types.h"

#include <algorithm>

#include "data/models/rows/taxrolltypes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/text_basics.h"

const TPropTable& TTblTaxRollTypes::PropTable() const {
  using T = TTblTaxRollTypes;
  // CodeandDescription has no setter because it is put together from two columns; its length of 46
  // matches the cut in CodeandDescriptionOf, and the two must change together.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Boolean, &T::GetCertificaterequiredYnBool, &T::SetCertificaterequiredYnBool>(
          "CertificaterequiredYnBool"),
      MakeProp<TPropKind::String, &T::GetCodeandDescription, nullptr>("CodeandDescription", {}, nullptr, 46),
  };
  static const TPropTable table("TTblTaxRollTypes", &TCustomTaxrolltype::PropTable(), properties);
  return table;
}

// Exactly "Y" is true; "N", an empty column or a lower-case "y" all read as false.
bool TTblTaxRollTypes::GetCertificaterequiredYnBool() const {
  return GetCertificaterequired() == "Y";
}

void TTblTaxRollTypes::SetCertificaterequiredYnBool(bool value) {
  SetCertificaterequired(BooleanToStrYN(value));
}

std::string TTblTaxRollTypes::GetCodeandDescription() const {
  return CodeandDescriptionOf(GetTaxrollcode(), GetDescription());
}

std::string TTblTaxRollTypes::CodeandDescriptionOf(const std::string& code, const std::string& description) {
  // The cut is in bytes and takes the end of the description: a code of 3 bytes and the separator
  // of 3 leave 40 for the description. A shorter text is kept whole.
  return (code + " - " + description).substr(0, 46);
}

void TTblTaxRollTypesBusinessRules::LoadDataToMemTable(std::vector<std::string>& codes,
                                                       std::vector<std::string>& display) {
  // The page size is the largest 32-bit integer, so the first page holds the whole table.
  Rows = RequiredStorage().TTaxrolltypes_ByCreateFirstPage(2147483647, "", "TaxRollCode");
  MemTable.clear();
  codes.clear();
  display.clear();
  for (int i = 0; i < Rows->Count(); ++i) {
    const TCustomTaxrolltype& row = *Rows->GetItem(i);
    TTaxRollTypeMemRow type;
    type.TaxRollCode = row.GetTaxrollcode();
    type.Description = row.GetDescription();
    type.CodeandDescription = TTblTaxRollTypes::CodeandDescriptionOf(type.TaxRollCode, type.Description);
    type.AllowLeased = row.GetAllowlease();
    type.InheritYN = row.GetInherentyn();
    type.Certificaterequired = row.GetCertificaterequired();
    // The three lists are filled in the same pass, so one index means the same type in codes,
    // display and MemTable. The move into MemTable comes last because it empties the local row.
    codes.push_back(type.TaxRollCode);
    display.push_back(type.CodeandDescription);
    MemTable.push_back(std::move(type));
  }
  Current = MemTable.empty() ? -1 : 0;
}

TTaxRollTypeEntry TTblTaxRollTypesBusinessRules::LoadData() const {
  // While adding, the page starts blank even though Current may still point at a row.
  if (Current < 0 || Current >= static_cast<int>(MemTable.size()) || Mode == mAdd) return {};
  const TTaxRollTypeMemRow& row = MemTable[Current];
  return {row.TaxRollCode, row.Description, row.Certificaterequired == "Y", row.AllowLeased == "Y"};
}

void TTblTaxRollTypesBusinessRules::SaveData(const TTaxRollTypeEntry& entry) {
  TTaxRollTypeMemRow* row = nullptr;
  // Browsing, or editing without a valid current row, leaves row null and the entry is not stored.
  if (Mode == mEdit && Current >= 0 && Current < static_cast<int>(MemTable.size())) {
    row = &MemTable[Current];
  } else if (Mode == mAdd) {
    row = &MemTable.emplace_back();
    row->InheritYN = "N";
    // The new row becomes the current one. Mode stays mAdd, so the caller has to leave it before
    // saving the same entry again, or a second row is appended.
    Current = static_cast<int>(MemTable.size()) - 1;
  }
  if (row == nullptr) return;
  row->TaxRollCode = entry.TaxRollCode;
  row->Description = entry.Description;
  row->Certificaterequired = BooleanToStrYN(entry.Certificaterequired);
  row->AllowLeased = entry.AllowLeased ? "Y" : "N";
}

bool TTblTaxRollTypesBusinessRules::CanEdit() const {
  // With no current row there is nothing to protect, so editing is allowed.
  return Current < 0 || Current >= static_cast<int>(MemTable.size()) || MemTable[Current].InheritYN != "Y";
}

// The checks don't stop at the first failure: adding a code that exists with a blank description
// gives two messages, in the order tested here.
bool TTblTaxRollTypesBusinessRules::CanSave(const std::string& code, const std::string& description) {
  Messages.clear();
  if (!IsTaxRollCodeUnique(code))
    Messages.emplace_back("This Tax Roll Code is already defined.  Please enter a different tax roll code.");
  if (Trim(code).empty()) Messages.emplace_back("You must enter a tax roll code before you may save this record.");
  if (Trim(description).empty())
    Messages.emplace_back("You must enter a Tax Roll Type description before you may save this record.");
  return Messages.empty();
}

bool TTblTaxRollTypesBusinessRules::IsTaxRollCodeUnique(const std::string& code) {
  // An edited row is itself in MemTable and would collide with its own code, so the comparison is
  // made for additions alone.
  if (Mode != mAdd) return true;
  return std::none_of(MemTable.begin(), MemTable.end(),
                      [&code](const TTaxRollTypeMemRow& row) { return row.TaxRollCode == code; });
}

bool TTblTaxRollTypesBusinessRules::CanDelete(const std::string& code, std::string& message) const {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select first 1 1 from VIEW_CLASSES where TAXROLLCODE = :CODE");
  query->ParamByName("CODE").SetString(code);
  query->Execute();
  // The query asks for one row at most, as existence is all that matters; an immediate end means
  // no class refers to the code. The message is left untouched in that case.
  if (query->Eof()) return true;
  message = "Cannot delete: TaxRollCode is referenced in classes table.";
  return false;
}

// Does not ask CanDelete itself; the caller does that first. An unknown code changes nothing, not
// even Current.
void TTblTaxRollTypesBusinessRules::Delete(const std::string& code, std::vector<std::string>& codes,
                                           std::vector<std::string>& display) {
  auto row = std::find_if(MemTable.begin(), MemTable.end(),
                          [&code](const TTaxRollTypeMemRow& type) { return type.TaxRollCode == code; });
  if (row == MemTable.end()) return;
  DeletedCodes.push_back(code);
  MemTable.erase(row);
  auto item = std::find(codes.begin(), codes.end(), code);
  if (item != codes.end()) {
    // The position is taken before the erase, which invalidates the iterator, and is then used to
    // drop the matching display text.
    const auto index = item - codes.begin();
    codes.erase(item);
    if (index < static_cast<decltype(index)>(display.size())) display.erase(display.begin() + index);
  }
  // The selection goes back to the first row, not to the neighbour of the deleted one.
  Current = MemTable.empty() ? -1 : 0;
}

void TTblTaxRollTypesBusinessRules::SaveDataFrommemTable() {
  TStorage& storage = RequiredStorage();
  TUnitOfWork work(storage);
  TTaxrolltypes& rows = *storage.TaxrolltypesWorking;
  // Deletions run before the writes, so a code that was removed and then added again keeps its new
  // row. A code that was added and removed before any save is not in storage, which is why it is
  // looked up first.
  for (const std::string& code : DeletedCodes)
    if (storage.TCustomTaxrolltype_ByPK(code) != nullptr) rows.DeletePK(code);
  for (const TTaxRollTypeMemRow& type : MemTable) {
    // The code is the key: a stored row is updated, otherwise a new one is added.
    TCustomTaxrolltype* row = storage.TCustomTaxrolltype_ByPK(type.TaxRollCode);
    if (row == nullptr) row = rows.Add();
    row->SetTaxrollcode(type.TaxRollCode);
    row->SetDescription(type.Description);
    row->SetAllowlease(type.AllowLeased);
    // INHERENTYN is the database's own: a new type takes its "N".
    row->SetCertificaterequired(type.Certificaterequired);
  }
  work.Apply();
}
