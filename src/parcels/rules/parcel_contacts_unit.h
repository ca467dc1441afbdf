#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"

class TQvNameGetparcelnamesResult;
class TQvNameGetparcelnamesResultSet;
class TStorage;

// Reads a parcel's names and saves or deletes one of them. A save or delete
// commits with the storage's model heap cleared: every row the caller held
// from the storage is gone afterwards. A failed one is rolled back at once.
class TQVParcelContactsUnit {
 public:
  // The question's answer (a modal result) for the text and buttons.
  using TAskQuestion = std::function<int(const std::string& text, TMsgDlgButtons buttons)>;

  explicit TQVParcelContactsUnit(TStorage& storage);

  // False for the one-name categories OWNER, ADDR, TBILL and ANOTE.
  static bool CategoryAllowsMultiples(const std::string& categoryCode);

  // The names of ParcelNumber, read afresh on every call; none for an empty
  // number. The rows belong to the storage's model heap.
  TQvNameGetparcelnamesResultSet* GetParcelNames();
  // The name of the parcel with that RECORDID, or none.
  TQvNameGetparcelnamesResult* GetParcelName(const std::string& parcelNbr, int32_t recordID);
  // A list category adds or changes the parcel name recordID; a one-name
  // category transfers it to the contact. A contactID of -1 does nothing.
  void Save(const std::string& parcelNbr, const std::string& categoryCode, int32_t contactID, int32_t recordID,
            bool clearTBillAndANote);
  // Asks first; true when the parcel name was deleted.
  bool Delete(int32_t recordID);
  // The handler's answer; 0 without a handler.
  int DoAskQuestion(const std::string& text, TMsgDlgButtons buttons) const;

  std::string ParcelNumber;
  TAskQuestion OnAskQuestion;

 private:
  TStorage& FStorage;
  TQvNameGetparcelnamesResultSet* FNames = nullptr;
};

extern const char* const DeleteRecordsWarning;
