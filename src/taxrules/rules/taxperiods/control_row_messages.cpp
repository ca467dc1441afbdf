/*
 * Reads the bill messages of one control row from the tax storage, either as a list of texts by
 * type or as the ids of one type. Both functions run the same query afresh on each call and raise
 * std::logic_error when no storage is available.
 */
#include "taxrules/rules/taxperiods/control_row_messages.h"

#include <stdexcept>

#include "ground/values/string_list.h"
#include "data/models/views/view_taxes_taxbillmessage.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

TViewTaxesTaxbillmessage* ReadControlRowMessages(int32_t controlRecordID) {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("Control row messages need the tax storage");
  return storage->TViewTaxesTaxbillmessage_ByCreateSQL("from VIEW_TAXES_TAXBILLMESSAGE where RECORDID=" +
                                                       std::to_string(controlRecordID));
}

}  // namespace

std::unique_ptr<TStringList> ControlRowMessages(int32_t controlRecordID) {
  auto messages = std::make_unique<TStringList>();
  TViewTaxesTaxbillmessage* rows = ReadControlRowMessages(controlRecordID);
  // A null result is treated like an empty one, so the caller still gets a list and never null.
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i)
    messages->SetValue(rows->GetItem(i)->GetMessageType(), rows->GetItem(i)->GetText());
  return messages;
}

void ControlRowMessageIDs(int32_t controlRecordID, const std::string& messageType, int32_t& messageID,
                          int32_t& unitMessageRecordID) {
  // Set before the read, so both ids are -1 when no row matches and even when the read raises.
  messageID = unitMessageRecordID = -1;
  TViewTaxesTaxbillmessage* rows = ReadControlRowMessages(controlRecordID);
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    // The comparison is case-sensitive, and the first match ends the search.
    if (rows->GetItem(i)->GetMessageType() != messageType) continue;
    messageID = rows->GetItem(i)->GetMessageId();
    unitMessageRecordID = rows->GetItem(i)->GetUnitmessagerecordid();
    return;
  }
}
