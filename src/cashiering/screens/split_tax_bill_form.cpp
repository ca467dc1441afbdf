/*
 * Puts the split frame in a fixed-size dialog and turns its buttons into page moves or a dialog
 * result. DisplayData has to run before the form is shown, because it hands over the rules that
 * the frame and the first showing use. Closing with Accepted leaves the split uncommitted, and
 * Again tells the caller whether another pass follows.
 */
#include "cashiering/screens/split_tax_bill_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashiering/screens/split_tax_bill_frame.h"
#include "cashiering/screens/tax_bill_change_notices.h"
#include "ui/controls/mask_edit.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

TQVTaxBillSplitScreen1Form::TQVTaxBillSplitScreen1Form(QWidget* owner) : TVNSSecondaryForm(owner) {
  FormCreate();
  setWindowTitle("Split a Tax Bill");
  auto* layout = new QVBoxLayout(this);
  frmSplit = new TQVTaxBillSplitScreen1Frame(this);
  layout->addWidget(frmSplit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnBack = new QPushButton("< &Back", this);
  btnNext = new QPushButton("&Next >", this);
  btnSplitAgain = new QPushButton("Split &Again", this);
  btnCancel = new QPushButton("&Cancel", this);
  for (QPushButton* button : {btnBack, btnNext, btnSplitAgain, btnCancel}) {
    // Without this, Enter in a field could press one of the dialog's buttons instead of confirming
    // the entry.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  // Comes before DisplayData, whose first refresh already enables or disables Next.
  frmSplit->SetButtons(btnBack, btnNext, btnSplitAgain, btnCancel);
  connect(btnBack, &QPushButton::clicked, this, [this] { frmSplit->SwitchPage(-1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { ForwardClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnSplitAgain, &QPushButton::clicked, this, [this] {
    FAgain = true;
    accept();
  });
  setFixedSize(820, 600);
}

void TQVTaxBillSplitScreen1Form::DisplayData(TQVTaxBillBusinessRules& rules) {
  FAgain = false;
  FRules = &rules;
  frmSplit->DisplayData(rules);
  frmSplit->SwitchPage(0);
  frmSplit->edtChildParcel->setFocus();
}

void TQVTaxBillSplitScreen1Form::ForwardClick() {
  if (frmSplit->Step() < TQVTaxBillSplitScreen1Frame::LastStep)
    frmSplit->SwitchPage(1);
  else
    accept();
}

void TQVTaxBillSplitScreen1Form::showEvent(QShowEvent* event) {
  TVNSSecondaryForm::showEvent(event);
  // A window can be shown more than once; FShown keeps the warning to the first time.
  if (FShown || FRules == nullptr) return;
  FShown = true;
  frmSplit->edtChildParcel->setFocus();
  WarnOfTIFACapture(FRules->GetQVTaxBill()->GetParcelnbr());
}
