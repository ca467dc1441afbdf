/*
 * A parcel-notes screen is assembled over a grid and driven through paging, sorting, editing and
 * the hosting context, using real storage rows and recorded dialogs. The list form is created by
 * its registered class name; the screen takes over the grid on its first page, fills it through a
 * display callback and shows the selected note's text in an edit. The screen is a template over
 * its base form, so the same columns and callbacks serve both the general form and the product's
 * form. The fixture owns storage, context and dialogs, and the screen must be destroyed before
 * they are torn down. Opening means naming the list form, showing the screen and then running
 * pending events.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "data/models/rows/parcelnotes.h"
#include "data/storage/storage.h"
#include "framework/screens/grid_rollup_form.h"
#include "framework/screens/list_view.h"
#include "framework/screens/vns_business_rollup_forms.h"
#include "ground/values/assertion_failed.h"
#include "support/framework/screens/note_rollup_fixture.h"
#include "support/framework/screens/recording_main_form.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A grid list form whose grid sits on the first page of a page control;
// the key column's caption is empty and its tool tip says "Key".
std::unique_ptr<QDialog> MakeNotesGridListForm() {
  // The second page holds another table under a different name, so a screen that took the wrong
  // grid would be noticed. The model starts without rows and has the grid as its parent, so it
  // lives as long as the grid does.
  auto form = std::make_unique<TVNSChildForm>();
  auto* layout = new QVBoxLayout(form.get());
  auto* pages = new QTabWidget(form.get());
  layout->addWidget(pages);
  auto* page = new TVNSDevExListViewForm();
  pages->addTab(page, "Notes");
  auto* second = new QTableView();
  second->setObjectName("notTheList");
  pages->addTab(second, "Other");
  auto* model = new QStandardItemModel(0, 3, page->cxgDisplay);
  model->setHorizontalHeaderLabels({"Parcel", "Tax Year", ""});
  model->setHeaderData(2, Qt::Horizontal, "Key", Qt::ToolTipRole);
  page->cxgDisplay->setModel(model);
  return form;
}

// The parcel-notes screen over a grid: parcel, tax year and key columns;
// the key column has no sort, the tax year column refuses with its own words.
template <class Base>
class TNotesGridFormOf : public Base {
 public:
  // The service is built from *search before search is moved away, since the moved-from pointer
  // could no longer be dereferenced. Probe is already constructed when the body runs, so it can be
  // handed to the search. The cast requires the base form to have installed a QVBoxLayout.
  TNotesGridFormOf(TStorage& storage, int screenWidth) : FStorage(storage), FScreenWidth(screenWidth) {
    edtText = new QLineEdit(this);
    edtText->setObjectName("edtText");
    static_cast<QVBoxLayout*>(this->layout())->insertWidget(2, edtText);
    auto search = MakeNoteSearch(storage, Probe);
    auto service = std::make_unique<TNoteService>(*search);
    this->SetBusinessObjects(std::move(search), std::move(service));
    this->ListCaption = this->ListCaption.arg("Parcel Notes", "Parcel Note");
  }

  // Notes whether the list had already been taken over when this hook ran, then installs the
  // callback that turns a note into a grid row.
  void InternalOnAfterlistformAssigned(QWidget&) override {
    ListWasTakenBeforeAssigned = this->List().GetlistViewAssigned();
    this->List().OnDisplayItemInGrid = [](TQorBusinessRollupListView& sender, int record, TCustomModel* row) {
      const auto* note = static_cast<const TCustomParcelnote*>(row);
      auto* model = static_cast<QStandardItemModel*>(sender.Grid()->model());
      // Column 0 is written into an item that must already exist, because item() gives null for an
      // empty cell. The items for columns 1 and 2 are created here.
      model->item(record, 0)->setText(QString::fromStdString(note->GetParcelnbr()));
      model->setItem(record, 1, new QStandardItem(QString::number(note->GetTaxyear())));
      model->setItem(record, 2, new QStandardItem(QString::number(note->GetRecordID())));
    };
  }
  // Column 2 leaves all three strings empty, and the form then builds its own refusal from the
  // column's name. A message without fields, as for column 1 when TaxYearSorts is off, is shown as
  // it stands.
  void FieldAndPropertyForColumn(int column, std::string& fields, std::string& properties,
                                 std::string& message) override {
    if (column == 0) fields = "parcelnbr,taxyear desc", properties = "Parcelnbr,Taxyear";
    if (column == 1 && TaxYearSorts) fields = "taxyear", properties = "Taxyear";
    if (column == 1 && !TaxYearSorts) message = "Tax years are sorted within a parcel";
  }
  void ReloadDataIntoObjects() override { this->DoFilter(); }
  // Without business rules the edit keeps its text, which is why the tests without a context
  // expect it to be empty.
  void DisplayDataBind() override {
    if (auto* rules = this->ViewService()->GetBusinessRules())
      edtText->setText(QString::fromStdString(static_cast<TCustomParcelnote*>(rules->GetData())->GetText()));
  }
  void InternalApplyUpdates() override { FStorage.ApplyUpdates(); }
  void InternalCancelUpdates() override { FStorage.CancelUpdates(); }
  int ScreenWidth() const override { return FScreenWidth; }

  QTableView* Grid() const { return this->List().Grid(); }
  // Reads the key column in display order, so comparing the result checks both which rows are
  // shown and how they are sorted.
  std::vector<int32_t> ListKeys() const {
    std::vector<int32_t> keys;
    const QAbstractItemModel* model = Grid()->model();
    for (int i = 0; i < model->rowCount(); ++i) keys.push_back(model->index(i, 2).data().toInt());
    return keys;
  }
  int Selected() const { return this->SelectedIndex(); }

  QLineEdit* edtText = nullptr;
  TNoteSearchProbe Probe;
  bool TaxYearSorts = true;
  // Starts true, so the test that expects false also fails if the hook is never called.
  bool ListWasTakenBeforeAssigned = true;

 private:
  TStorage& FStorage;
  int FScreenWidth;
};

using TNotesGridForm = TNotesGridFormOf<TQORDevExBusinessRollupForm>;

// The main window as the product's grid forms see it; it keeps the mode.
class TModeKeepingMainForm : public TRecordingMainForm {
 public:
  void SetMode(int mode) override { Modes.push_back(mode); }
  // Reports the last mode set, or 0 before the first one. The whole history is kept so that a test
  // can check the order of changes.
  int GetMode() const override { return Modes.empty() ? 0 : Modes.back(); }
  std::vector<int> Modes;
};

class GridRollupFormTest : public NoteRollupFixture {
 protected:
  void SetUp() override {
    NoteRollupFixture::SetUp();
    registration = std::make_unique<TFormClassRegistration>("TNotesGridListForm", MakeNotesGridListForm);
  }
  // The form holds a reference to the storage, so it goes first and the fixture is torn down
  // afterwards.
  void TearDown() override {
    form.reset();
    NoteRollupFixture::TearDown();
  }

  // The list form's name is set before showing, and events are run afterwards so that the list is
  // loaded when the caller gets the screen. The fixed width of 1024 keeps the result independent
  // of the real display.
  TNotesGridForm& Open(const std::string& listForm = "TNotesGridListForm") {
    form = std::make_unique<TNotesGridForm>(*storage, 1024);
    form->resize(900, 700);
    form->SetListFormClassName(listForm);
    ShowActive(form.get());
    QApplication::processEvents();
    return *form;
  }
  std::unique_ptr<TNotesGridForm> form;
};

TEST_F(GridRollupFormTest, TheGridOnTheFirstPagePagesByKeyAndCrossesPagesWithTheArrows) {
  const std::vector<int32_t> keys = KeysInOrder();
  TNotesGridForm& notes = Open();
  EXPECT_FALSE(notes.ListWasTakenBeforeAssigned) << "the screen sets its events before the list is taken over";
  EXPECT_EQ(notes.Grid()->objectName(), "cxgDisplay");
  // The first read asks for 41 rows although a page shows 40.
  EXPECT_EQ(notes.Probe.ReadSizes.front(), 41);
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 0, 40));
  EXPECT_EQ(notes.Selected(), 0);

  // Last means the last row of the current page, index 39, and not the end of the whole list.
  notes.actLastRecordExecute();
  EXPECT_EQ(notes.Selected(), 39);
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[39]));
  EXPECT_TRUE(notes.actFirstRecord->isEnabled());
  QTest::keyClick(notes.Grid(), Qt::Key_Down);
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 40, 40)) << "Down on the page's last row reads the next page";
  EXPECT_EQ(notes.Selected(), 0);
  // Up on the first row goes back a page and selects its bottom row, so the move is the exact
  // reverse of the Down before it.
  QTest::keyClick(notes.Grid(), Qt::Key_Up);
  EXPECT_EQ(notes.ListKeys(), Slice(keys, 0, 40));
  EXPECT_EQ(notes.Selected(), 39);
  notes.actFirstRecordExecute();
  EXPECT_EQ(notes.Selected(), 0);
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[0]));
  EXPECT_FALSE(notes.actFirstRecord->isEnabled());
  EXPECT_TRUE(notes.actLastRecord->isEnabled());

  notes.actEditExecute();
  for (QAction* action : {notes.actFirstRecord, notes.actLastRecord, notes.actNextPage, notes.actNextRecord})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString() << " while editing";
  notes.actCancelExecute();
}

TEST_F(GridRollupFormTest, FirstAndLastRecordOnAOneRowPageBothSelectItAndAreDisabled) {
  TNotesGridForm& notes = Open();
  // One matching note makes row 0 both first and last. The actions are disabled, yet running them
  // directly must still leave row 0 selected and its text shown.
  notes.SetFilter("RECORDID = 7");
  ASSERT_EQ(notes.ListKeys(), std::vector<int32_t>{7});
  EXPECT_FALSE(notes.actFirstRecord->isEnabled());
  EXPECT_FALSE(notes.actLastRecord->isEnabled());
  for (QAction* action : {notes.actFirstRecord, notes.actLastRecord}) {
    if (action == notes.actFirstRecord)
      notes.actFirstRecordExecute();
    else
      notes.actLastRecordExecute();
    EXPECT_EQ(notes.Selected(), 0) << action->objectName().toStdString();
    EXPECT_EQ(notes.edtText->text().toStdString(), "note 7");
  }
}

TEST_F(GridRollupFormTest, ColumnsWithoutASortKeepTheSortAndSayWhy) {
  TNotesGridForm& notes = Open();
  const std::vector<int32_t> before = notes.ListKeys();
  // The refused columns come first because they must leave the opening sort in place. The case
  // that really sorts is last, as it changes both the sort and the row order that the others
  // compare with.
  struct Case {
    int column;
    bool taxYearSorts;
    const char* message;  // empty when the column sorts
    const char* sortFields;
  } cases[] = {
      {2, true, "Cannot sort by Key", "parcelnbr,taxyear desc"},
      {1, false, "Tax years are sorted within a parcel", "parcelnbr,taxyear desc"},
      {1, true, "", "taxyear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    notes.TaxYearSorts = c.taxYearSorts;
    // Queued in the sorting case as well, where no message is expected and the count of shown
    // messages must not change.
    dialogs.QueueMessageAnswer(mrOk);
    const std::size_t shown = dialogs.Messages().size();
    // Emitting the header's signal stands for a click on the column without needing its position
    // on screen.
    emit notes.Grid()->horizontalHeader()->sectionClicked(c.column);
    EXPECT_EQ(notes.SortFields, c.sortFields);
    if (*c.message) {
      ASSERT_EQ(dialogs.Messages().size(), shown + 1);
      EXPECT_EQ(dialogs.Messages().back().Message, c.message);
      EXPECT_EQ(dialogs.Messages().back().DialogType, mtInformation);
      EXPECT_EQ(notes.SortProperties, "Parcelnbr,Taxyear");
      EXPECT_EQ(notes.ListKeys(), before);
    } else {
      EXPECT_EQ(dialogs.Messages().size(), shown);
      EXPECT_NE(notes.ListKeys(), before);
    }
  }
}

TEST_F(GridRollupFormTest, APageControlWithoutPagesIsRefused) {
  TFormClassRegistration empty("TNoPagesListForm", [] {
    auto form = std::make_unique<TVNSChildForm>();
    // The tab widget is there but has no page, so there is no first page to take a grid from.
    new QTabWidget(form.get());
    return std::unique_ptr<QDialog>(std::move(form));
  });
  try {
    Open("TNoPagesListForm");
    ADD_FAILURE() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "There must be at least one page control defined in the list view form");
  }
}

TEST_F(GridRollupFormTest, WithoutAHostingContextNothingIsDisplayed) {
  // Cleared before opening, so the screen never sees a context. The list still loads its 40 rows;
  // just the detail display stays empty.
  SetBusinessRollupFormContext(nullptr);
  TNotesGridForm& notes = Open();
  EXPECT_EQ(notes.ListKeys().size(), 40u);
  notes.SelectListViewItemByIndex(3);
  notes.DoDisplayData();
  EXPECT_EQ(notes.edtText->text(), "");
}

// The product's grid form takes its modes from the main window handed over,
// not from the program-wide context: until then it displays nothing.
TEST_F(GridRollupFormTest, TheProductGridFormTakesItsContextFromTheMainWindowHandedOver) {
  const std::vector<int32_t> keys = KeysInOrder();
  // A known starting value for the shared context. The same value at the end shows that editing
  // went to the main window instead.
  context.Mode = 0;
  TNotesGridFormOf<TVNSDevExBusinessRollupForm> grid(*storage, 1024);
  grid.resize(900, 700);
  grid.SetListFormClassName("TNotesGridListForm");
  ShowActive(&grid);
  QApplication::processEvents();
  EXPECT_EQ(grid.Context(), nullptr);
  EXPECT_EQ(grid.ListKeys().size(), 40u);
  grid.SelectListViewItemByIndex(2);
  grid.DoDisplayData();
  EXPECT_EQ(grid.edtText->text(), "");

  TModeKeepingMainForm main;
  grid.SetVNSMainForm(&main);
  EXPECT_EQ(grid.GetVNSMainForm(), &main);
  // The cast turns the main window into the interface type that Context() returns, so both sides
  // are compared as the same kind of pointer.
  EXPECT_EQ(grid.Context(), static_cast<IQORBusinessRollupFormContext*>(&main));
  // Row 2 was selected before the main window was handed over, and that selection still holds, so
  // its note appears without selecting again.
  grid.DoDisplayData();
  EXPECT_EQ(grid.edtText->text().toStdString(), "note " + std::to_string(keys[2]));
  grid.actEditExecute();
  EXPECT_EQ(grid.Mode(), 1);
  grid.actCancelExecute();
  // Editing sets mode 1 and cancelling returns to 0, each reported once.
  EXPECT_EQ(main.Modes, (std::vector<int>{1, 0}));
  EXPECT_EQ(context.Mode, 0);
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(GridRollupFormTest, Screenshot) {
  TNotesGridForm& notes = Open();
  const std::vector<int32_t> keys = KeysInOrder();
  notes.SelectListViewItemByIndex(2);
  // Shows the text of row 2, so the saved picture has a filled detail edit beside the list.
  notes.DoDisplayData();
  QApplication::processEvents();
  EXPECT_EQ(notes.edtText->text().toStdString(), "note " + std::to_string(keys[2]));
  SaveScreenshot(&notes, "grid_rollup_form");
}

}  // namespace
