/*
 * Lets the user limit a report to chosen activity types within a date range, optionally by user,
 * and hands the choice on as filter lines, readable text, SQL and search criteria. EditState reads
 * the controls into a plain state, and the output methods and Validate work from that state
 * instead of the widgets. FCodes runs parallel to the rows of lbEdits, so a row index finds its
 * activity code. The owner sets Modes first and then calls SetInitialStates, which refills the
 * list by them.
 */
#include "reports/screens/qv_report_edit_date_frame.h"

#include <algorithm>

#include <QListWidget>
#include <QTabWidget>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/date_texts.h"
#include "ground/values/tdatetime.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "reports/rules/criteria/criteria_literals.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

// Fills the list by the default modes; SetInitialStates fills it again once the owner has set
// Modes.
TQVReportEditDateFrame::TQVReportEditDateFrame(QWidget* parent) : TVNSReportActvTypesFrame(parent) {
  LoadListBox();
}

void TQVReportEditDateFrame::LoadListBox() {
  lbEdits->clear();
  // The codes are emptied and refilled together with the list, since row i must stand for
  // FCodes[i].
  FCodes.clear();
  for (const TActivityRow& row : OfferedActivityRows(Modes)) {
    lbEdits->addItem(ToQString(row.Caption));
    FCodes.push_back(row.Code);
  }
}

void TQVReportEditDateFrame::SetInitialStates() {
  LoadListBox();
  edtBeginLastEditDate->clear();
  edtEndLastEditDate->clear();
  edtUser1->clear();
  edtUser2->clear();
  rbAny->setChecked(true);
  lbEdits->setEnabled(false);
  lbEdits->clearSelection();
  // Comes last, because it may replace the blank dates, the empty selection and the rbAny choice
  // set above.
  SetDefaultSplitDates();
}

void TQVReportEditDateFrame::SetDefaultSplitDates() {
  // Without storage there is no current date to take the year from, so the plain initial states
  // stay.
  if (!DefaultSplitDates || Storage() == nullptr) return;
  for (int i = 0; i < lbEdits->count() && i < static_cast<int>(FCodes.size()); ++i) {
    if (FCodes[i] != "SPLITS") continue;
    rbThisData->setChecked(true);
    lbEdits->item(i)->setSelected(true);
    lbEdits->scrollToItem(lbEdits->item(i), QAbstractItemView::PositionAtTop);
    // The range covers the whole current year: any day in 2024 gives January 1 to December 31,
    // 2024.
    const int year = DecodeDate(Storage()->CurrentDate()).year;
    edtBeginLastEditDate->setText(ToQString(DateToString(EncodeDate(year, 1, 1))));
    edtEndLastEditDate->setText(ToQString(DateToString(EncodeDate(year, 12, 31))));
    return;
  }
}

TEditDateState TQVReportEditDateFrame::EditState() const {
  TEditDateState state;
  state.BeginDate = ToLatin1(edtBeginLastEditDate->text());
  state.EndDate = ToLatin1(edtEndLastEditDate->text());
  state.AllTypes = rbAny->isChecked();
  for (int i = 0; i < lbEdits->count() && i < static_cast<int>(FCodes.size()); ++i) {
    state.ListedCodes.push_back(FCodes[i]);
    if (lbEdits->item(i)->isSelected()) state.SelectedCodes.push_back(FCodes[i]);
  }
  state.User1 = ToLatin1(edtUser1->text());
  state.User2 = ToLatin1(edtUser2->text());
  return state;
}

void TQVReportEditDateFrame::GetSpecificControlsValues(TStringList& lines) const {
  AddEditDateLines(EditState(), lines);
}

void TQVReportEditDateFrame::SetSpecificControlsValues(const TStringList& lines) {
  edtBeginLastEditDate->setText(ToQString(lines.Values("EDTBEGINLASTEDITDATE")));
  edtEndLastEditDate->setText(ToQString(lines.Values("EDTENDLASTEDITDATE")));
  edtUser1->setText(ToQString(lines.Values("EDTUSER1")));
  edtUser2->setText(ToQString(lines.Values("EDTUSER2")));
  // Any value except "N" means all types, so an empty one does too.
  const bool all = lines.Values("RBALLACTVTYPES") != "N";
  (all ? rbAny : rbThisData)->setChecked(true);
  lbEdits->setEnabled(!all);
  lbEdits->clearSelection();
  if (all) return;
  // Types are matched by code and not by row, so a saved code that the present modes don't offer
  // is passed over.
  const std::vector<std::string> codes = CriteriaListKeys(lines.Values("EDITDATETYPES"));
  for (int i = 0; i < lbEdits->count() && i < static_cast<int>(FCodes.size()); ++i)
    if (std::find(codes.begin(), codes.end(), FCodes[i]) != codes.end()) lbEdits->item(i)->setSelected(true);
}

void TQVReportEditDateFrame::GetSQL(const TStringList& lines, bool, std::string& sql) const {
  sql = EditDateSQL(EditDateQueryOf(EditState(), lines, TableName));
}

void TQVReportEditDateFrame::EnglishSQL(const TStringList&, std::string& text) const {
  text = EditDateEnglish(EditState());
}

bool TQVReportEditDateFrame::Validate() {
  // An empty refusal text means that the input is accepted.
  const std::string refusal = EditDateRefusal(EditState());
  if (refusal.empty()) return true;
  MsgDlg(refusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
  // The page that holds the frame comes to the front.
  for (QWidget* page = this; page != nullptr; page = page->parentWidget()) {
    // A QTabWidget keeps its pages in an inner stack, so it is the grandparent of a page, not its
    // parent. The walk climbs from the frame until an ancestor proves to be such a page; if none
    // does, no tab changes and the date box still gets the focus.
    QWidget* stack = page->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    if (tabs && tabs->indexOf(page) >= 0) {
      tabs->setCurrentWidget(page);
      break;
    }
  }
  edtBeginLastEditDate->setFocus();
  return false;
}

void TQVReportEditDateFrame::AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const {
  const TEditDateState state = EditState();
  criteria.UseActivity = true;
  criteria.BeginLastEditDate = TypedCriteriaDateOrZero(state.BeginDate);
  criteria.EndLastEditDate = TypedCriteriaDateOrZero(state.EndDate);
  criteria.ActivityCodes = JoinKeys(state.ListedCodes, ",", false);
  criteria.User1 = state.User1;
  criteria.User2 = state.User2;
}

void TQVReportEditDateFrame::ActivityCodestoEnglish(const std::string& codes, std::string& text) {
  text = ActivityCodesToEnglish(codes);
}
