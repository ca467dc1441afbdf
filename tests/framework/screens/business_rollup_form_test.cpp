/*
 * Runs a paged list-and-detail screen over parcel notes in a database and checks its paging,
 * sorting, editing, failed saves and recovery when rows vanish beneath it. The test screen turns
 * note rows into list items, names the sort fields and can make its save fail on request, while a
 * probe handed to the search records read sizes and can make a page repeat. Tests compare the keys
 * shown in the list with slices of the keys read from the database, and the detail edit with the
 * text of the selected note. Width 1024 gives pages of 40 rows, the size behind the row numbers
 * used here.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/rows/parcelnotes.h"
#include "data/storage/storage.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/list_view.h"
#include "framework/screens/page_wizards.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/tool_windows.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/framework/screens/note_rollup_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"

namespace {

// The parcel-notes screen of the tests: parcel, tax year and key columns;
// the key column has no sort.
class TNotesForm : public TQORBusinessRollupForm {
 public:
  TNotesForm(TStorage& storage, int screenWidth) : FStorage(storage), FScreenWidth(screenWidth) {
    edtText = new QLineEdit(this);
    edtText->setObjectName("edtText");
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, edtText);
    auto search = MakeNoteSearch(storage, Probe);
    // The service takes a reference to the search, so it is built before the search is moved away.
    // Moving the owning pointer leaves the object where it is, and the reference stays good.
    auto service = std::make_unique<TNoteService>(*search);
    SetBusinessObjects(std::move(search), std::move(service));
    // The two arguments fill the two place markers that ListCaption holds at this point, so this
    // works once per form.
    ListCaption = ListCaption.arg("Parcel Notes", "Parcel Note");
  }

  void DisplayItemInList(QTreeWidgetItem* item) override {
    const auto* note = static_cast<const TCustomParcelnote*>(ItemRow(item));
    item->setText(0, QString::fromStdString(note->GetParcelnbr()));
    item->setText(1, QString::number(note->GetTaxyear()));
    // ListKeys reads the record key back from this column, so the column number and the plain
    // number format must agree with it.
    item->setText(2, QString::number(note->GetRecordID()));
  }
  // The comma operator puts both assignments under the one condition. Any other column leaves both
  // strings as they came in, which is how the key column ends up without a sort.
  void FieldAndPropertyForColumn(int column, std::string& fields, std::string& properties) override {
    if (column == 0) fields = "parcelnbr,taxyear desc", properties = "Parcelnbr,Taxyear";
    if (column == 1) fields = "taxyear", properties = "Taxyear";
  }
  void ReloadDataIntoObjects() override { DoFilter(); }
  void DisplayDataBind() override {
    // Without business rules the edit keeps the text it had.
    if (auto* rules = ViewService()->GetBusinessRules())
      edtText->setText(QString::fromStdString(static_cast<TCustomParcelnote*>(rules->GetData())->GetText()));
  }
  void InternalApplyUpdates() override {
    // Both failures are thrown before the storage is told to apply, so a refused save writes
    // nothing through it. If both flags are set, FailSave wins.
    if (FailSave) throw std::runtime_error("the database refused the note");
    if (RefuseCheck) throw EValidationException("You must enter a taxyear for this note.");
    FStorage.ApplyUpdates();
  }
  void InternalCancelUpdates() override { FStorage.CancelUpdates(); }
  // Replaces the real screen's width, so the page size does not depend on the machine running the
  // tests.
  int ScreenWidth() const override { return FScreenWidth; }

  // Reads the shown text and not the rows behind it, so it tells what the user sees. A cell that
  // holds no number counts as 0.
  std::vector<int32_t> ListKeys() const {
    std::vector<int32_t> keys;
    for (int i = 0; i < ListView()->topLevelItemCount(); ++i)
      keys.push_back(ListView()->topLevelItem(i)->text(2).toInt());
    return keys;
  }
  int Selected() const { return SelectedIndex(); }

  QLineEdit* edtText = nullptr;
  bool FailSave = false;
  bool RefuseCheck = false;
  TNoteSearchProbe Probe;

 private:
  TStorage& FStorage;
  int FScreenWidth;
};

class BusinessRollupFormTest : public NoteRollupFixture {
 protected:
  void SetUp() override {
    NoteRollupFixture::SetUp();
    // The name must be registered before Open hands it to the form. The three headers match the
    // columns DisplayItemInList fills, and the third supplies the word Key in the sort message.
    registration = std::make_unique<TFormClassRegistration>("TNotesListForm", [] {
      auto list = std::make_unique<TVNSListViewForm>();
      list->lvDisplay->setHeaderLabels({"Parcel", "Tax Year", "Key"});
      return list;
    });
  }
  void TearDown() override {
    // The form refers to the fixture's storage, so it goes before the fixture is torn down.
    form.reset();
    NoteRollupFixture::TearDown();
  }

  // Calling this again builds the new form before the old one is destroyed, and a reference from
  // the earlier call is dangling afterwards.
  TNotesForm& Open(int screenWidth = 1280) {
    form = std::make_unique<TNotesForm>(*storage, screenWidth);
    form->resize(900, 700);
    form->SetListFormClassName("TNotesListForm");
    ShowActive(form.get());
    QApplication::processEvents();
    return *form;
  }
  std::unique_ptr<TNotesForm> form;
};

// One row more than the page is read but not shown: 1280 reads 61 and lists 60, 1024 reads 41 and
// lists 40.
TEST_F(BusinessRollupFormTest, PageSizeFollowsTheScreenWidthWithOneExtraRow) {
  for (const auto& [width, read] : {std::pair{1280, 61}, std::pair{1024, 41}}) {
    TNotesForm& notes = Open(width);
    ASSERT_FALSE(notes.Probe.ReadSizes.empty());
    EXPECT_EQ(notes.Probe.ReadSizes.front(), read) << width;
    EXPECT_EQ(notes.ListView()->topLevelItemCount(), read - 1);
    EXPECT_EQ(notes.Search()->RecordsPerPage, read - 1) << "the page size is restored after the read";
  }
}

// The last page holds the last 40 rows and not a remainder: with 130 notes it starts at 90, where
// counting on from the first page would give 120. Prior then goes back 40 from there, to 50.
TEST_F(BusinessRollupFormTest, FlagsAndActionsOnFirstMiddleAndLastPages) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  struct Expect {
    const char* page;
    int from;
    bool first;
    bool last;
  };
  auto check = [&](const Expect& e) {
    EXPECT_EQ(notes.ListKeys(), Slice(keys, e.from, 40)) << e.page;
    EXPECT_EQ(notes.onFirstPage(), e.first) << e.page;
    EXPECT_EQ(notes.onLastPage(), e.last) << e.page;
    EXPECT_EQ(notes.actPriorPage->isEnabled(), !e.first) << e.page;
    EXPECT_EQ(notes.actNextPage->isEnabled(), !e.last) << e.page;
  };
  notes.SelectListViewItemByIndex(0);
  // The record buttons depend on the selected row, so they are brought up to date after it is set
  // from code.
  notes.UpdateNavButtons(true);
  check({"first", 0, true, false});
  EXPECT_FALSE(notes.actPriorRecord->isEnabled());
  EXPECT_FALSE(notes.actFirstPage->isEnabled());
  notes.actNextPage->trigger();
  check({"second", 40, false, false});
  // The page before still has rows, so the prior record can be reached across the boundary.
  EXPECT_TRUE(notes.actPriorRecord->isEnabled());
  notes.actLastPage->trigger();
  check({"last", 90, false, true});
  // Going to the last page selects its last row, index 39 of 40, so no next record is left.
  EXPECT_EQ(notes.Selected(), 39);
  EXPECT_FALSE(notes.actNextRecord->isEnabled());
  notes.actPriorPage->trigger();
  check({"before the last", 50, false, false});
  notes.actFirstPageExecute();
  check({"first again", 0, true, false});
}

// Down on index 39 loads the second page and selects its index 0, which is keys[40]; another Down
// gives 1. Two Ups lead back to 0 and then to index 39 of the first page.
TEST_F(BusinessRollupFormTest, ArrowKeysCrossPageBoundaries) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  notes.SelectListViewItemByIndex(39);
  notes.UpdateNavButtons(true);
  QTest::keyClick(notes.ListView(), Qt::Key_Down);
  EXPECT_EQ(notes.ListKeys().front(), keys[40]);
  EXPECT_EQ(notes.Selected(), 0);
  QTest::keyClick(notes.ListView(), Qt::Key_Down);
  EXPECT_EQ(notes.Selected(), 1);
  QTest::keyClick(notes.ListView(), Qt::Key_Up);
  QTest::keyClick(notes.ListView(), Qt::Key_Up);
  EXPECT_EQ(notes.ListKeys().front(), keys[0]);
  EXPECT_EQ(notes.Selected(), 39);
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[39]));
}

TEST_F(BusinessRollupFormTest, AnEmptyNextPageReloadsTheLastPage) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  {
    // The rows go in a transaction of their own, committed behind the screen's back, so the screen
    // still counts on a second page when Next is called.
    db::Transaction transaction(Db());
    for (std::size_t i = 40; i < keys.size(); ++i) {
      db::Statement remove(Db(), "delete from PARCELNOTES where RECORDID = " + std::to_string(keys[i]), &transaction);
      remove.Execute();
    }
    transaction.Commit();
  }
  notes.actNextPageExecute();
  // Exactly 40 rows are left, so the page reloaded as the last one is also the first.
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 0, 40));
  EXPECT_TRUE(notes.onLastPage());
}

TEST_F(BusinessRollupFormTest, APageThatRepeatsItsBoundaryRowStopsAndTheListShowsTheRowsRead) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  notes.Probe.StuckNext = true;
  EXPECT_THROW(notes.actNextPageExecute(), EKeyedPageRepeated);
  // The list has 41 rows here because the exception cuts the read short with the extra row still
  // in it.
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 0, 41)) << "the list holds the rows of the page read, not freed ones";
  notes.Probe.StuckNext = false;
  // A fresh read of the first page shows that the screen recovers once pages advance again.
  notes.actFirstPageExecute();
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 0, 40));
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[0]));
}

TEST_F(BusinessRollupFormTest, NewOnAnEmptyListAndTheCloseWarnings) {
  TNotesForm& notes = Open(1024);
  // The condition holds for no row, which gives an empty list without deleting notes.
  notes.SetFilter("1=0");
  EXPECT_EQ(notes.ListView()->topLevelItemCount(), 0);
  // A known text goes in so that the next check can prove CanClose leaves the message alone when
  // it allows closing.
  std::string message = "untouched";
  EXPECT_TRUE(notes.CanClose(message));
  EXPECT_EQ(message, "untouched");
  notes.actNewExecute();
  EXPECT_EQ(notes.Search()->Models->Count(), 1);
  // Mode is 2 while adding, 1 while editing and 0 while viewing.
  EXPECT_EQ(context.Mode, 2);
  EXPECT_FALSE(notes.actEdit->isEnabled());
  EXPECT_FALSE(notes.actDelete->isEnabled());
  EXPECT_TRUE(notes.actSave->isEnabled());
  EXPECT_FALSE(notes.CanClose(message));
  EXPECT_EQ(message,
            "Cannot open a new task when adding a record.  Please save or cancel your changes before closing the form");
  notes.actCancelExecute();
  EXPECT_EQ(context.Mode, 0);
  EXPECT_FALSE(notes.Inserting);

  notes.SetFilter("");
  notes.SelectListViewItemByIndex(0);
  notes.actEditExecute();
  EXPECT_EQ(context.Mode, 1);
  EXPECT_FALSE(notes.CanClose(message));
  EXPECT_EQ(
      message,
      "Cannot open a new task when editing a record.  Please save or cancel your changes before closing the form");
}

// The outcome depends on who refused: a failed check stays in edit although the screen did not ask
// for it, while a database error stays only if StayInEditOnError is set.
TEST_F(BusinessRollupFormTest, AFailedSaveStaysInEditOnlyWhenTheScreenAsksOrTheCheckRefused) {
  struct {
    const char* name;
    bool stayInEdit;
    bool refuseCheck;
    bool staysInEdit;
  } cases[] = {
      {"refused by the database, stay asked", true, false, true},
      {"refused by the database, stay not asked", false, false, false},
      {"refused by a check of the typed values", false, true, true},
  };
  for (const auto& c : cases) {
    TNotesForm& notes = Open(1024);
    notes.StayInEditOnError = c.stayInEdit;
    notes.SelectListViewItemByIndex(2);
    notes.DoDisplayData();
    // Kept for the case that returns to view, where the stored text must replace what was typed.
    const QString stored = notes.edtText->text();
    notes.actEditExecute();
    notes.edtText->setText("typed by the clerk");
    // A list that is read again gets fresh cell texts, so this mark survives only if no reload
    // took place.
    notes.ListView()->topLevelItem(0)->setText(2, "marked");
    notes.FailSave = !c.refuseCheck;
    notes.RefuseCheck = c.refuseCheck;
    // This accepts classes derived from runtime_error too, so one line serves both the database
    // error and the validation exception.
    EXPECT_THROW(notes.actSaveExecute(), std::runtime_error) << c.name;
    EXPECT_EQ(context.Mode, c.staysInEdit ? 1 : 0) << c.name;
    EXPECT_EQ(notes.actSave->isEnabled(), c.staysInEdit) << c.name;
    EXPECT_EQ(notes.actEdit->isEnabled(), !c.staysInEdit) << c.name;
    if (c.staysInEdit) {
      EXPECT_TRUE(notes.edtText->isEnabled()) << c.name;
    }
    EXPECT_EQ(notes.edtText->text(), c.staysInEdit ? QString("typed by the clerk") : stored) << c.name;
    EXPECT_EQ(notes.ListView()->topLevelItemCount(), 40) << c.name;
    EXPECT_EQ(notes.ListView()->topLevelItem(0)->text(2) == "marked", c.staysInEdit)
        << c.name << ": the list is read again only after going back to view";
    EXPECT_EQ(notes.Selected(), 2) << c.name;
    // Leaves edit mode, so the next case opens its form with the shared context back in view mode.
    if (c.staysInEdit) notes.actCancelExecute();
  }
}

// StayInEditOnError is not set, so the failed save returns to view and the reload drops the
// unsaved row. A second New must then add exactly one row again.
TEST_F(BusinessRollupFormTest, ANewRowTheDatabaseRefusedIsGoneAndNewStartsAnother) {
  TNotesForm& notes = Open(1024);
  const int rows = notes.Search()->Models->Count();
  notes.actNewExecute();
  EXPECT_EQ(notes.Search()->Models->Count(), rows + 1);
  notes.FailSave = true;
  EXPECT_THROW(notes.actSaveExecute(), std::runtime_error);
  EXPECT_EQ(context.Mode, 0);
  EXPECT_FALSE(notes.Inserting);
  EXPECT_EQ(notes.Search()->Models->Count(), rows) << "the page is read again without the new row";
  notes.FailSave = false;
  notes.actNewExecute();
  EXPECT_TRUE(notes.Inserting);
  EXPECT_EQ(notes.Search()->Models->Count(), rows + 1) << "a fresh new row, not the stored one under it";
  notes.actCancelExecute();
}

TEST_F(BusinessRollupFormTest, ColumnsWithoutASortSayWhy) {
  TNotesForm& notes = Open(1024);
  const std::vector<int32_t> before = notes.ListKeys();
  dialogs.QueueMessageAnswer(mrOk);
  // Emitting the header's signal stands in for a mouse click and needs no position.
  emit notes.ListView()->header()->sectionClicked(2);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message, "Cannot sort by Key");
  EXPECT_EQ(dialogs.Messages()[0].DialogType, mtInformation);
  EXPECT_EQ(notes.ListKeys(), before);
  // A refused column leaves the sort as it was, here the one belonging to column 0.
  EXPECT_EQ(notes.SortFields, "parcelnbr,taxyear desc");
  emit notes.ListView()->header()->sectionClicked(1);
  EXPECT_EQ(notes.SortFields, "taxyear");
  const std::vector<int32_t> once = notes.ListKeys();
  emit notes.ListView()->header()->sectionClicked(1);
  EXPECT_EQ(notes.ListKeys(), once) << "the same column reads the same direction";
}

TEST_F(BusinessRollupFormTest, GoToRecordFindsAValueOnThisOrAnotherPage) {
  TNotesForm& notes = Open(1024);  // pages of 40: parcels 12-100 to 12-107 first
  notes.SortFields = "parcelnbr";  // a go-to box serves a sort of one field
  notes.SortProperties = "Parcelnbr";
  struct Case {
    const char* what;
    const char* value;
    bool fromSecondPage;
    const char* selectedParcel;
  };
  const Case cases[] = {
      {"on the page", "12-103", false, "12-103"},
      {"after the page", "12-115", false, "12-115"},
      {"before the page", "12-101", true, "12-101"},
  };
  for (const Case& c : cases) {
    notes.actFirstPageExecute();
    // Moving to the second page first puts 12-101 before the rows on show, so the search has to go
    // backwards.
    if (c.fromSecondPage) notes.actNextPageExecute();
    notes.GoToRecord(Variant(std::string(c.value)), false);
    // The selection must be a real index before it is used to fetch the item on the next line.
    ASSERT_GE(notes.Selected(), 0) << c.what;
    EXPECT_EQ(notes.ListView()->topLevelItem(notes.Selected())->text(0).toStdString(), c.selectedParcel) << c.what;
    EXPECT_EQ(notes.ListView()->topLevelItemCount(), 40) << c.what;
  }
}

// The main window as the tool windows see it, hosting one screen.
class TScreenHost : public IQorToolWindowHost {
 public:
  // The previous host is stored by the initialiser, before the body installs this one; the
  // destructor puts it back. The screen has to outlive this object.
  explicit TScreenHost(TQORBusinessRollupForm& form) : FForm(form), FPrevious(QorMainWindow()) {
    SetQorMainWindow(this);
  }
  ~TScreenHost() override { SetQorMainWindow(FPrevious); }
  void SaveBeforeToolWindowOpen() override { FForm.SaveBeforeToolWindowOpen(); }
  void ReloadAfterToolWindowUpdate(int) override { FForm.ReloadAfterToolWindowUpdate(); }

 private:
  TQORBusinessRollupForm& FForm;
  IQorToolWindowHost* FPrevious;
};

// Every tool window does work that frees the storage's models (any write or
// read through the storage does), and may delete a row of the list under
// the screen; one nested in another saves the screen's place a second time
// after that. Whatever the tool, the screen stands: its saved row is found
// again by its key (its neighbour takes its place when it is gone) and every
// item still shows a row that can be read.
TEST_F(BusinessRollupFormTest, ARowDeletedUnderTheScreenWhileAToolWindowIsOpenLeavesItStanding) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  TScreenHost host(notes);
  enum class Tool { ToolWindow, Wizard, ToolWindowInAWizard };
  const struct {
    const char* what;
    int deleted;  // the list index of the row deleted, -1 none
    // The selection starts at index 5. Deleting row 0 moves the same note up to 4; deleting row 5
    // lets its follower slide into 5; deleting row 6 changes nothing above it.
    int selectedAfter;
  } rows[] = {{"nothing deleted", -1, 5}, {"the top row", 0, 4}, {"the selected row", 5, 5}, {"the row below", 6, 5}};
  int deletedSoFar = 0;
  for (Tool tool : {Tool::ToolWindow, Tool::Wizard, Tool::ToolWindowInAWizard})
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " under tool " + std::to_string(static_cast<int>(tool)));
      notes.actFirstPageExecute();
      notes.SelectListViewItemByIndex(5);
      notes.DoDisplayData();
      const std::vector<int32_t> before = notes.ListKeys();
      const auto work = [&] {
        // The models are freed even when no row is deleted, so the first case tests the reload on
        // its own.
        storage->ClearModels();
        if (row.deleted < 0) return;
        db::Transaction transaction(Db());
        db::Statement remove(Db(), "delete from PARCELNOTES where RECORDID = " + std::to_string(before[row.deleted]),
                             &transaction);
        remove.Execute();
        transaction.Commit();
        ++deletedSoFar;
      };
      if (tool == Tool::ToolWindow) {
        // The window must exist before the work starts, since opening it is what saves the
        // screen's place. The reload has to be done by the end of this block.
        TQorToolWindowForm window;
        work();
        window.ReloadNeeded = true;
      } else {
        TVNSWizardForm wizard;
        work();
        if (tool == Tool::ToolWindowInAWizard) {
          // This window opens after the models were freed and closes while the wizard is still
          // open, so the screen reloads once before the wizard's own reload.
          TQorToolWindowForm inner;
          inner.ReloadNeeded = true;
        }
        wizard.ReloadOnClose = true;
        wizard.accept();
      }
      // Read from the database after the deletion, so the expected page includes the row that
      // moved up to fill the gap.
      std::vector<int32_t> expected = KeysInOrder();
      expected.resize(40);
      EXPECT_EQ(notes.ListKeys(), expected);
      EXPECT_EQ(notes.Selected(), row.selectedAfter);
      EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(expected[row.selectedAfter]));
      // Visits each item, because a single one still pointing at a freed row would go unnoticed if
      // just the selected row were checked.
      for (int i = 0; i < notes.ListView()->topLevelItemCount(); ++i) {
        notes.SelectListViewItemByIndex(i);
        notes.DoDisplayData();
        ASSERT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(expected[i])) << i;
      }
    }
  // Three tools times the three cases that delete a row. It guards against passes that deleted
  // nothing.
  EXPECT_EQ(deletedSoFar, 9);
  EXPECT_EQ(KeysInOrder().size(), keys.size() - 9);
}

// List rows in the colour map's even and odd colours, black text; the header
// and footer carry gradient bands from sky blue to navy.
TEST_F(BusinessRollupFormTest, RowsTakeTheColourMapsColoursAndThePanelsTheirGradients) {
  TNotesForm& notes = Open(1024);
  // Row 3 takes the selection highlight, which keeps it off the sampled rows 0, 1, 2 and 5.
  notes.SelectListViewItemByIndex(3);
  QApplication::processEvents();
  const TQorSetControlColors colours;
  const QImage list = notes.ListView()->viewport()->grab().toImage();
  struct TCase {
    int Row;
    QColor Expected;
  };
  for (const TCase& c : {TCase{0, colours.EvenRowColor}, TCase{1, colours.OddRowColor}, TCase{2, colours.EvenRowColor},
                         TCase{5, colours.OddRowColor}}) {
    const QRect row = notes.ListView()->visualItemRect(notes.ListView()->topLevelItem(c.Row));
    // Samples one pixel in from the left edge, at mid-height of the row, to hit background and not
    // text.
    EXPECT_EQ(list.pixelColor(1, row.center().y()).name().toStdString(), c.Expected.name().toStdString())
        << "row " << c.Row;
  }

  const struct {
    QWidget* Panel;
    TQorGradientCaption* Caption;
    bool AtTop;
  } bands[] = {{notes.pnlHeader, notes.HeaderGradient, true}, {notes.pnlFooter, notes.FooterGradient, false}};
  for (const auto& band : bands) {
    SCOPED_TRACE(band.Caption->objectName().toStdString());
    ASSERT_TRUE(band.Caption->isVisible());
    EXPECT_EQ(band.Caption->parentWidget(), band.Panel);
    EXPECT_EQ(band.Caption->width(), band.Panel->width());
    // QRect's bottom is the top plus the height less 1, so a band resting on the lower edge of a
    // panel 40 high ends at 39.
    EXPECT_EQ(band.AtTop ? band.Caption->y() : band.Caption->geometry().bottom(),
              band.AtTop ? 0 : band.Panel->height() - 1);
    const QImage image = band.Caption->grab().toImage();
    // Allows 3 steps a channel, since the end pixels of a drawn gradient may be slightly blended:
    // a red of 135 passes from 132 to 138.
    const auto near = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
             std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_TRUE(near(image.pixelColor(0, 1), QColor(0x87, 0xCE, 0xEB))) << image.pixelColor(0, 1).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(image.width() - 1, 1), QColor(0x00, 0x00, 0x80)));
  }
}

TEST_F(BusinessRollupFormTest, ScreenshotsExpandedAndCollapsed) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesForm& notes = Open(1024);
  notes.SelectListViewItemByIndex(3);
  notes.DoDisplayData();
  QApplication::processEvents();
  SaveScreenshot(&notes, "business_rollup_expanded");
  // Return on the list collapses the rollout, and the detail must still show the note chosen
  // before.
  QTest::keyClick(notes.ListView(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(notes.Rollout->Collapsed());
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[3])) << "the chosen row's detail";
  SaveScreenshot(&notes, "business_rollup_collapsed");
}

}  // namespace
