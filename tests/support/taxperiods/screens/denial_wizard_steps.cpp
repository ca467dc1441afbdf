#include "denial_wizard_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "taxperiods/screens/denial_wizard_form.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"

namespace {

QWidget* Focused() {
  return QApplication::focusWidget();
}

}  // namespace

void FillGeneralPage(TVNSManagePANewDenialForm& form, const char* parcel, const char* denialDate,
                     const char* deniedBy) {
  // A modal wizard opened from a timer may not be active yet offscreen.
  form.activateWindow();
  QApplication::processEvents();
  QTest::mouseClick(form.frameHeader->edtParcelNbr, Qt::LeftButton, {}, QPoint(4, 4));
  form.frameHeader->edtParcelNbr->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(form.frameHeader->edtParcelNbr, Qt::Key_Home);
  QTest::keyClicks(form.frameHeader->edtParcelNbr, QString::fromLatin1(parcel));
  QTest::keyClick(Focused(), Qt::Key_Tab);
  QApplication::processEvents();
  // The parcel known, the denial date has the focus.
  QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Focused(), QString::fromLatin1(denialDate));
  QTest::keyClick(Focused(), Qt::Key_Tab);
  QApplication::processEvents();
  // "Denied By:" follows: its member picked by its first letter.
  const char* member = *deniedBy == 'C' ? "C" : *deniedBy == 'S' ? "S" : "T";
  QTest::keyClicks(Focused(), QString::fromLatin1(member));
  QTest::keyClick(Focused(), Qt::Key_Tab);
  QApplication::processEvents();
  QCheckBox* reason = form.chkIsReasonnotprincipalres;
  QTest::mouseClick(reason, Qt::LeftButton, {}, QPoint(6, reason->height() / 2));
  QApplication::processEvents();
}

void FillExampleGeneralPage(TVNSManagePANewDenialForm& form) {
  FillGeneralPage(form, "550001", "06/10/2022", "T");
}
