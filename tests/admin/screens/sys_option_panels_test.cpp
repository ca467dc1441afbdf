// The option pages of the System Preferences: what each loads from the
// stored options, what its checks refuse, and that its Apply is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <tuple>

#include "admin/screens/collections_prefs_panel.h"
#include "admin/screens/folder_option_field.h"
#include "admin/screens/gl_export_prefs_panel.h"
#include "admin/screens/image_prefs_panels.h"
#include "admin/screens/import_export_prefs_panels.h"
#include "admin/screens/mask_edit_form.h"
#include "admin/screens/software_config_panel.h"
#include "admin/screens/workspace_prefs_panels.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/qor_memo.h"
#include "ground/dbtesting/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "sys_option_panel_fixture.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// Finds the button by its object name, so a renamed control shows up here. A missing one fails the
// test through EXPECT and also returns false, which means a row that expects false cannot pass on
// a control that isn't there.
bool Checked(QWidget* panel, const char* name) {
  auto* button = panel->findChild<QAbstractButton*>(name);
  EXPECT_NE(button, nullptr) << name;
  return button && button->isChecked();
}

// Each flag has its own rule for codes other than Y and N. A stored X ticks the unpaid bills
// choice but leaves the prompt for details unticked, a lower-case x ticks the personal transfer
// flag, and a search preference of Q falls to the taxpayer while O gives the owner.
TEST_F(SysOptionPanelsTest, CollectionsPageReadsEachFlagByItsRule) {
  const struct {
    const char* key;
    const char* stored;
    const char* control;
    bool checked;
  } cases[] = {
      {"JX.RECEIPT.UNPAID.BILLS", "X", "rbEPayUnpaid", true},
      {"WG.TRANSF.INCLPP", "x", "ckbdtTransferInclPP", true},
      {"WG.TRANSF.INCLBLL", "N", "ckbdtTransferInclBLL", false},
      {"VNS.PAY_PROMPT_DETAIL", "X", "ckPayPromptDetail", false},
      {"JX.TBC.BILLINGTYPE", "Y", "ckTrackBankruptcies", true},
      {"QV.TAXBILLNAME.SEARCHPREF", "T", "rbTBCByTaxpayer", true},
      {"QV.TAXBILLNAME.SEARCHPREF", "Q", "rbTBCByTaxpayer", true},
      {"QV.TAXBILLNAME.SEARCHPREF", "O", "rbTBCByOwner", true},
      {"JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE", "Y", "ckbAdminFeeChangesAllowed", false},
  };
  // The database is not reset between rows, so the three SEARCHPREF rows overwrite one another
  // through Store. A new panel is built for each row, after the Store, because the setup call is
  // what reads the options.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    Store(c.key, c.stored);
    TQVSysPrefTBCForm panel;
    panel.SetupAsPreferenceForm();
    EXPECT_EQ(Checked(&panel, c.control), c.checked);
  }
}

TEST_F(SysOptionPanelsTest, CollectionsApplyStoresEveryOptionWithItsDescription) {
  // Stored as Y so that the N expected after the Apply must have been written by the page and
  // cannot be a value left alone.
  Store("JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE", "Y");
  TQVSysPrefTBCForm panel;
  panel.SetupAsPreferenceForm();
  EXPECT_FALSE(panel.rbTBCByTaxpayer->isChecked()) << "owner by default";
  EXPECT_EQ(panel.edtNbrofTaxReceipts->Text(), "1");
  EXPECT_EQ(panel.edtMaxChangeReturned->GetCurrencyValue(), Currency::FromUnits(5));
  panel.ckTrackBankruptcies->setChecked(true);
  panel.rbTBCByTaxpayer->setChecked(true);
  // The text is set in code, with no focus change, so the check made on leaving the box is not
  // what handles it. The Apply itself has to cope with "ab", and the row below expects 1 to be
  // stored.
  panel.edtNbrofTaxReceipts->SetText("ab");
  // The second part counts ten-thousandths, so 9900 is 0.99 and the amount is 999.99, the largest
  // the page accepts.
  panel.edtMaxAdjustment->SetCurrencyValue(Currency::FromParts(999, 9900));
  panel.ApplyUpdates();

  const struct {
    const char* key;
    const char* value;
    const char* description;
  } rows[] = {
      {"VNS.PAY_PROMPT_DETAIL", "N", "Prompt for details on add to pay list"},
      {"JX.TBC.BILLINGTYPE", "Y", "Allow Bankruptcy Tracting"},
      {"JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE", "N", "Allow tax receipt admin fee change"},
      {"JX.RECEIPT.NUMBER", "1", "Number of Tax Receipts to Print"},
      {"QV.TAXBILLNAME.SEARCHPREF", "T", "Tax Bill Name Search Preference"},
      {"WG.TRANSF.INCLPP", "N", "N"},
      {"JX.RECEIPT.UNPAID.BILLS", "Y", "JX.RECEIPT.UNPAID.BILLS"},
      {"JX.RECEIPT.SUMMARY_MINIMUMUNDERPAYMENT", nullptr, "Maximum tax receipt underpayment"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    // A null value marks a row whose description alone is compared here. That option's amount is
    // read back through TSysOption after the loop.
    if (row.value) {
      EXPECT_EQ(Value(row.key), row.value);
    }
    EXPECT_EQ(Description(row.key), row.description);
  }
  // Reads the amounts back through the program's own option reader, which shows that the stored
  // text parses to the same Currency. The minimum was not touched on the page, so the 1 is what it
  // loaded.
  TSysOption options;
  EXPECT_EQ(options.GetReceiptMaxAdjust(), Currency::FromParts(999, 9900)) << "999.99 is accepted";
  EXPECT_EQ(options.GetReceiptMinAdjust(), Currency::FromUnits(1));
}

// Leaving a currency box checks its amount. A refused one is reported in a message box, replaced
// by the stored value, and the focus goes back to the box. The cases cover both ends of the range,
// 0 and 999.99, and then the receipt count, which has its own messages.
TEST_F(SysOptionPanelsTest, ARefusedAmountGetsItsStoredValueBack) {
  // The one amount stored here, so the last row must come back as 3.5, written FromParts(3, 5000),
  // while the other rows come back to the values the page loads with nothing stored by this test.
  Store("JX.RECEIPT.SUMMARY_MAXIMUMPIACHANGE", "3.5");
  TQVSysPrefTBCForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(520, 900);
  // Focus moves and hasFocus() depend on an active window, so the panel must be shown and
  // activated before anything is typed.
  ShowActive(&panel);
  const struct {
    TQORCurrencyEdit* edit;
    const char* text;
    const char* message;
    Currency stored;
  } cases[] = {
      {panel.edtMaxAdjustment, "1000.00", "The adjustments allowed over amount may not be greater than 999.99.",
       Currency::FromUnits(2)},
      {panel.edtMaxAdjustment, "-0.01", "The adjustments allowed over amount may not be less than zero.",
       Currency::FromUnits(2)},
      {panel.edtMinAdjustment, "1000.00", "The adjustments allowed under amount may not be greater than 999.99.",
       Currency::FromUnits(1)},
      {panel.edtMaxChangeReturned, "-0.01", "The maximum change returned may not be less than zero.",
       Currency::FromUnits(5)},
      {panel.edtMaxPIAAdjustment, "1000.00", "The maximum adjustment allowed may not be greater than 999.99.",
       Currency::FromParts(3, 5000)},
  };
  // For the first row, 1000.00 is typed, the focus moves to the check box, the message appears,
  // the amount returns to 2 and the focus returns to the edit. The answer is queued first because
  // the box opens during the focus move.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Dialogs.QueueMessageAnswer(mrOk);
    TypeAndLeave(c.edit, panel.ckbInterestChangesAllowed, c.text);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(c.edit->GetCurrencyValue(), c.stored);
    EXPECT_TRUE(c.edit->hasFocus());
  }
  // Earlier rows left messages in the list, so the boundary case compares counts. Looking at the
  // last message would find an old one.
  const std::size_t shown = Dialogs.Messages().size();
  TypeAndLeave(panel.edtMaxChangeReturned, panel.ckbInterestChangesAllowed, "999.99");
  EXPECT_EQ(Dialogs.Messages().size(), shown) << "999.99 passes";

  // A count typed as a clerk types it: read whole, " 12 " is 12.
  for (const auto& [typed, shown, message] :
       {std::tuple{"ab", "1", "The number of receipts to print must be a numeric value."},
        std::tuple{"2.5", "1", "2.5 is not a whole number: this field takes no decimals."},
        std::tuple{" 12 ", "12", ""}}) {
    // An empty message marks the row that should pass. No answer is queued for it, and the count
    // below must then stay the same.
    if (*message) Dialogs.QueueMessageAnswer(mrOk);
    const std::size_t before = Dialogs.Messages().size();
    panel.edtNbrofTaxReceipts->setFocus();
    panel.edtNbrofTaxReceipts->selectAll();
    // Sends real key events, unlike setText, so the text goes through the same input handling as a
    // clerk's typing. The selectAll before it makes the first key replace the old count.
    QTest::keyClicks(panel.edtNbrofTaxReceipts, typed);
    panel.ckbInterestChangesAllowed->setFocus();
    // Lets the event loop run for a moment, so work posted by the focus change is finished before
    // the messages are counted.
    QTest::qWait(5);
    EXPECT_EQ(Dialogs.Messages().size(), before + (*message ? 1 : 0)) << typed;
    if (*message) {
      EXPECT_EQ(LastMessage(), message);
    }
    // A refused entry is put back to 1, the count the page loaded. The accepted " 12 " is
    // rewritten without its blanks.
    EXPECT_EQ(panel.edtNbrofTaxReceipts->Text(), shown) << typed;
  }
  SaveScreenshot(&panel, "collections_preferences_panel");
  // A second panel, smaller than its contents, because the first was sized at 900 high to fit. The
  // events must be processed after show() so that the layout has decided whether the scroll bar is
  // needed.
  TQVSysPrefTBCForm small;
  small.SetupAsPreferenceForm();
  small.resize(420, 380);
  small.show();
  QApplication::processEvents();
  auto* scroll = small.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "a page taller than the dialog's panel scrolls";
}

TEST_F(SysOptionPanelsTest, AnAmountOutOfRangeAtOkIsAWarningAndKeepsTheDialogOpen) {
  TQVSysPrefTBCForm panel;
  panel.SetupAsPreferenceForm();
  // Setting the amount in code moves no focus, so the check on leaving the box never runs. This is
  // the state when OK is pressed with a bad amount still in the box, and ValidateUpdates has to
  // catch it.
  panel.edtMinAdjustment->SetCurrencyValue(Currency::FromUnits(1000));
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The adjustments allowed under amount may not be greater than 999.99.");
  // The refusal also puts the stored 1 back, which is why the second ValidateUpdates passes with
  // no new entry and no queued answer.
  EXPECT_EQ(panel.edtMinAdjustment->GetCurrencyValue(), Currency::FromUnits(1));
  EXPECT_TRUE(panel.ValidateUpdates());
}

// The Apply writes its options in one transaction. The trigger lets the other keys through and
// refuses the search preference, so the failure comes when some options have already been written.
TEST_F(SysOptionPanelsTest, AFailedApplyLeavesEveryOptionOfThePageAsItWas) {
  Store("WG.TRANSF.INCLPP", "N");
  // The exception must exist before the trigger that names it can be created.
  Commit("create exception E_REFUSED 'refused'");
  Commit(
      "create trigger T_REFUSE_SEARCHPREF for QV_SYSOPTIONS before insert or update as begin "
      "if (new.OPTIONNAME = 'QV.TAXBILLNAME.SEARCHPREF') then exception E_REFUSED; end");
  TQVSysPrefTBCForm panel;
  panel.SetupAsPreferenceForm();
  panel.ckbdtTransferInclPP->setChecked(true);
  panel.ckTrackBankruptcies->setChecked(true);
  // The refusal has to reach the caller as an exception. If it were swallowed, the dialog could
  // not tell that nothing was saved.
  EXPECT_ANY_THROW(panel.ApplyUpdates());
  EXPECT_EQ(Value("WG.TRANSF.INCLPP"), "N") << "the first option written is rolled back";
  // This key had no value before the Apply, and the ticked box would have stored Y. Finding
  // nothing shows that the rollback also removes newly inserted options.
  EXPECT_EQ(Value("JX.TBC.BILLINGTYPE"), std::nullopt);
}

// R and C are the codes the page knows. With another code, such as X, the combo box stays blank
// and does not fall back to one of the two dates.
TEST_F(SysOptionPanelsTest, ReceiptsPageShowsOnlyAKnownVoidDate) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"R", "Receipt Date"}, {"C", "Current Date"}, {"X", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Store("JX.RECEIPT.VOID_ACCOUNTINGDATE", c.stored);
    TQVSysPrefTBRForm panel;
    panel.SetupAsPreferenceForm();
    EXPECT_EQ(panel.cbDefaultVoidReceiptDate->currentText(), c.shown);
  }
  // X is still stored from the last row, so this panel starts blank and the R found after the
  // Apply can only come from the index picked here.
  TQVSysPrefTBRForm panel;
  panel.SetupAsPreferenceForm();
  panel.cbDefaultVoidReceiptDate->setCurrentIndex(1);
  panel.ApplyUpdates();
  EXPECT_EQ(Value("JX.RECEIPT.VOID_ACCOUNTINGDATE"), "R");
  EXPECT_EQ(Description("JX.RECEIPT.VOID_ACCOUNTINGDATE"), "Voiding receipt date preference");
  panel.resize(460, 160);
  panel.show();
  SaveScreenshot(&panel, "receipts_preferences_panel");
}

// The check box and the class list express one option. The check box is ticked when the stored
// value is the word Parent, a class code selects its entry, and a code missing from CLASSES, such
// as 999, selects nothing.
TEST_F(SysOptionPanelsTest, ParcelsPageNewClassFollowsOnlyParent) {
  for (const char* code : {"201", "401"})
    Commit(std::string("insert into CLASSES (PROPERTYCLASS, CLASSDESC, RETIREDYN) values ('") + code + "', 'Class " +
           code + "', 'N')");
  const struct {
    const char* stored;
    const char* key;
    bool parent;
  } cases[] = {{"Parent", "Parent", true}, {"401", "401", false}, {"999", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Store("VNS.PARCEL.DEFAULT_NEW_CLASS", c.stored);
    TQVSysPrefMPRForm panel;
    panel.SetupAsPreferenceForm();
    EXPECT_EQ(panel.ckNewParcelClassIsParent->isChecked(), c.parent);
    // With nothing selected the key is not asked for. An index below zero is compared as an empty
    // key instead.
    EXPECT_EQ(panel.cbChildPropClass->ItemIndex() < 0 ? "" : panel.cbChildPropClass->GetKeyValue(), c.key);
  }
  // The last row left 999 stored, so this panel starts with no class selected and the box
  // unticked.
  TQVSysPrefMPRForm panel;
  panel.SetupAsPreferenceForm();
  EXPECT_EQ(panel.cbChildPropClass->count(), 3) << "the classes, then Parent";
  // Ticking selects Parent in the list, and the second click unticks it and clears the selection
  // to -1, without returning to an earlier class. That empty selection is why the default class is
  // stored as an empty string below.
  panel.ckNewParcelClassIsParent->click();
  EXPECT_EQ(panel.cbChildPropClass->GetKeyValue(), "Parent");
  panel.ckNewParcelClassIsParent->click();
  EXPECT_EQ(panel.cbChildPropClass->ItemIndex(), -1);
  // A year that is no number (the focus still in its box) is refused, never stored as 0.
  panel.edtParcelValueStartYear->setText("20X4");
  // ValidateUpdates is not called first, so the Apply must refuse the bad year by itself. With
  // 2004 in the box the same panel can then be applied.
  EXPECT_THROW(panel.ApplyUpdates(), std::runtime_error);
  panel.edtParcelValueStartYear->setText("2004");
  panel.ApplyUpdates();
  EXPECT_EQ(Value("VNS.PARCEL.DEFAULT_NEW_CLASS"), "");
  EXPECT_EQ(Value("VNS.PARCEL.VALUESTARTYEAR"), "2004");
  EXPECT_EQ(Value("VNS.PARCELS.SRSID"), "0") << "no co-ordinate system chosen";
  EXPECT_EQ(Value("VNS.PARCEL.BACKUPPRIORTOIPV"), "Y");
  EXPECT_EQ(Description("VNS.NAMES.REMOVEPUNC"), "Allow blank street numbers");
  // Selects a class for the screenshot only; the options have been stored and compared by now.
  panel.cbChildPropClass->setCurrentIndex(0);
  panel.resize(520, 320);
  panel.show();
  SaveScreenshot(&panel, "parcels_preferences_panel");
}

// The controls the two pages keep but never show stay hidden once shown and loaded.
TEST_F(SysOptionPanelsTest, TheUnusedControlsExistAndStayHidden) {
  // Both pages are set up, shown and given their events before the check, because a control hidden
  // at construction could still be made visible by loading or showing.
  TQVSysPrefMPRForm parcels;
  parcels.SetupAsPreferenceForm();
  parcels.resize(520, 320);
  parcels.show();
  TQVSysPrefTBCForm collections;
  collections.SetupAsPreferenceForm();
  collections.show();
  QApplication::processEvents();
  const struct {
    QWidget* panel;
    QWidget* control;
    const char* caption;
  } cases[] = {
      {&parcels, parcels.ckbVerifyPropAddress,
       "Verify Property Addresses; street address must be in the  County Street Index "},
      {&parcels, parcels.ckbAllowBlankStreetNbr, "Allow Blank Street Number"},
      {&parcels, parcels.ckbMDSExcludePreSettlement,
       "Master Data Sheet also excludes Tax Bills prior to Settlement Date"},
      {&parcels, parcels.edtGISMapURL, nullptr},
      {&parcels, parcels.edtTentativeMonth, nullptr},
      {&parcels, parcels.edtTentativeDay, nullptr},
      {&parcels, parcels.edtNewParcelTown, nullptr},
      {&parcels, parcels.edtNewParcelRange, nullptr},
      {&parcels, parcels.ckbBackupPriorToIPV, "Backup prior to posting IPV changes"},
      {&parcels, parcels.cbSRSID, nullptr},
      {&collections, collections.rbCalcMBOR, "Calculate tax using Certified TV"},
      {&collections, collections.rbCalcFinal, "Calculate tax using the Final TV"},
      {&collections, collections.cbFeeAuthority, nullptr},
      {&collections, collections.ckbAdminFeeChangesAllowed, "Admin Fee"},
  };
  for (const auto& c : cases) {
    // An ASSERT, since the pointer is used on the next lines and a null would crash the test
    // program.
    ASSERT_NE(c.control, nullptr);
    SCOPED_TRACE(c.control->objectName().toStdString());
    // isVisibleTo asks whether the control would be seen if its panel were, so the answer depends
    // on the control and the parents between them, not on the state of the panel's window.
    EXPECT_FALSE(c.control->isVisibleTo(c.panel));
    // The rows without a caption are edits, spin boxes and combo boxes. They are not buttons, and
    // the cast below would give null for them.
    if (c.caption) {
      EXPECT_EQ(qobject_cast<QAbstractButton*>(c.control)->text().toStdString(), c.caption);
    }
  }
  // The hidden controls keep their limits as well, for example months 1 to 12 and days 1 to 31, so
  // a change to their setup is noticed although nobody sees them.
  EXPECT_EQ(parcels.edtGISMapURL->maxLength(), 512);
  EXPECT_EQ(parcels.edtNewParcelTown->maxLength(), 3);
  EXPECT_EQ(parcels.edtNewParcelRange->maxLength(), 3);
  EXPECT_EQ(std::pair(parcels.edtTentativeMonth->minimum(), parcels.edtTentativeMonth->maximum()), std::pair(1, 12));
  EXPECT_EQ(std::pair(parcels.edtTentativeDay->minimum(), parcels.edtTentativeDay->maximum()), std::pair(1, 31));
  EXPECT_EQ(collections.cbFeeAuthority->count(), 6);
}

// Covers the copy modes, the two folder tests, the default for a blank common path and the rule
// that both paths must differ. The order matters, since the later steps use the path the blank
// entry was filled with.
TEST_F(SysOptionPanelsTest, ImagesPageModesPathsAndTheirChecks) {
  Store("SYS.DOC_COPYMODE", "X");
  Store("SYS.IMAGE_COPYMODE", "M");
  db::testing::TempFolder folder;
  const std::string existing = folder.File("common") + "/";
  ASSERT_TRUE(std::filesystem::create_directories(existing));
  const std::string updates = folder.File("updates") + "/";
  // While this object is in scope the updates folder is the temporary one. A blank common path
  // then becomes its images/ subfolder, which the test can predict.
  ScopedSuiteUpdatesFolder suite(updates);
  Store("SYS.IMAGE_PATH", existing);
  // Stored without the final separator, which loading adds. The folder is not created, so the
  // secured test button reports an error where the common one succeeds.
  Store("SYS.SECURED.IMAGE.PATH", existing + "secured");
  TJXImagePrefsPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(560, 330);
  ShowActive(&panel);
  EXPECT_TRUE(panel.rbDocumentLeave->isChecked()) << "an unknown document code";
  EXPECT_TRUE(panel.rbImageMove->isChecked());
  EXPECT_EQ(panel.edtSecuredPath->Text(), existing + "secured/");

  Dialogs.QueueMessageAnswer(mrOk);
  panel.btnTestCommon->click();
  EXPECT_EQ(LastMessage(), "Connection Successful.");
  Dialogs.QueueMessageAnswer(mrOk);
  panel.btnTestSecured->click();
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtError);
  EXPECT_EQ(LastMessage(),
            "The image folder must point to an existing folder.  Update paths must be specified in UNC format "
            "(\\\\server\\share\\folder) or Absolute format (c:\\temp).");

  // Leaving the common path blank is not refused as on the import pages. The default folder is
  // filled in and no message is queued for it.
  TypeAndLeave(panel.edtCommonPath, panel.edtSecuredPath, "");
  EXPECT_EQ(panel.edtCommonPath->Text(), updates + "images/");
  SaveScreenshot(&panel, "images_preferences_panel");

  panel.edtSecuredPath->SetText(panel.edtCommonPath->Text());
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  EXPECT_EQ(LastMessage(),
            "Common image path and secured image path may not be set to the same folder.  Please change the paths "
            "to different folders before saving.");
  // This path differs from the common one in letter case alone, images/ against IMAGES/, and
  // passes. The comparison is of the text exactly as written.
  panel.edtSecuredPath->SetText(updates + "IMAGES/");
  EXPECT_TRUE(panel.ValidateUpdates()) << "letter case counts";

  panel.rbDocumentCopy->setChecked(true);
  panel.ApplyUpdates();
  EXPECT_EQ(Value("SYS.DOC_COPYMODE"), "C");
  EXPECT_EQ(Value("SYS.IMAGE_COPYMODE"), "M");
  EXPECT_EQ(Value("SYS.IMAGE_PATH"), updates + "images/");
  EXPECT_EQ(Value("SYS.SECURED.IMAGE.PATH"), updates + "IMAGES/");
}

// Follows the page from its defaults through refused entries to a full Apply, then opens a second
// panel on what was stored. The county number, the mask and the address each have their own check.
TEST_F(SysOptionPanelsTest, SoftwareConfigurationChecksCompletesAndStores) {
  Store("VNS.SYSALERT", "Closing early");
  TQVSoftwareConfigPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(520, 420);
  ShowActive(&panel);
  EXPECT_EQ(panel.edtCountyNbr->text(), "0");
  EXPECT_EQ(panel.edtParcelNbrFormat->Text(), ">AAA-AAA-AAA-AAA-AA;1; ");
  EXPECT_EQ(panel.edtCountyPhoneNbr->MaskedText(), "(   )   -    ");

  panel.edtCountyNbr->setText("-1");
  panel.edtParcelNbrFormat->SetText("AAA 999");
  // One ValidateUpdates call opens two message boxes, as the county number check does not stop the
  // mask check. Each box needs its own queued answer.
  Dialogs.QueueMessageAnswer(mrOk);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  ASSERT_EQ(Dialogs.Messages().size(), 2u) << "both checks report";
  EXPECT_EQ(Dialogs.Messages()[0].Message, "County Number must be between 0 and 99.");
  EXPECT_EQ(Dialogs.Messages()[1].Message, "Parcel number format cannot contain spaces.");

  // 99 is the upper limit and is accepted.
  panel.edtCountyNbr->setText("99");
  // Leaving the box completes the mask. The third part, the character shown for blanks, is empty
  // here and becomes a space.
  TypeAndLeave(panel.edtParcelNbrFormat, panel.edtParcelFormatLiteral, ">AAA-AAA;1;");
  EXPECT_EQ(panel.edtParcelNbrFormat->Text(), ">AAA-AAA;1; ");
  // Set without a focus change, so the completion on leaving doesn't run. The value stored at the
  // end is still ">AAA-AAA;1; ", which shows the parts are also completed on the way to storage.
  panel.edtParcelNbrFormat->SetText(">AAA-AAA");
  // setPlainText goes past the limit that applies to typing, which gives the validation a fifth
  // line to refuse.
  panel.txtTreasurer->setPlainText("Pat Doe\nCounty Building\n1 Main St\nLansing MI\nextra line");
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates()) << "a fifth line is refused, not cut";
  EXPECT_EQ(Dialogs.Messages().back().Message, "Treasurer address: This box holds at most 4 lines.");
  panel.txtTreasurer->setPlainText("Pat Doe\nCounty Building\n1 Main St\nLansing MI");
  // After this click the Apply stores an empty alert in place of the "Closing early" loaded at the
  // start.
  panel.btnHidden->click();
  SaveScreenshot(&panel, "software_configuration_panel");
  EXPECT_TRUE(panel.ValidateUpdates());
  panel.ApplyUpdates();
  EXPECT_EQ(Value("JX.PARCEL.PARCEL_FORMAT"), ">AAA-AAA;1; ");
  EXPECT_EQ(Value("SYS.DEFAULT_COUNTY_NUMBER"), "99");
  EXPECT_EQ(Value("VNS.SYSALERT"), "");
  EXPECT_EQ(Description("VNS.SYSALERT"), "System Alert");
  EXPECT_EQ(Value("JX.DENIAL.COUNTYPHONENBR"), "") << "a phone with no digit";
  // The box separates its lines with a line feed, and the stored option uses carriage return and
  // line feed.
  EXPECT_EQ(Value("JX.DENIAL.TREASURER"), "Pat Doe\r\nCounty Building\r\n1 Main St\r\nLansing MI");
  EXPECT_EQ(Description("JX.PARCEL.PARCEL_FORMAT"), "Parcel Number Format");

  TQVSoftwareConfigPanelForm again;
  again.SetupAsPreferenceForm();
  // The cursor is put at the start of the mask so that the ten digits fill its places in order,
  // around the brackets and the dash, giving (517)555-1234.
  again.edtCountyPhoneNbr->setCursorPosition(0);
  QTest::keyClicks(again.edtCountyPhoneNbr, "5175551234");
  again.ApplyUpdates();
  EXPECT_EQ(Value("JX.DENIAL.COUNTYPHONENBR"), "(517)555-1234");
  EXPECT_EQ(Value("VNS.SYSALERT"), "") << "the alert is only cleared when asked";
}

TEST_F(SysOptionPanelsTest, TheTreasurerAddressTakesFourLinesOfFortyAsTyped) {
  TQVSoftwareConfigPanelForm panel;
  panel.SetupAsPreferenceForm();
  ShowActive(&panel);
  std::vector<std::string> told;
  // The listener holds a reference to the local list, so the previous one must be put back before
  // the test ends.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  panel.txtTreasurer->setFocus();
  // One character more than a line may hold. The first 40 are kept and the last is refused with a
  // message.
  QTest::keyClicks(panel.txtTreasurer, QString(41, 'A'));
  for (const char* line : {"County Building", "1 Main St", "Lansing MI"}) {
    QTest::keyClick(panel.txtTreasurer, Qt::Key_Return);
    QTest::keyClicks(panel.txtTreasurer, line);
  }
  // The box already has four lines, so this Return is refused. The cursor stays at the end of the
  // fourth line, which is why the x after it gives "Lansing MIx".
  QTest::keyClick(panel.txtTreasurer, Qt::Key_Return);
  QTest::keyClicks(panel.txtTreasurer, "x");
  SetEntryRefusalListener(previous);

  const std::string kept = std::string(40, 'A') + "\nCounty Building\n1 Main St\nLansing MIx";
  EXPECT_EQ(panel.txtTreasurer->toPlainText().toStdString(), kept) << "nothing past the limits is typed in";
  // Exactly two refusals are reported, one for the 41st character and one for the fifth line. The
  // keys that were accepted report nothing.
  EXPECT_EQ(told, (std::vector<std::string>{"A line of this box holds at most 40 characters.",
                                            "This box holds at most 4 lines."}));
  panel.ApplyUpdates();
  EXPECT_EQ(Value("JX.DENIAL.TREASURER"), std::string(40, 'A') + "\r\nCounty Building\r\n1 Main St\r\nLansing MIx")
      << "stored as shown";
}

// A selection across a line break is judged as typing is, and a stored
// address past the limits is refused at Apply in words, never cut.
TEST_F(SysOptionPanelsTest, TheTreasurerAddressIsNeverCutOnApply) {
  // An address right at the limits, with four lines of which two are a full 40 characters. Joining
  // the first two must therefore break the line limit.
  const std::string address = std::string(40, 'A') + "\r\n" + std::string(40, 'B') + "\r\nC\r\nD";
  Store("JX.DENIAL.TREASURER", address);
  TQVSoftwareConfigPanelForm panel;
  panel.SetupAsPreferenceForm();
  ShowActive(&panel);
  std::vector<std::string> told;
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  const QString shown = panel.txtTreasurer->toPlainText();
  panel.txtTreasurer->setFocus();
  // Key_X replaces the selection and Key_Delete removes it. Both join the two long lines and must
  // be refused, the first with a line of 79 characters and the second with 78. The selection is
  // made anew for each key.
  for (const Qt::Key key : {Qt::Key_X, Qt::Key_Delete}) {
    QTextCursor cursor(panel.txtTreasurer->document());
    cursor.setPosition(39);
    // The first line fills positions 0 to 39 and its break is at 40. Selecting from 39 to 42 takes
    // the last A, the break and the first B.
    cursor.setPosition(42, QTextCursor::KeepAnchor);
    panel.txtTreasurer->setTextCursor(cursor);
    QTest::keyClick(panel.txtTreasurer, key);
  }
  SetEntryRefusalListener(previous);
  EXPECT_EQ(panel.txtTreasurer->toPlainText(), shown);
  EXPECT_EQ(told, std::vector<std::string>(2, "A line of this box holds at most 40 characters."));
  // The address comes back with its original line breaks, so loading, refused edits and storing
  // leave it unchanged.
  panel.ApplyUpdates();
  EXPECT_EQ(Value("JX.DENIAL.TREASURER"), address);

  panel.txtTreasurer->setPlainText(QString(41, QChar('A')));
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  EXPECT_EQ(Dialogs.Messages().back().Message, "Treasurer address: A line of this box holds at most 40 characters.");
  // The Apply refuses the long line even when the failed validation is ignored, so the limit
  // doesn't depend on callers checking the result first.
  EXPECT_THROW(panel.ApplyUpdates(), std::exception);
  EXPECT_EQ(Value("JX.DENIAL.TREASURER"), address) << "nothing stored";
}

TEST_F(SysOptionPanelsTest, TheMaskDialogStartsFromTheStoredFormatAndMasksItsTestFieldAtOnce) {
  Store("JX.PARCEL.PARCEL_FORMAT", ">AAA-999");
  TQVSoftwareConfigPanelForm panel;
  panel.SetupAsPreferenceForm();
  // The box is emptied, so the mask seen in the dialog must come from the stored option. It
  // appears there completed to ">AAA-999;1;_", with an underscore for blanks.
  panel.edtParcelNbrFormat->SetText("");
  // Set inside the handler and checked at the end. Without it, a dialog that never opened would
  // skip the expectations in the handler unnoticed.
  bool shown = false;
  // The handler is registered before the click that opens the dialog, because the dialog is modal
  // and its contents have to be worked from inside it.
  OnNextModal([&shown](QWidget* opened) {
    auto* dialog = dynamic_cast<TQORMaskEditForm*>(opened);
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->edtInputMask->Text(), ">AAA-999;1;_");
    EXPECT_EQ(dialog->edtCharforBlanks->text(), "_");
    // Changing the blank character rewrites the third part of the mask and masks the test field
    // again at once. The three letters and three digits of AAA-999 then show as ***-***.
    dialog->edtCharforBlanks->setText("*");
    EXPECT_EQ(dialog->edtInputMask->Text(), ">AAA-999;1;*");
    EXPECT_EQ(dialog->edtTestInput->MaskedText(), "***-***") << "the blanks of the new mask";
    SaveScreenshot(dialog, "mask_edit_dialog");
    dialog->OkButton->click();
  });
  panel.btnEditMask->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(panel.edtParcelNbrFormat->Text(), ">AAA-999;1;*");
}

// Types this page doesn't list leave its combo boxes empty. The test also follows the address
// through the e-mail check box and the folders through validation, which creates the missing ones.
TEST_F(SysOptionPanelsTest, SettlementPageStoresOnlyItsOwnTypesAndTheAddressFollowsEmailWhenDone) {
  db::testing::TempFolder folder;
  Store("JX.SETTLEMENT.EXPORTTYPE", "XML");
  Store("QV.IMPORT.IMPORTTYPE", "10");
  Store("JX.SETTLEMENT.EMAILWHENDONE", "Y");
  Store("JX.SETTLEMENT.EMAILADDR", "clerk@county.example");
  Store("JX.SETTLEMENT.ZIPFILEDIR", folder.File("settlement/"));
  Store("QV.IMPORT.ZIPFILEDIR", folder.File("import"));
  Store("QV.IMPORT.EXTRACTDIR", "\\");
  Store("QV.IMPORT.ADDRESSPREF", "M");
  TQVSettlementConfigPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(560, 520);
  ShowActive(&panel);
  EXPECT_EQ(panel.cbExportType->ItemIndex(), -1) << "XML is no type of this page";
  EXPECT_EQ(panel.cbImportType->ItemIndex(), -1) << "10 is no type of this page";
  EXPECT_TRUE(panel.rbMatchName->isChecked());
  EXPECT_TRUE(panel.edtEmailAddr->isEnabled());
  SaveScreenshot(&panel, "settlement_preferences_panel");

  Dialogs.QueueMessageAnswer(mrOk);
  // Two spaces count as blank, so the entry is refused and the loaded folder is put back.
  TypeAndLeave(panel.edtImpZipFileDir->Edit, panel.edtImpParcelPrefix, "  ");
  EXPECT_EQ(LastMessage(), "You may not leave the directory blank.");
  EXPECT_EQ(panel.edtImpZipFileDir->Text(), folder.File("import")) << "back to the folder loaded";

  // The option was loaded as Y, so this click unticks it. The address is disabled and emptied with
  // it, and the Apply then stores it as empty.
  panel.ckbEmail->click();
  EXPECT_FALSE(panel.edtEmailAddr->isEnabled());
  EXPECT_EQ(panel.edtEmailAddr->text(), "");
  // Stored after the panel was loaded, so the 33 shows that the button reads the county number
  // when it is clicked.
  Store("SYS.DEFAULT_COUNTY_NUMBER", "33");
  panel.btnSetPrefix->click();
  EXPECT_EQ(panel.edtImpParcelPrefix->text(), "33");

  EXPECT_TRUE(panel.ValidateUpdates()) << "missing folders are made, \\ passes";
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("settlement")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("import")));
  // The extract folder is a single backslash, which validation accepts without creating a folder
  // of that name.
  EXPECT_FALSE(std::filesystem::exists("\\"));
  panel.ApplyUpdates();
  // With nothing selected in either box, the export type is stored as an empty string and the
  // import type as 1.
  EXPECT_EQ(Value("JX.SETTLEMENT.EXPORTTYPE"), "");
  EXPECT_EQ(Value("QV.IMPORT.IMPORTTYPE"), "1");
  EXPECT_EQ(Value("JX.SETTLEMENT.EMAILWHENDONE"), "N");
  EXPECT_EQ(Value("JX.SETTLEMENT.EMAILADDR"), "");
  EXPECT_EQ(Value("QV.IMPORT.PARCELPREFIX"), "33");
  EXPECT_EQ(Value("QV.IMPORT.ADDRESSPREF"), "M");
}

TEST_F(SysOptionPanelsTest, AFolderThatCannotBeMadeStopsTheApplyAndAMissingOneIsMadeWithItsParents) {
  db::testing::TempFolder folder;
  // A plain file stands where a parent folder is needed, so creating the gl folder beneath it must
  // fail. The stream is a temporary and is closed at the end of this statement.
  std::ofstream(folder.File("plain-file")) << "x";
  Store("JX.GL.EXPORTZIPFILEDIR", folder.File("plain-file/gl"));
  TQVGLExportConfigPanelform panel;
  panel.SetupAsPreferenceForm();
  EXPECT_EQ(panel.cbExportType->ItemIndex(), -1) << "the default SPRINGBROOK matches no type";
  EXPECT_FALSE(panel.edtEmailAddr->isEnabled());
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(panel.ValidateUpdates());
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtWarning);
  EXPECT_EQ(LastMessage(), "Unable to create " + folder.File("plain-file/gl") +
                               ".  Make sure you have sufficient rights to create directories.");
  EXPECT_EQ(Value("JX.GL.EXPORTZIPFILEDIR"), folder.File("plain-file/gl")) << "nothing stored";

  // None of the three levels exists yet, and validation creates them in one go.
  panel.edtZipFileDir->Edit->SetText(folder.File("a/b/c/"));
  EXPECT_TRUE(panel.ValidateUpdates());
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/c")));
  // The stored code is not the index: the second entry is written as 2.
  panel.cbExportType->setCurrentIndex(1);
  panel.edtAcctNbrFormat->SetText("999-99");
  panel.resize(520, 260);
  ShowActive(&panel);
  // The same text again, this time with the focus moved on, so that leaving the box completes the
  // mask with its two missing parts.
  TypeAndLeave(panel.edtAcctNbrFormat, panel.cbExportType, "999-99");
  EXPECT_EQ(panel.edtAcctNbrFormat->Text(), "999-99;1; ");
  SaveScreenshot(&panel, "general_ledger_preferences_panel");
  panel.ApplyUpdates();
  EXPECT_EQ(Value("JX.GL.EXPORTTYPE"), "2");
  EXPECT_EQ(Value("JX.GL.EXPORTACCTNBRFORMAT"), "999-99;1; ");
  EXPECT_EQ(Value("JX.GL.EXPORTZIPFILEDIR"), folder.File("a/b/c/"));
}

// XML and 10 each have an entry on this page, although the settlement page shows nothing for the
// same two options.
TEST_F(SysOptionPanelsTest, ImportExportPageReloadsWhenShownAgainAndStoresItsTypes) {
  db::testing::TempFolder folder;
  Store("JX.SETTLEMENT.EXPORTTYPE", "XML");
  Store("QV.IMPORT.IMPORTTYPE", "10");
  Store("QV.IMPORT.PARCELPREFIX", "12");
  Store("QV.IMPORT.ZIPFILEDIR", folder.File("import"));
  TQVSysPrefsImportExportTaxRollPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(560, 480);
  ShowActive(&panel);
  EXPECT_EQ(panel.cbDefaultExport->currentText(), "Mavrel Format");
  EXPECT_EQ(panel.cbDefaultImport->currentText(), "Standard ASCII Format");
  EXPECT_EQ(panel.edtImpZipFileDir->Text(), folder.File("import"));
  SaveScreenshot(&panel, "import_export_preferences_panel");
  // The temporary string lives until the call returns, so its c_str() stays valid while the text
  // is typed. Leaving the box adds the final separator.
  TypeAndLeave(panel.edtImpZipFileDir->Edit, panel.edtImpParcelPrefix, folder.File("other").c_str());
  EXPECT_EQ(panel.edtImpZipFileDir->Text(), folder.File("other/"));
  panel.edtImpParcelPrefix->setText("99");
  // Hiding and showing the panel loads the options again, so the unsaved 99 gives way to the
  // stored 12.
  panel.hide();
  ShowActive(&panel);
  EXPECT_EQ(panel.edtImpParcelPrefix->text(), "12") << "unapplied edits are lost when shown again";
  // The reload dropped the folder typed earlier too, so it is entered again before the Apply.
  panel.edtImpZipFileDir->Edit->SetText(folder.File("other/"));
  // With no import type selected this page stores 0, while the export type, left as loaded, is
  // written back as XML.
  panel.cbDefaultImport->setCurrentIndex(-1);
  panel.ApplyUpdates();
  EXPECT_EQ(Value("QV.IMPORT.IMPORTTYPE"), "0") << "no import chosen";
  EXPECT_EQ(Value("JX.SETTLEMENT.EXPORTTYPE"), "XML");
  EXPECT_EQ(Value("QV.IMPORT.ZIPFILEDIR"), folder.File("other/"));
}

TEST_F(SysOptionPanelsTest, ExtractFolderPageRefusesABlankFolder) {
  Store("QV.IMPORT.EXTRACTDIR", "/tmp/extract");
  TVNSSysPrefsImportExportPanelForm panel;
  panel.SetupAsPreferenceForm();
  panel.resize(520, 140);
  ShowActive(&panel);
  Dialogs.QueueMessageAnswer(mrOk);
  // The focus goes to the folder field's own button, so moving within the composite field is
  // enough to trigger the check on the edit.
  TypeAndLeave(panel.edtImpExtractDir->Edit, panel.edtImpExtractDir->Button, "");
  EXPECT_EQ(LastMessage(), "You may not leave the directory blank.");
  EXPECT_EQ(panel.edtImpExtractDir->Text(), "/tmp/extract/") << "put back, with its separator";
  SaveScreenshot(&panel, "import_extract_folder_panel");
}

}  // namespace
