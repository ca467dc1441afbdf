#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <stdexcept>

#include "controls_test_support.h"
#include "foundation/services/observers/vns_observer.h"
#include "ui/controls/combo_reload.h"
#include "ui/controls/inc_combo.h"

namespace {

class IncComboTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(300, 120);
    Combo = new TIncCombo(&Form);
    Next = new QLineEdit(&Form);
    Next->move(0, 40);
    Combo->SetItems(TStringList{"Smith", "Smithers", "Snow"});
    ShowForm();
    Combo->setFocus();
  }

  void Retype(const char* keys) {
    Combo->setFocus();
    Combo->selectAll();
    QTest::keyClicks(Combo, keys);
  }

  TIncCombo* Combo = nullptr;
  QLineEdit* Next = nullptr;
};

TEST_F(IncComboTest, TypingCompletesTheNearestItemInBothStyles) {
  for (const TComboStyle style : {csIncSearch, csIncSearchEdit}) {
    SCOPED_TRACE(style);
    Combo->SetStyle(style);
    Retype("s");
    EXPECT_EQ(Combo->Text(), "Smith");
    EXPECT_EQ(Combo->selectedText(), "mith");
    Retype("sn");
    EXPECT_EQ(Combo->Text(), "Snow");
    EXPECT_EQ(Combo->ItemIndex(), 2);
    Retype("sx");
    if (style == csIncSearch) {
      EXPECT_EQ(Combo->Text(), "Smith");  // the x is refused
      EXPECT_EQ(Combo->selectedText(), "mith");
    } else {
      EXPECT_EQ(Combo->Text(), "sx");
      EXPECT_EQ(Combo->ItemIndex(), -1);
    }
  }
}

TEST_F(IncComboTest, MaxLengthRefusesALongerText) {
  Combo->SetStyle(csIncSearchEdit);
  Combo->SetMaxLength(3);
  Retype("abcd");
  EXPECT_EQ(Combo->Text(), "abc");
}

TEST_F(IncComboTest, ArrowsOpenTheListAndPageByTheShownRows) {
  TStringList many;
  for (int i = 0; i < 20; ++i) many.Add("Item " + std::to_string(100 + i));
  Combo->SetItems(many);
  Combo->SetItemIndex(0);
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_TRUE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 0);
  QTest::keyClick(Combo, Qt::Key_PageDown);
  EXPECT_EQ(Combo->ItemIndex(), 6);
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_EQ(Combo->Text(), "Item 107");
  EXPECT_EQ(Combo->List()->currentRow(), 7);
  QTest::keyClick(Combo, Qt::Key_Return);
  EXPECT_FALSE(Combo->DroppedDown());
}

TEST_F(IncComboTest, TwoColumnItemsShowTwoColumnsAndCompleteOnTheFirst) {
  Combo->SetItems(TStringList{"10\tTen", "20\tTwenty"});
  Combo->DropDown();
  EXPECT_EQ(Combo->List()->columnCount(), 2);
  EXPECT_EQ(Combo->List()->item(1, 1)->text(), "Twenty");
  Retype("2");
  EXPECT_EQ(Combo->Text(), "20");
}

TEST_F(IncComboTest, SortedItemsKeepTheirValues) {
  Combo->SetUseValues(true);
  Combo->SetItems(TStringList{"b", "C", "a"});
  Combo->SetValues(TStringList{"vb", "vC", "va"});
  Combo->SetSorted(true);
  EXPECT_EQ(Combo->Items().Text(), "a\r\nb\r\nC\r\n");
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->Value(), "vC");
  Combo->SetValue("vb");
  EXPECT_EQ(Combo->Text(), "b");
}

TEST_F(IncComboTest, LeavingWithANewTextAsksOnNewItem) {
  Combo->SetStyle(csIncSearchEdit);
  Combo->SetComboText("Snow");
  Next->setFocus();
  Retype("Jones");
  Next->setFocus();
  EXPECT_EQ(Combo->Text(), "Snow");  // no handler: the text at entry

  // A handler keeps the text by returning; raising or clearing the accept
  // flag puts back the text at entry.
  enum { Keep, Raise, Refuse } answer = Keep;
  int asked = 0;
  QObject::connect(Combo, &TIncCombo::OnNewItem, [&](TIncCombo* sender) {
    ++asked;
    EXPECT_TRUE(sender->AcceptNewItem());
    if (answer == Raise) throw std::runtime_error("refused");
    if (answer == Refuse) sender->SetAcceptNewItem(false);
  });
  Retype("Jones");
  Next->setFocus();
  EXPECT_EQ(Combo->Text(), "Jones");
  answer = Raise;
  Retype("Brown");
  Next->setFocus();
  EXPECT_EQ(Combo->Text(), "Jones");
  answer = Refuse;
  Retype("Gray");
  Next->setFocus();
  EXPECT_EQ(Combo->Text(), "Jones");
  EXPECT_FALSE(Combo->AcceptNewItem());
  EXPECT_EQ(asked, 3);
}

TEST_F(IncComboTest, CharCaseTakesTypedLettersInCapitalsOrSmallLetters) {
  Combo->SetStyle(csIncSearchEdit);
  const struct {
    TEditCharCase CharCase;
    const char* Shown;
  } cases[] = {{ecNormal, "Jo-1"}, {ecUpperCase, "JO-1"}, {ecLowerCase, "jo-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CharCase);
    Combo->SetCharCase(c.CharCase);
    Retype("Jo-1");
    EXPECT_EQ(Combo->Text(), c.Shown);
    Retype("sN");  // the search is the same in any case
    EXPECT_EQ(Combo->Text(), "Snow");
  }
}

TEST_F(IncComboTest, BinderExchangesKeysOrTheTextItself) {
  Combo->SetItems(TStringList{"Cash", "Check"});
  Combo->KeyList() = TStringList{"1", "2"};
  Combo->SetKeyValueOrItem("2");
  EXPECT_EQ(Combo->Text(), "Check");
  EXPECT_EQ(Combo->GetKeyValueOrItem(), "2");
  Combo->SetKeyValueOrItem("9");
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->GetKeyValueOrItem(), "");
  Combo->SetShowComboButton(scNever);
  Combo->SetKeyValueOrItem("Money order");
  EXPECT_EQ(Combo->GetKeyValueOrItem(), "Money order");
}

TEST_F(IncComboTest, ClearedListStyleComboShowsItsFirstItem) {
  Combo->SetComboText("");
  EXPECT_EQ(Combo->Text(), "Smith");
  Combo->SetCanBeBlank(true);
  Combo->SetComboText("");
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

class ReloadClient : public QObject, public IQorComboReload {
 public:
  void ComboReload(TVNSObserver&) override { ++Reloads; }
  int Reloads = 0;
};

class CountingConfigure : public TQorComboConfigure {
 public:
  void Configure(QObject* target) override {
    TQorComboConfigure::Configure(target);
    ++Configured;
  }
  void UpdateRecordCount() override { FRecordCount = 3; }
  int Configured = 0;
};

TEST(ComboReload, TableChangeReachesEveryClientOnceAndLocalAdditionsSkipOneReload) {
  CountingConfigure configure;
  ReloadClient first, second;
  QObject plain;
  configure.AddClient(&first);
  configure.AddClient(&second);
  configure.AddClient(&second);
  configure.AddClient(&plain);
  configure.Configure(nullptr);
  EXPECT_EQ(configure.RecordCount(), 3);
  TVNSObserver observer;
  configure.OnTableChange(observer);
  EXPECT_EQ(first.Reloads, 1);
  EXPECT_EQ(second.Reloads, 1);
  EXPECT_EQ(configure.RecordCount(), -1);

  TQorComboAdd added;
  added.AddedCount = 2;
  configure.Reload(nullptr, &added);
  EXPECT_EQ(configure.Configured, 1);
  EXPECT_FALSE(added.GetAnyAdded());
  configure.Reload(nullptr, &added);
  EXPECT_EQ(configure.Configured, 2);
}

}  // namespace
