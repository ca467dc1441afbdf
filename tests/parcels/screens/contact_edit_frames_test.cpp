/*
 * Checks how contact names and addresses become data lines, mailing labels and mailto addresses,
 * and that the two contact edit frames agree on them. The line builders are called first with
 * hand-made KEY=value lists. The fixture then stores two contacts, which the later tests load by
 * key into the name edit frame or the general form's frame, comparing GetAllData, the address memo
 * and the label preview. Typing goes through the widgets, so a contact or a null record has to be
 * displayed first, and the name edit frame also has to be in edit mode.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "contact_select_fixture.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/storage/storage.h"
#include "ground/values/string_list.h"
#include "parcels/screens/contact_edit_frames.h"
#include "parcels/screens/contact_general_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parser_fixture.h"

namespace {

// Drops lines that are empty or hold spaces alone, so the expected lists need not say where a
// builder leaves blank lines. Kept lines are not trimmed: the trailing space in "FLINT MI 48501 "
// still counts in a comparison.
std::vector<std::string> NonBlank(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) kept.push_back(line);
  return kept;
}

// Just the street name and the unit vary. The fixed number and type add three characters before
// the name and three after it, so a test can set the length of the street line through the name.
TStringList AddressOf(const std::string& streetName, const std::string& unit) {
  return ListOf({"STREETNBR=12", "STREETNAME=" + streetName, "STREETTYPE=ST", "CITY=FLINT", "STATE=MI", "ZIPCODE=48501",
                 "UNITNBR=" + unit});
}

TEST(ContactLinesTest, AUnitJoinsTheStreetOnlyWhileBothFitInFiftyCharacters) {
  // "12 " + name + " ST" is the street line.
  const std::string name38(38, 'A');
  // One letter more gives a street line of 3 + 39 + 3 = 45 characters, and 45 + 1 + 5 = 51 is one
  // past the limit, so the unit drops to a line of its own.
  const std::string name39(39, 'A');
  struct Case {
    std::string StreetName;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {name38, {"12 " + name38 + " ST STE 5", "FLINT MI 48501 "}},  // 44 + 1 + 5 = 50 characters
      {name39, {"12 " + name39 + " ST ", "STE 5", "FLINT MI 48501 "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NonBlank(AddressMemoLines(AddressOf(c.StreetName, "STE 5"))), c.Lines) << c.StreetName.size();
    // The label has to break the address where the memo does. The lambda puts the name in front of
    // the same case lines, so both builders are held to one expectation.
    EXPECT_EQ(NonBlank(MailingLabelLines("JOHN SMITH", "", "", AddressOf(c.StreetName, "STE 5"), false)), [&] {
      std::vector<std::string> label = {"JOHN SMITH"};
      label.insert(label.end(), c.Lines.begin(), c.Lines.end());
      return label;
    }()) << c.StreetName.size();
  }
  // The box number gets its "PO BOX" prefix from the builder. Without a state and zip code the
  // city line still ends in its separating space, and the country takes a line below it.
  EXPECT_EQ(NonBlank(AddressMemoLines(ListOf({"POBOX=55", "CITY=FLINT", "COUNTRY=CANADA"}))),
            (std::vector<std::string>{"PO BOX 55", "FLINT ", "CANADA"}));
}

TEST(ContactLinesTest, TheLabelIsUpperCasedAndMaskedUnlessToBeAssigned) {
  // Mixed case in the input makes the upper-casing visible. Street and unit together are far below
  // fifty characters, so normally they share the line "5 OAK APT 2".
  const TStringList address = ListOf({"STREETNBR=5", "STREETNAME=Oak", "CITY=Flint", "UNITNBR=Apt 2"});
  EXPECT_EQ(NonBlank(MailingLabelLines("John Smith", "c/o Bank", "", address, false)),
            (std::vector<std::string>{"JOHN SMITH", "C/O BANK", "5 OAK APT 2", "FLINT "}));
  // The last argument turns masking on. Below the name each character except the space becomes an
  // asterisk, so "C/O BANK" gives "*** ****" and "5 OAK APT 2" gives "* *** *** *"; the name line
  // stays readable.
  EXPECT_EQ(NonBlank(MailingLabelLines("John Smith", "c/o Bank", "", address, true)),
            (std::vector<std::string>{"JOHN SMITH", "*** ****", "* *** *** *", "***** "}));
  // The placeholder keeps its case and the unit its own line.
  EXPECT_EQ(NonBlank(MailingLabelLines("(To Be Assigned)", "", "", address, false)),
            (std::vector<std::string>{"(To Be Assigned)", "5 Oak ", "Apt 2", "Flint "}));
}

// The scheme is added when it is missing and not doubled when it was typed, and outer spaces are
// dropped. A percent sign becomes %25, since a mailto address would otherwise read it as the start
// of an escape. An empty result means refused: here a ?, & or #, an inner space or tab, no @ or
// two of them, or nothing on one side of it. In a mailto address ? and & would start further
// header fields.
TEST(ContactLinesTest, OnlyAPlainEMailAddressBecomesAMailtoAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"john@example.org", "mailto:john@example.org"},
      {" mailto:john@example.org ", "mailto:john@example.org"},
      {"o'brien+tax@example.org", "mailto:o'brien+tax@example.org"},
      {"50%off@example.org", "mailto:50%25off@example.org"},
      {"a@b.org?attach=/etc/passwd", ""},
      {"a@b.org&cc=x@y.org", ""},
      {"a@b.org#x", ""},
      {"john smith@example.org", ""},
      {"a@b@c.org", ""},
      {"@example.org", ""},
      {"john@", ""},
      {"file:///etc/passwd", ""},
      {"john\t@example.org", ""},
  };
  for (const auto& [text, address] : cases) EXPECT_EQ(MailtoAddress(text), address) << text;
}

// Adds nothing to its base; it gives these tests a suite name of their own. Dialogs, which answers
// and records message boxes, is inherited.
class MailtoTest : public ScriptedDialogsTest {};

TEST_F(MailtoTest, ANotPlainEMailIsRefusedAndNothingOpens) {
  // The answer is queued before the call because the message box is asked for inside OpenMailTo.
  Dialogs.QueueMessageAnswer(mrOk);
  OpenMailTo("a@b.org?attach=x");
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The e-mail address is not valid.");
}

// Contacts 9401 (name lines 2 and 3 filled, secure) and 9402 (none).
class ContactEditFramesTest : public ParcelContactsTest {
 protected:
  // Inserts the rows after the base set-up, which has by then set the parsers' rules and added
  // parcel P-1 with its owner 9301. The IDs used here must differ from that one.
  void SetUp() override {
    ParcelContactsTest::SetUp();
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, NAMELINE2, NAMELINE3, STREETNUMBER,"
        " STREETNAME, CITY, STATE, ZIPCODE, ISSECUREYN, AUTOFORMATNAMEYN, AUTOFORMATADDRESSYN, LABELLINE1, LABELLINE2,"
        " LABELLINE3, LABELLINE4, LABELLINE5) values (9401, 'DOE', 'JANE', 'DOE JANE', 'C/O BANK', 'TRUST DEPT', '5',"
        " 'OAK', 'FLINT', 'MI', '48501', 'Y', 'Y', 'N', 'DOE JANE', 'C/O BANK', 'TRUST DEPT', '5 OAK',"
        " 'FLINT MI 48501')");
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, STREETNUMBER, STREETNAME, CITY, STATE,"
        " ZIPCODE, ISSECUREYN, LABELLINE1, LABELLINE2, LABELLINE3) values (9402, 'ROE', 'RICK', 'ROE RICK', '7',"
        " 'ELM', 'FLINT', 'MI', '48501', 'N', 'ROE RICK', '7 ELM', 'FLINT MI 48501')");
  }
  // Takes the part before the equals sign of each line, so that the order of the keys can be
  // compared apart from their values.
  static std::vector<std::string> Keys(const TStringList& lines) {
    std::vector<std::string> keys;
    for (int i = 0; i < lines.Count(); ++i) keys.push_back(lines.Names(i));
    return keys;
  }
};

// The key lists are compared whole, so a missing, added or moved key fails. The name edit frame
// puts the contact's ID and flags before the name and address parts, the general frame puts them
// after, and a caller that reads by position cannot swap one for the other.
TEST_F(ContactEditFramesTest, BothFramesGiveTheirDataLinesInTheirOwnOrder) {
  TVNSContactsNameEditFrame nameEdit;
  nameEdit.DisplayData(Store().TQvContacts_ByPK(9401));
  const TStringList nameLines = nameEdit.GetAllData();
  EXPECT_EQ(Keys(nameLines),
            (std::vector<std::string>{"CONTACTID",  "NAMELINE2", "NAMELINE3",  "NAMEAUTOFORMAT", "ADDRESSAUTOFORMAT",
                                      "ISSECURE",   "TITLE",     "LASTNAME",   "FIRSTNAME",      "MIDDLENAME",
                                      "SUFFIX",     "STREETNBR", "FRACTIONAL", "DIRECTION",      "STREETNAME",
                                      "STREETTYPE", "QUADRANT",  "CITY",       "STATE",          "ZIPCODE",
                                      "COUNTRY",    "POBOX",     "UNITNBR"}));
  EXPECT_EQ(nameLines.Values("CONTACTID"), "9401");
  EXPECT_EQ(nameLines.Values("NAMEAUTOFORMAT"), "Y");
  EXPECT_EQ(nameLines.Values("ADDRESSAUTOFORMAT"), "N");
  EXPECT_EQ(nameLines.Values("ISSECURE"), "Y");
  // Both name lines filled: the memo holds label lines 4 to 6.
  EXPECT_EQ(nameEdit.memAddress->toPlainText().toStdString(), "5 OAK\nFLINT MI 48501");
  nameEdit.DisplayDataFrom(Store().TQvContacts_ByPK(9402));
  EXPECT_EQ(nameEdit.GetAllData().Values("CONTACTID"), "-1");
  EXPECT_EQ(nameEdit.memAddress->toPlainText().toStdString(), "7 ELM\nFLINT MI 48501");

  TVNSContactsGeneralForm dialog;
  // A null contact stands for a new record: the title says "Add" and CONTACTID is -1.
  dialog.DisplayData(nullptr, true, "LIEN", "P-1", "01", "");
  const TStringList general = dialog.frameContactsGeneral->GetAllData();
  EXPECT_EQ(
      Keys(general),
      (std::vector<std::string>{
          "TITLE",     "LASTNAME",       "FIRSTNAME",         "MIDDLENAME", "SUFFIX",    "STREETNBR",      "FRACTIONAL",
          "DIRECTION", "STREETNAME",     "STREETTYPE",        "QUADRANT",   "CITY",      "STATE",          "ZIPCODE",
          "COUNTRY",   "POBOX",          "UNITNBR",           "NAMELINE2",  "NAMELINE3", "PHONENBR",       "FAXNBR",
          "EMAIL",     "NAMEAUTOFORMAT", "ADDRESSAUTOFORMAT", "CONTACTID",  "ISSECURE",  "RETAINONCLEANUP"}));
  // An empty phone number comes back as its mask with blanks, not as an empty string. Code that
  // looks for a missing number has to allow for that.
  EXPECT_EQ(general.Values("PHONENBR"), "(   )   -    ");
  EXPECT_EQ(general.Values("FAXNBR"), "(   )   -    ");
  EXPECT_EQ(general.Values("CONTACTID"), "-1");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Add Name Record ");
  // The same dialog is filled a second time. A contact in place of null turns "Add" into "Edit",
  // and "ADDR" in place of "LIEN" turns "Name Record" into "Property Address", so nothing of the
  // first title may remain.
  dialog.DisplayData(Store().TQvContacts_ByPK(9402), true, "ADDR", "P-1", "01", "");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Property Address ");
  ShowActive(&dialog);
  SaveScreenshot(&dialog, "add_edit_contacts");
  dialog.hide();
}

TEST_F(ContactEditFramesTest, TheNameEditPreviewMasksASecureContactWhileTheDialogNeverDoes) {
  // Declared before the frame, so it is destroyed after it; the frame keeps using this memo once
  // SetMailingLabelMemo has been called.
  QPlainTextEdit preview;
  TVNSContactsNameEditFrame nameEdit;
  nameEdit.SetMailingLabelMemo(&preview);
  nameEdit.DisplayData(Store().TQvContacts_ByPK(9401));
  EXPECT_EQ(preview.toPlainText(), "") << "no preview outside editing";
  // Displaying the contact left the preview empty. Edit mode has to be on before MakeMailingLabel
  // is asked to fill it.
  nameEdit.SetEditMode(true);
  nameEdit.MakeMailingLabel();
  const QStringList masked = preview.toPlainText().split('\n');
  ASSERT_GE(masked.size(), 2);
  EXPECT_EQ(masked[0], "DOE, JANE");
  // The pattern finds a character that is neither an asterisk nor a space, so a single readable
  // letter below the name line is enough to fail.
  for (int line = 1; line < masked.size(); ++line)
    EXPECT_FALSE(masked[line].contains(QRegularExpression("[^* ]"))) << line;

  TVNSContactsGeneralForm dialog;
  // The same secure contact in the dialog: its sample label has to show the street and the second
  // name line in clear text.
  dialog.DisplayData(Store().TQvContacts_ByPK(9401), true, "OWNER", "P-1", "01", "");
  EXPECT_TRUE(dialog.frameContactsGeneral->memContactSample->toPlainText().contains("5 OAK"));
  EXPECT_TRUE(dialog.frameContactsGeneral->memContactSample->toPlainText().contains("C/O BANK"));
}

// Editing opens the boxes in window colour with their check boxes whole;
// browsing greys them and leaves the check boxes as bare boxes.
TEST_F(ContactEditFramesTest, TheNameEditFrameOpensItsBoxesOnlyWhileEditing) {
  TVNSContactsNameEditFrame nameEdit;
  nameEdit.DisplayData(Store().TQvContacts_ByPK(9402));
  // The expected colours are taken from the application's palette for this kind of widget and not
  // from the widget's own palette, which the frame changes as it switches modes.
  const QColor window = QApplication::palette(nameEdit.edtFullName).color(QPalette::Base);
  const QColor face = QApplication::palette(nameEdit.edtFullName).color(QPalette::Button);
  // With a style that gives both roles the same colour, the comparisons below would pass whatever
  // the frame did.
  ASSERT_NE(window, face);
  const auto base = [](const QWidget* box) { return box->palette().color(QPalette::Base); };
  // Browsing comes twice, the second time after editing, so that leaving edit mode is shown to
  // undo what entering it did.
  for (bool editing : {false, true, false}) {
    SCOPED_TRACE(editing ? "editing" : "browsing");
    nameEdit.SetEditMode(editing);
    for (QLineEdit* edit : {nameEdit.edtFullName, nameEdit.edtSecondName, nameEdit.edtName3}) {
      EXPECT_EQ(edit->isReadOnly(), !editing);
      EXPECT_EQ(base(edit), editing ? window : face) << edit->objectName().toStdString();
    }
    // This contact's address is not auto-formatted: its memo stays grey.
    EXPECT_TRUE(nameEdit.memAddress->isReadOnly());
    EXPECT_EQ(base(nameEdit.memAddress), face);
    for (QCheckBox* box : {nameEdit.ckbNameAutoFormat, nameEdit.ckbAddressAutoFormat, nameEdit.ckbNotPublic}) {
      EXPECT_EQ(box->isEnabled(), editing);
      // Sixteen pixels leave room for the box but not for its caption. Comparing with !editing
      // also demands that the limit is lifted again when editing starts.
      EXPECT_EQ(box->maximumWidth() == 16, !editing) << box->objectName().toStdString();
    }
  }
  // With address auto-format the memo opens while editing only.
  nameEdit.ckbAddressAutoFormat->setChecked(true);
  // The loop ended in browsing mode, so the box above was ticked while the memo was closed; the
  // memo has to be open once edit mode is on.
  nameEdit.SetEditMode(true);
  EXPECT_FALSE(nameEdit.memAddress->isReadOnly());
  EXPECT_EQ(base(nameEdit.memAddress), window);
  nameEdit.SetEditMode(false);
  EXPECT_EQ(base(nameEdit.memAddress), face);
}

TEST_F(ContactEditFramesTest, NameAutoFormatOffKeepsTheWholeTypedNameAsLastName) {
  TVNSContactsGeneralForm dialog;
  dialog.DisplayData(nullptr, true, "LIEN", "P-1", "01", "");
  TQORContactsGeneralFrame& frame = *dialog.frameContactsGeneral;
  // With auto-format on, the first word typed is taken as the last name and the second as the
  // first name, both in upper case.
  QTest::keyClicks(frame.edtFullName, "smith john q");
  EXPECT_EQ(frame.Names().Values("LASTNAME"), "SMITH");
  EXPECT_EQ(frame.Names().Values("FIRSTNAME"), "JOHN");
  frame.ckbNameAutoFormat->setChecked(false);
  frame.edtFullName->clear();
  QTest::keyClicks(frame.edtFullName, "acme farms llc");
  // Comparing the whole list, not just LASTNAME, shows that no FIRSTNAME line is left over from
  // the name parsed before.
  EXPECT_EQ(LinesOf(frame.Names()), (std::vector<std::string>{"LASTNAME=ACME FARMS LLC"}));
}

// The lines typed into an address memo, Return between them.
void TypeAddress(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  // Sends key events so that the frame reacts to each keystroke as it would to a user's. Return is
  // sent between lines and not after the last one, so two lines give one line break and no empty
  // third line.
  memo->setFocus();
  memo->clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QString::fromStdString(lines[i]));
  }
}

// The address parts of a frame's data lines and its label below the name line.
std::string PartsAndLabel(TQORContactsEditFrameBase& frame, const QPlainTextEdit& label) {
  // Packs both results into one string, so a single expected text can be compared with either
  // frame: KEY=value| for each of the ten parts, then the label lines joined by slashes. A part
  // without a value still shows, as in "POBOX=|".
  const TStringList data = frame.GetAllData();
  std::string text;
  for (const char* key : {"STREETNBR", "DIRECTION", "STREETNAME", "STREETTYPE", "UNITNBR", "POBOX", "CITY", "STATE",
                          "ZIPCODE", "COUNTRY"})
    text += std::string(key) + "=" + data.Values(key) + "|";
  // The first label line is the name, which is not under test here. Trimming removes the space
  // that a label line may end in, so the expected texts do not depend on it.
  QStringList lines = label.toPlainText().split('\n');
  if (!lines.isEmpty()) lines.removeFirst();
  for (QString& line : lines) line = line.trimmed();
  return text + lines.join(QLatin1Char('/')).toStdString();
}

// Addresses typed as people type them: the Add/Edit Contacts dialog and
// Manage Names store the same parts and show the same label.
TEST_F(ContactEditFramesTest, TypedAddressesGiveTheSamePartsAndLabelInBothFrames) {
  // A null parts means that the case expects the same as the nearest one above that has a text.
  // The five spellings of the post box thus share one expectation and the two street spellings
  // another. The first case must have a text, or it would be compared with an empty string.
  const struct {
    std::vector<std::string> typed;
    const char* parts;
  } cases[] = {
      {{"P. O. BOX 55", "LANSING, MI 48933"},
       "STREETNBR=|DIRECTION=|STREETNAME=|STREETTYPE=|UNITNBR=|POBOX=55|CITY=LANSING|STATE=MI|ZIPCODE=48933|COUNTRY=|"
       "PO BOX 55/LANSING MI 48933"},
      {{"PO BOX 55", "LANSING MI 48933"}, nullptr},
      {{"P O BOX 55", "LANSING, MI 48933"}, nullptr},
      {{"POST OFFICE BOX 55", "LANSING MI 48933"}, nullptr},
      {{"BOX 55", "LANSING, MI 48933"}, nullptr},
      {{"4410 N PENNSYLVANIA STREET", "GRAND RAPIDS, MI 49503"},
       "STREETNBR=4410|DIRECTION=N|STREETNAME=PENNSYLVANIA|STREETTYPE=ST|UNITNBR=|POBOX=|CITY=GRAND RAPIDS|STATE=MI|"
       "ZIPCODE=49503|COUNTRY=|4410 N PENNSYLVANIA ST/GRAND RAPIDS MI 49503"},
      {{"4410 N PENNSYLVANIA STREET", "GRAND RAPIDS MI 49503"}, nullptr},
  };
  TVNSContactsGeneralForm dialog;
  dialog.DisplayData(nullptr, true, "LIEN", "P-1", "01", "");
  TQORContactsGeneralFrame& general = *dialog.frameContactsGeneral;
  QTest::keyClicks(general.edtFullName, "roe rick");
  QPlainTextEdit preview;
  TVNSContactsNameEditFrame nameEdit;
  nameEdit.SetMailingLabelMemo(&preview);
  // Contact 9402 is not secure, so its preview stays readable; with 9401 the address would show as
  // asterisks and could not match the dialog's label.
  nameEdit.DisplayData(Store().TQvContacts_ByPK(9402));
  nameEdit.SetEditMode(true);
  std::string expected;
  for (const auto& c : cases) {
    if (c.parts != nullptr) expected = c.parts;
    const std::string typed = c.typed[0] + " / " + c.typed[1];
    // The address has to be auto-formatted for the name edit memo to accept typing. A click
    // toggles the box, so it is sent just to a box that is off, and this is looked at again for
    // each case.
    for (QCheckBox* autoFormat : {general.ckbAddressAutoFormat, nameEdit.ckbAddressAutoFormat})
      if (!autoFormat->isChecked()) autoFormat->click();
    TypeAddress(general.memAddress, c.typed);
    TypeAddress(nameEdit.memAddress, c.typed);
    EXPECT_EQ(PartsAndLabel(general, *general.memContactSample), expected) << typed;
    EXPECT_EQ(PartsAndLabel(nameEdit, preview), expected) << typed;
  }
}

}  // namespace
