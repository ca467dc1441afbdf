#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "support/ui/widgets/qt_test_support.h"

// A shown, active form for the controls under test, with the Qt dialog
// service installed.
class ControlsFormTest : public QtUiTest {
 protected:
  // Shows the form and waits until it has the focus.
  void ShowForm() {
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }

  // The offscreen platform does not hand the activation back to the form
  // when a pop-up closes; a desktop does.
  void ReactivateForm() {
    QTest::qWait(1);
    QApplication::setActiveWindow(&Form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  }

  QWidget Form;
};
