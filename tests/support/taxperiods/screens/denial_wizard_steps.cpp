#include "denial_wizard_steps.h"
#include "ui/controls/calendar_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "framework/screens/combo_routines.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"

void FillGeneralPage(TVNSManagePANewDenialForm& form, const char* parcel, const char* denialDate,
                     const char* deniedBy) {
  form.frameHeader->edtParcelNbr->setFocus();
  form.frameHeader->edtParcelNbr->setText(QString::fromLatin1(parcel));
  form.edtDenialdate->setFocus();
  QApplication::processEvents();
  form.edtDenialdate->setText(QString::fromLatin1(denialDate));
  form.cbDeniedby->setFocus();
  QApplication::processEvents();
  SetComboKeyValue(form.cbDeniedby, deniedBy);
  form.chkIsReasonNotPrincipalRes->setFocus();
  QApplication::processEvents();
  form.chkIsReasonNotPrincipalRes->setChecked(true);
}

void FillExampleGeneralPage(TVNSManagePANewDenialForm& form) {
  FillGeneralPage(form, "55-000-1", "06/10/2022", "T");
}
