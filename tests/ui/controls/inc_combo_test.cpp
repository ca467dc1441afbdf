/*
 * Types into, opens, drags over and leaves an incremental search combo on a shown form, and checks
 * the text, selection and item it ends with. The base fixture adds a second edit to move the focus
 * to, since several rules act only on entering or leaving. Two derived fixtures give the combo a
 * dispatcher whose clock moves only when the test moves it, so refill and scroll delays are
 * checked to the millisecond. The lookup tests also swap the fixed items for a source that records
 * what it is asked. A separate test without a form covers how a table change reaches its clients.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls_test_support.h"
#include "foundation/services/observers/vns_observer.h"
#include "ground/db/event_dispatcher.h"
#include "ground/values/text_basics.h"
#include "ui/controls/combo_reload.h"
#include "ui/controls/inc_combo.h"

namespace {

// The three items share their first letter and Smith begins Smithers, so a typed s has three
// candidates and sn only one.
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

  // Selecting everything first makes the first key replace the old text, so each call starts from
  // nothing whatever the last one left.
  void Retype(const char* keys) {
    Combo->setFocus();
    Combo->selectAll();
    QTest::keyClicks(Combo, keys);
  }

  TIncCombo* Combo = nullptr;
  QLineEdit* Next = nullptr;
};

// The letter s completes to Smith with mith selected, so the next key writes over the completion;
// sn moves to Snow, item 2. No item begins with sx, and there the styles part: list style refuses
// the x and keeps Smith, edit style lets sx stand with no item selected.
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
  // The first Down only opened the list. A page is the seven shown rows less one, so Page Down
  // goes from 0 to 6, and the next Down reaches 7, which is Item 107.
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
  // Sorting ignores case, or C would come before a. The values move along with their items, so
  // item 2 is now C and still has vC.
  EXPECT_EQ(Combo->Items().Text(), "a\r\nb\r\nC\r\n");
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->Value(), "vC");
  Combo->SetValue("vb");
  EXPECT_EQ(Combo->Text(), "b");
}

TEST_F(IncComboTest, ListOptionsStartAsDefinedAndReachAnOpenListAtOnce) {
  TListBoxOptions& options = Combo->DropDownOptions();
  EXPECT_EQ(options.AlignHorizontally(), daLeft);
  EXPECT_EQ(options.AlignVertically(), daBottom);
  EXPECT_EQ(options.Color(), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(options.TitleColor(), QApplication::palette().color(QPalette::Button));
  EXPECT_TRUE(options.Ctl3D());
  EXPECT_TRUE(options.ThumbTracking());
  EXPECT_EQ(options.MaxRows(), 7);
  EXPECT_EQ(options.Width(), 0);
  EXPECT_THROW(options.SetColWidths("4;x"), EInvalidColumnWidth);
  EXPECT_EQ(options.ColWidths(), "");

  TStringList many;
  for (int i = 0; i < 20; ++i) many.Add("Item " + std::to_string(100 + i) + "\tA long second column");
  Combo->SetItems(many);
  Form.resize(600, 400);
  Combo->setGeometry(300, 200, 80, Combo->height());
  Combo->DropDown();
  QTableWidget* list = Combo->List();
  EXPECT_EQ(options.ComputedColCount(), 2);
  ASSERT_EQ(options.NaturalWidths().size(), 2u);
  EXPECT_GT(options.NaturalWidths()[1], options.NaturalWidths()[0]);
  const QPoint comboTopLeft = Combo->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(list->x(), comboTopLeft.x());
  EXPECT_EQ(list->y(), comboTopLeft.y() + Combo->height()) << "below the edit";
  const int sevenRows = list->height();
  options.SetMaxRows(3);
  EXPECT_LT(list->height(), sevenRows) << "the open list takes the rows at once";
  options.SetAlignHorizontally(daRight);
  // QRect::right() is the last pixel inside, x + width - 1: a combo 80 wide from x ends at x + 79.
  // The bottom edge below counts the same way.
  EXPECT_EQ(list->geometry().right(), comboTopLeft.x() + Combo->width() - 1) << "right edges lined up";
  options.SetAlignVertically(daTop);
  EXPECT_EQ(list->geometry().bottom(), comboTopLeft.y() - 1) << "above the edit";
  options.SetThumbTracking(false);
  EXPECT_FALSE(list->verticalScrollBar()->hasTracking());
  options.SetColor(QColor(Qt::yellow));
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::yellow));
  options.SetCtl3D(false);
  EXPECT_EQ(list->frameShape(), QFrame::Box);
  options.SetTitles(true);
  options.SetTitleText("Code\tDescription");
  EXPECT_TRUE(list->horizontalHeader()->isVisible());
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Description");
  EXPECT_TRUE(Combo->DroppedDown());
  Combo->CloseUp();

  Combo->SetItems(TStringList{"b", "C", "a"});
  options.SetSorted(true);
  EXPECT_EQ(Combo->Items().Text(), "a\r\nb\r\nC\r\n") << "sorted through the options too";
}

TEST_F(IncComboTest, LeavingWithANewTextAsksOnNewItem) {
  Combo->SetStyle(csIncSearchEdit);
  Combo->SetComboText("Snow");
  // SetUp already put the focus in the combo, so it has to be left and entered again for Snow to
  // count as the text at entry.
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
    // The flag is true each time the handler starts, so a handler that does nothing accepts. A
    // refusal leaves it false afterwards, as the check at the end shows.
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
  // The accepted Jones became the text at entry for this visit, so raising goes back to it and not
  // to Snow. The exception stops inside the combo and does not reach the test.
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
    // The completed text is the item's own spelling, so Snow appears even where typed letters are
    // turned into capitals.
    Retype("sN");  // the search is the same in any case
    EXPECT_EQ(Combo->Text(), "Snow");
  }
}

TEST_F(IncComboTest, BinderExchangesKeysOrTheTextItself) {
  Combo->SetItems(TStringList{"Cash", "Check"});
  // Keys go with items by position, so key 2 is Check. A key not in the list, such as 9, leaves
  // the combo blank.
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

// Items alike but for the case: a text names its own item before another's.
TEST_F(IncComboTest, ATextSelectsTheItemOfItsOwnCaseFirst) {
  Combo->SetItems(TStringList{"Cash", "CASH", "Check"});
  Combo->KeyList() = TStringList{"1", "2", "3"};
  // CASH finds the second item although Cash comes first and differs only in case. The all-small
  // cash matches neither exactly and takes the first that matches without case, key 1.
  const std::pair<const char*, const char*> cases[] = {{"CASH", "2"}, {"Cash", "1"}, {"cash", "1"}, {"check", "3"}};
  for (const auto& [text, key] : cases) {
    SCOPED_TRACE(text);
    Combo->SetComboText(text);
    EXPECT_EQ(Combo->GetKeyValueOrItem(), key);
  }
}

// An Alt shortcut pressed on the open list reaches the window, and the list
// closes rather than stay open over the screen.
TEST_F(IncComboTest, AnAltShortcutOnTheOpenListClosesItAndReachesTheWindow) {
  auto* save = new QPushButton(QStringLiteral("&Save"), &Form);
  save->move(150, 80);
  save->show();
  int saved = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
  QTest::keyClicks(Combo, "s");
  Combo->DropDown();
  ASSERT_TRUE(Combo->DroppedDown());
  // Sent to whatever holds the focus, because with the list open that need not be the combo.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
  QTest::qWaitFor([&] { return saved == 1; });  // a button clicked by its letter lets go after a moment
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text(), "Smith");
}

TEST_F(IncComboTest, ClearedListStyleComboShowsItsFirstItem) {
  // An empty text is not allowed to stand until CanBeBlank is set; before that the first item
  // takes its place.
  Combo->SetComboText("");
  EXPECT_EQ(Combo->Text(), "Smith");
  Combo->SetCanBeBlank(true);
  Combo->SetComboText("");
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

// A table of names behind a combo, with what the combo asked of it.
class NameSource : public IIncLookupSource, public IIncValidator, public IIncAcceptor {
 public:
  // Adds the name and its key together, so that items and keys stay in step by position. Names
  // match by prefix without regard to case: sm adds Smith with 11 and Smithers with 12, and an
  // empty text would add every row.
  void Fill(TIncCombo* combo, TStringList& items, const std::string& typedText) override {
    Filled.push_back(typedText);
    for (const auto& [key, name] : Rows)
      if (UpperCase(name).rfind(UpperCase(typedText), 0) == 0) {
        items.Add(name);
        combo->KeyList().Add(std::to_string(key));
      }
  }
  // Tells a missing key by the text still being empty, so the caller has to pass an empty text in.
  // Key 12 gives Smithers; 99 matches no row and returns false.
  bool TextForKey(int key, std::string& text) override {
    for (const auto& [rowKey, name] : Rows)
      if (rowKey == key) text = name;
    return !text.empty();
  }
  void AfterFill(TIncCombo*) override { ++AfterFills; }
  bool Validate(TIncCombo*, const std::string& text) override {
    Validated.push_back(text);
    return Agree;
  }
  void Accept(TIncCombo*, const std::string& text) override { Accepted.push_back(text); }

  const std::vector<std::pair<int, std::string>> Rows{{11, "Smith"}, {12, "Smithers"}, {13, "Snow"}};
  std::vector<std::string> Filled, Validated, Accepted;
  int AfterFills = 0;
  bool Agree = true;
};

// Empties the fixed items so that whatever is listed comes from the source, and leaves the focus
// outside the combo, so that each test decides when to enter it.
class IncComboLookupTest : public IncComboTest {
 protected:
  void SetUp() override {
    IncComboTest::SetUp();
    Combo->Clear();
    Combo->SetStyle(csIncSearchEdit);
    Combo->SetTimerDispatcher(Dispatcher);
    Combo->SetLookupSource(&Source, false);
    Next->setFocus();
  }

  // Dispatcher and Source are members of this derived class and are destroyed before the base's
  // form, which would otherwise delete the combo after the objects it points to were gone.
  void TearDown() override {
    delete Combo;  // before the source and the clock it uses
    Combo = nullptr;
    IncComboTest::TearDown();
  }

  // Moves the clock on and runs what fell due.
  void Wait(std::chrono::milliseconds step) {
    Now += step;
    Dispatcher.DispatchPending();
  }

  db::EventDispatcher::Clock::time_point Now{};
  db::EventDispatcher Dispatcher{[this] { return Now; }};
  NameSource Source;
};

// The quarter second runs from the last key: m at 249 ms starts it again, so nothing is filled at
// 498 ms and the fill comes at 499, with both letters.
TEST_F(IncComboLookupTest, TheSourceRefillsOnceTypingRestsForAQuarterSecond) {
  Combo->setFocus();
  QTest::keyClicks(Combo, "s");
  EXPECT_EQ(Combo->Text(), "s");  // nothing to complete from yet
  Wait(std::chrono::milliseconds(249));
  QTest::keyClicks(Combo, "m");  // the timer starts again
  Wait(std::chrono::milliseconds(249));
  EXPECT_TRUE(Source.Filled.empty());
  EXPECT_TRUE(Combo->RefillPending());
  Wait(std::chrono::milliseconds(1));
  ASSERT_EQ(Source.Filled, (std::vector<std::string>{"sm"}));
  EXPECT_EQ(Source.AfterFills, 1);
  EXPECT_FALSE(Combo->RefillPending());
  EXPECT_EQ(Combo->Items().Text(), "Smith\r\nSmithers\r\n");
  EXPECT_EQ(Combo->Text(), "sm");  // text and caret as they were
  EXPECT_EQ(Combo->cursorPosition(), 2);
  QTest::keyClicks(Combo, "i");
  EXPECT_EQ(Combo->Text(), "Smith");
  Wait(TIncCombo::RefillDelay);
  EXPECT_EQ(Source.Filled.back(), "Smi");  // the typed part, not the completion
  EXPECT_EQ(Combo->selectedText(), "th");
  QTest::keyClicks(Combo, "th");
  EXPECT_EQ(Combo->GetKeyValue(), "11");
}

// Validator and acceptor get the typed part, Sno, though the combo shows Snow. Without a validator
// the text goes straight to the acceptor; a validator that refuses keeps it from being accepted.
// In the last case Return closes the list first, so the shown Snow is validated once and nothing
// is accepted.
TEST_F(IncComboLookupTest, LeavingValidatesTheTypedTextAndAcceptsWhatPasses) {
  const struct {
    bool WithValidator;
    bool Agree;
    bool CloseListFirst;
    std::vector<std::string> Validated, Accepted;
  } cases[] = {
      {false, true, false, {}, {"Sno"}},
      {true, true, false, {"Sno"}, {"Sno"}},
      {true, false, false, {"Sno"}, {}},
      // Closing the list validates the text shown; leaving then asks nothing.
      {true, true, true, {"Snow"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.WithValidator << c.Agree << c.CloseListFirst);
    Source.Validated.clear();
    Source.Accepted.clear();
    Source.Agree = c.Agree;
    Combo->SetValidator(c.WithValidator ? &Source : nullptr);
    Combo->SetAcceptor(&Source);
    Combo->Clear();
    Combo->setFocus();
    QTest::keyClicks(Combo, "Sn");
    // Lets the refill for Sn happen, without which there would be no item for the o to complete to
    // Snow.
    Wait(std::chrono::milliseconds(250));
    if (c.CloseListFirst) Combo->DropDown();
    QTest::keyClicks(Combo, "o");
    EXPECT_EQ(Combo->Text(), "Snow");
    if (c.CloseListFirst) QTest::keyClick(Combo, Qt::Key_Return);
    Next->setFocus();
    EXPECT_EQ(Source.Validated, c.Validated);
    EXPECT_EQ(Source.Accepted, c.Accepted);
  }
}

TEST_F(IncComboLookupTest, EnteringWithATextRefillsAndKeysFetchTheirText) {
  // The binder's value: a key found through the source, its text shown.
  Combo->SetValidator(&Source);
  // The handler does nothing; its presence is what counts once the validator is removed at the
  // end, when the exchanged value becomes the text instead of key 13.
  QObject::connect(Combo, &TIncCombo::OnNewItem, [](TIncCombo*) {});
  const struct {
    const char* Key;
    const char* Shown;
    const char* Exchanged;
  } cases[] = {{"12", "Smithers", "12"}, {"99", "", ""}, {"none", "", ""}, {"13", "Snow", "13"}};
  // Key 99 has no row and none is no number; both blank the combo without a fill, so only the two
  // found keys appear in Filled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    Combo->SetKeyValueOrItem(c.Key);
    EXPECT_EQ(Combo->Text(), c.Shown);
    EXPECT_EQ(Combo->GetKeyValueOrItem(), c.Exchanged);
  }
  EXPECT_EQ(Source.Filled, (std::vector<std::string>{"Smithers", "Snow"}));
  Combo->setFocus();
  EXPECT_EQ(Source.Filled.back(), "Snow");  // the whole text, all selected
  EXPECT_EQ(Source.Filled.size(), 3u);
  // Without a validator a handler of new items makes the text the value.
  Combo->SetValidator(nullptr);
  EXPECT_EQ(Combo->GetKeyValueOrItem(), "Snow");
}

TEST_F(IncComboTest, CompareSearchTextHandlerDecidesWhatCompletes) {
  // A handler that finds nothing: list style refuses the key, edit style
  // keeps the typed text; one that finds only whole items completes those.
  const struct {
    TComboStyle Style;
    bool WholeOnly;
    const char* Typed;
    const char* Shown;
  } cases[] = {
      {csIncSearch, false, "s", ""},
      {csIncSearchEdit, false, "s", "s"},
      {csIncSearchEdit, true, "sn", "sn"},
      {csIncSearchEdit, true, "snow", "Snow"},
  };
  std::vector<std::string> results;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    Combo->SetStyle(c.Style);
    // Without this, setting an empty text would put Smith in the combo, and the first case could
    // not end up blank.
    Combo->SetCanBeBlank(true);
    Combo->SetComboText("");
    // The found argument comes in with the combo's own answer and goes out with the handler's.
    // With WholeOnly, sn against Snow is 2 letters to 4 and is turned down; snow has the same
    // length and completes.
    Combo->OnCompareSearchText = [&, wholeOnly = c.WholeOnly](TIncCombo* sender, const std::string& searchText,
                                                              const std::string& searchResult, bool caseSensitive,
                                                              bool exact, int&, bool& found) {
      EXPECT_EQ(sender, Combo);
      EXPECT_FALSE(caseSensitive);
      EXPECT_FALSE(exact);
      results.push_back(searchResult);
      found = wholeOnly && found && searchText.size() == searchResult.size();
    };
    Retype(c.Typed);
    EXPECT_EQ(Combo->Text(), c.Shown);
  }
  EXPECT_EQ(results.front(), "Smith");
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

// The second client is added twice but reloaded once, and an object without the reload interface
// can be added as well. In the second half an added count of 2 uses up a single reload: Configured
// stays at 1 and the additions are cleared, so the next reload configures again and makes it 2.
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

class IncComboDragTest : public IncComboTest {
 protected:
  void SetUp() override {
    IncComboTest::SetUp();
    Combo->SetTimerDispatcher(Dispatcher);
    TStringList many;
    for (int i = 0; i < 20; ++i) many.Add("Item " + std::to_string(100 + i));
    Combo->SetItems(many);
    Combo->DropDown();
  }
  void TearDown() override {
    delete Combo;  // before the clock it uses
    Combo = nullptr;
    IncComboTest::TearDown();
  }
  void Wait(std::chrono::milliseconds step) {
    Now += step;
    Dispatcher.DispatchPending();
  }
  QPoint RowPoint(int row) const { return Combo->List()->visualRect(Combo->List()->model()->index(row, 0)).center(); }
  // Sends the event straight to the viewport, so points outside it arrive too, as they would
  // during a real drag. A move names no button of its own, only those held.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QWidget* viewport = Combo->List()->viewport();
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }

  db::EventDispatcher::Clock::time_point Now{};
  db::EventDispatcher Dispatcher{[this] { return Now; }};
};

TEST_F(IncComboDragTest, DraggingSelectsTheRowUnderThePointerAndScrollsPastTheEdge) {
  ASSERT_TRUE(Combo->DroppedDown());
  Mouse(QEvent::MouseButtonPress, RowPoint(1), Qt::LeftButton);
  EXPECT_EQ(Combo->ItemIndex(), 1) << "the press selects";
  EXPECT_TRUE(Combo->ScrollPending());
  Mouse(QEvent::MouseMove, RowPoint(4), Qt::LeftButton);
  EXPECT_EQ(Combo->ItemIndex(), 4);
  EXPECT_EQ(Combo->Text(), "Item 104");
  EXPECT_TRUE(Combo->DroppedDown());

  // Held just below the list: a row every 250 ms.
  const int bottom = Combo->List()->viewport()->height();
  // The last pixel inside is bottom - 1, so this is 2 pixels out and bottom + 9 below is 10.
  Mouse(QEvent::MouseMove, QPoint(5, bottom + 1), Qt::LeftButton);
  Wait(std::chrono::milliseconds(249));
  EXPECT_EQ(Combo->ItemIndex(), 4);
  Wait(std::chrono::milliseconds(1));
  EXPECT_EQ(Combo->ItemIndex(), 5);
  Wait(std::chrono::milliseconds(250));
  EXPECT_EQ(Combo->ItemIndex(), 6);
  // Farther away it runs faster: 10 pixels out, 145 ms.
  Mouse(QEvent::MouseMove, QPoint(5, bottom + 9), Qt::LeftButton);
  // One dispatch moves one row, although 250 ms is longer than the 145 this distance calls for.
  Wait(std::chrono::milliseconds(250));
  EXPECT_EQ(Combo->ItemIndex(), 7);
  Wait(std::chrono::milliseconds(145));
  EXPECT_EQ(Combo->ItemIndex(), 8);
  EXPECT_EQ(Combo->List()->currentRow(), 8);

  // Released outside: the list stays open on the row reached.
  Mouse(QEvent::MouseButtonRelease, QPoint(5, bottom + 9), Qt::NoButton);
  EXPECT_FALSE(Combo->ScrollPending());
  EXPECT_TRUE(Combo->DroppedDown());
  Wait(std::chrono::milliseconds(1000));
  EXPECT_EQ(Combo->ItemIndex(), 8) << "no scrolling once released";

  // A click over the list chooses its row and closes the list.
  Mouse(QEvent::MouseButtonPress, RowPoint(8), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, RowPoint(8), Qt::NoButton);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text(), "Item 108");

  // At 0, 2 and 3 pixels the interval is the same 250 ms. From 3 to 10 it loses 105 ms over 7
  // pixels, 15 each, and far out it is 0 rather than negative.
  EXPECT_EQ(TIncCombo::ScrollInterval(0), std::chrono::milliseconds(250));
  EXPECT_EQ(TIncCombo::ScrollInterval(2), std::chrono::milliseconds(250));
  EXPECT_EQ(TIncCombo::ScrollInterval(3), std::chrono::milliseconds(250));
  EXPECT_EQ(TIncCombo::ScrollInterval(10), std::chrono::milliseconds(145));
  EXPECT_EQ(TIncCombo::ScrollInterval(40), std::chrono::milliseconds(0));
}

TEST_F(IncComboDragTest, AReadOnlyComboTakesNoPressOnItsList) {
  Combo->SetItemIndex(2);
  // The list was opened by SetUp while the combo was still writable. Press and drag over rows 5
  // and 6 must neither select nor start the scroll timer.
  Combo->setReadOnly(true);
  Mouse(QEvent::MouseButtonPress, RowPoint(5), Qt::LeftButton);
  Mouse(QEvent::MouseMove, RowPoint(6), Qt::LeftButton);
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_FALSE(Combo->ScrollPending());
}

}  // namespace
