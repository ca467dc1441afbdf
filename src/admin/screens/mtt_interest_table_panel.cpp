/*
 * Fills a grid with the stored interest rates and writes the edited grid back. Loading puts each
 * row's id in a hidden column, and that id ties a line to its stored row until the save. Deleting
 * just marks the line and notes its id; the save removes the noted rows first and then updates or
 * adds a row for each dated line left.
 */
#include "admin/screens/mtt_interest_table_panel.h"

#include "admin/rules/code_table_rules.h"
#include "admin/screens/panel_helpers.h"
#include "data/models/rows/tribunalinterestrates.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "taxperiods/rules/tribunal_interest.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "ui/controls/currency_text.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

const TFormClassRegistration MTTInterestTableRegistration =
    PanelRegistration<TQVMTTInterestTableForm>("TQVMTTInterestTableForm");

}  // namespace

// Formats the amount without its sign to four decimals, then drops trailing zeros while more than
// two decimals remain: 5.2500 gives "5.25", 5.0000 gives "5.00" and -0.1250 gives "(0.125)".
std::string InterestRateText(Currency rate) {
  const bool negative = rate < Currency();
  std::string text = (negative ? -rate : rate).ToFixed(4);
  while (text.size() > text.find('.') + 3 && text.back() == '0') text.pop_back();
  return negative ? "(" + text + ")" : text;
}

// The columns must stand in the order of colDate, colRate and colID, which index the cells
// everywhere below.
TQVMTTInterestTableForm::TQVMTTInterestTableForm()
    : TQVBandedCodePanel("TQVMTTInterestTableForm", "MTT Interest Table", "cxgvDates",
                         {{"cxgvDate", "Date", 90, 10, false, TCodeGridColumn::ckDate},
                          {.Name = "cxgvRate",
                           .Caption = "Rate",
                           .Width = 130,
                           .MaxLength = 12,
                           .Kind = TCodeGridColumn::ckRate,
                           .Alignment = Qt::AlignRight},
                          {"cxgvID", "", 0, 0, false, TCodeGridColumn::ckHidden}},
                         "<DELETED>", "date") {
  Grid->OnDelete = [this] { Handled([this] { DeleteFocusedLine(); }); };
}

void TQVMTTInterestTableForm::DeleteFocusedLine() {
  if (!ConfirmCodeTableDelete()) return;
  const int row = Grid->FocusedRow();
  if (row < 0) return;
  // An edit still open in a cell is posted first, so the texts read next are current and the
  // marker is set after it.
  Grid->PostEdit();
  const std::string key = Trim(Grid->Cell(row, colID));
  // A line without an id was not loaded from the storage and needs no deletion there; one already
  // marked is not noted twice.
  if (!key.empty() && Grid->Cell(row, colDate) != Keys.Marker()) FDeletedKeys.push_back(key);
  Grid->SetCell(row, colDate, Keys.Marker());
}

void TQVMTTInterestTableForm::LoadRows() {
  FDeletedKeys.clear();
  FDateTexts.clear();
  TTribunalinterestrates* rows =
      RequiredStorage().TTribunalinterestrates_ByCreateFirstPage(LoaderEveryRow, "", "EffectiveDate desc ");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomTribunalinterestrate& row = *rows->GetItem(i);
    const std::string date = TTblTribunalInterestRate::GetEffectiveDateStr(row);
    FDateTexts.push_back(date);
    Keys.AddLoaded(std::to_string(row.GetInterestrateid()));
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colDate, date);
    Grid->SetCell(r, colRate, InterestRateText(row.GetAverageintrate()));
    Grid->SetCell(r, colID, std::to_string(row.GetInterestrateid()));
  }
}

void TQVMTTInterestTableForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  TTribunalinterestrates& working = *storage.TribunalinterestratesWorking;
  // Every rate cached, so each deleted key finds its row.
  storage.TTribunalinterestrates_ByCreateFirstPage(LoaderEveryRow, "", "EffectiveDate");
  // Deletions come before the lines, so the lookups by date below run after these rows were
  // deleted.
  for (const std::string& key : FDeletedKeys) working.DeletePK(CellInteger(key));
  // New rows take the ids -1, -2 and so on, distinct within one save and apart from the positive
  // ids looked up below.
  int newKey = 0;
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string text = Trim(Grid->Cell(row, colDate));
    if (text == Keys.Marker()) continue;
    // The cells took only dates and numbers; anything else stops the save whole.
    TDateTime date = 0;
    if (!text.empty() && !TryTypedTextToDate(text, CurrentYear(), date))
      throw EVNSBRException(InvalidTypedDateMessage(text));
    Currency rate;
    if (!TryTypedNumberToCurrency(Grid->Cell(row, colRate), true, rate))
      throw EVNSBRException(InvalidDollarAmountMessage(Trim(Grid->Cell(row, colRate))));
    // The rate was read before this test, so a line without a date must hold a readable rate too.
    // Such a line is not stored; with a zero rate it removes the row found for date 0, if there is
    // one.
    if (text.empty()) {
      if (rate == Currency())
        if (const TCustomTribunalinterestrate* blank = TTblTribunalInterestRate::FindByDate(0))
          working.DeletePK(*blank);
      continue;
    }
    TTblTribunalInterestRate::CheckRate(date, rate);
    // A loaded line keeps its own row even when its date was changed.
    const int key = CellInteger(Grid->Cell(row, colID));
    TCustomTribunalinterestrate* stored = key > 0 ? working.FindItemPK(key) : nullptr;
    // A line without a stored row of its own takes over the row of the same date, so a second one
    // is not added.
    if (stored == nullptr) stored = TTblTribunalInterestRate::FindByDate(date);
    if (stored == nullptr) {
      stored = working.Add();
      stored->SetInterestrateid(--newKey);
    }
    TTblTribunalInterestRate::SetDateAndRate(*stored, date, rate);
  }
}

void TQVMTTInterestTableForm::ApplyRows() {
  TUnitOfWork work(RequiredStorage());
  // An exception from SaveRows leaves before Apply is reached.
  SaveRows();
  work.Apply();
}
