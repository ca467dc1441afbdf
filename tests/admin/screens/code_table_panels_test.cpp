// The code-table pages of QV Configuration: what each loads, how a row is
// marked deleted, the duplicate checks, and that an Apply runs its deletions
// before its rows in one work applied whole or not at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ui/controls/inc_combo.h"

#include "admin/rules/code_table_rules.h"
#include "admin/screens/code_table_panels.h"
#include "admin/screens/district_code_panels.h"
#include "admin/screens/land_use_map_panel.h"
#include "admin/screens/note_category_panel.h"
#include "admin/screens/school_code_panels.h"
#include "data/storage/storage.h"
#include "framework/screens/exception_handlers.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Gives the page tests a database, scripted dialog answers and a list of errors. Exceptions raised
// while the page handles user input arrive in Errors through the application's handler, whereas
// those from a direct call such as ApplyUpdates reach the test itself. A test about a refused
// entry therefore reads LastError, and one about a failed save expects a throw.
class CodeTablePanelsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    FHandler = SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    // The handler captures this fixture and the dialog service is one of its members, so both are
    // replaced by the previous ones before the fixture goes away.
    SetApplicationExceptionHandler(FHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }

  // The page set up and shown as the dialog shows it.
  template <class TPanel>
  std::unique_ptr<TPanel> Shown() {
    auto panel = std::make_unique<TPanel>();
    panel->resize(520, 320);
    // The page is set up before it becomes visible, so the database rows and settings a test wants
    // it to start with must be in place before Shown is called. The caller owns the page.
    panel->SetupAsPreferenceForm();
    ShowActive(panel.get());
    return panel;
  }

  // The rows of a query on the second connection, columns joined by "|".
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    // The query is run again for each row, with "rows 1 to 1", then "rows 2 to 2", until one finds
    // nothing. The argument starts after the word select. Separate runs need not agree on an order
    // by themselves, so a caller expecting several rows passes an order by.
    for (int i = 0;; ++i) {
      auto row = Lookup("select " + sql + " rows " + std::to_string(i + 1) + " to " + std::to_string(i + 1));
      if (!row) return rows;
      rows.push_back(*row);
    }
  }

  // The code also serves as the method's name. With "Y" as the second argument, the levy-exemption
  // page asks for a default final year when a row uses this method.
  void GivenLevyXMethod(const std::string& method, const std::string& endYearRequired) {
    Commit(
        "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN, "
        "REPORTLABEL) values ('" +
        method + "', '" + method + "', '', '" + endYearRequired + "', '')");
  }

  // Gives an empty text when nothing was reported, so it can also be streamed into a failure
  // message.
  std::string LastError() const { return Errors.empty() ? "" : Errors.back(); }

  // An answer is queued before the action that asks for it. Messages() keeps everything shown
  // during the test, so loops compare with a count taken beforehand.
  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FHandler;
};

// Banded grid: types text into a cell's editor, as the clerk does.
void Type(TQVCodeBandedGrid& grid, int row, int column, const char* text) {
  // Focusing the cell opens its editor, which the view holds as the widget of the current index.
  // setText replaces the whole content, but the entry is still in the editor afterwards: callers
  // move to another cell or apply the page to have it taken. A failed ASSERT leaves this helper
  // only, and the test carries on.
  grid.FocusCell(row, column);
  auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
  ASSERT_NE(editor, nullptr) << row << "," << column;
  editor->setText(text);
}

// List-view grid: types into an in-row editor of the selected row.
void Type(TQVCodeListGrid& grid, int column, const char* text) {
  // The editors belong to the row that is selected, so the caller selects or adds the row first.
  // Column 0 is the code.
  QWidget* editor = grid.Grid->ComponentPanel()->Column(column);
  editor->setFocus();
  grid.Grid->ComponentPanel()->SetItem(column, text);
}

// List-view grid: leaves the code editor for the next one.
void LeaveCode(TQVCodeListGrid& grid) {
  grid.Grid->ComponentPanel()->Column(0)->setFocus();
  // A real Tab key moves the focus as a clerk would, which is what sets off the duplicate check.
  // Events are then processed so that work posted by the move has run before the caller looks.
  QTest::keyClick(grid.Grid->ComponentPanel()->Column(0), Qt::Key_Tab);
  QApplication::processEvents();
}

TEST_F(CodeTablePanelsTest, TheSharedTexts) {
  EXPECT_EQ(CodeTableDuplicateMessage("authority code"),
            "The authority code you have entered already exists in the grid. Please enter a unique authority code.");
  // The comparison covers just the first 40 characters, up to and including the blank after
  // "close".
  EXPECT_EQ(std::string(CodeTableDeleteWarning).substr(0, 40), "WARNING: Using the 'OK' button to close ");
  // A display line is the code, three blanks and the name, and the stored value is what stands
  // before the three blanks. "AB  C" has two blanks, so it is a value in itself and stays whole.
  EXPECT_EQ(StoredValueOfLine("010   Alder Township"), "010");
  EXPECT_EQ(StoredValueOfLine("AB  C"), "AB  C");
  // Blanks around a number are ignored, but the rest must be a number throughout: "1x" gives 0,
  // not 1.
  EXPECT_EQ(CellInteger(" 12 "), 12);
  EXPECT_EQ(CellInteger("x"), 0);
  EXPECT_EQ(CellInteger("1x"), 0);
}

TEST_F(CodeTablePanelsTest, MarkingKeepsEachStoredKeyOnce) {
  // The marker is handed over so that a cell already showing it is not taken for a code. Of the
  // four calls below, two leave a key. "A " keeps its trailing blank as loaded, while " B ",
  // passed with true, is kept as "B".
  TCodeTableKeys keys("<DEL>");
  keys.AddLoaded("A ");
  keys.KeepDeleted("A ", false);
  keys.KeepDeleted("<DEL>", false);  // the same row marked again
  keys.KeepDeleted("  ", false);     // a blank new row
  keys.KeepDeleted(" B ", true);
  EXPECT_EQ(keys.Deleted(), (std::vector<std::string>{"A ", "B"}));
  EXPECT_EQ(keys.StoredKey(0), "A ");
  // Stored keys go by the position of the loaded row. One row was loaded, so position 1 stands for
  // a new row and gives an empty key.
  EXPECT_EQ(keys.StoredKey(1), "");
}

// Each list-view page: its marker in the code cell, one key per row however
// often marked, and the stored row gone after Apply.
TEST_F(CodeTablePanelsTest, EachListPageMarksAndDeletesWithItsOwnMarker) {
  Commit("insert into TAXBILLMESSAGETYPES (MESSAGETYPE, DESCRIPTION) values ('MT1', 'One')");
  Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('41', 'Kent')");
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')");
  struct Case {
    // The pages are of different classes, so a case carries a function that makes one and returns
    // it as their common base. The loop then finds the grid among the page's children.
    std::function<std::unique_ptr<TQorCategoryDetailPanelForm>()> make;
    const char* marker;
    const char* table;
  };
  const Case cases[] = {
      {[this] { return Shown<TQVMessageTypesPanelForm>(); }, "<DEL>", "count(*) from TAXBILLMESSAGETYPES"},
      {[this] { return Shown<TQVInterSchoolsPanelForm>(); }, "<del>",
       "count(*) from INTERMEDIATESCHOOLS where ISDISTRICT <> '00'"},
      {[this] { return Shown<TQVTIFAsPanelForm>(); }, "<DELETED>", "count(*) from TIFAS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto panel = c.make();
    TQVCodeListGrid* grid = panel->findChild<TQVCodeListGrid*>();
    ASSERT_EQ(grid->RowCount(), 1);
    // The second click meets a row whose code cell already shows the marker. It asks again, hence
    // an answer for each round, but the key noted the first time must remain the only one.
    for (int time = 0; time < 2; ++time) {
      Dialogs.QueueMessageAnswer(mrYes);
      grid->btnDelete->click();
    }
    EXPECT_EQ(Dialogs.Messages().back().Message, CodeTableDeleteWarning);
    EXPECT_EQ(grid->Cell(0, 0), c.marker);
    EXPECT_EQ(grid->Keys.Deleted().size(), 1u);
    panel->ApplyUpdates();
    EXPECT_EQ(Lookup("select " + std::string(c.table)), "0");
  }
  EXPECT_TRUE(Errors.empty()) << LastError();
}

TEST_F(CodeTablePanelsTest, AnEmptyListPageStartsWithABlankRowAndStoresNothing) {
  auto panel = Shown<TQVMessageTypesPanelForm>();
  EXPECT_EQ(panel->Grid->RowCount(), 1);
  EXPECT_TRUE(panel->Grid->Grid->isRowBlank(0));
  SaveScreenshot(panel.get(), "code_tables_message_types_empty");
  Dialogs.QueueMessageAnswer(mrYes);
  panel->Grid->btnDelete->click();  // a blank new row marked: no key
  EXPECT_TRUE(panel->Grid->Keys.Deleted().empty());
  // Neither the blank row nor the marker put into it may reach the table as a message type.
  panel->ApplyUpdates();
  EXPECT_EQ(Lookup("select count(*) from TAXBILLMESSAGETYPES"), "0");
}

TEST_F(CodeTablePanelsTest, TheTIFAGridComparesWithoutCaseTheSchoolGridExactly) {
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('t1', 'Lower')");
  Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('AB', 'Upper')");
  {
    auto panel = Shown<TQVTIFAsPanelForm>();
    panel->Grid->NewClick();
    ASSERT_EQ(panel->Grid->RowCount(), 2);
    // The stored code is t1, so T1 counts as a duplicate here: the error is reported and the cell
    // is emptied. The school page below takes ab beside AB and stores both.
    Type(*panel->Grid, 0, "T1");
    LeaveCode(*panel->Grid);
    EXPECT_EQ(LastError(),
              "The tifa code you have entered already exists in the grid. Please enter a unique tifa code.");
    EXPECT_EQ(panel->Grid->Grid->ComponentPanel()->GetItem(0), "");
  }
  // Both blocks add to the same list, so the refusal from the first would make the second fail.
  Errors.clear();
  {
    auto panel = Shown<TQVInterSchoolsPanelForm>();
    panel->Grid->NewClick();
    Type(*panel->Grid, 0, "ab");
    Type(*panel->Grid, 1, "lower");
    LeaveCode(*panel->Grid);
    EXPECT_TRUE(Errors.empty()) << LastError();
    panel->ApplyUpdates();
    EXPECT_EQ(Rows("ISDISTRICT from INTERMEDIATESCHOOLS where ISDISTRICT <> '00' order by ISDISTRICT"),
              (std::vector<std::string>{"AB", "ab"}));
  }
}

TEST_F(CodeTablePanelsTest, AStoredListCodeIsReadOnlyAndNeverShowsTheSchoolDistrictZero) {
  Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('00', 'None')");
  Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('41', 'Kent')");
  auto panel = Shown<TQVInterSchoolsPanelForm>();
  ASSERT_EQ(panel->Grid->RowCount(), 1);
  EXPECT_EQ(panel->Grid->Cell(0, 0), "41");
  QWidget* code = panel->Grid->Grid->ComponentPanel()->Column(0);
  // The focus is first moved to the name so that giving it back to the code is a real change. Qt
  // sends no focus event to a widget that already has the focus, and the read-only state is
  // checked after such an arrival.
  panel->Grid->Grid->ComponentPanel()->Column(1)->setFocus();
  QApplication::processEvents();
  code->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(qobject_cast<QLineEdit*>(code)->isReadOnly());
}

TEST_F(CodeTablePanelsTest, TheAuthorityPageStoresTheStateCategoryAndTheSortOrder) {
  auto panel = Shown<TQVAuthConfigPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 1) << "entering an empty grid gives it a row";
  // The columns are the code, the sort order and the state category, which go into cells 0, 2 and
  // 3. A category left empty is filled in by the time the row is stored: DRAIN becomes SPECIAL,
  // INT SCHOOL becomes SCHOOL and LIBRARY stays LIBRARY. The sort order "x" is no number and is
  // stored as 0.
  const char* codes[][3] = {
      {"DRAIN", "1", ""}, {"INT SCHOOL", "x", ""}, {"LIBRARY", "3", ""}, {"ROADS", "4", "SPECIAL"}};
  for (const auto& code : codes) {
    // The loop variable is a reference, so its address tells the first pass from the others. That
    // pass uses the blank row the grid already has; appending there would leave an empty row at
    // the top.
    const int row = &code == &codes[0] ? 0 : grid.AppendRow();
    grid.SetCell(row, 0, code[0]);
    grid.SetCell(row, 2, code[1]);
    grid.SetCell(row, 3, code[2]);
  }
  panel->ApplyUpdates();
  EXPECT_EQ(
      Rows("AUTHORITYCODE || '|' || UISORTORDER || '|' || COMMENTS from TAXAUTHORITIES order by AUTHORITYCODE"),
      (std::vector<std::string>{"DRAIN|1|SPECIAL", "INT SCHOOL|0|SCHOOL", "LIBRARY|3|LIBRARY", "ROADS|4|SPECIAL"}));
  EXPECT_TRUE(Errors.empty()) << LastError();
}

// The sort order is a 16-bit column: a count it cannot hold is refused in
// words as it is typed, and never reaches the database cut to 16 bits.
TEST_F(CodeTablePanelsTest, TheAuthoritySortOrderRefusesWhatSixteenBitsCannotHold) {
  auto panel = Shown<TQVAuthConfigPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  Type(grid, 0, 0, "PARKS");
  // A refused entry puts back what the cell held before. 40000 leaves it empty, and 32768 leaves
  // the -9999 accepted just before it, so the order of the cases matters.
  struct Case {
    const char* typed;
    const char* kept;
    const char* said;
  } cases[] = {
      {"40000", "", "40000 is out of range: enter an amount from -32768 to 32767."},
      {"-9999", "-9999", nullptr},
      {"32768", "-9999", "32768 is out of range: enter an amount from -32768 to 32767."},
      {"32767", "32767", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = Dialogs.Messages().size();
    if (c.said != nullptr) Dialogs.QueueMessageAnswer(mrOk);
    grid.FocusCell(0, 2);
    auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The text is sent as key strokes so that it passes through the editor as typed input.
    // Selecting everything first makes it replace the old value instead of adding to it.
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(grid.Cell(0, 2), c.kept);
    // An accepted value must bring up no message at all, and a refused one exactly one.
    if (c.said == nullptr) {
      EXPECT_EQ(Dialogs.Messages().size(), before);
    } else {
      ASSERT_EQ(Dialogs.Messages().size(), before + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, c.said);
    }
  }
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("AUTHORITYCODE || '|' || UISORTORDER from TAXAUTHORITIES"), std::vector<std::string>{"PARKS|32767"});

  // A cell filled past the editor is refused at the save, and nothing is written.
  grid.SetCell(0, 2, "40000");
  EXPECT_ANY_THROW(panel->ApplyUpdates());
  EXPECT_EQ(Rows("AUTHORITYCODE || '|' || UISORTORDER from TAXAUTHORITIES"), std::vector<std::string>{"PARKS|32767"});
}

TEST_F(CodeTablePanelsTest, TheAuthorityPageRefusesADuplicateAndDeletesAnEmptiedCode) {
  Commit(
      "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER, COMMENTS) values "
      "('COUNTY', 'County', 1, 'COUNTY')");
  Commit(
      "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER, COMMENTS) values "
      "('SCHOOL', 'School', 2, 'SCHOOL')");
  auto panel = Shown<TQVAuthConfigPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 2);
  const int row = grid.AppendRow();
  Type(grid, row, 0, "COUNTY");
  // The duplicate check runs when the code cell is left, not while it is being typed. COUNTY is
  // then reported and the cell emptied, which leaves the row free for PARKS.
  grid.FocusCell(row, 1);
  QApplication::processEvents();
  EXPECT_EQ(LastError(),
            "The authority code you have entered already exists in the grid. Please enter a unique authority code.");
  EXPECT_EQ(grid.Cell(row, 0), "");
  Type(grid, row, 0, "PARKS");
  grid.FocusCell(row, 1);  // the blank state category takes the code
  EXPECT_EQ(grid.Cell(row, 3), "PARKS");
  SaveScreenshot(panel.get(), "code_tables_authority_codes");
  Type(grid, 1, 0, "");  // the stored SCHOOL emptied
  grid.FocusCell(1, 1);
  // No delete button was pressed for SCHOOL. Its row was loaded with a stored key, so an emptied
  // code is carried out as a deletion, and the new PARKS row is stored in the same save.
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("AUTHORITYCODE from TAXAUTHORITIES order by AUTHORITYCODE"),
            (std::vector<std::string>{"COUNTY", "PARKS"}));
}

// A cell holds one line: a tab and a line break pasted into the description
// are refused in words; a copied cell's closing line end is dropped.
TEST_F(CodeTablePanelsTest, ADescriptionCellTakesOneLineWhenPasted) {
  auto panel = Shown<TQVAuthConfigPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  Type(grid, 0, 0, "SCHOOL");
  std::vector<std::string> told;
  // The listener serves the whole application and writes to a local variable, so the previous one
  // has to be back before this test ends.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  // The first text has a tab and a line break inside it and is refused. The second has only a
  // closing line end, which is dropped, leaving "School". That is why exactly one refusal is
  // expected.
  for (const char* pasted : {"Sch\tool\nX", "School\r\n"}) {
    grid.FocusCell(0, 1);
    auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::clipboard()->setText(QString::fromLatin1(pasted));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Moving on closes the editor and takes its text into the cell. The next pass then opens a
    // fresh editor on column 1.
    grid.FocusCell(0, 2);
  }
  SetEntryRefusalListener(previous);
  EXPECT_EQ(told, std::vector<std::string>{"This box holds one line: a tab, a line break or another control "
                                           "character cannot be stored in it. Nothing was pasted."});
  EXPECT_EQ(grid.Cell(0, 1), "School");
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("DESCRIPTION from TAXAUTHORITIES"), std::vector<std::string>{"School"});
  EXPECT_TRUE(Errors.empty()) << LastError();
}

TEST_F(CodeTablePanelsTest, ACodeMarkedAndTypedAgainIsDeletedThenStoredInOneWork) {
  Commit(
      "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER, COMMENTS) values "
      "('COUNTY', 'Old', 1, 'COUNTY')");
  auto panel = Shown<TQVAuthConfigPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  // Delete acts on the row that has the focus, so a cell of the stored row is entered first.
  grid.FocusCell(0, 1);
  Dialogs.QueueMessageAnswer(mrYes);
  grid.btnDelete->click();
  EXPECT_EQ(grid.Cell(0, 0), "<DELETED>");
  Dialogs.QueueMessageAnswer(mrYes);
  grid.Navigator()->nbDelete->click();  // the navigator's Delete marks, never removes
  EXPECT_EQ(grid.RowCount(), 1);
  // The row was marked twice, once by each button, yet its key is noted once.
  EXPECT_EQ(panel->Keys.Deleted(), std::vector<std::string>{"COUNTY"});
  const int row = grid.AppendRow();
  grid.SetCell(row, 0, "COUNTY");
  grid.SetCell(row, 1, "New");
  grid.SetCell(row, 2, "7");
  // Run the other way round, the deletion of COUNTY would take the newly stored row with it. With
  // the deletion first, one row remains and holds the new values.
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("DESCRIPTION || '|' || UISORTORDER from TAXAUTHORITIES"), std::vector<std::string>{"New|7"});
}

// A procedure failing in the middle leaves the table as it was, the edits
// kept; a second Apply once the row is corrected stores everything.
TEST_F(CodeTablePanelsTest, AFailedApplyIsRolledBackWholeAndCanBeAppliedAgain) {
  Commit("insert into TAXBILLMESSAGETYPES (MESSAGETYPE, DESCRIPTION) values ('GONE', 'To delete')");
  Commit("create exception E_TEST_REFUSED 'refused'");
  // The trigger makes the database itself refuse one row. That places the failure in the middle of
  // the save, after the deletion of GONE and the insertion of AAA and before ZZZ.
  Commit(
      "create trigger TEST_REFUSE for TAXBILLMESSAGETYPES before insert as begin "
      "if (new.MESSAGETYPE = 'BOOM') then exception E_TEST_REFUSED; end");
  auto panel = Shown<TQVMessageTypesPanelForm>();
  Dialogs.QueueMessageAnswer(mrYes);
  panel->Grid->DeleteClick();
  for (const char* code : {"AAA", "BOOM", "ZZZ"}) {
    panel->Grid->NewClick();
    Type(*panel->Grid, 0, code);
    Type(*panel->Grid, 1, "Text");
  }
  // Nothing moves away from the last row after ZZZ is typed, so its editors are written to the
  // grid here.
  panel->Grid->PostEdit();
  EXPECT_ANY_THROW(panel->ApplyUpdates());
  EXPECT_EQ(Rows("MESSAGETYPE from TAXBILLMESSAGETYPES"), std::vector<std::string>{"GONE"});
  ASSERT_EQ(panel->Grid->Cell(2, 0), "BOOM");
  // Row 0 is the marked GONE, followed by AAA, BOOM and ZZZ. Only the refused code is changed.
  // GONE missing from the final list shows that its pending deletion outlived the failed save.
  panel->Grid->Grid->SetCells(2, 0, "BANG");
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("MESSAGETYPE from TAXBILLMESSAGETYPES order by MESSAGETYPE"),
            (std::vector<std::string>{"AAA", "BANG", "ZZZ"}));
}

TEST_F(CodeTablePanelsTest, WithoutADatabaseTheGridsAreReadOnlyAndApplyStoresNothing) {
  // The store is closed before the pages are made, because they decide during setup whether they
  // can be edited.
  Store().Close();
  auto authorities = Shown<TQVAuthConfigPanelForm>();
  EXPECT_FALSE(authorities->Grid->Editable());
  authorities->ApplyUpdates();
  auto messages = Shown<TQVMessageTypesPanelForm>();
  EXPECT_TRUE(messages->Grid->ReadOnly());
  messages->ApplyUpdates();
  // Opened again so that the test leaves the store as it found it.
  Store().Open();
}

TEST_F(CodeTablePanelsTest, TheDistrictPageShowsTypePRenamesAndDeletes) {
  Commit(
      "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, TRACKINGTYPE, CANUSEMULTIPLIERYN) values "
      "('A', 'Alpha', 'P', 'Y')");
  Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, TRACKINGTYPE) values ('C', 'Gamma', 'P')");
  Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, TRACKINGTYPE) values ('D', 'Delta', 'P')");
  Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, TRACKINGTYPE) values ('X', 'Mirror', 'L')");
  // Joining a null with || gives null in SQL, so the row of X could not be compared as text at the
  // end without a value in this column.
  Commit("update DISTRICTCODES set CANUSEMULTIPLIERYN = 'N' where CANUSEMULTIPLIERYN is null");
  auto panel = Shown<TQVDistrictCodesPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 3) << "the levy-exemption mirror X never shows";
  EXPECT_EQ(grid.Cell(0, TQVDistrictCodesPanelForm::colUseMultiplier), "Y");
  SaveScreenshot(panel.get(), "code_tables_district_codes");
  // Changing the code of a loaded row is a rename and not a new row: the result holds B with the
  // description and multiplier of A, and A is gone.
  Type(grid, 0, 0, "B");
  // The focus first leaves the code cell and then the row, so both the check of the cell and the
  // posting of the row have happened before anything is marked.
  grid.FocusCell(0, 2);
  grid.FocusCell(1, 2);
  for (int row : {1, 2}) {
    grid.FocusCell(row, 2);
    Dialogs.QueueMessageAnswer(mrYes);
    grid.btnDelete->click();
  }
  grid.FocusCell(1, 1);
  grid.FocusCell(2, 1);  // two marked rows hold the same marker: no duplicate
  EXPECT_TRUE(Errors.empty()) << LastError();
  ASSERT_TRUE(panel->ValidateUpdates());
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("DISTRICTCODE || '|' || DESCRIPTION || '|' || CANUSEMULTIPLIERYN || '|' || TRACKINGTYPE from "
                 "DISTRICTCODES order by DISTRICTCODE"),
            (std::vector<std::string>{"B|Alpha|Y|P", "X|Mirror|N|L"}));
}

TEST_F(CodeTablePanelsTest, TheDistrictPageRefusesARowWithoutDescriptionOrAnEmptiedStoredCode) {
  Commit("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, TRACKINGTYPE) values ('A', 'Alpha', 'P')");
  // Each pass makes a new page and stops at the validation, so nothing is stored and both start
  // from the single row A. The first pass adds a code without a description. The second empties
  // the code of a row that has one.
  for (const bool emptyStored : {false, true}) {
    SCOPED_TRACE(emptyStored);
    auto panel = Shown<TQVDistrictCodesPanelForm>();
    TQVCodeBandedGrid& grid = *panel->Grid;
    if (emptyStored) {
      grid.SetCell(0, 0, "");
    } else {
      grid.SetCell(grid.AppendRow(), 0, "N");
      grid.AppendRow();  // neither code nor description: passes
    }
    Dialogs.QueueMessageAnswer(mrOk);
    EXPECT_FALSE(panel->ValidateUpdates());
    EXPECT_EQ(Dialogs.Messages().back().Message, "All rows must have both a code and a description.");
  }
}

TEST_F(CodeTablePanelsTest, ALevyExemptionKeepsItsDistrictMirror) {
  GivenLevyXMethod("PCT", "N");
  // The first pass enters the exemption and the second opens it as loaded and saves it unchanged.
  // The mirror in DISTRICTCODES then already exists, and saving again must neither fail on it nor
  // add another.
  for (int time = 0; time < 2; ++time) {
    auto panel = Shown<TVNSRenZoneCodesPanelForm>();
    TQVCodeBandedGrid& grid = *panel->Grid;
    if (time == 0) {
      // A page that starts with a blank row has it filled; otherwise a row is added.
      const int row = grid.RowCount() == 0 ? grid.AppendRow() : 0;
      for (auto [column, text] : {std::pair{0, "X"}, {1, "PCT"}, {2, "Renaissance"}, {3, "2020"}})
        grid.SetCell(row, column, text);
      SaveScreenshot(panel.get(), "code_tables_levy_exemptions");
    }
    ASSERT_TRUE(panel->ValidateUpdates());
    panel->ApplyUpdates();  // the second time: stored again, the mirror kept once
  }
  EXPECT_EQ(
      Rows("LEVYXCODE || '|' || LEVYXMETHOD || '|' || DEFAULTSTARTTAXYEAR || '|' || LEVYXVARTYPE from LEVYXCODES"),
      std::vector<std::string>{"X|PCT|2020|I"});
  // The mirror takes the code and description of the exemption, with tracking type L and no
  // multiplier. The district page leaves rows of that type out.
  EXPECT_EQ(Rows("DISTRICTCODE || '|' || DESCRIPTION || '|' || TRACKINGTYPE || '|' || CANUSEMULTIPLIERYN from "
                 "DISTRICTCODES"),
            std::vector<std::string>{"X|Renaissance|L|N"});
  auto panel = Shown<TVNSRenZoneCodesPanelForm>();
  panel->Grid->FocusCell(0, 2);
  Dialogs.QueueMessageAnswer(mrYes);
  panel->Grid->btnDelete->click();
  // Deleting the exemption takes its mirror along, so both tables end up empty.
  panel->ApplyUpdates();
  EXPECT_EQ(Lookup("select count(*) from LEVYXCODES"), "0");
  EXPECT_EQ(Lookup("select count(*) from DISTRICTCODES"), "0");
}

TEST_F(CodeTablePanelsTest, TheLevyExemptionMessagesComeInTheirOrder) {
  GivenLevyXMethod("END", "Y");
  GivenLevyXMethod("OPEN", "N");
  struct Case {
    const char* code;
    const char* method;
    const char* description;
    const char* start;
    std::vector<std::string> messages;
  };
  // Case A also lacks both years, yet only the missing description is reported, so that check ends
  // the examination of the row. Case C has a description and a method and is told about both years
  // at once. E names a method that is not in the table and still passes, as no final year is known
  // to be required for it.
  const Case cases[] = {
      {"A", "END", "", "", {"Please provide a Description for A"}},
      {"B", "", "Bee", "2020", {"Please provide an Exemption Method for B"}},
      {"C", "END", "Cee", "", {"Please provide a Starting Year for C", "Please provide a Default Final Year for C"}},
      {"D", "OPEN", "Dee", "2020", {}},
      {"E", "NONE", "Eee", "2020", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto panel = Shown<TVNSRenZoneCodesPanelForm>();
    TQVCodeBandedGrid& grid = *panel->Grid;
    const int row = grid.RowCount() == 0 ? grid.AppendRow() : 0;
    grid.SetCell(row, 0, c.code);
    grid.SetCell(row, 1, c.method);
    grid.SetCell(row, 2, c.description);
    grid.SetCell(row, 3, c.start);
    // Messages from earlier cases stay in the list, so only those from this position onwards
    // belong to the current one.
    const std::size_t before = Dialogs.Messages().size();
    for (std::size_t i = 0; i < c.messages.size(); ++i) Dialogs.QueueMessageAnswer(mrOk);
    EXPECT_EQ(panel->ValidateUpdates(), c.messages.empty());
    std::vector<std::string> shown;
    for (std::size_t i = before; i < Dialogs.Messages().size(); ++i) shown.push_back(Dialogs.Messages()[i].Message);
    EXPECT_EQ(shown, c.messages);
  }
}

TEST_F(CodeTablePanelsTest, LevyExemptionYearsTakeOnlyYearsAndCancelDiscardsTheRow) {
  GivenLevyXMethod("PCT", "N");
  auto panel = Shown<TVNSRenZoneCodesPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  const int row = grid.RowCount() == 0 ? grid.AppendRow() : 0;
  const int start = TVNSRenZoneCodesPanelForm::colStartYear;
  const char* const refused = "Please enter a year from 1900 to 9999.";
  // The limits 1900 and 9999 are themselves accepted. A refused entry puts back the year accepted
  // last: 1899 leaves 2020, the empty text leaves 1900 and 0 leaves 9999.
  struct Case {
    const char* typed;
    const char* kept;
    const char* said;
  } cases[] = {
      {"2020", "2020", nullptr}, {"1899", "2020", refused}, {"1900", "1900", nullptr},
      {"", "1900", refused},     {"9999", "9999", nullptr}, {"0", "9999", refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = Dialogs.Messages().size();
    if (c.said != nullptr) Dialogs.QueueMessageAnswer(mrOk);
    grid.FocusCell(row, start);
    auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The case with the empty text types nothing, so without this key the old year would stay
    // selected and unchanged. Delete clears the selection for that case as well.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(grid.Cell(row, start), c.kept);
    ASSERT_EQ(Dialogs.Messages().size(), before + (c.said ? 1 : 0));
    if (c.said) {
      EXPECT_EQ(Dialogs.Messages().back().Message, c.said);
    }
  }

  // Cancel puts back the row as it was when the focus came to it.
  grid.SetCell(row, TVNSRenZoneCodesPanelForm::colCode, "X");
  // The focus goes to another row and back, so that the row is taken as it stands now, with code X
  // and year 9999. Cancel later returns to that state, which is why those two remain and only the
  // typed description disappears.
  grid.FocusCell(grid.AppendRow(), 0);
  grid.FocusCell(row, TVNSRenZoneCodesPanelForm::colDescription);
  auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "Typed");
  // Tab takes the description into the cell but stays within the row, so the change can still be
  // cancelled.
  QTest::keyClick(editor, Qt::Key_Tab);
  QToolButton* cancel = grid.Navigator()->nbCancel;
  ASSERT_TRUE(cancel->isVisible() && cancel->isEnabled());
  cancel->click();
  EXPECT_EQ(grid.Cell(row, TVNSRenZoneCodesPanelForm::colCode), "X");
  EXPECT_EQ(grid.Cell(row, TVNSRenZoneCodesPanelForm::colDescription), "");
  EXPECT_EQ(grid.Cell(row, start), "9999");
}

TEST_F(CodeTablePanelsTest, NoteCategoriesStoreYearRequiredNAndDeleteQuietly) {
  Commit("insert into QV_NOTECATEGORIES (NOTECATEGORY, DESCRIPTION, YEARREQUIREDYN) values ('OLD1', 'One', 'Y')");
  Commit("insert into QV_NOTECATEGORIES (NOTECATEGORY, DESCRIPTION, YEARREQUIREDYN) values ('OLD2', 'Two', 'N')");
  auto panel = Shown<TJXNoteCategoriesPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, TJXNoteCategoriesPanelForm::colTaxYearRequired), "Y");
  for (int row : {0, 1}) {
    grid.FocusCell(row, 1);
    Dialogs.QueueMessageAnswer(mrYes);
    grid.btnDelete->click();
  }
  // The focus passes through the cells of the second marked row, leaving its code cell on the way.
  // Both rows show the same marker there, and this must not be reported as a duplicate code.
  for (int column : {1, 2, 0, 1}) grid.FocusCell(1, column);
  EXPECT_TRUE(Errors.empty()) << LastError();
  panel->btnNew->click();
  ASSERT_EQ(grid.RowCount(), 3);
  Type(grid, 2, 0, "LIEN");
  Type(grid, 2, 1, "Liens");
  SaveScreenshot(panel.get(), "code_tables_note_categories");
  // The year-required cell of the new row was never set, and the row is stored with N.
  panel->ApplyUpdates();
  EXPECT_EQ(Rows("NOTECATEGORY || '|' || DESCRIPTION || '|' || YEARREQUIREDYN from QV_NOTECATEGORIES"),
            std::vector<std::string>{"LIEN|Liens|N"});
}

TEST_F(CodeTablePanelsTest, TheSchoolPageHidesZeroAndAsksForDescriptionAndISD) {
  Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('41', 'Kent')");
  Commit("insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('00000', 'None', '41', '')");
  Commit("insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('41010', 'Alder', '41', '')");
  auto panel = Shown<TVNSSchoolsPanelForm>();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), "41010");
  EXPECT_EQ(panel->shIntSchoolCodesOnly.Count(), 1) << "the ISD 00 is never offered";
  const int row = grid.AppendRow();
  grid.SetCell(row, 0, "41020");
  // The new row lacks both its description and its ISD. Each brings up a message of its own, so
  // two answers are needed.
  Dialogs.QueueMessageAnswer(mrOk);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel->ValidateUpdates());
  // The size is asserted because the next line reads the last message but one.
  ASSERT_GE(Dialogs.Messages().size(), 2u);
  EXPECT_EQ(Dialogs.Messages()[Dialogs.Messages().size() - 2].Message, "Please provide a Description for 41020");
  EXPECT_EQ(Dialogs.Messages().back().Message, "Please provide an ISD for 41020");
  grid.SetCell(row, 1, "Birch");
  grid.SetCell(row, 2, "41");
  EXPECT_TRUE(panel->ValidateUpdates());
  panel->ApplyUpdates();
  // The query leaves out 00000, the row the page does not show.
  EXPECT_EQ(Rows("SCHOOLDISTRICT from SCHOOLS where SCHOOLDISTRICT <> '00000' order by SCHOOLDISTRICT"),
            (std::vector<std::string>{"41010", "41020"}));
}

// Starts its tests with two tax units, two school districts and one link between 010 and 41010.
// The link has the fixed record ID 5, by which a test can tell the same link stored again from a
// new one.
class UnitSchoolsPanelTest : public CodeTablePanelsTest {
 protected:
  void SetUp() override {
    CodeTablePanelsTest::SetUp();
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Alder Township')");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'Birch City')");
    Commit("insert into INTERMEDIATESCHOOLS (ISDISTRICT, ISDNAME) values ('41', 'Kent')");
    Commit(
        "insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('41010', 'Alder', '41', '')");
    Commit(
        "insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values ('41020', 'Birch', '41', '')");
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (5, '010', '41010')");
  }
  // The in-row editors serve whichever row is selected. The reference belongs to the page and is
  // valid no longer than the page is.
  TQORTestEditGridComponentPanelv3& Editors(TQVUnitSchoolsPanelForm& panel) {
    return *panel.Grid->Grid->ComponentPanel();
  }
};

TEST_F(UnitSchoolsPanelTest, LinksLoadAsDisplayLinesAndAreSentAgainWithTheirIDs) {
  auto panel = Shown<TQVUnitSchoolsPanelForm>();
  ASSERT_EQ(panel->Grid->RowCount(), 1);
  EXPECT_EQ(panel->Grid->Cell(0, 0), "010   Alder Township");
  EXPECT_EQ(panel->Grid->Cell(0, 1), "41010   Alder");
  EXPECT_EQ(panel->shTaxUnitCodesOnly.IndexOf("000"), -1);
  // Changed by another user meanwhile: the loaded link is sent again as shown.
  Commit("update QV_UNITSCHOOLS set SCHOOLDISTRICT = '41020' where RECORDID = 5");
  // A link added and deleted before Apply sends nothing.
  panel->Grid->NewClick();
  // The editors take whole display lines, code and name together, just as the lists offer them.
  // Only the codes are stored.
  Editors(*panel).SetItem(0, "020   Birch City");
  Editors(*panel).SetItem(1, "41010   Alder");
  Dialogs.QueueMessageAnswer(mrYes);
  panel->Grid->DeleteClick();
  EXPECT_EQ(panel->Grid->Cell(1, 0), "<del>");
  EXPECT_TRUE(panel->Grid->Keys.Deleted().empty());
  panel->ApplyUpdates();
  // The link is back at 41010 under its old ID 5, so the page's value replaced the other user's
  // 41020. The row marked before it was ever stored has left no trace.
  EXPECT_EQ(Rows("RECORDID || '|' || TAXUNIT || '|' || SCHOOLDISTRICT from QV_UNITSCHOOLS"),
            std::vector<std::string>{"5|010|41010"});
  EXPECT_TRUE(Errors.empty()) << LastError();
}

TEST_F(UnitSchoolsPanelTest, AnUnlistedUnitLoadsEmptyAndAnInvalidComboIsRefused) {
  Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (6, '999', '41010')");
  auto panel = Shown<TQVUnitSchoolsPanelForm>();
  ASSERT_EQ(panel->Grid->RowCount(), 2);
  EXPECT_EQ(panel->Grid->Cell(1, 0), "") << "999 is no tax unit of the list";
  // Selecting the row and loading it into the editors are separate steps; the checks that follow
  // read the editors.
  panel->Grid->Grid->SetItemIndex(1);
  panel->Grid->Grid->LoadFromListView(1);
  EXPECT_FALSE(Editors(*panel).IsRowValid()) << "a row with a blank cell cannot be left";
  Editors(*panel).SetItem(0, "ZZZ");
  // Called directly in place of a list being closed. ZZZ is not a line of the tax-unit list, so it
  // is reported and the editor is emptied.
  Editors(*panel).OnColumnCloseUp(nullptr, 0);
  EXPECT_EQ(LastError(), TQVUnitSchoolsPanelForm::InvalidComboMessage);
  EXPECT_EQ(Editors(*panel).GetItem(0), "");
  Editors(*panel).Column(0)->setFocus();
  QTest::keyClick(Editors(*panel).Column(0), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Editors(*panel).Column(1)) << "Tab goes from Tax Unit to School District";
  // The school-district list dropped down, drawn over the page for review.
  auto* combo = qobject_cast<TIncCombo*>(Editors(*panel).Column(1));
  combo->DropDown();
  QApplication::processEvents();
  QPixmap shot = panel->grab();
  // A dropped-down list is a window of its own and is missing from the picture of the page. Each
  // other visible window is painted on top, its corner converted from screen to page coordinates.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window != panel.get()) {
      QPainter painter(&shot);
      painter.drawPixmap(panel->mapFromGlobal(window->mapToGlobal(QPoint())), window->grab());
    }
  // SaveScreenshot stores the plain page and returns the file's path, and the combined picture is
  // then saved over it.
  shot.save(QString::fromStdString(SaveScreenshot(panel.get(), "code_tables_unit_schools")));
  combo->CloseUp();
}

TEST_F(UnitSchoolsPanelTest, AnInRowComboHandsTheFocusToTheNextEditorOfTheRow) {
  auto panel = Shown<TQVUnitSchoolsPanelForm>();
  TQORTestGridListViewv3* grid = panel->Grid->Grid;
  EXPECT_FALSE(panel->CanSetFocusToNextGridControl(nullptr));
  panel->Grid->btnNew->setFocus();
  EXPECT_FALSE(panel->CanSetFocusToNextGridControl(grid)) << "the focus is in no in-row combo";
  // The row has to be loaded before its editors can take part, since the focus must start in one
  // of its combos.
  grid->SetItemIndex(0);
  grid->LoadFromListView(0);
  Editors(*panel).Column(0)->setFocus();
  QApplication::processEvents();
  // The call does more than answer: when it returns true it has already moved the focus to the
  // next editor. At the last editor it returns false and the focus stays where it is.
  EXPECT_TRUE(panel->CanSetFocusToNextGridControl(grid));
  EXPECT_EQ(QApplication::focusWidget(), Editors(*panel).Column(1));
  EXPECT_FALSE(panel->CanSetFocusToNextGridControl(grid)) << "no editor follows the last one";
  EXPECT_EQ(QApplication::focusWidget(), Editors(*panel).Column(1));
}

TEST_F(CodeTablePanelsTest, TheLandUseMapDeletesExactlyItsMarkedRows) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('000', 'County')");
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Alder Township')");
  Commit("insert into LANDUSECODES (LANDUSECODE, NATIONAL_STANDARD, DESCRIPTION) values ('R1', 'R1', 'Residential')");
  Commit("insert into IMP_LNDUCODESMAPS (RECORDID, TAXUNIT, IPVLUCODE, LANDUSECODE) values (1, '010', 'A', 'R1')");
  Commit("insert into IMP_LNDUCODESMAPS (RECORDID, TAXUNIT, IPVLUCODE, LANDUSECODE) values (2, '010', 'B', 'R1')");
  // A row whose record ID reads as another row's tax unit ("010"): a deletion keyed by the unit took it.
  Commit("insert into IMP_LNDUCODESMAPS (RECORDID, TAXUNIT, IPVLUCODE, LANDUSECODE) values (10, '010', 'J', 'R1')");
  // New record IDs come from this generator, so from here on they are above 10. The final query
  // relies on this to tell new rows from the three stored ones.
  Commit("set generator imp_lnducodesaps_ids to 10");
  EXPECT_FALSE(TQVIMPLandUseCodesPanelForm::Permits()) << "offered to no one";
  TStringList codes;
  TStringList keyed;
  // The list in the middle is not wanted, so null is passed for it. County 000 is left out, so one
  // unit remains in the keyed list, with its name carried in the attached object.
  LoadTheTaxUnits(&codes, nullptr, &keyed);
  EXPECT_EQ(codes.IndexOf("000"), -1);
  ASSERT_EQ(keyed.Count(), 1);
  EXPECT_EQ(std::any_cast<TQorPKInfo>(keyed.Objects(0)).ToString(), "Alder Township");
  // Not shown: its combos drop their lists down as soon as a cell opens.
  auto panel = std::make_unique<TQVIMPLandUseCodesPanelForm>();
  panel->SetupAsPreferenceForm();
  TQVCodeBandedGrid& grid = *panel->Grid;
  ASSERT_EQ(grid.RowCount(), 3);
  // A new row deleted before Apply, and the stored row of B.
  const int row = grid.AppendRow();
  for (auto [column, text] : {std::pair{0, "010"}, {1, "C"}, {2, "R1"}}) grid.SetCell(row, column, text);
  // The new row has no record ID yet, so marking it leads to no deletion in the table. Row 1 is
  // the stored B, which goes by its ID 2.
  for (int marked : {row, 1}) {
    grid.FocusCell(marked, 1);
    Dialogs.QueueMessageAnswer(mrYes);
    grid.btnDelete->click();
  }
  EXPECT_EQ(grid.Cell(1, 0), "<DELETED>");
  // The changed row keeps its record ID, so it is updated in place and reads back as AA with ID 1.
  grid.SetCell(0, 1, "AA");
  const int added = grid.AppendRow();  // a new row kept: a record ID from the generator
  for (auto [column, text] : {std::pair{0, "010"}, {1, "D"}, {2, "R1"}}) grid.SetCell(added, column, text);
  panel->ApplyUpdates();
  // The exact ID of the added row does not matter, so any ID above 10 reads as "new". B and C are
  // gone, while J with ID 10 is untouched although it shares its tax unit with the deleted row.
  EXPECT_EQ(Rows("IPVLUCODE || '|' || iif(RECORDID > 10, 'new', RECORDID) from IMP_LNDUCODESMAPS order by IPVLUCODE"),
            (std::vector<std::string>{"AA|1", "D|new", "J|10"}));
}

}  // namespace
