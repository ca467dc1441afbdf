// Tax-bill flag batches over four W24 bills of unit 040 whose parcels owe on
// their W23 bills; bills 1 to 3 have a delinquent record, bill 4 none.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "data/storage/storage.h"
#include "ground/db/database.h"
#include "ground/values/text_basics.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxperiods/screens/tax_bill_batch_pages.h"
#include "taxperiods/screens/tax_bill_flags_form.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Fixture that seeds one tax year's debts for the tests below. Parcels turns a batch's rows into
// short strings that can be compared in one assertion, and Flagged reads the database, so a test
// can set what the batch reports beside what was stored.
class TaxBillFlagsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddWorkedExample(Db(), 4);
    // This update has no where clause and so must run before the W23 bills go in. It moves just
    // the worked example's bills to unit 040; the later inserts name the unit themselves.
    Commit("update TAXBILLS set TAXUNIT = '040'");
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('040', 'Birch Township')");
    Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)");
    // The W23 bills take ids 11 to 14, clear of W24 bills 1 to 4. For i = 2 the block adds bill 12
    // for parcel 12-345-2 with 100 levied, then delinquent record 2 tied to W24 bill 2; for i = 4
    // it stops after the bill and its levy.
    Commit(
        "execute block as declare i integer = 1; begin while (i <= 4) do begin "
        "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
        "PROPERTYCLASS) values (10 + :i, '12-345-' || :i, 'W23', 'N', 'OWNER', '040', 'Y', '201'); "
        "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, "
        "LEVY_SETTLEMENT) values (10 + :i, '12-345-' || :i, 'W23', 101, 100, 100, 100); "
        "if (i < 4) then begin "
        "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, "
        "PROPERTYCLASS) values (:i, '12-345-' || :i, 2023, '2024-03-01', 0, '', '201'); "
        "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) "
        "values (:i, :i, :i, 'W24'); end i = i + 1; end end");
  }
  // Gives parcel and flag state joined by a colon, as in 12-345-1:N. The order of the rows is
  // kept, so comparing the vectors also checks the sort.
  static std::vector<std::string> Parcels(const std::vector<TJxTbillFlagsResult>& rows) {
    std::vector<std::string> parcels;
    for (const TJxTbillFlagsResult& row : rows) parcels.push_back(row.PARNUMBER + ":" + row.FLAG_STATE);
    return parcels;
  }
  // Counts stored flags as text, so "0" means that the count ran and found none, while an empty
  // string means that the lookup gave nothing.
  std::string Flagged() {
    return Lookup("select count(*) from TAXBILLFLAGS where FLAGTYPE = 'PRIOR' and FLAGSTATE = 'Y'").value_or("");
  }
};

TEST_F(TaxBillFlagsTest, TheBatchDescribesItsSelectionAndRefusesOneWithoutPeriodOrYear) {
  const struct {
    const char* unit;
    const char* period;
    const char* year;
    // The text is the unit, then the year, a space and the period. An empty part still leaves its
    // space: 2024 without a period ends in "2024 ", and W24 without a year has two spaces before
    // it.
    const char* description;
    const char* error;
  } cases[] = {
      {"040", "", "2024", "Manage Tax Bill Flag=PRIOR for Tax Unit 040 For 2024 ", ""},
      {"040", "W24", "", "Manage Tax Bill Flag=PRIOR for Tax Unit 040 For  W24", ""},
      {"000", "", "", "Manage Tax Bill Flag=PRIOR for Tax Unit 000 For  ", "You must enter a tax period or tax year"},
  };
  for (const auto& c : cases) {
    // A new batch for each case keeps one case's errors out of the next.
    TJXTaxBillEDitFlags batch;
    batch.CreateBatch("PRIOR", "A", c.unit, c.period, c.year, "D", 0);
    EXPECT_EQ(batch.Description, c.description);
    // An empty error text makes the right side true, so that case must be valid; a case with a
    // text must be refused with it as the first error.
    EXPECT_EQ(batch.IsValidBatch(), *c.error == 0) << c.description;
    EXPECT_EQ(batch.Errors.empty() ? "" : batch.Errors.front(), c.error);
  }
}

TEST_F(TaxBillFlagsTest, UpdateFlagsTheBillsRequiringItAndAFailureFlagsNothing) {
  // The third bill's flag is refused while the marker row -99 is there.
  Commit("create exception E_FLAG_TEST 'refused'");
  // The trigger names E_FLAG_TEST, so the exception has to exist first. The marker is a data row,
  // which lets the test lift the refusal later with a plain delete while the same batch stays in
  // use.
  Commit(
      "create trigger FLAG_TEST for TAXBILLFLAGS before insert as begin "
      "if (new.TAXBILLID = 3 and exists(select 1 from SY_TEMP_DATA where TEMPDATAID = -99)) then "
      "exception E_FLAG_TEST; end");
  Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (-99, 'refuse')");
  TJXTaxBillEDitFlags batch;
  batch.CreateBatch("PRIOR", "C", "040", "W24", "", "D", 0);
  ASSERT_TRUE(batch.IsValidBatch());
  // State "C" leaves out 12-345-4, which has no delinquent record.
  EXPECT_EQ(Parcels(*batch.Records), (std::vector<std::string>{"12-345-1:N", "12-345-2:N", "12-345-3:N"}));
  EXPECT_ANY_THROW(batch.UpdateTaxBillFlags());
  // Zero rather than two: flags written for bills 1 and 2 before the refusal of bill 3 must not
  // remain.
  EXPECT_EQ(Flagged(), "0");
  Commit("delete from SY_TEMP_DATA where TEMPDATAID = -99");
  // The same batch is run again without a new CreateBatch, so a failed update has to leave it fit
  // for another try.
  batch.UpdateTaxBillFlags();
  EXPECT_EQ(Parcels(batch.Results), (std::vector<std::string>{"12-345-1:Y", "12-345-2:Y", "12-345-3:Y"}));
  EXPECT_EQ(Flagged(), "3");
}

TEST_F(TaxBillFlagsTest, AnImportedListPassesItsIDAsTheBeginningParcel) {
  // The list's id is 77 and its one parcel is 12-345-4, the parcel that state "C" leaves out
  // above; the batch therefore asks for state "A".
  Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (77, '12-345-4')");
  TJXTaxBillEDitFlags batch;
  batch.CreateBatch("PRIOR", "A", "000", "", "2024", "I", 77);
  EXPECT_EQ(batch.BeginParcel, "77");
  ASSERT_TRUE(batch.IsValidBatch());
  EXPECT_EQ(Parcels(*batch.Records), std::vector<std::string>{"12-345-4:N"});
}

TEST_F(TaxBillFlagsTest, TheWizardPreviewsByTheChosenFlagUpdatesAndGoesBackToTheStart) {
  TJXTaxBillEditFlagsForm form;
  ShowActive(&form);
  EXPECT_EQ(ChosenKey(form.cbFlagType), "PRIOR");
  EXPECT_FALSE(form.cbFlagType->isEnabled());
  EXPECT_EQ(ToLatin1(form.cbTaxUnit->itemText(0)), "All Tax Units");
  EXPECT_EQ(ChosenKey(form.cbTaxPeriod), "W24") << "the first period without a default";
  // Entry 0 is "All Tax Units", which reaches the batch as unit 000.
  form.cbTaxUnit->setCurrentIndex(0);
  SaveScreenshot(&form, "tax_bill_flags_selection");
  form.ChangePage(1);
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  EXPECT_EQ(form.Batch()->TaxUnit, "000");
  EXPECT_EQ(ToLatin1(form.NextButton->text()), "Update");
  EXPECT_EQ(form.lvTaxBillsSelected->topLevelItemCount(), 3);
  const struct {
    QRadioButton* button;
    const char* state;
    int lines;
  } choices[] = {
      {form.rbFlaggedY, "Y", 0}, {form.rbFlaggedN, "N", 3}, {form.rbAnyFlag, "A", 3}, {form.rbRequiringUpdate, "C", 3}};
  // Nothing is flagged yet, so "Y" lists no bill. The order counts: the last click leaves state
  // "C", and the step to the results page updates the three bills listed then.
  for (const auto& c : choices) {
    c.button->click();
    EXPECT_EQ(form.Batch()->FlagState, c.state);
    EXPECT_EQ(form.lvTaxBillsSelected->topLevelItemCount(), c.lines) << c.state;
  }
  EXPECT_EQ(ToLatin1(form.lbListTitle->text()), "Manage Tax Bill Flag=PRIOR for Tax Unit 000 For  W24");
  SaveScreenshot(&form, "tax_bill_flags_preview");
  form.ChangePage(1);
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsResults);
  EXPECT_EQ(ToLatin1(form.lbTaxBillsYCount->text()), "3 Tax Bills Flagged \"Y\"");
  EXPECT_EQ(form.lvResults->topLevelItemCount(), 3);
  SaveScreenshot(&form, "tax_bill_flags_results");
  // Going back from the results skips the preview and drops the batch, so the finished update
  // can't be run again from there.
  form.ChangePage(-1);
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsSelection);
  EXPECT_EQ(form.Batch(), nullptr);
  form.CancelButton->click();
  EXPECT_TRUE(form.ReloadOnClose);
}

TEST_F(TaxBillFlagsTest, AFailedUpdateKeepsThePreviewAndFlagsNothing) {
  Commit("create exception E_FLAG_TEST 'refused'");
  // Refuses bill 2 outright, with no marker row to lift it, since this test doesn't try again.
  Commit(
      "create trigger FLAG_TEST for TAXBILLFLAGS before insert as begin "
      "if (new.TAXBILLID = 2) then exception E_FLAG_TEST; end");
  TJXTaxBillEditFlagsForm form;
  form.ChangePage(1);
  ASSERT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  EXPECT_ANY_THROW(form.ChangePage(1));
  EXPECT_EQ(form.PageControl->currentWidget(), form.tsPreview);
  EXPECT_EQ(form.lvTaxBillsSelected->topLevelItemCount(), 3);
  EXPECT_EQ(Flagged(), "0");
}

TEST_F(TaxBillFlagsTest, APreviewWithoutRecordsOrAListIsRefused) {
  TJXTaxBillEditFlagsForm form;
  form.ChangePage(1);
  // No list was loaded, so clearing this box takes away the last source of parcels for the preview
  // that is already open.
  form.ckWGRecords->setChecked(false);
  try {
    form.DisplaySelectionList();
    // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(),
                 "You must load a list of parcel numbers from a file or choose From WG Records in this Database.");
  }
}

}  // namespace
