/*
 * Runs the modal dialog that edits the levy exemptions of one parcel. UpdateParcelLevyXs reads the
 * parcel, binds a copy of it to general-edit rules and opens the form on those rules. The form
 * puts the parcel number above the exemption grid, and both ways of ending the edit detach the
 * grid from its rows before the inherited step runs.
 */
#include "parcels/screens/update_parcel_levyxs_form.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/dictionary/domain_renderers.h"
#include "ui/controls/edit_mode_setter.h"
#include "ground/values/assertion_failed.h"
#include "data/models/rows/parcels.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "framework/screens/ui_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

TVNSUpdateParcelLevyXsForm::TVNSUpdateParcelLevyXsForm(QWidget* parent) : TVNSBREditForm(parent) {
  setObjectName(QStringLiteral("VNSUpdateParcelLevyXsForm"));
  setWindowTitle(tr("Update Parcel Levy Exemptions"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(8, 8, 8, 4);
  HeaderParcelNumberFrame = new TVNSHeaderParcelNumberFrame(pnlClient);
  layout->addWidget(HeaderParcelNumberFrame);
  VNSParcelLevyXframe = new TVNSParcelLevyXframe(pnlClient);
  layout->addWidget(VNSParcelLevyXframe, 1);
  SaveButton->setDefault(true);
  setTabOrder(VNSParcelLevyXframe->cxgLevyxs, SaveButton);
  setTabOrder(SaveButton, CancelButton);
  resize(480, 300);
}

void TVNSUpdateParcelLevyXsForm::ApplyUpdates() {
  // Must come first: after the inherited call the grid would still point at freed rows.
  VNSParcelLevyXframe->DetachRows();
  TVNSBREditForm::ApplyUpdates();
}

void TVNSUpdateParcelLevyXsForm::CancelUpdates() {
  VNSParcelLevyXframe->DetachRows();
  TVNSBREditForm::CancelUpdates();
}

bool UpdateParcelLevyXs(const std::string& parcelNbr) {
  TParcels* rows =
      Storage()->TParcels_ByCreateFirstPage(1, "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr), "");
  // No match and several matches both stop here, before a dialog is built.
  if (rows->Count() != 1) throw EAssertionFailed("rows->Count() = 1");
  // A copy of our own: the unit of work frees the rows it read, and the
  // rules still reach the parcel when they are freed.
  TTblParcel parcel;
  parcel.Assign(*rows->GetItem(0));
  // Declared after the parcel it points to, so it is destroyed before it.
  TTblParcelBusinessRulesGeneralEdit rules(&parcel);
  auto dialog = TQORBREditForm::CreateForBR<TVNSUpdateParcelLevyXsForm>(&rules);
  if (dialog == nullptr) return false;
  const bool saved = dialog->exec() == QDialog::Accepted;
  // The exemption lists lived on the storage's heap, freed with the unit of work.
  dialog.reset();
  // Comes after the dialog is gone, so no grid still shows the lists the copy lets go of.
  parcel.ResetOwned();
  return saved;
}
