/*
 * Reads a parcel's name rows and changes them through stored procedures. ParcelNumber selects what
 * GetParcelNames reads, and both GetParcelName and Save set it, so either call also redirects
 * later reads. Save and Delete run their procedure through InOwnProcedureWork, then drop FNames,
 * because the commit clears the model heap its rows live in.
 */
#include "parcels/rules/parcel_contacts_unit.h"

#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"

const char* const DeleteRecordsWarning =
    "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

namespace {

// Runs the procedure call in a transaction of its own, committed with the
// model heap cleared; a failure is rolled back at once, the models kept.
template <class TCall>
void InOwnProcedureWork(TStorage& storage, TCall call) {
  storage.StartProcedures();
  try {
    call();
  } catch (...) {
    // The models are kept here, so rows read earlier outlive a failed change; the caller still
    // gets the original exception.
    storage.CancelProcedures(false);
    throw;
  }
  storage.ApplyProcedures(true);
}

}  // namespace

TQVParcelContactsUnit::TQVParcelContactsUnit(TStorage& storage) : FStorage(storage) {}

bool TQVParcelContactsUnit::CategoryAllowsMultiples(const std::string& categoryCode) {
  return categoryCode != "OWNER" && categoryCode != "ADDR" && categoryCode != "TBILL" && categoryCode != "ANOTE";
}

TQvNameGetparcelnamesResultSet* TQVParcelContactsUnit::GetParcelNames() {
  // Reset first, so that an empty number or a failed read leaves no pointer to older rows.
  FNames = nullptr;
  if (ParcelNumber.empty()) return nullptr;
  TProcedureWork work(FStorage);
  FNames = FStorage.QvNameGetparcelnames(ParcelNumber, "Y", "", 127);
  return FNames;
}

TQvNameGetparcelnamesResult* TQVParcelContactsUnit::GetParcelName(const std::string& parcelNbr, int32_t recordID) {
  ParcelNumber = parcelNbr;
  TQvNameGetparcelnamesResultSet* names = GetParcelNames();
  // The pointer returned leads into the result set and is good only as long as those rows are.
  for (int index = 0; names != nullptr && index < names->Count(); ++index)
    if (names->GetItem(index)->RECORDID == recordID) return names->GetItem(index);
  return nullptr;
}

void TQVParcelContactsUnit::Save(const std::string& parcelNbr, const std::string& categoryCode, int32_t contactID,
                                 int32_t recordID, bool clearTBillAndANote) {
  ParcelNumber = parcelNbr;
  // ParcelNumber has already moved to the new parcel, even when nothing is saved.
  if (contactID == -1) return;
  InOwnProcedureWork(FStorage, [&] {
    // recordID matters only in this branch, clearTBillAndANote only in the other.
    if (CategoryAllowsMultiples(categoryCode)) {
      FStorage.QvParcelcontactsIu(recordID, parcelNbr, categoryCode, contactID, 0, FStorage.CurrentTimeStamp(),
                                  FStorage.CurrentUser(), "N", "N", "N", "");
    } else {
      FStorage.JxContactTransferExec(parcelNbr, categoryCode, 0, contactID, FStorage.CurrentTimeStamp(),
                                     clearTBillAndANote ? "Y" : "N");
    }
  });
  FNames = nullptr;
}

bool TQVParcelContactsUnit::Delete(int32_t recordID) {
  if (recordID == -1) return false;
  // Without a handler the answer is 0, which is not mrYes, so nothing is deleted unasked.
  if (DoAskQuestion(DeleteRecordsWarning, {mbYes, mbNo}) != mrYes) return false;
  InOwnProcedureWork(FStorage, [&] { FStorage.ParcelcontactsD(recordID); });
  FNames = nullptr;
  return true;
}

int TQVParcelContactsUnit::DoAskQuestion(const std::string& text, TMsgDlgButtons buttons) const {
  return OnAskQuestion ? OnAskQuestion(text, buttons) : 0;
}
