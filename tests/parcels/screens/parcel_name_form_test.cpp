/*
 * Tests finding a contact by name, first on the names form alone and then through the selector
 * that opens it as a modal dialog. A find text becomes a condition on the start of the sort name,
 * the matches fill the list, and the selected row decides the contact ID, the label text and the
 * parcels shown. The modal tests register a handler with OnNextModal before the action that opens
 * the form, because that action returns after the form has closed. The ID the form hands back is
 * then checked on the selector.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "contact_select_fixture.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "framework/screens/list_view.h"
#include "parcels/screens/contact_search.h"
#include "parcels/screens/contact_select_frame.h"
#include "parcels/screens/parcel_name_form.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// Exactly 40 characters: 26 letters, a space and 13 more letters.
const char* const FortyCharName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM";

// Contacts 9301 "SMITH JOHN" (owner of P-1), 9302 "DOE JANE", 9303
// "DOE JOHN" (secure, with label lines), 9304 "O'BRIEN PAT" and 9305 with a
// 40-character sort name.
class ParcelNameFormTest : public ParcelContactsTest {
 protected:
  void SetUp() override {
    ParcelContactsTest::SetUp();
    AddNamed(9302, "DOE", "JANE", "DOE JANE", "N");
    AddNamed(9303, "DOE", "JOHN", "DOE JOHN", "Y");
    AddNamed(9304, "O'BRIEN", "PAT", "O'BRIEN PAT", "N");
    AddNamed(9305, FortyCharName, "", FortyCharName, "N");
  }
  // Stores one contact whose sort name is also its first label line; the address is the same for
  // all, so the tests can tell masked label lines from plain ones.
  void AddNamed(int id, const std::string& last, const std::string& first, const std::string& sortName,
                const std::string& secureYN) {
    const auto quoted = [](std::string text) {
      // Doubles each apostrophe for SQL and steps past the pair, so the added one is not found
      // again: O'BRIEN becomes 'O''BRIEN'.
      for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2)) text.insert(at, "'");
      return "'" + text + "'";
    };
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, STREETNUMBER, STREETNAME, CITY, STATE,"
        " ZIPCODE, ISSECUREYN, LABELLINE1, LABELLINE2, LABELLINE3) values (" +
        std::to_string(id) + ", " + quoted(last) + ", " + quoted(first) + ", " + quoted(sortName) + ", '5', 'OAK'," +
        " 'FLINT', 'MI', '48501', '" + secureYN + "', " + quoted(sortName) + ", '5 OAK', 'FLINT MI 48501')");
  }
  // The names list: each row's caption and hidden CONTACTID.
  static std::vector<std::pair<std::string, int>> Rows(const TVNSParcelNameAddEditTransferForm& form) {
    // Column 1 is not shown to the user but carries the ID, which is -1 in the row that reports
    // too many matches.
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < form.lvNames->topLevelItemCount(); ++i)
      rows.emplace_back(form.lvNames->topLevelItem(i)->text(0).toStdString(),
                        form.lvNames->topLevelItem(i)->text(1).toInt());
    return rows;
  }
};

TEST_F(ParcelNameFormTest, TheLookupMatchesTheSortNameStartInUpperCaseWithoutCommasAndQuotesAreSafe) {
  struct Case {
    std::string Text;
    std::vector<int> IDs;
  };
  // "doe, j" turns into "DOE J" and finds both Jane and John. The text with "NOPQ" added has 44
  // characters and still finds the 40-character name, so what follows the fortieth must not count.
  // The text with "or 1=1" is matched as a plain name and finds nothing.
  const Case cases[] = {
      {"doe, j", {9302, 9303}},
      {"Doe Jo", {9303}},
      {"o'brien", {9304}},
      {"x' or 1=1 --", {}},
      {std::string(FortyCharName) + "NOPQ", {9305}},
      {"NOBODY", {}},
  };
  // What the caller holds of the storage's models outlives the lookups:
  // they free nothing of the model heap (the list's own page is the search's).
  for (int id : {9301, 9302, 9303}) Store().TQvContacts_ByPK(id);
  TVNSParcelNameAddEditTransferForm form;
  // The count may grow with a lookup but not shrink; it is taken again after each case, so each
  // lookup is measured against the one before it.
  int heldModels = Store().ModelHeap().Count();
  for (const Case& c : cases) {
    form.LookupName(c.Text, 0);
    std::vector<int> ids;
    for (const auto& row : Rows(form)) ids.push_back(row.second);
    EXPECT_EQ(ids, c.IDs) << c.Text;
    // Asking for ID 0 selects the first match; without a match the form answers -1.
    EXPECT_EQ(form.GetContactid(), c.IDs.empty() ? -1 : c.IDs[0]) << c.Text;
    EXPECT_GE(Store().ModelHeap().Count(), heldModels) << c.Text;
    heldModels = Store().ModelHeap().Count();
  }
  // Shows the three changes together: upper case, the comma gone and the apostrophe doubled.
  EXPECT_EQ(ContactSortNameCondition("o'b, x"), "SORTNAME STARTING WITH 'O''B X'");

  // The contact asked for is selected; a blank text empties the list.
  form.LookupName("DOE", 9303);
  EXPECT_EQ(form.lvNames->currentItem()->text(0), "DOE JOHN");
  EXPECT_EQ(form.GetContactid(), 9303);
  // Emptying the box without a lookup gives 0, whereas the blank lookup below gives -1.
  form.edtNametoFind->clear();
  EXPECT_EQ(form.GetContactid(), 0);
  form.LookupName("  ", 0);
  EXPECT_EQ(form.lvNames->topLevelItemCount(), 0);
  EXPECT_EQ(form.memNameandAddress->toPlainText(), "");
  EXPECT_EQ(form.GetContactid(), -1);
}

TEST_F(ParcelNameFormTest, AHundredNamesFillTheListAndMoreEndItWithTheLimitRow) {
  // Adds 101 contacts, 20000 "MANY 000" to 20100 "MANY 100". The padding to three digits makes the
  // order by name the same as the order by number.
  Commit(
      "execute block as declare i integer = 0; begin while (i < 101) do begin"
      " insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, ISSECUREYN) values (20000 + :i, 'MANY',"
      " 'MANY ' || lpad(:i, 3, '0'), 'N'); i = i + 1; end end");
  TVNSParcelNameAddEditTransferForm form;
  // "MANY 0" matches 000 to 099, exactly 100 names, so the list is full but has no limit row.
  form.LookupName("many 0", 0);
  auto rows = Rows(form);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows.front().first, "MANY 000");
  EXPECT_EQ(rows.back().first, "MANY 099");

  // "MANY" matches all 101, so the list holds the first 100 and the limit row at index 100.
  // Contact 20005 is selected by its ID although it is not the first row.
  form.LookupName("MANY", 20005);
  rows = Rows(form);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[99].first, "MANY 099");
  EXPECT_EQ(rows[100], std::make_pair(std::string("Over 100 names match, please refine search."), -1));
  EXPECT_EQ(form.GetContactid(), 20005);
  // The limit row is no contact.
  form.DisplayItemDetail(100);
  EXPECT_EQ(form.GetContactid(), -1);
  EXPECT_EQ(form.memNameandAddress->toPlainText(), "");
}

TEST_F(ParcelNameFormTest, TheSelectedNameShowsItsLabelMaskedWhenSecureAndItsParcels) {
  TVNSParcelNameAddEditTransferForm form;
  form.LookupName("DOE", 9303);
  // Masking keeps the name line and the spaces and turns each other character into a star: "5 OAK"
  // shows as "* ***".
  EXPECT_EQ(form.memNameandAddress->toPlainText(), "DOE JOHN\n* ***\n***** ** *****");
  // Row 0 is Jane, who is not secure, so her address stays readable.
  form.DisplayItemDetail(0);
  EXPECT_EQ(form.memNameandAddress->toPlainText(), "DOE JANE\n5 OAK\nFLINT MI 48501");
  EXPECT_EQ(form.lvAssocParcels->topLevelItemCount(), 0);
  // Contact 9301 owns P-1, which fills the parcel list that was empty for Jane.
  form.LookupName("SMITH", 0);
  ASSERT_EQ(form.lvAssocParcels->topLevelItemCount(), 1);
  EXPECT_EQ(form.lvAssocParcels->topLevelItem(0)->text(0), "P-1");
}

// The selector on a shown window, with the real select form behind it.
class ParcelNameSelectTest : public ParcelNameFormTest, public ContactSelectHost {
 protected:
  void SetUp() override {
    // The contacts are stored before the selector is shown.
    ParcelNameFormTest::SetUp();
    ShowSelector();
  }
};

TEST_F(ParcelNameSelectTest, ANameOfTwoContactsOpensTheSelectFormWhoseChoiceIsShownAndCancelClears) {
  std::vector<std::pair<std::string, int>> listed;
  // The handler runs while the form is open; an assertion that fails in it ends the handler and
  // not the test, so the results are checked again after the key press.
  OnNextModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Manage Names");
    EXPECT_EQ(form->btnTransferAdd->text(), "&Select");
    EXPECT_EQ(form->edtNametoFind->text(), "DOE J");
    EXPECT_EQ(form->focusWidget(), form->edtNametoFind);
    // The rows are copied out because the form is gone by the time they are compared.
    listed = Rows(*form);
    // Row 1 is "DOE JOHN", so the choice differs from the first match, which would be selected by
    // itself.
    form->DisplayItemDetail(1);
    SaveScreenshot(form, "parcel_name_select_form");
    form->btnTransferAdd->click();
  });
  Frame->edtFullName->setFocus();
  QTest::keyClicks(Frame->edtFullName, "doe j");
  // Enter looks up "DOE J"; as two contacts match, the select form opens to let the user choose.
  QTest::keyClick(Frame->edtFullName, Qt::Key_Return);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"DOE JANE", 9302}, {"DOE JOHN", 9303}}));
  EXPECT_EQ(ShownID(), 9303);
  // Changes counts the changes the selector reports: one for this choice, one for the next and one
  // for the cancel.
  EXPECT_EQ(Changes, 1);

  // The search opens on the contact shown; a refined search and a
  // double-click choose another.
  OnNextModal([&](QWidget* dialog) {
    auto* form = static_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    EXPECT_EQ(form->edtNametoFind->text(), "DOE JOHN");
    EXPECT_EQ(form->GetContactid(), 9303);
    form->edtNametoFind->setText("DOE");
    // The new search was not asked to keep 9303, so the selection goes to the first match, Jane.
    QTest::keyClick(form->edtNametoFind, Qt::Key_Return);
    EXPECT_EQ(form->GetContactid(), 9302);
    QTreeWidgetItem* jane = form->lvNames->topLevelItem(0);
    // A double-click accepts the row like the select button; emitting the signal avoids working
    // out a mouse position.
    emit form->lvNames->itemDoubleClicked(jane, 0);
  });
  Frame->btnSearch->click();
  EXPECT_EQ(ShownID(), 9302);
  EXPECT_EQ(Changes, 2);

  // Escape does not keep the contact shown before, 9302: the selector is emptied, and this counts
  // as a change.
  OnNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  Frame->btnSearch->click();
  EXPECT_EQ(Frame->Contact(), nullptr);
  EXPECT_EQ(Frame->edtFullName->text(), "");
  EXPECT_EQ(Changes, 3);
}

TEST_F(ParcelNameSelectTest, EnterInTheFindBoxOrLeavingItChangedLooksUp) {
  OnNextModal([](QWidget* dialog) {
    auto* form = static_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    form->activateWindow();
    // Focus moves take effect in the active window, so the form is made active before the focus is
    // used to trigger a lookup.
    QApplication::setActiveWindow(form);
    form->edtNametoFind->setFocus();
    form->edtNametoFind->setText("DOE");
    // Leaving the box with changed text is enough to look up; both DOE contacts are listed without
    // Enter.
    form->lvNames->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Rows(*form).size(), 2u);
    form->edtNametoFind->setFocus();
    form->edtNametoFind->clear();
    // The keys are typed one by one because the box turns them into capitals as they arrive.
    QTest::keyClicks(form->edtNametoFind, "smith");
    EXPECT_EQ(form->edtNametoFind->text(), "SMITH");
    QTest::keyClick(form->edtNametoFind, Qt::Key_Return);
    // Enter looks up but neither closes the form nor moves the focus, so the user can go on
    // refining.
    EXPECT_EQ(form->focusWidget(), form->edtNametoFind);
    EXPECT_EQ(Rows(*form), (std::vector<std::pair<std::string, int>>{{"SMITH JOHN", 9301}}));
    form->btnTransferAdd->click();
  });
  Frame->btnSearch->click();
  EXPECT_EQ(ShownID(), 9301);
  EXPECT_EQ(Changes, 1);
}

}  // namespace
