/*
 * Runs three updates in turn with the same two codes bound by name, each in a query of its own. No
 * commit or rollback is called here, so when a later update throws, the earlier ones are left to
 * the caller.
 */
#include "admin/rules/property_class_move.h"

#include "ground/db/statement.h"
#include "data/storage/storage.h"

void MovePropertyClass(TStorage& storage, const std::string& oldClass, const std::string& newClass) {
  for (const char* sql : {"update PARCELS set PROPERTYCLASS = :NEWCLASS where PROPERTYCLASS = :OLDCLASS",
                          "update PARCELS set PREVIOUSCLASS = :NEWCLASS where PREVIOUSCLASS = :OLDCLASS",
                          "update PARCELVALUES set PROPERTYCLASS = :NEWCLASS where PROPERTYCLASS = :OLDCLASS"}) {
    std::unique_ptr<db::Statement> update = storage.GetNewQuery();
    update->SetSql(sql);
    update->ParamByName("NEWCLASS").SetString(newClass);
    update->ParamByName("OLDCLASS").SetString(oldClass);
    update->Execute();
    update->Close();
  }
}
