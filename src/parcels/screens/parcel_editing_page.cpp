/*
 * Holds the parcel copy and edit rules shared by the parcel's list pages, and sends save and
 * cancel to the host's callbacks, or to the page itself when none is set.
 */
#include "parcels/screens/parcel_editing_page.h"

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/assertion_failed.h"
#include "data/models/rows/parcels.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

// Defined here because the unique_ptr members need the complete parcel and rules types to delete
// them.
TParcelEditingPage::~TParcelEditingPage() = default;

void TParcelEditingPage::ReadParcel(const std::string& parcelNbr) {
  ReleaseParcel();
  FParcelNbr = parcelNbr;
  TParcels* rows =
      Storage()->TParcels_ByCreateFirstPage(1, "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr), "");
  if (rows == nullptr || rows->Count() != 1) throw EAssertionFailed("Parcel not found");
  FParcel = std::make_unique<TTblParcel>();
  FParcel->Assign(*rows->GetItem(0));
  FRules = std::make_unique<TTblParcelBusinessRules>(FParcel.get());
}

// The rules point at the parcel, so they go first; ResetOwned must come before the parcel's own
// destruction. Without a parcel this does nothing.
void TParcelEditingPage::ReleaseParcel() {
  FRules.reset();
  if (FParcel) FParcel->ResetOwned();
  FParcel.reset();
}

void TParcelEditingPage::SaveThroughHost() {
  if (OnSave)
    OnSave();
  else
    ApplyUpdates();
}

void TParcelEditingPage::CancelThroughHost() {
  if (OnCancel)
    OnCancel();
  else
    CancelUpdates();
}

bool TParcelEditingPage::ConfirmDelete() {
  return MsgDlg(DeleteQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}
