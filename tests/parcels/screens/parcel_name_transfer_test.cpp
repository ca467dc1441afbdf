/*
 * Tests the names form in its styles for adding, transferring, selecting and managing names, down
 * to the rows it writes. A parcel is linked to contacts by category; adding creates another link,
 * while a transfer gives a category's name to another contact. The modal tests fill in the form
 * from an OnNextModal handler and then check the database, whereas the editing tests call the
 * form's methods directly on a form that is not run as a dialog. Editing goes from NewName,
 * EditName or CloneOwner to SaveName, and Editing() stays true until a save succeeds.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "contact_select_fixture.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/prefixed_tables/qv_parcels.h"
#include "data/storage/storage.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/list_view.h"
#include "ground/db/transaction.h"
#include "parcels/screens/contact_edit_frames.h"
#include "parcels/screens/parcel_name_form.h"
#include "parcels/screens/parcel_name_lookup_frame.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/parcels/parcel.h"
#include "ui/controls/key_value_combo.h"

namespace {

// P-1: OWNER 9301 "SMITH JOHN", TBILL 9310, ADDR 9311 and a LIEN name 9312;
// P-2 with its own owner 9313; contact 9320 "DOE JANE" holds no name.
class ParcelNameTransferTest : public ParcelContactsTest {
 protected:
  void SetUp() override {
    ParcelContactsTest::SetUp();
    for (const char* category : {"ANOTE", "LIEN", "PA123"})
      Commit(std::string("insert into CONTACTCATEGORIES (CATEGORYCODE, DESCRIPTION, NAMEREQUIREDYN, VERIFYADDRESSYN)"
                         " values ('") +
             category + "', '" + category + " name', 'N', 'N')");
    // These links give P-1 a name in four categories, counting the owner from the base fixture.
    Link("P-1", "TBILL", 9310, "SMITH TBILL");
    Link("P-1", "ADDR", 9311, "MAIN 12");
    Link("P-1", "LIEN", 9312, "BANK LIEN");
    AddParcel("P-2");
    Link("P-2", "OWNER", 9313, "OTHER OWNER");
    Named(9320, "DOE JANE");
    // The label lines are set directly because the base fixture's contact is not made by Named.
    Commit("update QV_CONTACTS set LABELLINE1 = 'SMITH JOHN', LABELLINE2 = '12 MAIN ST' where CONTACTID = 9301");
  }
  void Named(int id, const std::string& sortName) {
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, STREETNUMBER, STREETNAME, CITY, STATE, ZIPCODE,"
        " ISSECUREYN, LABELLINE1, LABELLINE2, LABELLINE3) values (" +
        std::to_string(id) + ", '" + sortName + "', '" + sortName + "', '5', 'OAK', 'FLINT', 'MI', '48501', 'N', '" +
        sortName + "', '5 OAK', 'FLINT MI')");
  }
  void Link(const std::string& parcel, const std::string& category, int id, const std::string& sortName) {
    // The contact is stored first, then the link that refers to its ID.
    Named(id, sortName);
    Commit(
        "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values (0, '" +
        parcel + "', '" + category + "', " + std::to_string(id) + ", '')");
  }
  // Links are inserted with RECORDID 0, so a test has to read the number actually stored. A
  // category without a link makes value() throw, and more than one would leave the result open.
  int32_t RecordID(const std::string& category) {
    return std::stoi(
        Lookup("select RECORDID from PARCELCONTACTS where PARCELNBR = 'P-1' and CATEGORYCODE = '" + category + "'")
            .value());
  }
  // The condition stands alone, so a test that means one parcel has to name it. A query without a
  // result gives "?", which equals no expected count.
  std::string Count(const std::string& where) {
    return Lookup("select count(*) from PARCELCONTACTS where " + where).value_or("?");
  }
  TParcel* Parcel() { return dynamic_cast<TParcel*>(Store().TQvParcels_ByPK("P-1")); }
};

TEST_F(ParcelNameTransferTest, AnAddOffersOnlyCategoriesTheParcelLacksAndWritesOneListName) {
  // Set in the handler, to prove that the form opened; otherwise the checks inside it would be
  // skipped unnoticed.
  bool shown = false;
  OnNextModal([&](QWidget* dialog) {
    auto& form = *static_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    shown = true;
    EXPECT_EQ(form.windowTitle(), "Add Parcel Name");
    EXPECT_EQ(form.btnTransferAdd->text(), "&Add");
    EXPECT_EQ(form.frameParcelNameLookup->lblTypeofName->text(), "Type of Name to Add:");
    // OWNER, TBILL and ADDR are left out because the caller passes them as excluded, and PA123 is
    // missing as well. LIEN is offered although P-1 already has a LIEN name.
    EXPECT_EQ(form.frameParcelNameLookup->CategoryCodes(), (std::vector<std::string>{"ANOTE", "LIEN"}));
    EXPECT_EQ(form.frameHeader->lblParcel->text(), "P-1");
    // The button needs both a category and a name; the steps below supply first one, then the
    // other, and then take the name away again.
    EXPECT_FALSE(form.btnTransferAdd->isEnabled()) << "no category, no name";
    form.LookupName("DOE", 0);
    EXPECT_FALSE(form.btnTransferAdd->isEnabled()) << "no category";
    // Index 1 is LIEN in the list checked above.
    form.frameParcelNameLookup->cbTypeofName->setCurrentIndex(1);
    form.frameParcelNameLookup->LoadNameForCategory(
        form.frameParcelNameLookup->cbTypeofName->currentText().toStdString());
    EXPECT_EQ(form.frameParcelNameLookup->SelectedCategory(), "LIEN");
    // Before anything is added, the frame shows the name the parcel already has in that category.
    EXPECT_TRUE(form.frameParcelNameLookup->memNameandAddress->toPlainText().startsWith("BANK LIEN"));
    form.LookupName("NOBODY", 0);
    EXPECT_FALSE(form.btnTransferAdd->isEnabled()) << "no name";
    form.LookupName("DOE", 0);
    ASSERT_TRUE(form.btnTransferAdd->isEnabled());
    SaveScreenshot(&form, "manage_names_add_style");
    form.btnTransferAdd->click();
  });
  // There is no link to start from, so record and contact are -1 and the category is empty.
  EXPECT_TRUE(ShowParcelTransferForm(-1, -1, "", Parcel(), "OWNER,TBILL,ADDR", 1));
  EXPECT_TRUE(shown);
  // The contact 9312 from SetUp keeps its link, and the added 9320 makes two.
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN'"), "2");
  // Checks the values the form fills in by itself: the flags are 'N', the source category is empty
  // and the user is the one connected.
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN' and CONTACTID = 9320 and ISADDITIONALYN = 'N' and ISGENERICYN = 'N' and"
                  " ISFROMYN = 'N' and ISFROMCATEGORYCODE = '' and LASTEDITUSER = CURRENT_USER"),
            "1");
}

TEST_F(ParcelNameTransferTest, AnOwnerTransferMovesTheNameAndNeverToItsHolder) {
  OnNextModal([&](QWidget* dialog) {
    auto& form = *static_cast<TVNSParcelNameAddEditTransferForm*>(dialog);
    EXPECT_EQ(form.windowTitle(), "Transfer Parcel Name");
    EXPECT_EQ(form.btnTransferAdd->text(), "Tr&ansfer");
    EXPECT_EQ(form.lblNametoFind->text(), "Transfer To:");
    EXPECT_EQ(form.frameParcelNameLookup->lblTypeofName->text(), "Type of Name being transferred:");
    // isVisible can be used here because the form is really shown.
    EXPECT_TRUE(form.frameParcelNameLookup->lblNameType->isVisible());
    EXPECT_EQ(form.frameParcelNameLookup->lblNameType->text(), "OWNER");
    EXPECT_TRUE(form.ckTBillNewOwner->isVisible());
    EXPECT_TRUE(form.ckTBillNewOwner->isChecked());
    // The holder can be found and selected; it is the button that refuses it.
    form.LookupName("SMITH JOHN", 9301);
    EXPECT_EQ(form.GetContactid(), 9301);
    EXPECT_FALSE(form.btnTransferAdd->isEnabled()) << "the holder cannot take its own name";
    form.LookupName("DOE", 0);
    ASSERT_TRUE(form.btnTransferAdd->isEnabled());
    SaveScreenshot(&form, "manage_names_transfer_style");
    // The tax-bill box is still ticked, so this click moves two names.
    form.btnTransferAdd->click();
  });
  EXPECT_TRUE(ShowParcelTransferForm(RecordID("OWNER"), 9301, "OWNER", Parcel(), "OWNER,TBILL,ADDR", 1));
  EXPECT_EQ(Count("PARCELNBR = 'P-1' and CATEGORYCODE = 'OWNER' and CONTACTID = 9320"), "1");
  // The TBILL name belonged to 9310 before; the ticked box gives it to the new owner too.
  EXPECT_EQ(Count("PARCELNBR = 'P-1' and CATEGORYCODE = 'TBILL' and CONTACTID = 9320"), "1") << "Apply to TBill Also";
  // The former owner is not lost: the history lists 9301 once as no longer current.
  EXPECT_EQ(Lookup("select count(*) from VNS_GETPARCELOWNERHISTORY('P-1', 'N') where CONTACTID = 9301 and"
                   " CURRENTYN = 'N'"),
            "1");
  // Cancel changes nothing.
  OnNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  // The record number is read again and the holder is now 9320, since the transfer above changed
  // the owner.
  EXPECT_FALSE(ShowParcelTransferForm(RecordID("OWNER"), 9320, "OWNER", Parcel(), "", 1));
  EXPECT_EQ(Count("PARCELNBR = 'P-1' and CATEGORYCODE = 'OWNER' and CONTACTID = 9320"), "1");
}

TEST_F(ParcelNameTransferTest, ShowOwnerFindsTheParcelsOwnerAndCloneOwnerStartsANewContactFromIt) {
  TVNSParcelNameAddEditTransferForm form;
  // The style and the parcel are set before DisplayData, which shows the form according to them.
  form.SetFormStyle(TVNSParcelNameAddEditTransferForm::TStyle::AddTransfer);
  form.SetParcelName(-1, -1, "", Parcel(), "", 1);
  form.DisplayData();
  form.ShowOwner();
  // ShowOwner puts the owner's name into the find box and selects that contact.
  EXPECT_EQ(form.edtNametoFind->text(), "SMITH JOHN");
  EXPECT_EQ(form.GetContactid(), 9301);
  form.CloneOwner();
  EXPECT_TRUE(form.Editing());
  // The copy has ID -1 until it is saved, so saving adds a contact and does not overwrite the
  // owner.
  EXPECT_EQ(form.frameVNSContactsNameEdit->GetAllData().Values("CONTACTID"), "-1");
  form.frameVNSContactsNameEdit->edtSecondName->setText("C/O TRUST");
  // Counted after cloning and before saving, so the increase of one belongs to SaveName.
  const std::string before = Lookup("select count(*) from QV_CONTACTS").value();
  form.SaveName();
  EXPECT_FALSE(form.Editing());
  EXPECT_EQ(std::stoi(Lookup("select count(*) from QV_CONTACTS").value()), std::stoi(before) + 1);
  // The saved copy becomes the selected contact, which gives the test its new ID.
  const int32_t cloned = form.GetContactid();
  EXPECT_NE(cloned, 9301);
  EXPECT_EQ(Lookup("select NAMELINE2 from QV_CONTACTS where CONTACTID = " + std::to_string(cloned)), "C/O TRUST");
}

// Name editing in the select style, which keeps its caller's rights.
class ManageNamesEditTest : public ParcelNameTransferTest {
 protected:
  void SetUp() override {
    ParcelNameTransferTest::SetUp();
    // The scripted service is in place before the form exists, so no message of the form can open
    // a real dialog.
    FPrevious = SetDialogService(&Dialogs);
    Form = std::make_unique<TVNSParcelNameAddEditTransferForm>();
    Form->SetFormStyle(TVNSParcelNameAddEditTransferForm::TStyle::Select);
  }
  void TearDown() override {
    // The form goes first, while the scripted service is still set.
    Form.reset();
    SetDialogService(FPrevious);
    ParcelNameTransferTest::TearDown();
  }
  std::string Contacts() { return Lookup("select count(*) from QV_CONTACTS").value(); }

  TScriptedDialogService Dialogs;
  IDialogService* FPrevious = nullptr;
  std::unique_ptr<TVNSParcelNameAddEditTransferForm> Form;
};

TEST_F(ManageNamesEditTest, ANameWithoutNameOrAddressIsRefusedAndASavedOneIsSelected) {
  const std::string contacts = Contacts();
  Form->NewName();
  EXPECT_TRUE(Form->Editing());
  try {
    // Nothing has been entered, so the save must throw before it writes anything.
    Form->SaveName();
    ADD_FAILURE() << "saved";
  } catch (const EValidationException& error) {
    EXPECT_STREQ(error.what(), "You must enter at least a name or address before you may save this record.");
  }
  // A refused save leaves the form in editing, so the user can complete the entry.
  EXPECT_TRUE(Form->Editing());
  EXPECT_EQ(Contacts(), contacts);

  Form->frameVNSContactsNameEdit->edtFullName->setText("");
  // The typed "zed, adam" is stored with the sort name "ZED ADAM", in capitals and without the
  // comma.
  QTest::keyClicks(Form->frameVNSContactsNameEdit->edtFullName, "zed, adam");
  Form->frameVNSContactsNameEdit->memAddress->setPlainText("9 ELM ST\nFLINT MI 48501");
  SaveScreenshot(Form.get(), "manage_names_name_edit");
  Form->SaveName();
  EXPECT_FALSE(Form->Editing());
  // After the save the list holds just the new name, already selected.
  ASSERT_EQ(Form->lvNames->topLevelItemCount(), 1);
  EXPECT_EQ(Form->lvNames->currentItem()->text(0).toStdString(), "ZED ADAM");
  EXPECT_EQ(std::to_string(Form->GetContactid()),
            Lookup("select CONTACTID from QV_CONTACTS where SORTNAME = 'ZED ADAM'"));
}

TEST_F(ManageNamesEditTest, EditOnTheLimitRowWarnsAndARefusedSaveKeepsTheEntryAndNoLock) {
  // The 101 contacts are one more than the list takes, which puts the limit row at index 100.
  Commit(
      "execute block as declare i integer = 0; begin while (i < 101) do begin"
      " insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, ISSECUREYN) values (20000 + :i, 'MANY',"
      " 'MANY ' || lpad(:i, 3, '0'), 'N'); i = i + 1; end end");
  Form->LookupName("MANY", 0);
  // Selects the limit row, which stands for no contact and so cannot be edited.
  Form->DisplayItemDetail(100);
  Dialogs.QueueMessageAnswer(mrOk);
  Form->EditName();
  // The size must be checked before the first message is read.
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Please select a valid name to edit.");
  EXPECT_FALSE(Form->Editing());

  // The trigger makes the database itself refuse the update when NAMELINE3 is 'REFUSE', so the
  // save fails after the form's own checks have passed.
  Commit(
      "create or alter trigger TEST_REFUSE_CONTACT for QV_CONTACTS before update as begin"
      " if (new.NAMELINE3 = 'REFUSE') then exception E_PARCEL_LINK 'Refused by the test.'; end");
  Form->LookupName("DOE JANE", 9320);
  Form->EditName();
  Form->frameVNSContactsNameEdit->edtName3->setText("REFUSE");
  EXPECT_THROW(Form->SaveName(), std::exception);
  EXPECT_TRUE(Form->Editing());
  // The entry survives the failure, so nothing has to be typed again.
  EXPECT_EQ(Form->frameVNSContactsNameEdit->edtName3->text(), "REFUSE");
  EXPECT_FALSE(Store().Transaction().Active()) << "the refused save was rolled back at once";
  // Writes to the same contact, which has to succeed now that the refused save is rolled back. It
  // sets NAMELINE2, so the trigger lets it pass.
  Commit("update QV_CONTACTS set NAMELINE2 = 'OTHER USER' where CONTACTID = 9320");
  // Nothing of the refused entry has reached the database.
  EXPECT_EQ(Lookup("select NAMELINE3 from QV_CONTACTS where CONTACTID = 9320").value_or(""), "");
}

TEST_F(ManageNamesEditTest, TheManageStyleEditsNamesOnlyWithTheNamesRight) {
  // No style is set on this form, in contrast to Form, which SetUp puts into the select style.
  TVNSParcelNameAddEditTransferForm manage;
  manage.LookupName("DOE", 0);
  EXPECT_FALSE(manage.MayEditNames()) << "no names right in these tests";
  EXPECT_FALSE(manage.btnNew->isEnabled());
  EXPECT_FALSE(manage.btnEdit->isEnabled());
  EXPECT_FALSE(manage.btnCloneOwner->isEnabled());
  // Only editing depends on the right; the search still selects Jane.
  EXPECT_EQ(manage.GetContactid(), 9320) << "finding and reading stay open";
  EXPECT_TRUE(Form->MayEditNames());
  Form->LookupName("DOE", 0);
  EXPECT_TRUE(Form->btnNew->isEnabled());
  EXPECT_TRUE(Form->btnEdit->isEnabled());
  // A blank text empties the list, so there is no name left to edit even where editing is allowed.
  Form->LookupName("  ", 0);
  EXPECT_EQ(Form->lvNames->topLevelItemCount(), 0);
  EXPECT_FALSE(Form->btnEdit->isEnabled()) << "a blank find text";
}

}  // namespace
