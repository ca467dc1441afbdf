/*
 * Checks child forms with their quick searches, the navigation frames, and the list views with the
 * object that keeps two of them in step. A child form and its quick search are linked when the
 * child is constructed and unlinked when it is deleted, and the quick search validates and clears
 * through that link. Filter parameters reach a quick search as properties looked up by name in its
 * property table. The list view tests need shown widgets and processed events, because they read
 * pixels, row rectangles and scroll positions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/screens/child_form.h"
#include "framework/screens/list_view.h"
#include "framework/screens/navigation_frames.h"
#include "framework/screens/quick_search_form.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/edit_mode_setter.h"

namespace {

// Serves name and value pairs by position, in the order given to the constructor.
class TNamedParams : public IQorDefaultFilterParams {
 public:
  explicit TNamedParams(std::vector<std::pair<std::string, std::string>> values) : FValues(std::move(values)) {}
  int Count() const override { return static_cast<int>(FValues.size()); }
  // The index is not checked here or in Value, so a caller has to stay below Count().
  std::string Name(int index) const override { return FValues[index].first; }
  std::string Value(int index) const override { return FValues[index].second; }

 private:
  std::vector<std::pair<std::string, std::string>> FValues;
};

// A parcel quick search publishing two filter parameters.
class TParcelQuickSearch : public TVNSQuickSearchForm {
 public:
  using TVNSQuickSearchForm::TVNSQuickSearchForm;
  std::string GetParcelnbr() const { return FParcelnbr; }
  void SetParcelnbr(std::string value) { FParcelnbr = std::move(value); }
  int32_t GetTaxyear() const { return FTaxyear; }
  void SetTaxyear(int32_t value) { FTaxyear = value; }
  // The table is a function static, built on the first call and shared by the instances. Its names
  // are lower case, while the tests ask with other casings to show that lookup ignores case.
  const TPropTable& PropTable() const override {
    static const TPropInfo properties[] = {
        MakeProp<TPropKind::String, &TParcelQuickSearch::GetParcelnbr, &TParcelQuickSearch::SetParcelnbr>("parcelnbr"),
        MakeProp<TPropKind::Integer, &TParcelQuickSearch::GetTaxyear, &TParcelQuickSearch::SetTaxyear>("taxyear"),
    };
    static const TPropTable table("TParcelQuickSearch", nullptr, properties);
    return table;
  }

 private:
  std::string FParcelnbr;
  int32_t FTaxyear = 0;
};

// Records what its own creation sees.
class TSeeingChildForm : public TQVChildForm {
 public:
  TSeeingChildForm(QWidget* owner, TQORQuickSearchForm* quickSearch, std::shared_ptr<IQorDefaultFilterParams> params)
      : TQVChildForm(owner, quickSearch, std::move(params)) {
    // The base constructor has finished by now, so these three lines record what it had already
    // linked before the derived part ran.
    SawQuickSearch = QuickSearchForm();
    // -1 stands for no parameters at all, which differs from an empty set with a count of 0.
    SawParams = GetDefaultFilterParams() ? GetDefaultFilterParams()->Count() : -1;
    SawSetter = &EditModeSetter();
  }
  // Counts the calls instead of clearing anything, so a test can see that the quick search's
  // ClearRelatedFormListView arrives here.
  void ClearListForNewCriteria() override { ++Clears; }

  TQORQuickSearchForm* SawQuickSearch = nullptr;
  // Neither a count nor the -1 for missing parameters, so it cannot be mistaken for something the
  // constructor saw.
  int SawParams = -2;
  const TQorSetControlEditMode* SawSetter = nullptr;
  int Clears = 0;
};

TEST(ChildFormsTest, CreatedAfterItsQuickSearchSeesItDuringCreation) {
  TParcelQuickSearch quickSearch;
  auto params = std::make_shared<TNamedParams>(std::vector<std::pair<std::string, std::string>>{{"ParcelNbr", "1"}});
  // Made without an owner, so the test deletes it itself further down.
  auto* child = new TSeeingChildForm(nullptr, &quickSearch, params);
  EXPECT_EQ(child->SawQuickSearch, &quickSearch);
  EXPECT_EQ(child->SawParams, 1);
  EXPECT_NE(child->SawSetter, nullptr);
  EXPECT_EQ(quickSearch.RelatedForm(), child) << "linked both ways";
  // The name is that of the base class, although the object is a TParcelQuickSearch; the assertion
  // text in the next test carries the same name.
  EXPECT_EQ(child->QuickSearchClassName(), "TVNSQuickSearchForm");
  EXPECT_EQ(child->minimumSize(), QSize(0, 0));
  EXPECT_EQ(quickSearch.Title, "Quick Search");

  quickSearch.ClearRelatedFormListView();
  EXPECT_EQ(child->Clears, 1);
  // Passes because a related form is linked; without one, Validate throws, as the next test shows.
  EXPECT_NO_THROW(quickSearch.Validate());
  QTest::mouseClick(quickSearch.btnSearch, Qt::LeftButton);

  child->SetShowAsToolWindow(true);
  EXPECT_TRUE(child->windowFlags().testFlag(Qt::Tool));
  child->SetShowAsToolWindow(false);
  EXPECT_TRUE(child->windowFlags().testFlag(Qt::FramelessWindowHint));
  delete child;
  // Deleting the child also clears the link on the other side, so the quick search is not left
  // pointing at a destroyed form.
  EXPECT_EQ(quickSearch.RelatedForm(), nullptr);
}

TEST(ChildFormsTest, QuickSearchFailuresAndButtons) {
  TParcelQuickSearch quickSearch;
  try {
    quickSearch.Validate();
    // Reached only if Validate did not throw; FAIL then records the failure and returns from the
    // test.
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Related form for TVNSQuickSearchForm not set");
  }
  std::string sql;
  quickSearch.CreateSQL(sql);
  // With no criteria entered the condition holds for every row, so it can stand in a WHERE clause
  // as it is.
  EXPECT_EQ(sql, "1=1");
  EXPECT_EQ(quickSearch.btnSearch->text(), "&Search");
  EXPECT_EQ(quickSearch.btnAdvanced->text(), "Ad&vanced");
  quickSearch.SetDisableButtons(true);
  EXPECT_FALSE(quickSearch.btnSearch->isEnabled());
  EXPECT_FALSE(quickSearch.btnAdvanced->isEnabled());
  TQORQuickSearchForm::SetActive(quickSearch.Panel17, false);
  quickSearch.SetDisableButtons(false);
  // The buttons were switched off and the panel made inactive, so both steps are taken back before
  // the button is expected to be enabled.
  TQORQuickSearchForm::SetActive(quickSearch.Panel17, true);
  EXPECT_TRUE(quickSearch.btnSearch->isEnabled());
}

TEST(ChildFormsTest, FilterParametersAreItsPropertiesByName) {
  TParcelQuickSearch quickSearch;
  // "ParcelNbr" and "TAXYEAR" reach the properties parcelnbr and taxyear. The year goes in as
  // text, is stored as the integer 2004 and is read back as text by GetFilterParameter.
  quickSearch.SetFilterParameters(TNamedParams({{"ParcelNbr", "12-345"}, {"TAXYEAR", "2004"}}));
  EXPECT_EQ(quickSearch.GetParcelnbr(), "12-345");
  EXPECT_EQ(quickSearch.GetTaxyear(), 2004);
  EXPECT_EQ(quickSearch.GetFilterParameter("TaxYear"), "2004");
  try {
    quickSearch.GetFilterParameter("Owner");
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Unknown filter parameter Owner");
  }
  // taxyear is an integer property, so words that cannot be converted must raise an error and not
  // leave a silent zero.
  EXPECT_ANY_THROW(quickSearch.SetFilterParameters(TNamedParams({{"taxyear", "two thousand"}, {"parcelnbr", "1"}})));
}

TEST(ChildFormsTest, EveryShowRunsTheColourAction) {
  TQORChildForm child;
  ASSERT_NE(child.FormSetColorAction, nullptr);
  EXPECT_EQ(child.FormSetColorAction->text(), "FormSetColorAction");
  int runs = 0;
  QObject::connect(child.FormSetColorAction, &QAction::triggered, [&runs] { ++runs; });
  child.show();
  child.hide();
  child.show();
  // Two shows with a hide between them give 2: hiding does not run the action, and a repeated show
  // runs it again.
  EXPECT_EQ(runs, 2);
}

TEST(ChildFormsTest, ProgramChildFitsItsHostPanel) {
  QWidget host;
  host.resize(700, 400);
  auto* child = new TQVChildForm(&host);
  child->SetShowAsToolWindow(false);
  ShowActive(&host);
  child->show();
  // Not a tool window, the child takes the whole 700 by 400 of its host when shown, though nothing
  // here sets its size.
  EXPECT_EQ(child->size(), QSize(700, 400));
  EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));
}

TEST(ChildFormsTest, NavigationFramesTabInScreenOrder) {
  TQorNavigationFrame frame;
  std::vector<std::string> order;
  QWidget* at = frame.sbFirst;
  // Takes the name before moving on, so the list starts with sbFirst itself and follows the order
  // Tab would take, not the order in which the buttons were made.
  for (int i = 0; i < 6; ++i, at = at->nextInFocusChain()) order.push_back(at->objectName().toStdString());
  EXPECT_EQ(order, (std::vector<std::string>{"sbFirst", "sbPageUp", "sbPrior", "sbNext", "sbPageDown", "sbLast"}));
  TQORNavigationSmallFrame small;
  EXPECT_EQ(small.findChildren<QToolButton*>().size(), 4);
}

// A filled list view of count rows, shown offscreen.
std::unique_ptr<TQORListView> FilledList(int count) {
  auto list = std::make_unique<TQORListView>();
  list->setColumnCount(2);
  list->setHeaderLabels({"Parcel", "Year"});
  // Numbers are padded to three digits, so the rows read P-000, P-001 and so on.
  for (int i = 0; i < count; ++i)
    list->addTopLevelItem(new QTreeWidgetItem({QString("P-%1").arg(i, 3, 10, QChar('0')), "2024"}));
  // Too low for a hundred rows, which gives the synchronising test something to scroll.
  list->resize(300, 200);
  return list;
}

TEST(ListViewsTest, RowsAlternateTheirColours) {
  auto list = FilledList(3);
  list->SetRowColorOne(QColor(255, 255, 255));
  list->SetRowColorTwo(QColor(200, 0, 0));
  list->show();
  // The current row and the selection are painted in highlight colours, so both are removed before
  // the pixels are read.
  list->setCurrentIndex(QModelIndex());
  list->clearSelection();
  QApplication::processEvents();
  const QImage image = list->viewport()->grab().toImage();
  // Close to the right edge, away from the texts, so that the sampled pixel is background.
  const int right = list->viewport()->width() - 3;
  for (int row = 0; row < 3; ++row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    EXPECT_EQ(image.pixelColor(right, rect.center().y()), row == 1 ? QColor(200, 0, 0) : QColor(255, 255, 255))
        << "row " << row;
  }
  list->SetHorizontalScrollBar(false);
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(ListViewsTest, SyncNeedsBothListsAndFollowsKeysClicksAndWheel) {
  TQorListViewSync sync;
  try {
    sync.StartSync();
    FAIL();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "MasterListView must be set prior to calling StartSync");
  }
  auto master = FilledList(100);
  auto slave = FilledList(100);
  // Only the master is set now, so the second StartSync gets past the first check and complains
  // about the slave.
  sync.MasterListView = master.get();
  try {
    sync.StartSync();
    FAIL();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "SlaveListView must be set prior to calling StartSync");
  }
  // A StartSync that throws must not leave the object half started.
  EXPECT_FALSE(sync.Synchronizing());
  sync.SlaveListView = slave.get();
  master->show();
  slave->show();
  // The rows need their places before a page key or a click on a row's rectangle can mean
  // anything.
  QApplication::processEvents();
  sync.StartSync();
  master->setFocus();
  master->setCurrentItem(master->topLevelItem(0));
  slave->setCurrentItem(slave->topLevelItem(0));
  for (int i = 0; i < 3; ++i) QTest::keyClick(master.get(), Qt::Key_Down);
  // Three Down keys from row 0 lead to row 3.
  EXPECT_EQ(slave->indexOfTopLevelItem(slave->currentItem()), 3);
  QTest::keyClick(master.get(), Qt::Key_PageDown);
  // Compared with the master and not with a fixed row, because the length of a page depends on the
  // row height.
  EXPECT_EQ(slave->indexOfTopLevelItem(slave->currentItem()), master->indexOfTopLevelItem(master->currentItem()));
  EXPECT_EQ(slave->verticalScrollBar()->value(), master->verticalScrollBar()->value());

  // The scroll value is taken as the index of the top row, so two more is a row inside the
  // viewport that can be clicked.
  const QPoint point = master->visualItemRect(master->topLevelItem(master->verticalScrollBar()->value() + 2)).center();
  QTest::mouseClick(master->viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(slave->indexOfTopLevelItem(slave->currentItem()), master->indexOfTopLevelItem(master->currentItem()));

  // Qt counts 120 for a usual wheel notch, so -360 is three notches downwards.
  QWheelEvent wheel(QPointF(point), master->viewport()->mapToGlobal(QPointF(point)), QPoint(), QPoint(0, -360),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  const int before = master->verticalScrollBar()->value();
  QApplication::sendEvent(master->viewport(), &wheel);
  EXPECT_NE(master->verticalScrollBar()->value(), before);
  EXPECT_EQ(slave->verticalScrollBar()->value(), master->verticalScrollBar()->value()) << "the wheel is followed too";
  EXPECT_EQ(slave->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  master->verticalScrollBar()->setValue(5);  // the thumb dragged
  // The bar was moved with no key, click or wheel event, so the slave has to follow the scroll
  // value itself.
  EXPECT_EQ(slave->verticalScrollBar()->value(), 5);

  sync.StopSync();
  QTest::keyClick(master.get(), Qt::Key_Down);
  // After StopSync the key moves the master alone, so the rows that agreed above now differ.
  EXPECT_NE(slave->indexOfTopLevelItem(slave->currentItem()), master->indexOfTopLevelItem(master->currentItem()));
  // The slave's own scroll bar, switched off during synchronising, is allowed again.
  EXPECT_EQ(slave->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(ListViewsTest, ListFormsHoldTheirListsBetweenPanels) {
  TVNSListViewForm listForm;
  // Looked up by object name, so renaming the widget breaks callers that find it this way even if
  // the member stays.
  EXPECT_NE(listForm.findChild<TQORListView*>("lvDisplay"), nullptr);
  listForm.lvDisplay->setHeaderLabels({"Parcel", "Year", "Owner"});
  for (int i = 0; i < 12; ++i)
    listForm.lvDisplay->addTopLevelItem(new QTreeWidgetItem({QString("12-%1").arg(i), "2024", "SMITH"}));
  listForm.lvDisplay->setCurrentItem(listForm.lvDisplay->topLevelItem(2));
  listForm.resize(420, 300);
  ShowActive(&listForm);
  SaveScreenshot(&listForm, "list_view_form");
  TVNSDevExListViewForm gridForm;
  // The form has to be shown first; otherwise the panels would count as invisible whatever the two
  // setters do.
  gridForm.show();
  EXPECT_TRUE(gridForm.pnlTop->isVisible());
  gridForm.SetShowTopPanel(false);
  gridForm.SetShowBottomPanel(false);
  EXPECT_FALSE(gridForm.pnlTop->isVisible());
  EXPECT_FALSE(gridForm.pnlBottom->isVisible());
  EXPECT_NE(gridForm.findChild<QTableView*>("cxgDisplay"), nullptr);
}

}  // namespace
