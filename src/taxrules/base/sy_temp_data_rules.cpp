/*
 * Stores a list of keys under one generated number and builds the sub-select that reads them back.
 * SaveFromList has to succeed first; until then KeysSelect asks for TempDataID = -1.
 */
#include "taxrules/base/sy_temp_data_rules.h"

#include <set>
#include <stdexcept>

#include "platform/db/statement.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "storage/work_guards.h"

int32_t TTblSyTempDataBusinessRules::SaveFromList(const std::vector<std::string>& keys) {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("Key lists need the tax storage");
  TProcedureWork work(*storage);
  const int32_t id = storage->GenID("sy_temp_data_id", 1);
  auto insert = storage->GetNewQuery();
  insert->SetSql("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (:TempDataID, :KeyValue)");
  std::set<std::string> stored;
  for (const std::string& key : keys) {
    // insert answers false for a key already seen, so A, B, A writes two rows.
    if (!stored.insert(key).second) continue;
    insert->ParamByName("TempDataID").SetInt32(id);
    insert->ParamByName("KeyValue").SetString(key);
    insert->Execute();
  }
  work.Apply();
  // Set only after Apply, so a failed save leaves KeysSelect on the previous list.
  FTempDataID = id;
  return id;
}

std::string TTblSyTempDataBusinessRules::KeysSelect() const {
  return "Select KeyValue from sy_temp_data where TempDataID = " + std::to_string(FTempDataID);
}
