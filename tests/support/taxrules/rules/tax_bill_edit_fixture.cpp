/*
 * Reads bill 1 of the worked example as an editable bill and records what its rules ask and what
 * its change events report. LoadBill or EditBill must run before Lines, which reads through Bill.
 * Rules is owned here and replaced at each load, while Bill is a plain pointer to the row that the
 * storage returned.
 */
#include "tax_bill_edit_fixture.h"

#include <stdexcept>
#include <typeinfo>

#include "data/models/views/view_taxbills_denials.h"

#include "data/storage/storage.h"
#include "ground/values/tdatetime.h"
#include "support/data/procedures/worked_example.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"

void TaxBillEditTest::SetUp() {
  TaxRulesDatabaseTest::SetUp();
  AddWorkedExample(Db());
  Store().SetTestDate(EncodeDate(2025, 2, 10));
}

void TaxBillEditTest::TearDown() {
  Rules.reset();
  Store().SetTestDate(0);
  TaxRulesDatabaseTest::TearDown();
}

TQVTaxBill& TaxBillEditTest::LoadBill() {
  // The old rules were built on the previous Bill pointer, so they go before it is replaced.
  Rules.reset();
  Bill = dynamic_cast<TQVTaxBill*>(Store().TViewTaxbillsDenials_ByPK(1));
  if (Bill == nullptr) {
    // The cast gives null both for a missing row and for a row of another class; this second read
    // tells the two apart in the message.
    TCustomViewTaxbillsDenial* row = Store().TViewTaxbillsDenials_ByPK(1);
    throw std::logic_error(std::string("bill 1 is not read as an editable bill: ") +
                           (row ? typeid(*row).name() : "none"));
  }
  Rules = std::make_unique<TQVTaxBillBusinessRules>(Bill);
  Rules->OnAskQuestion = [this](TQORCustomBusinessRules&, const std::string& question, TMsgDlgButtons, int& answer) {
    Questions.push_back(question);
    answer = Answer;
  };
  Bill->OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) {
    NotifiedFlags |= changes;
    ++Notifications;
  };
  return *Bill;
}

TQVTaxBill& TaxBillEditTest::EditBill() {
  LoadBill();
  Rules->BeginEdit();
  Bill->OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) {
    NotifiedFlags |= changes;
    ++Notifications;
  };
  // Changes gathered up to here are dropped, so a test's first Notified covers only its own edits.
  Bill->GrabUIChanges();
  Notified();
  return *Bill;
}

std::string TaxBillEditTest::Lines() const {
  std::string text;
  const TQVTaxBillDetails& details = Bill->Details();
  for (int i = 0; i < details.Count(); ++i) {
    const TQVTaxBillDetail& line = *details.GetItem(i);
    if (!text.empty()) text += " ";
    text += line.GetUitaxcode() + "=" + line.GetLevycurrent().ToFixed(2);
  }
  return text;
}

TQVTaxBillUIChanges TaxBillEditTest::Notified() {
  const TQVTaxBillUIChanges flags = NotifiedFlags;
  NotifiedFlags = 0;
  // The counter restarts together with the flags, so a test that needs Notifications must read it
  // before calling this.
  Notifications = 0;
  return flags;
}
