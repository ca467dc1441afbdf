/*
 * Fills the denial form as a clerk would, moving the focus to a field before setting its value.
 * Pending events run after the focus moves so that the form can react first, and the parcel comes
 * first because leaving it opens the rest.
 */
#include "denial_wizard_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/framework/combo_routines.h"
#include "taxperiods/denial_wizard_form.h"
#include "taxperiods/denial_wizard_header_frame.h"
#include <QLineEdit>

void FillExampleGeneralPage(TVNSManagePANewDenialForm& form) {
  form.frameHeader->edtParcelNbr->setFocus();
  form.frameHeader->edtParcelNbr->setText(QStringLiteral("55-000-1"));
  form.edtDenialdate->setFocus();
  QApplication::processEvents();
  form.edtDenialdate->setText(QStringLiteral("06/10/2022"));
  form.cbDeniedby->setFocus();
  QApplication::processEvents();
  SetComboKeyValue(form.cbDeniedby, "T");
  form.chkIsReasonNotPrincipalRes->setFocus();
  QApplication::processEvents();
  form.chkIsReasonNotPrincipalRes->setChecked(true);
}
