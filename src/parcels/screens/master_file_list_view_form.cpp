/*
 * Builds the plain parcel list with its value panel, and the form that sets a taxpayer header
 * above it and a "Goto :" box below. The code here lays out the widgets but puts no rows into the
 * list. A click on Go hands the typed number to the task form that hosts this one.
 */
#include "parcels/screens/master_file_list_view_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls/mask_edit.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "parcels/screens/parcel_value_panel.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"

TQVMasterFileListViewFrame::TQVMasterFileListViewFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameList"));
  lvMasterFileList = new TQORListView(this);
  lvMasterFileList->setObjectName(QStringLiteral("lvMasterFileList"));
  lvMasterFileList->setRootIsDecorated(false);
  // The labels come first, as they create the three columns that the widths below are then applied
  // to.
  lvMasterFileList->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Owner Name"),
                                     QStringLiteral("Property Address")});
  const int widths[] = {130, 175, 155};
  for (int column = 0; column < 3; ++column) lvMasterFileList->setColumnWidth(column, widths[column]);
  pnlValues = new TQVParcelValuePanel(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lvMasterFileList, 1);
  layout->addWidget(pnlValues);
}

TQVMasterFileListViewForm::TQVMasterFileListViewForm(QWidget* owner) : TQORChildForm(owner) {
  setObjectName(QStringLiteral("QVMasterFileListViewForm"));
  frameTaxPayerHeader = new TVNSTaxpayerHeaderframe(this);
  frameTaxPayerHeader->SetTaxPeriodVisible(false);
  frameTaxPayerHeader->SetShowImageIndicator(true);
  frameList = new TQVMasterFileListViewFrame(this);
  auto* gotoLabel = new QLabel(QStringLiteral("Goto :"), this);
  edtGoto = NewPartialParcelNbrEdit(this, "edtGoto");
  gotoLabel->setBuddy(edtGoto);
  btnGo = new QPushButton(QStringLiteral("&Go"), this);
  btnGo->setObjectName(QStringLiteral("btnGo"));
  auto* gotoPanel = new QHBoxLayout;
  gotoPanel->addWidget(gotoLabel);
  gotoPanel->addWidget(edtGoto);
  gotoPanel->addWidget(btnGo);
  gotoPanel->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frameTaxPayerHeader);
  layout->addWidget(frameList, 1);
  layout->addLayout(gotoPanel);
  connect(btnGo, &QPushButton::clicked, this, [this] { btnGotoClick(); });
}

// Climbs from the direct parent until it meets a task form, so the form may be nested at any
// depth. The nearest one gets the typed text as the key and the search ends; with no task form
// above, the click does nothing.
void TQVMasterFileListViewForm::btnGotoClick() {
  for (QWidget* owner = parentWidget(); owner; owner = owner->parentWidget())
    if (auto* taskForm = dynamic_cast<TQORBusinessRollupForm*>(owner)) {
      taskForm->GoToRecord(Variant(ToLatin1(edtGoto->text())), true);
      return;
    }
}
