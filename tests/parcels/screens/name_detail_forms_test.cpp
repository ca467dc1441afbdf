/*
 * Checks the two detail forms that split a full name and an address into parts, together with the
 * helper functions for sort names and suite prefixes. Parts go in as KEY=value lines, are shown in
 * boxes, reshaped while typing or when a box loses focus, and come out as lines in a fixed order.
 * The forms work with parsers owned by the fixture, whose case mode and punctuation setting steer
 * the reshaping, so a test sets those before it builds a form. Focus has to move for the leave
 * rules to run, which needs a shown and active window.
 */
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "ground/values/string_list.h"
#include "parcels/screens/name_detail_forms.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/name_adrs_parsers.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

class NameDetailFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rule file is named before the parsers are created, and TearDown destroys the parsers
    // before it frees the cached rules.
    InitializeINIFilename(ParserFixtureFile());
    Parsers = std::make_unique<TNameAdrsParsers>();
  }
  void TearDown() override {
    Parsers.reset();
    FreeParserINICache();
  }
  // Types the text into the box and leaves it for the next one.
  static void TypeAndLeave(QLineEdit* edit, QWidget* next, const QString& text) {
    edit->setFocus();
    edit->setText(text);
    next->setFocus();
    QApplication::processEvents();
  }

  std::unique_ptr<TNameAdrsParsers> Parsers;
};

TEST_F(NameDetailFormsTest, TheSortNameJoinsThePartsLastNameFirstWithoutCommas) {
  // The comma that came with the last name is dropped. In the next line blank and space-only parts
  // are skipped, so SMITH and III are joined by a single space.
  EXPECT_EQ(DetailSortName("SMITH,", "JOHN", "Q", "JR"), "SMITH JOHN Q JR");
  EXPECT_EQ(DetailSortName(" SMITH ", "", "  ", "III"), "SMITH III");
  EXPECT_EQ(DetailSortName("", "", "", ""), "");

  TZELTAFullNameParserForm form(Parsers->FullNameParser(), Parsers->ProperCase());
  // The parts are found by their keys: here FIRSTNAME comes before LASTNAME, while SaveNames
  // writes LASTNAME first.
  form.LoadNames(ListOf({"TITLE=DR", "FIRSTNAME=JOHN", "LASTNAME=SMITH,", "MIDDLENAME=Q", "SUFFIX=JR"}));
  EXPECT_EQ(form.edtSortName->text(), "SMITH JOHN Q JR");
  form.edtMiddleName->setText("QUINCY");
  // The sort name follows a changed part at once, without a focus change.
  EXPECT_EQ(form.edtSortName->text(), "SMITH JOHN QUINCY JR");
  TStringList names;
  form.SaveNames(names);
  // LASTNAME keeps its comma on the way out, as only the sort name drops it.
  EXPECT_EQ(LinesOf(names), (std::vector<std::string>{"TITLE=DR", "LASTNAME=SMITH,", "FIRSTNAME=JOHN",
                                                      "MIDDLENAME=QUINCY", "SUFFIX=JR"}));
}

// The title takes the case mode's case as it changes; the name boxes when
// they are left, without punctuation when the parser removes it.
TEST_F(NameDetailFormsTest, TheTitleTakesItsCaseAtOnceAndTheNamesWhenLeft) {
  TFullNameParser& parser = Parsers->FullNameParser();
  for (unsigned char mode : {pcmUpper, pcmProper}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Both settings are made before the form is built, so each round has a form that starts out
    // with its own mode.
    parser.CaseMode = mode;
    parser.StripPunctuation = true;
    TZELTAFullNameParserForm form(parser, Parsers->ProperCase());
    ShowActive(&form);
    form.cbTitle->setFocus();
    // Real key presses go through the combo box's editing, which is where the case is applied: mrs
    // becomes MRS in upper mode and Mrs in proper mode.
    QTest::keyClicks(form.cbTitle, "mrs");
    EXPECT_EQ(form.cbTitle->currentText(), mode == pcmUpper ? "MRS" : "Mrs");
    form.edtLastName->setFocus();
    form.edtLastName->setText("smith.,");
    form.edtFirstName->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.edtLastName->text(), mode == pcmUpper ? "SMITH" : "Smith");
    // With the other name boxes empty the sort name is just the last name; the title entered above
    // does not take part in it.
    EXPECT_EQ(form.edtSortName->text(), form.edtLastName->text());
    form.hide();
  }
}

TEST_F(NameDetailFormsTest, ASuiteOfDigitsGetsItsPrefixAndTheStateIsUpperCasedWhenLeft) {
  // Only a suite made of digits alone gets the prefix; a letter in it, or an empty text, leaves it
  // as it is.
  EXPECT_EQ(SuiteWithPrefix("12"), "STE 12");
  EXPECT_EQ(SuiteWithPrefix("12A"), "12A");
  EXPECT_EQ(SuiteWithPrefix(""), "");

  // Proper case is chosen on purpose: STE 12 and MI must still come out in capitals, where proper
  // case would give Ste and Mi.
  Parsers->AddressParser().CaseMode = pcmProper;
  TQORAddressParserForm form(Parsers->AddressParser(), Parsers->ProperCase());
  ShowActive(&form);
  TypeAndLeave(form.edtSuite, form.edtCity, "12");
  EXPECT_EQ(form.edtSuite->text(), "STE 12");
  TypeAndLeave(form.edtState, form.edtCity, "mi");
  EXPECT_EQ(form.edtState->text(), "MI");
  form.hide();
}

TEST_F(NameDetailFormsTest, OkWritesTheAddressBackInItsOrderAndCancelLeavesIt) {
  const std::vector<std::string> given = {"UNITNBR=4", "STREETNBR=  12", "STREETNAME=MAIN", "CITY=FLINT",
                                          "STATE=MI",  "ZIPCODE=48501",  "POBOX="};
  TStringList address = ListOf(given);
  // The handler is set up first because the call below does not return until the dialog has
  // closed.
  OnNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(ShowAddressParserForm(address, Parsers->AddressParser(), Parsers->ProperCase()), QDialog::Rejected);
  EXPECT_EQ(LinesOf(address), given);

  OnNextModal([](QWidget* dialog) {
    auto* form = static_cast<TQORAddressParserForm*>(dialog);
    // The padding in the given "  12" is gone in the box, and the trimmed 12 is what gets written
    // back.
    EXPECT_EQ(form->edtStreetNumber->text(), "12");
    form->edtPOBox->setText("BOX 55");
    form->accept();
  });
  EXPECT_EQ(ShowAddressParserForm(address, Parsers->AddressParser(), Parsers->ProperCase()), QDialog::Accepted);
  // Accepting rewrites the whole list: parts that were not given appear with empty values, UNITNBR
  // moves from first to last, and BOX 55 is reduced to 55.
  EXPECT_EQ(LinesOf(address), (std::vector<std::string>{"STREETNBR=12", "FRACTIONAL=", "DIRECTION=", "STREETNAME=MAIN",
                                                        "STREETTYPE=", "QUADRANT=", "CITY=FLINT", "STATE=MI",
                                                        "ZIPCODE=48501", "COUNTRY=", "POBOX=55", "UNITNBR=4"}));
}

// Each detail form shows every part it was given, with OK and Cancel, on
// controls that are visible, inside the window and wide enough for their text.
TEST_F(NameDetailFormsTest, BothDetailFormsShowEveryPartUnclipped) {
  // Takes a form that is already shown. Each control listed must be a line edit or a combo box, as
  // the text is read through one of these two casts.
  const auto expectShown = [](QWidget* form, const std::vector<std::pair<QWidget*, QString>>& shown) {
    for (const auto& [control, text] : shown) {
      EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
      const auto* edit = qobject_cast<QLineEdit*>(control);
      EXPECT_EQ(edit != nullptr ? edit->text() : qobject_cast<QComboBox*>(control)->currentText(), text)
          << control->objectName().toStdString();
    }
    for (const char* name : {"OKButton", "CancelButton"}) {
      const auto* button = form->findChild<QPushButton*>(name);
      // Ends only the lambda, not the test, so the second form is still checked when a button is
      // absent from the first.
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
    }
    EXPECT_EQ(LayoutFaults(form), std::vector<std::string>{});
  };

  TZELTAFullNameParserForm names(Parsers->FullNameParser(), Parsers->ProperCase());
  names.LoadNames(ListOf({"TITLE=DR", "FIRSTNAME=JOHN", "LASTNAME=SMITH", "MIDDLENAME=Q", "SUFFIX=JR"}));
  ShowActive(&names);
  SaveScreenshot(&names, "full_name_detail");
  // The sort name was not among the loaded parts; it is worked out from them and leaves out the
  // title.
  expectShown(&names, {{names.cbTitle, "DR"},
                       {names.edtFirstName, "JOHN"},
                       {names.edtMiddleName, "Q"},
                       {names.edtLastName, "SMITH"},
                       {names.cbSuffix, "JR"},
                       {names.edtSortName, "SMITH JOHN Q JR"}});
  names.hide();

  TQORAddressParserForm address(Parsers->AddressParser(), Parsers->ProperCase());
  address.LoadAddress(
      ListOf({"STREETNBR=12", "FRACTIONAL=1/2", "DIRECTION=N", "STREETNAME=MAIN", "STREETTYPE=ST", "QUADRANT=NE",
              "CITY=FLINT", "STATE=MI", "ZIPCODE=48501", "COUNTRY=USA", "POBOX=55", "UNITNBR=STE 4"}));
  ShowActive(&address);
  SaveScreenshot(&address, "address_details");
  expectShown(&address, {{address.edtStreetNumber, "12"},
                         {address.edtFractional, "1/2"},
                         {address.cbDirection, "N"},
                         {address.edtStreetName, "MAIN"},
                         {address.cbStreetType, "ST"},
                         {address.cbQuadrant, "NE"},
                         {address.edtSuite, "STE 4"},
                         {address.edtPOBox, "55"},
                         {address.edtCity, "FLINT"},
                         {address.edtState, "MI"},
                         {address.edtZipCode, "48501"},
                         {address.edtCountry, "USA"}});
  address.hide();
}

}  // namespace
