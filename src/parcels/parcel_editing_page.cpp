/*
 * Loads one parcel into an object of the page's own, with business rules bound to it, and routes
 * save and cancel to the host's callbacks when they are set. Without a callback the page applies
 * or cancels its updates itself.
 */
#include "parcels/parcel_editing_page.h"

#include "data/domain_renderers.h"
#include "foundation/dialogs/message_dialogs.h"
#include "foundation/values/assertion_failed.h"
#include "models/rows/parcels.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxrules/parcels/tbl_parcel.h"
#include "taxrules/parcels/tbl_parcel_business_rules.h"

TParcelEditingPage::~TParcelEditingPage() = default;

void TParcelEditingPage::ReadParcel(const std::string& parcelNbr) {
  ReleaseParcel();
  FParcelNbr = parcelNbr;
  TParcels* rows =
      Storage()->TParcels_ByCreateFirstPage(1, "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr), "");
  // By now the previous parcel is released and FParcelNbr already holds the new number, so a
  // failure leaves the page without a parcel.
  if (rows == nullptr || rows->Count() != 1) throw EAssertionFailed("Parcel not found");
  FParcel = std::make_unique<TTblParcel>();
  FParcel->Assign(*rows->GetItem(0));
  FRules = std::make_unique<TTblParcelBusinessRules>(FParcel.get());
}

void TParcelEditingPage::ReleaseParcel() {
  // The rules were built on a raw pointer to the parcel, so they go first.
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
