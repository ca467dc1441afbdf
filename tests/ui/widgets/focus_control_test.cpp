/*
 * Checks how error messages of the form "Property=text" lead to the edit box that should get the
 * focus, and how leaving an edit box commits it. The fixture shows an active window with three
 * boxes, one of them disabled, and starts with the focus in Name. The mapping tests then compare
 * where the focus ends up, and the last test counts editingFinished signals.
 */
#include "ui/widgets/focus_control.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/ui/widgets/qt_test_support.h"

namespace {

// A form with edit boxes named as the controls of a real one.
class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Form);
    // Loops over the addresses of the member pointers, so one body creates all three boxes. The
    // form is their parent and deletes them.
    for (QLineEdit** edit : {&Name, &Amount, &Locked}) {
      *edit = new QLineEdit(&Form);
      layout->addWidget(*edit);
    }
    Name->setObjectName(QStringLiteral("edtName"));
    Amount->setObjectName(QStringLiteral("edtAmount"));
    Locked->setObjectName(QStringLiteral("edtLocked"));
    // A disabled widget cannot take the focus, which gives the mapping tests a control to pass
    // over.
    Locked->setEnabled(false);
    Form.show();
    Form.activateWindow();
    // Keyboard focus exists only in the active window, so the focus checks mean nothing until
    // activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Name->setFocus();
    ASSERT_TRUE(Name->hasFocus());
  }

  QWidget Form;
  QLineEdit* Name = nullptr;
  QLineEdit* Amount = nullptr;
  QLineEdit* Locked = nullptr;
};

TEST_F(FocusTest, TheFirstMappedControlOfAnErrorTakesTheFocus) {
  const struct {
    const char* name;
    std::string messages;
    std::vector<std::string> mapOrder;
    bool mapped;
    const char* focused;
  } cases[] = {
      {"names compare without case", "amount=Too large", {"Name", "Amount"}, true, "edtAmount"},
      {"the map's order decides", "Name=Required\r\nAmount=Too large", {"Amount", "Name"}, true, "edtAmount"},
      {"a control that cannot take the focus is passed over",
       "Locked=Closed\r\nName=Required",
       {"Locked", "Name"},
       true,
       "edtName"},
      {"warning names are taken as they are", "?Amount=Large", {"Name", "Amount"}, false, "edtName"},
      {"no line names a control", "Payer=Missing", {"Name", "Amount"}, false, "edtName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have moved the focus. Starting from Name is also what makes "edtName"
    // the expected answer when nothing is mapped.
    Name->setFocus();
    TControlMap map;
    for (const std::string& property : c.mapOrder) {
      QLineEdit* control = property == "Name" ? Name : property == "Amount" ? Amount : Locked;
      // Pushed in the order the case lists, because that order picks the winner: with Name and
      // Amount both in error and Amount first in the map, Amount gets the focus although Name's
      // message comes first.
      map.push_back({property, control});
    }
    EXPECT_EQ(MapPropErrToCtrl(map, c.messages), c.mapped);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused);
  }
}

TEST_F(FocusTest, NothingMovesToAControlOfAWindowThatIsNotActive) {
  QWidget other;
  auto* elsewhere = new QLineEdit(&other);
  other.show();
  EXPECT_FALSE(MapPropErrToCtrl({{"Amount", elsewhere}}, "Amount=Too large"));
  FocusIfAllowed(elsewhere);
  EXPECT_TRUE(Name->hasFocus());

  // A window with no form around it is never focused this way.
  QLineEdit alone;
  alone.show();
  EXPECT_FALSE(MapPropErrToCtrl({{"Amount", &alone}}, "Amount=Too large"));

  FocusIfAllowed(Amount);
  EXPECT_TRUE(Amount->hasFocus());
}

// Looser than MapPropErrToCtrl: "?Amount=Large" counts as mappable here but moves no focus there.
// The "@@BigPay" part after the property is ignored too, while a line with no equals sign names no
// property.
TEST_F(FocusTest, ErrorsAreMappableThroughWarningMarks) {
  const TControlMap map{{"Name", Name}, {"Amount", Amount}};
  const struct {
    const char* messages;
    bool mappable;
  } cases[] = {
      {"NAME=Required", true},
      {"?Amount=Large", true},
      {"?Amount@@BigPay=Large", true},
      {"Payer=Missing\r\nname=x", true},
      {"Payer=Missing", false},
      {"", false},
      {"Amount", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messages);
    EXPECT_EQ(IsErrorMappable(map, c.messages), c.mappable);
  }
}

TEST_F(FocusTest, SimFocusCommitsTheEditBoxBeingLeft) {
  // Text is typed before each SimFocus call, and the count must rise by exactly one each time.
  QSignalSpy finished(Name, &QLineEdit::editingFinished);
  QTest::keyClicks(Name, QStringLiteral("Smith"));

  // A command that takes no focus: the edit box commits and keeps the focus.
  QAction command(QStringLiteral("Save"));
  SimFocus(&command);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(Name->hasFocus());

  QTest::keyClicks(Name, QStringLiteral("on"));
  SimFocus(nullptr);
  EXPECT_EQ(finished.count(), 2);

  // A control that can take the focus gets it.
  QTest::keyClicks(Name, QStringLiteral("s"));
  // Here the focus really moves, and the box being left still commits once, not twice.
  SimFocus(Amount);
  EXPECT_TRUE(Amount->hasFocus());
  EXPECT_EQ(finished.count(), 3);
  // "Smith", "on" and "s" run together, so the earlier commits neither selected the text nor moved
  // the cursor.
  EXPECT_EQ(Name->text().toStdString(), "Smithons");
}

}  // namespace
