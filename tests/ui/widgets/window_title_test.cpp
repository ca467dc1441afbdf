// A window opens wide enough for its title as the title bar shows it: its
// own title followed by the application's name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include "support/layout/layout_faults.h"
#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/forms/custom_form.h"

namespace {

class WindowTitleTest : public QtUiTest {
 protected:
  void SetUp() override {
    QtUiTest::SetUp();
    // The display name belongs to the whole application, so it is kept here and put back in
    // TearDown; otherwise later tests in this process would see "Tax Collection" in their titles.
    FPrevious = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tax Collection"));
  }
  void TearDown() override {
    QGuiApplication::setApplicationDisplayName(FPrevious);
    QtUiTest::TearDown();
  }

 private:
  QString FPrevious;
};

TEST_F(WindowTitleTest, AWindowOpensWideEnoughForItsTitleAndTheApplicationsName) {
  const struct {
    const char* title;
    const char* shown;
  } cases[] = {{"User Configuration (Add User)", "User Configuration (Add User) \xE2\x80\x94 Tax Collection"},
               {"User Configuration (Modify User)", "User Configuration (Modify User) \xE2\x80\x94 Tax Collection"},
               {"Welcome to: Tax Collection", "Welcome to: Tax Collection"}};
  // The first two titles gain a dash and the application's name; the third already ends in that
  // name and is shown unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TQORCustomForm form;
    form.setWindowTitle(QString::fromUtf8(c.title));
    EXPECT_EQ(TitleBarText(&form), QString::fromUtf8(c.shown));
    form.resize(280, 200);
    // Qt runs its show handling, in which the form can still fit its width, without putting a
    // window on the screen.
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    EXPECT_EQ(TitleFault(&form), "");
    // The minimum must reach the opened width, so the form cannot be narrowed below it afterwards.
    EXPECT_GE(form.minimumWidth(), form.width()) << "kept as its design size";
  }
}

}  // namespace
