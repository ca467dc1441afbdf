// The keys of a link list in a window that has a default button: Enter
// follows the current link once and presses nothing else; Tab and Shift+Tab
// leave the list.
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "framework/screens/link_list_box.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/custom_form.h"

namespace {

// The list stands between two buttons, so that leaving it forward or backward lands on a known
// neighbour.
struct LinkListKeysTest : ScriptedDialogsTest {
  // Declared first, because the initializers below hand its address to the controls as their
  // parent.
  TQORCustomForm Window;
  QPushButton* Before = new QPushButton(QStringLiteral("&Before"), &Window);
  QListWidget* Links = new QListWidget(&Window);
  QPushButton* Search = new QPushButton(QStringLiteral("&Search"), &Window);
  // Rows in the order they were activated; a link followed twice would show as two entries.
  std::vector<int> Followed;
  int Searches = 0;

  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    auto* layout = new QVBoxLayout(&Window);
    for (QWidget* w : std::initializer_list<QWidget*>{Before, Links, Search}) layout->addWidget(w);
    Links->addItems({QStringLiteral("Pay List"), QStringLiteral("Tax Bills"), QStringLiteral("Parcels")});
    MakeLinkListBox(Links, TQorSetControlColors(), true, true);
    Search->setDefault(true);
    QObject::connect(Links, &QListWidget::itemActivated,
                     [this](QListWidgetItem* item) { Followed.push_back(Links->row(item)); });
    QObject::connect(Search, &QPushButton::clicked, [this] { ++Searches; });
    ShowActive(&Window);
    // The tests send their keys to a list that already has the focus.
    Links->setFocus();
  }
};

TEST_F(LinkListKeysTest, EnterFollowsTheCurrentLinkAndPressesNoDefaultButton) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    // Cleared for each key, while Searches runs on, so its zero covers both keys.
    Followed.clear();
    Links->setCurrentRow(1);
    // The Enter key of the number pad carries the keypad modifier, and Return carries none.
    QTest::keyClick(Links, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(Followed, std::vector<int>{1});
    EXPECT_EQ(Searches, 0);
    EXPECT_TRUE(Links->hasFocus());
  }
}

TEST_F(LinkListKeysTest, TabAndShiftTabLeaveTheList) {
  Links->setCurrentRow(0);
  QTest::keyClick(Links, Qt::Key_Tab);
  EXPECT_TRUE(Search->hasFocus());
  Links->setFocus();
  // Qt reports Shift+Tab as the key Backtab with Shift held, not as Tab.
  QTest::keyClick(Links, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Before->hasFocus());
  EXPECT_TRUE(Followed.empty());
}

}  // namespace
