/*
 * Drives the frame that edits a parcel's certificates and TIFA links against a test database, with
 * scripted answers standing in for the clerk. Each test starts from the same stored rows and a
 * frame showing "P-2", types into cells or presses buttons, and then compares the cells, the
 * recorded messages and the rows read back by SQL. One list is edited at a time: typed rows reach
 * the tables on Save, while a delete is carried out once its question is answered with Yes. Where
 * the database must refuse, a trigger is installed while the store is closed, and a new frame is
 * built afterwards.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <tuple>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/code_banded_grid.h"
#include "parcels/screens/tifa_certs_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/latin1_text.h"

namespace {

using F = TVNSTIFAXCertsFrame;

// Parcel "P-1" of class 401 (tax roll "ADV") and "P-2" of class 251 (tax roll
// "IFT") holding certificate "C-1" (type NEW, 2010 to 2020, $50,000) and the
// TIFA link "ABC" with a base of 5000; the TIFA codes "ABC" and "DDA";
// certificate types NEW and REHAB of "IFT" and BRN of "LBK". Parcel edits are
// granted; the frame applies and cancels itself (no host screen).
class TIFAXCertsFrameTest : public ParcelRulesTest {
 protected:
  // The base SetUp comes first because the inserts below and the rights module need its database.
  // Both setters return what was in force before, which TearDown puts back for the tests that
  // follow.
  void SetUp() override {
    ParcelRulesTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    FFormerGrant = GrantParcelEditsForTests(true);
    // The clerk of QV_ADMINS holds the IFT edit right.
    Commit("insert into sy_ath_groups_users values ('QV_ADMINS', 'SYSDBA')");
    // The test owns the module and the global is a plain pointer to it, so the global has to be
    // cleared before the module is destroyed.
    Rights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    QorIbxAuthDataModule = Rights.get();
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('401', 'Residential', 'ADV')");
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('251', 'Industrial IFT', 'IFT')");
    // Each entry holds the first four column values; the same edit date and user are appended to
    // all three. The "LBK" type is there to be left out: an "IFT" class must be offered NEW and
    // REHAB alone.
    for (const char* values :
         {"1, 'IFT', 'NEW', 'New facility'", "2, 'IFT', 'REHAB', 'Rehabilitation'", "3, 'LBK', 'BRN', 'Brownfield'"})
      Commit(std::string("insert into TAXROLLCERTIFICATETYPES (CERTIFICATETYPEID, TAXROLLTYPE, CERTIFICATETYPECODE,"
                         " DESCRIPTION, LASTEDITDATE, LASTEDITUSER) values (") +
             values + ", '2020-01-01', 'SYSDBA')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('ABC', 'Downtown')");
    Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA', 'Development')");
    AddParcel("P-1");
    AddParcel("P-2", "01", "33020", 2);
    Commit("update PARCELS set PROPERTYCLASS = '251' where PARCELNBR = 'P-2'");
    Commit(
        "insert into PARCELIFTCFTS (PARCELNBR, CERTIFICATETYPE, BASEVALUE, LASTEDITDATE, LASTEDITUSER,"
        " CERTIFICATENBR, BASEYEAR, COMMENTS, EXPIRATIONYEAR) values ('P-2', 'NEW', 50000, '2020-01-01', 'CLERK',"
        " 'C-1', 2010, '', 2020)");
    Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('P-2', 'ABC', 5000)");
    MakeFrame();
  }
  // Undoes SetUp in reverse. The frame goes first, while the rights module and the scripted
  // dialogs it works with still exist, and the base closes down last.
  void TearDown() override {
    Frame.reset();
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    GrantParcelEditsForTests(FFormerGrant);
    SetDialogService(FPrevious);
    ParcelRulesTest::TearDown();
  }
  // The new frame is built before the assignment destroys the old one, so two exist for a moment.
  // A caller that needs the old one gone first, as Refuse does before it closes the store, must
  // reset Frame itself.
  void MakeFrame() {
    Frame = std::make_unique<F>();
    Frame->resize(760, 420);
    ShowActive(Frame.get());
    Frame->DisplayData("P-2");
    // Lets Qt deliver the pending show and layout events before a test looks at visibility or
    // editors.
    QApplication::processEvents();
  }
  // A database refusal of the event ("insert", "delete") for the rows the condition picks.
  void Refuse(const std::string& table, const std::string& condition, const std::string& event = "insert") {
    Frame.reset();
    Store().Close();
    // The exception must exist before the trigger that names it can be created.
    Commit("create exception E_TIFAX_TEST 'refused'");
    Commit("create trigger T_TIFAX_TEST for " + table + " before " + event + " as begin if (" + condition +
           ") then exception E_TIFAX_TEST; end");
    Store().Open();
    MakeFrame();
  }
  // Gives one digit per button in the order of the list, 1 for enabled. "00000011" therefore means
  // that Save and Cancel alone can be pressed, which is the state while a list is edited.
  std::string Buttons() const {
    std::string enabled;
    for (const QPushButton* button : {Frame->btnNewCert, Frame->btnEditCert, Frame->btnDeleteCert, Frame->btnNewTIFA,
                                      Frame->btnTIFAEdit, Frame->btnTIFADelete, Frame->btnSave, Frame->btnCancel})
      enabled += button->isEnabled() ? "1" : "0";
    return enabled;
  }
  // The inner select sorts the rows so that the joined text has a fixed order, for example
  // "C-1:NEW:2010:2020:50000:" with nothing after the last colon when the comment is empty. In SQL
  // a null in one column makes the whole joined text null, and list skips it, so such a row would
  // be missing here. No rows give an empty string.
  std::string Certificates() {
    return Lookup(
               "select list(CERTIFICATENBR || ':' || CERTIFICATETYPE || ':' || BASEYEAR || ':' || EXPIRATIONYEAR ||"
               " ':' || BASEVALUE || ':' || COMMENTS, ',') from (select * from PARCELIFTCFTS"
               " where PARCELNBR = 'P-2' order by CERTIFICATENBR)")
        .value_or("");
  }
  // Same method as Certificates, with code and base value: the link from SetUp reads "ABC:5000".
  std::string TIFAs() {
    return Lookup(
               "select list(TIFACODE || ':' || BASEVALUE, ',') from (select * from PARCELTIFAS"
               " where PARCELNBR = 'P-2' order by TIFACODE)")
        .value_or("");
  }
  // Joins the messages recorded since the test began. Nothing here clears them, so text from
  // earlier steps is still in the result.
  std::string ShownMessages() const {
    std::string shown;
    for (const auto& message : Dialogs.Messages()) shown += message.Message + "|";
    return shown;
  }
  // The texts of a grid row's columns from 1 to last, joined by "|".
  static std::string Row(const TQVCodeBandedGrid& grid, int row, int last) {
    std::string texts;
    for (int column = 1; column <= last; ++column) texts += (column > 1 ? "|" : "") + grid.Cell(row, column);
    return texts;
  }
  // The number goes in first and the final year last, each through SetCell, which also runs the
  // cell's own checks. An empty final year is accepted and is stored as 0.
  void TypeCertificate(int row, const std::string& nbr, const std::string& type, const std::string& first,
                       const std::string& investment, const std::string& final) {
    TQVCodeBandedGrid& grid = *Frame->cxgCertificates;
    grid.SetCell(row, F::certNbr, nbr);
    grid.SetCell(row, F::certType, type);
    grid.SetCell(row, F::certFirstYr, first);
    grid.SetCell(row, F::certInvestment, investment);
    grid.SetCell(row, F::certFinalYr, final);
  }

  // Members are destroyed in reverse order, so the frame would still go before the rights module
  // and the dialogs if TearDown had not reset it.
  TScriptedDialogService Dialogs;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::unique_ptr<F> Frame;

 private:
  IDialogService* FPrevious = nullptr;
  bool FFormerGrant = false;
};

TEST_F(TIFAXCertsFrameTest, BothListsShowWithTheirTextsAndTheButtonsFollowTheClassAndTheRights) {
  EXPECT_EQ(Row(*Frame->cxgCertificates, 0, F::certFinalYr), "C-1|NEW|2010|$50,000|2020");
  // The expected user is read from the table rather than written out, so the check holds whatever
  // name the row was stored under.
  EXPECT_EQ(Frame->cxgCertificates->Cell(0, F::certEditUser),
            Lookup("select LASTEDITUSER from PARCELIFTCFTS where PARCELNBR = 'P-2'"));
  EXPECT_EQ(Row(*Frame->cxgTIFAs, 0, F::tifaBaseValue), "ABC|$5,000");
  EXPECT_EQ(Frame->cxgTIFAs->Cell(0, F::tifaData), "ABC");
  SaveScreenshot(Frame.get(), "parcel_tifas_certificates");
  struct TCase {
    const char* Name;
    const char* Parcel;
    bool ParcelEdits;
    const char* Buttons;  // certificate New, Edit, Delete; TIFA New, Edit, Delete; Save, Cancel
    bool CertificatesEnabled;
  };
  // "P-2" with both rights can use all six list buttons. Without parcel edits the IFT right still
  // opens the three certificate buttons. "P-1" is on the "ADV" roll and has no link yet, which
  // leaves TIFA New alone.
  for (const TCase& test : {TCase{"IFT class with parcel edits", "P-2", true, "11111100", true},
                            TCase{"IFT class, IFT right only (QV)", "P-2", false, "11100000", true},
                            TCase{"class of another tax roll", "P-1", true, "00010000", false}}) {
    SCOPED_TRACE(test.Name);
    // The grant is set before DisplayData, so the buttons are worked out under the right being
    // tested.
    GrantParcelEditsForTests(test.ParcelEdits);
    Frame->DisplayData(test.Parcel);
    EXPECT_EQ(Buttons(), test.Buttons);
    EXPECT_EQ(Frame->cxgCertificates->isEnabled(), test.CertificatesEnabled);
  }
  // The class of another tax roll: New refuses, nothing starts.
  Dialogs.QueueMessageAnswer(mrOk);
  // Called directly because New is disabled for "P-1", and click() on a disabled button does
  // nothing. The handler has to refuse by itself.
  Frame->btnNewCertClick();
  EXPECT_EQ(Dialogs.Messages().back().Message, F::CertificatesNotAllowed);
  EXPECT_FALSE(Frame->Editing());
}

TEST_F(TIFAXCertsFrameTest, EditingOneListHidesTheOtherAndTheTypeListHoldsTheClasssRollTypes) {
  Frame->btnEditCert->click();
  EXPECT_EQ(Frame->EditingList(), F::edCertificates);
  EXPECT_EQ(Buttons(), "00000011");
  EXPECT_TRUE(Frame->pnlIFTCFT->isVisible());
  EXPECT_FALSE(Frame->pnlTIFA->isVisible());
  EXPECT_TRUE(Frame->cxgCertificates->View()->Editing());
  // indexWidget returns a widget only where an editor is open, so a null here means that this cell
  // has none yet.
  auto* type = qobject_cast<QComboBox*>(
      Frame->cxgCertificates->View()->indexWidget(Frame->cxgCertificates->View()->model()->index(0, F::certType)));
  if (type == nullptr) {
    // Focusing the cell opens its editor, after which the lookup is made again.
    Frame->cxgCertificates->FocusCell(0, F::certType);
    type = qobject_cast<QComboBox*>(
        Frame->cxgCertificates->View()->indexWidget(Frame->cxgCertificates->View()->model()->index(0, F::certType)));
  }
  // Stops the test here, since the loop below would otherwise read through a null pointer.
  ASSERT_NE(type, nullptr);
  QStringList types;
  for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
  EXPECT_EQ(types.join(","), "NEW,REHAB");
  // Enter in the last cell of the last row moves to a new row.
  TQVCodeBandedGrid& grid = *Frame->cxgCertificates;
  grid.FocusCell(0, F::certComments);
  // The key has to go to the editor inside the cell, not to the grid, as a clerk's key press
  // would.
  QWidget* comments = grid.View()->indexWidget(grid.View()->model()->index(0, F::certComments));
  ASSERT_NE(comments, nullptr);
  QTest::keyClick(comments, Qt::Key_Return);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FocusedRow(), 1);
  EXPECT_EQ(grid.FocusedColumn(), F::certNbr);
  // Ends the first edit, because the TIFA buttons stay disabled until the certificates are saved
  // or cancelled.
  Frame->btnCancelClick();
  Frame->btnTIFAEdit->click();
  EXPECT_EQ(Frame->EditingList(), F::edTIFAs);
  EXPECT_FALSE(Frame->pnlIFTCFT->isVisible());
  EXPECT_TRUE(Frame->pnlTIFA->isVisible());
  Frame->btnCancelClick();
  EXPECT_FALSE(Frame->Editing());
  EXPECT_TRUE(Frame->pnlIFTCFT->isVisible() && Frame->pnlTIFA->isVisible());
}

TEST_F(TIFAXCertsFrameTest, TheCellsRefuseYearsBelow1000AndATIFACodeUsedTwice) {
  Frame->btnNewCert->click();
  TQVCodeBandedGrid& certificates = *Frame->cxgCertificates;
  // A new row is dated and signed at once.
  EXPECT_FALSE(certificates.Cell(1, F::certLastEdit).empty());
  EXPECT_EQ(certificates.Cell(1, F::certEditUser), Store().CurrentUser());
  struct TCase {
    int Column;
    const char* Typed;
    const char* Kept;
    const char* Message;
  };
  // The limit is 1000 itself: 999 is refused and the cell is left empty, while 1000 stays. A final
  // year of 0 passes although it is below the limit, as 0 is what an absent final year is stored
  // as.
  for (const TCase& test : {TCase{F::certFirstYr, "999", "", "First year must be greater than or equal to 1000."},
                            TCase{F::certFinalYr, "1", "", "Final year must be greater than or equal to 1000."},
                            TCase{F::certFirstYr, "1000", "1000", nullptr}, TCase{F::certFinalYr, "0", "0", nullptr}}) {
    SCOPED_TRACE(test.Typed);
    const size_t before = Dialogs.Messages().size();
    // An answer is queued only where a message is due; for the accepted years the count of
    // messages must not change.
    if (test.Message) Dialogs.QueueMessageAnswer(mrOk);
    certificates.SetCell(1, test.Column, test.Typed);
    EXPECT_EQ(certificates.Cell(1, test.Column), test.Kept);
    if (test.Message)
      EXPECT_EQ(Dialogs.Messages().back().Message, test.Message);
    else
      EXPECT_EQ(Dialogs.Messages().size(), before);
  }
  Frame->btnCancelClick();
  Frame->btnNewTIFA->click();
  Dialogs.QueueMessageAnswer(mrOk);
  // The cell takes the code with its description, yet the check compares the code: row 0 already
  // holds "ABC", so this entry is refused and the cell is emptied.
  Frame->cxgTIFAs->SetCell(1, F::tifaCode, "ABC - Downtown");
  EXPECT_EQ(Frame->cxgTIFAs->Cell(1, F::tifaCode), "");
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "You have already used this TIFA Code for this parcel.  Please enter a different TIFA Code.");
  Frame->cxgTIFAs->SetCell(1, F::tifaCode, "DDA - Development");
  EXPECT_EQ(Frame->cxgTIFAs->Cell(1, F::tifaCode), "DDA - Development");
}

TEST_F(TIFAXCertsFrameTest, SavingCertificatesStoresEveryRowOfTheGridWithOneEditDateAndUser) {
  Frame->btnNewCert->click();
  TypeCertificate(1, "C-2", "REHAB", "2021", "$12,346", "");
  // Row 0 was not the one being added, but its change must be stored by the same save.
  Frame->cxgCertificates->SetCell(0, F::certComments, "Extended");
  SaveScreenshot(Frame.get(), "parcel_certificates_edit");
  Frame->btnSave->click();
  EXPECT_EQ(ShownMessages(), "");
  EXPECT_FALSE(Frame->Editing());
  // The typed "$12,346" is stored as 12346 and the empty final year as 0, and the old row keeps
  // its values apart from the new comment.
  EXPECT_EQ(Certificates(), "C-1:NEW:2010:2020:50000:Extended,C-2:REHAB:2021:0:12346:");
  EXPECT_EQ(Lookup("select count(distinct LASTEDITUSER) from PARCELIFTCFTS where PARCELNBR = 'P-2'"), "1");
  // The stored rows come back, a final year of 0 shown empty.
  EXPECT_EQ(Frame->cxgCertificates->RowCount(), 2);
  EXPECT_EQ(Frame->cxgCertificates->Cell(1, F::certFinalYr), "");
  EXPECT_EQ(Frame->cxgCertificates->Cell(0, F::certLastEdit), Frame->cxgCertificates->Cell(1, F::certLastEdit));
}

TEST_F(TIFAXCertsFrameTest, ARowWithoutNumberAndTypeGivesOneErrorAndKeepsEditing) {
  const std::string before = Certificates();
  Frame->btnNewCert->click();
  // Only the first year is filled in, so the number and the type are both missing from one row.
  TypeCertificate(1, "", "", "2022", "", "");
  Frame->btnSave->click();
  // Both faults must arrive in a single message; a separate message for each would make the size
  // 2.
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  const std::string shown = ShownMessages();
  EXPECT_NE(shown.find("You must enter a certificate number."), std::string::npos) << shown;
  EXPECT_NE(shown.find("You must enter a certificate type."), std::string::npos) << shown;
  EXPECT_TRUE(Frame->Editing());
  EXPECT_EQ(Frame->cxgCertificates->Cell(1, F::certFirstYr), "2022");
  EXPECT_EQ(Certificates(), before);
}

// A base value or an investment with cents is refused in words, never cut
// or rounded to whole dollars; nothing is stored.
TEST_F(TIFAXCertsFrameTest, CentsInAWholeDollarValueAreRefusedAndNothingIsStored) {
  const std::string certificates = Certificates();
  Frame->btnEditCert->click();
  Frame->cxgCertificates->SetCell(0, F::certInvestment, "12,345.67");
  Frame->btnSave->click();
  EXPECT_NE(ShownMessages().find("'12,345.67' is not a whole number of dollars: this field takes no cents."),
            std::string::npos)
      << ShownMessages();
  EXPECT_EQ(Certificates(), certificates);
  // Drops the refused amount and ends the edit, so that TIFA Edit can be pressed.
  Frame->btnCancel->click();
  Frame->btnTIFAEdit->click();
  Frame->cxgTIFAs->SetCell(0, F::tifaBaseValue, "1,234.56");
  Frame->btnSave->click();
  // The message quotes the typed text, so the earlier refusal of '12,345.67', still in the list,
  // cannot satisfy this search.
  EXPECT_NE(ShownMessages().find("'1,234.56' is not a whole number of dollars: this field takes no cents."),
            std::string::npos)
      << ShownMessages();
  EXPECT_EQ(TIFAs(), "ABC:5000");
}

TEST_F(TIFAXCertsFrameTest, SavingTIFAsStoresTheCodeAloneAndWholeDollarsAndAChangedCodeReplacesTheOldLink) {
  Frame->btnTIFAEdit->click();
  // The new code goes into the stored row, so the save has to remove the link "ABC" as well as
  // store "DDA".
  Frame->cxgTIFAs->SetCell(0, F::tifaCode, "DDA - Development");
  Frame->cxgTIFAs->SetCell(0, F::tifaBaseValue, "1,234");
  SaveScreenshot(Frame.get(), "parcel_tifas_edit");
  Frame->btnSave->click();
  EXPECT_EQ(ShownMessages(), "");
  EXPECT_EQ(TIFAs(), "DDA:1234");
  // After the save the row is shown from the table: the bare code without its description, and the
  // amount with its dollar sign.
  EXPECT_EQ(Row(*Frame->cxgTIFAs, 0, F::tifaBaseValue), "DDA|$1,234");
  // A new row needs a code and a base value; a stored row without a code is removed.
  Frame->btnNewTIFA->click();
  // A base value of 0 counts as not entered, so this row lacks both required values.
  Frame->cxgTIFAs->SetCell(1, F::tifaBaseValue, "0");
  Frame->btnSave->click();
  EXPECT_NE(ShownMessages().find("You must enter a Tifa Code."), std::string::npos) << ShownMessages();
  EXPECT_NE(ShownMessages().find("You must enter a Base Value."), std::string::npos) << ShownMessages();
  Frame->btnCancel->click();
  Frame->btnTIFAEdit->click();
  Frame->cxgTIFAs->SetCell(0, F::tifaCode, "");
  Frame->btnSave->click();
  EXPECT_EQ(TIFAs(), "");
}

TEST_F(TIFAXCertsFrameTest, ASaveTheDatabaseRefusesLeavesBothTablesAsTheyWereAndKeepsTheTypedRows) {
  struct TCase {
    const char* Name;
    const char* Table;
    const char* Condition;
  };
  // Each condition matches one typed row alone, so the rest of the same save would be acceptable
  // to the database and must still be undone.
  for (const TCase& test : {TCase{"TIFAs", "PARCELTIFAS", "new.TIFACODE = 'DDA'"},
                            TCase{"certificates", "PARCELIFTCFTS", "new.CERTIFICATENBR = 'BAD'"}}) {
    SCOPED_TRACE(test.Name);
    Refuse(test.Table, test.Condition);
    // Taken after Refuse, so the text shows the tables as the reopened store finds them.
    const std::string certificates = Certificates();
    const std::string tifas = TIFAs();
    if (std::string(test.Table) == "PARCELTIFAS") {
      Frame->btnTIFAEdit->click();
      // The old link's removal would come first.
      Frame->cxgTIFAs->SetCell(0, F::tifaCode, "DDA - Development");
      Frame->btnSave->click();
      EXPECT_EQ(Frame->cxgTIFAs->Cell(0, F::tifaCode), "DDA - Development");
    } else {
      Frame->btnNewCert->click();
      // A valid change beside the refused row: if the save were not undone as a whole, "Changed"
      // would show up in the comparison below.
      Frame->cxgCertificates->SetCell(0, F::certComments, "Changed");
      TypeCertificate(1, "BAD", "NEW", "2021", "100", "2030");
      Frame->btnSave->click();
      EXPECT_EQ(Frame->cxgCertificates->Cell(1, F::certNbr), "BAD");
    }
    EXPECT_NE(ShownMessages().find("refused"), std::string::npos) << ShownMessages();
    EXPECT_TRUE(Frame->Editing());
    EXPECT_EQ(Certificates(), certificates);
    EXPECT_EQ(TIFAs(), tifas);
    // Nothing of the failed save waits for a later apply.
    Store().ApplyUpdates();
    EXPECT_EQ(Certificates(), certificates);
    Frame->btnCancelClick();
    Frame.reset();
    Store().Close();
    // The trigger goes before the exception it depends on. Dropping both frees the names for the
    // next case.
    Commit("drop trigger T_TIFAX_TEST");
    Commit("drop exception E_TIFAX_TEST");
    Store().Open();
    MakeFrame();
  }
}

TEST_F(TIFAXCertsFrameTest, ACertificateDeleteTheDatabaseRefusesIsShownAndLeavesNothingPending) {
  // The condition holds for every row. A delete has no new values, so it cannot test a new column
  // as the insert cases do.
  Refuse("PARCELIFTCFTS", "1 = 1", "delete");
  const std::string before = Certificates();
  // Delete acts on the current row, so one has to be chosen first.
  Frame->cxgCertificates->View()->setCurrentIndex(Frame->cxgCertificates->View()->model()->index(0, F::certNbr));
  Dialogs.QueueMessageAnswer(mrYes);
  Frame->btnDeleteCert->click();
  EXPECT_NE(ShownMessages().find("refused"), std::string::npos) << ShownMessages();
  EXPECT_EQ(Certificates(), before);
  // The row must still be in the grid, as it is still in the table.
  EXPECT_EQ(Frame->cxgCertificates->RowCount(), 1);
  // A later apply finds no deletion waiting (the trigger would refuse it again).
  EXPECT_NO_THROW(Store().ApplyUpdates());
}

TEST_F(TIFAXCertsFrameTest, DeleteAsksFirstAndRemovesTheFocusedRowOnlyAfterYes) {
  // Two lambdas have different types. Wrapping both in one std::function type gives the two tuples
  // the same type, which the braced list of the loop requires.
  const std::function<std::string()> certificates = [this] { return Certificates(); };
  const std::function<std::string()> tifas = [this] { return TIFAs(); };
  for (auto [button, grid, stored] : {std::tuple{Frame->btnDeleteCert, Frame->cxgCertificates, certificates},
                                      std::tuple{Frame->btnTIFADelete, Frame->cxgTIFAs, tifas}}) {
    const std::string before = stored();
    grid->View()->setCurrentIndex(grid->View()->model()->index(0, 1));
    Dialogs.QueueMessageAnswer(mrNo);
    button->click();
    EXPECT_EQ(stored(), before);
    Dialogs.QueueMessageAnswer(mrYes);
    button->click();
    // The question is the last message, so the confirmed delete brought up nothing further.
    EXPECT_EQ(Dialogs.Messages().back().Message, F::DeleteQuestion);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(grid->RowCount(), 0);
  }
}

TEST_F(TIFAXCertsFrameTest, TheColumnLayoutsAreKeptUnderTheFramesClassName) {
  UserOptionsFile = std::make_unique<TMavrelIniFile>(DatabasePath() + ".user.ini", "Usr");
  // Clears the global options file however the test is left, including through a failed check that
  // throws, so later tests run without it.
  struct TNoOptions {
    ~TNoOptions() { UserOptionsFile.reset(); }
  } noOptions;
  // Builds a frame while the options file is in place, replacing the one SetUp made without it.
  MakeFrame();
  Frame->cxgCertificates->View()->setColumnWidth(F::certInvestment, 131);
  Frame->cxgTIFAs->View()->setColumnHidden(F::tifaBaseValue, true);
  // The layout is written by the time the frame is gone, which is why the section is looked for
  // only after this.
  Frame.reset();
  EXPECT_TRUE(UserOptionsFile->SectionExists(std::string(F::ClassName) + "_cxgvCertificates"));
  MakeFrame();
  EXPECT_EQ(Frame->cxgCertificates->View()->columnWidth(F::certInvestment), 131);
  EXPECT_TRUE(Frame->cxgTIFAs->View()->isColumnHidden(F::tifaBaseValue));
  // This column was not touched above; restoring a layout must leave it hidden.
  EXPECT_TRUE(Frame->cxgTIFAs->View()->isColumnHidden(F::tifaData));
}

}  // namespace
