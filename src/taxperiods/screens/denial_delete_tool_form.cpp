/*
 * Asks for confirmation before a denial bill is deleted, showing its header and general page
 * read-only. DeleteDenialBillForm first asks the rules whether deletion is allowed, then runs the
 * window; the Delete button calls the rules and closes the window only on success. The caller
 * learns from the result whether to reload its list.
 */
#include "taxperiods/screens/denial_delete_tool_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/date_texts.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxperiods/screens/denial_bill_pages.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/latin1_text.h"

// Keeps a reference to the rules, which must outlive the window. They must also hold a bill, since
// its fields are read here without a null test.
TVNSManagePADeleteToolForm::TVNSManagePADeleteToolForm(TWGDenialBillBusinessRules& rules, QWidget* parent)
    : TVNSToolWindowForm(QStringLiteral("TVNSManagePADeleteToolForm"), parent), FRules(rules) {
  setObjectName(QStringLiteral("VNSManagePADeleteToolForm"));
  setWindowTitle(QStringLiteral("Confirm Deletion of Denial Tax Bill"));
  btnClose->hide();
  auto* layout = new QVBoxLayout(pnlClient);
  const TWGDenialBill* bill = rules.GetDenialBill();
  frameHeader = new TVNSManagePAHeaderFrame(pnlClient);
  // Shown only: the bill is the one being deleted.
  frameHeader->edtParcelNbr->setText(ToQString(bill->GetParcelnbr()));
  frameHeader->edtParcelNbr->setReadOnly(true);
  frameHeader->edtParcelNbr->setFocusPolicy(Qt::NoFocus);
  frameHeader->lbDenialDate->setText(ToQString(DateToString(bill->GetDenialdate())));
  frameHeader->lbDenialYear->setText(QString::number(bill->GetDenialYear()));
  layout->addWidget(frameHeader);
  frameGeneral = new TVNSManagePADenialGeneralFrame(pnlClient);
  frameGeneral->ShowBill(rules.GetDenialBill());
  layout->addWidget(frameGeneral, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnDelete = new QPushButton(QStringLiteral("&Delete"), pnlClient);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlClient);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Enter cancels by default. Delete gives up auto-default so that focusing it does not make it
  // the default button, and the focus starts on Cancel.
  btnCancel->setDefault(true);
  btnCancel->setAutoDefault(true);
  btnDelete->setAutoDefault(false);
  buttons->addWidget(btnDelete);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  btnCancel->setFocus();
}

// A failed deletion is reported and the window stays open, so the user can try again or cancel.
// ReloadNeeded is set only after Delete has returned normally.
void TVNSManagePADeleteToolForm::btnDeleteClick() {
  try {
    FRules.Delete();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return;
  }
  ReloadNeeded = true;
  accept();
}

// A non-empty DeleteCheck refuses the deletion before any window is built; the user sees the fixed
// message, not the returned text. True means the bill was deleted, as accept is reached only after
// a successful Delete.
bool DeleteDenialBillForm(TWGDenialBillBusinessRules& rules, QWidget* parent) {
  if (!rules.DeleteCheck().empty()) {
    MsgDlg("Bill with payments cannot be deleted", mtError, {mbOK}, 0);
    return false;
  }
  TVNSManagePADeleteToolForm tool(rules, parent);
  return tool.exec() == QDialog::Accepted;
}
