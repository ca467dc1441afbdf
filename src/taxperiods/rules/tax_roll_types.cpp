#include "taxperiods/rules/tax_roll_types.h"

#include <algorithm>

#include "ground/values/text_basics.h"
#include "data/models/rows/taxrolltypes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"

void TTblTaxRollTypesBusinessRules::LoadDataToMemTable(std::vector<std::string>& codes,
                                                       std::vector<std::string>& display) {
  TTaxrolltypes* rows = RequiredStorage().TTaxrolltypes_ByCreateFirstPage(2147483647, "", "TaxRollCode");
  MemTable.clear();
  codes.clear();
  display.clear();
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomTaxrolltype& row = *rows->GetItem(i);
    TTblTaxRollTypes type;
    type.TaxRollCode = row.GetTaxrollcode();
    type.Description = row.GetDescription();
    type.CodeandDescription = (type.TaxRollCode + " - " + type.Description).substr(0, 46);
    type.AllowLeased = row.GetAllowlease();
    type.InheritYN = row.GetInherentyn();
    type.Certificaterequired = row.GetCertificaterequired();
    codes.push_back(type.TaxRollCode);
    display.push_back(type.CodeandDescription);
    MemTable.push_back(std::move(type));
  }
  Current = MemTable.empty() ? -1 : 0;
}

TTaxRollTypeEntry TTblTaxRollTypesBusinessRules::LoadData() const {
  if (Current < 0 || Current >= static_cast<int>(MemTable.size()) || Mode == mAdd) return {};
  const TTblTaxRollTypes& row = MemTable[Current];
  return {row.TaxRollCode, row.Description, row.CertificaterequiredYnBool(), row.AllowLeased == "Y"};
}

void TTblTaxRollTypesBusinessRules::SaveData(const TTaxRollTypeEntry& entry) {
  TTblTaxRollTypes* row = nullptr;
  if (Mode == mEdit && Current >= 0 && Current < static_cast<int>(MemTable.size())) {
    row = &MemTable[Current];
  } else if (Mode == mAdd) {
    row = &MemTable.emplace_back();
    row->InheritYN = "N";
    Current = static_cast<int>(MemTable.size()) - 1;
  }
  if (row == nullptr) return;
  row->TaxRollCode = entry.TaxRollCode;
  row->Description = entry.Description;
  row->SetCertificaterequiredYnBool(entry.Certificaterequired);
  row->AllowLeased = entry.AllowLeased ? "Y" : "N";
}

bool TTblTaxRollTypesBusinessRules::CanEdit() const {
  return Current < 0 || Current >= static_cast<int>(MemTable.size()) || MemTable[Current].InheritYN != "Y";
}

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
  if (Mode != mAdd) return true;
  return std::none_of(MemTable.begin(), MemTable.end(),
                      [&code](const TTblTaxRollTypes& row) { return row.TaxRollCode == code; });
}

bool TTblTaxRollTypesBusinessRules::CanDelete(const std::string& code, std::string& message) const {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("select first 1 1 from VIEW_CLASSES where TAXROLLCODE = :CODE");
  query->ParamByName("CODE").SetString(code);
  query->Execute();
  if (query->Eof()) return true;
  message = "Cannot delete: TaxRollCode is referenced in classes table.";
  return false;
}

void TTblTaxRollTypesBusinessRules::Delete(const std::string& code, std::vector<std::string>& codes,
                                           std::vector<std::string>& display) {
  auto row = std::find_if(MemTable.begin(), MemTable.end(),
                          [&code](const TTblTaxRollTypes& type) { return type.TaxRollCode == code; });
  if (row == MemTable.end()) return;
  DeletedCodes.push_back(code);
  MemTable.erase(row);
  auto item = std::find(codes.begin(), codes.end(), code);
  if (item != codes.end()) {
    const auto index = item - codes.begin();
    codes.erase(item);
    if (index < static_cast<decltype(index)>(display.size())) display.erase(display.begin() + index);
  }
  Current = MemTable.empty() ? -1 : 0;
}

void TTblTaxRollTypesBusinessRules::SaveDataFrommemTable() {
  TStorage& storage = RequiredStorage();
  TUnitOfWork work(storage);
  TTaxrolltypes& rows = *storage.TaxrolltypesWorking;
  for (const std::string& code : DeletedCodes)
    if (storage.TCustomTaxrolltype_ByPK(code) != nullptr) rows.DeletePK(code);
  for (const TTblTaxRollTypes& type : MemTable) {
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
