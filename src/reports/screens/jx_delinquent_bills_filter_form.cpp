/*
 * Drives a tabbed filter dialog and turns its controls into search criteria, both as text lines
 * and as a filled criteria record. The constructor builds the pages and wires the signals,
 * ApplyOptions shows or hides pages, loads the lists and resets the controls, and
 * SaveFilterInformation reads everything back. LoadSortByItems refills the sort boxes that depend
 * on an earlier one, and UpdateUI keeps the totals and frames in step with the years and the sort
 * order. FUpdating is shared state that keeps signals raised by the code's own changes from
 * starting nested passes.
 */
#include "reports/screens/jx_delinquent_bills_filter_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_taxperiods.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reportframework/screens/within_authority_frame.h"
#include "reports/screens/filter_controls.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

using filter_controls::Radio;
using filter_controls::SelectText;
using filter_controls::YearEdit;

constexpr const char* NoSort = "<None>";

std::string TrimmedText(const QLineEdit* edit) {
  return Trim(ToLatin1(edit->text()));
}

}  // namespace

TJXDeliquentBillsFilterForm::TJXDeliquentBillsFilterForm(QWidget* parent)
    : TVNSTabbedFilterForm("TJXDeliquentBillsFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  edtBeginTaxYear = YearEdit("edtBeginTaxYear");
  edtEndTaxYear = YearEdit("edtEndTaxYear");
  cbTaxUnit = new TQORTestCustomComboBox;
  cbTaxUnit->setObjectName(QStringLiteral("cbTaxUnit"));
  framePrintBy = new TQVReportReceiptFrame;
  framePrintBy->SetShowSubTotals(false);
  framePrintBy->SetShowParcelLists(false);
  framePrintBy->rbPayoffDate->setText(QStringLiteral("Payoff Date"));
  framePrintBy->RefuseUnknownNameCategory = true;
  pnlSubTotals = new QGroupBox(QStringLiteral("Total By"));
  pnlSubTotals->setObjectName(QStringLiteral("pnlSubTotals"));
  rbTotalByYear = Radio(pnlSubTotals, "Year", "rbTotalByYear");
  rbTotalByDate = Radio(pnlSubTotals, "Date", "rbTotalByDate");
  rbNoTotal = Radio(pnlSubTotals, "None", "rbNoTotal");
  auto* totals = new QHBoxLayout(pnlSubTotals);
  for (QWidget* button : {rbTotalByYear, rbTotalByDate, rbNoTotal}) totals->addWidget(button);

  auto* keys = new QGridLayout;
  // Each pair takes two grid columns: column 4 puts the tax unit's label in 4 and its box in 5,
  // which is why column 5 is the one that stretches.
  const auto labelled = [keys](int column, const char* caption, QWidget* box) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setBuddy(box);
    keys->addWidget(label, 0, column);
    keys->addWidget(box, 0, column + 1);
  };
  labelled(0, "Beginning Tax Year:", edtBeginTaxYear);
  labelled(2, "Ending Tax Year:", edtEndTaxYear);
  labelled(4, "Tax Unit:", cbTaxUnit);
  keys->setColumnStretch(5, 1);
  TFilterPageBuilder pages(*this);
  tbsGeneral = pages.Add("tbsGeneral", "&General", TFilterColumn().Add(keys).Add(framePrintBy, 1).Add(pnlSubTotals));
  frameSelectBy = new TQVReportSelectByFrame;
  tbsSelection = pages.Add("tbsSelection", "Se&lection", frameSelectBy);
  frameAuthority = new TQVReportWithinAuthorityFrame;
  tbsAuthority = pages.Add("tbsAuthority", "&Authority", frameAuthority);
  framePaymentTypes = filter_controls::NewPaymentMethodsFrame();
  tbsPaymentMethods = pages.Add("tbsPaymentMethods", "&Payment Methods", framePaymentTypes);

  // A change in one box can alter what the later ones offer. The fourth has none after it, so it
  // is not connected.
  for (int i = 0; i < 3; ++i)
    QObject::connect(SortByIncCombo[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!FUpdating) LoadSortByItems(i);
    });
  for (QLineEdit* year : {edtBeginTaxYear, edtEndTaxYear})
    QObject::connect(year, &QLineEdit::textChanged, this, [this] { UpdateUI(); });
  for (TTestQorRadioButtonv3* button : {framePrintBy->rbAccntDate, framePrintBy->rbPayoffDate,
                                        framePrintBy->rbReceiptNbr, framePrintBy->rbParcelNbr, framePrintBy->rbOwners})
    QObject::connect(button, &QRadioButton::clicked, this, [this] { UpdateUI(); });
  // Totals by date need the accounting date as the second sort key, so choosing them selects it.
  // UpdateUI enforces the other direction and falls back to totals by year when that key is
  // changed.
  QObject::connect(rbTotalByDate, &QRadioButton::clicked, this,
                   [this] { SelectText(SortByIncCombo[1], "Accounting Date"); });
  edtEndTaxYear->installEventFilter(this);
  PrepareDialog();
}

// Entering an empty end year copies the begin year into it, so a single-year filter needs one
// entry. The copied text is selected, so typing replaces it. An end year already filled in is left
// alone.
bool TJXDeliquentBillsFilterForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtEndTaxYear && event->type() == QEvent::FocusIn && edtEndTaxYear->text().isEmpty() &&
      !edtBeginTaxYear->text().isEmpty()) {
    edtEndTaxYear->setText(edtBeginTaxYear->text());
    edtEndTaxYear->selectAll();
  }
  // The event is passed on even after the copy, so the edit still receives its focus.
  return TVNSTabbedFilterForm::eventFilter(watched, event);
}

// The order of steps matters. FOptions is stored first because the later steps read it, the pages
// are shown or hidden before LoadLists, which skips a hidden page, and the reset comes last
// because it needs the filled lists and the default sort order.
void TJXDeliquentBillsFilterForm::ApplyOptions(const TDeliquentBillsFilterOptions& options,
                                               const TStringList& criteria) {
  FOptions = options;
  ShowPage(tbsAuthority, options.ShowAuthorityTab);
  frameAuthority->ByTaxYears = options.ShowAuthorityTab;
  ShowPage(tbsPaymentMethods, options.ShowPaymentTypesTab);
  // The fixed date and period order is shown on this page too, so that option brings the page up
  // by itself.
  ShowPage(OrderTabSheet, options.ShowOrderTab || options.OrderDatePeriod);
  ShowPage(tbsSelection, options.ShowSelectionTab);
  frameSelectBy->SetShowAllZeroLines(false);
  frameSelectBy->SetShowResQualAg(options.ShowResQualAg);
  pnlSubTotals->setVisible(options.ShowSubTotals);
  ckbToPrinter->setVisible(!options.HidePrintToPrinter);
  framePrintBy->IncludeAllTypes = options.IncludeAll;
  framePrintBy->DefaultNameCategory = options.DefaultToTBillName ? "TBill" : "Owner";
  LoadLists();
  const std::string order = criteria.Values("DEFAULTSORTORDER");
  if (!order.empty()) SetDefaultSortOrder(order);
  SetSpecificControlsInitialStates();
}

void TJXDeliquentBillsFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  FilterPageControl->setCurrentWidget(FOptions.ShowAuthorityTab ? tbsAuthority : tbsGeneral);
  edtBeginTaxYear->setFocus();
  UpdateUI();
}

void TJXDeliquentBillsFilterForm::LoadLists() {
  const bool open = Storage() != nullptr;
  // Keeps the text of the entry that means no particular unit; SaveFilterInformation compares
  // against it.
  FAllUnitsText = filter_controls::LoadTaxUnitChoices(*cbTaxUnit, open);
  framePaymentTypes->Clear();
  // With the page hidden or no database open, the payment list stays empty and no query is made.
  if (!open || !PageShown(tbsPaymentMethods)) return;
  filter_controls::LoadPaymentMethods(*framePaymentTypes);
}

// Tries three sources in turn: the tax year of the user's default period, then the year of the
// database's date, then CurrentYear when no database is open. A period that is blank, not found or
// without a positive year falls through to the next source.
int TJXDeliquentBillsFilterForm::DefaultYear() const {
  int year = 0;
  const std::string period = Trim(TQvUserOptions().GetDefaultTaxPeriod());
  if (Storage() != nullptr && !period.empty()) {
    TViewTaxperiods* rows = Storage()->TViewTaxperiods_ByCreateSQL(" from view_taxperiods where taxperiod = " +
                                                                   TSystaxperiodDomain_AsSqlString(period));
    if (rows && rows->Count() > 0) year = rows->GetItem(0)->GetTaxyear();
  }
  if (year > 0) return year;
  return Storage() != nullptr ? DecodeDate(Storage()->CurrentDate()).year : CurrentYear();
}

// Blank or unreadable text gives 0, which callers pass on as the year.
int TJXDeliquentBillsFilterForm::YearOf(const QLineEdit* edit) {
  int64_t year = 0;
  return TryParseInteger(TrimmedText(edit), year) ? static_cast<int>(year) : 0;
}

// Resets every control, then applies the default sort order and the default years. The first part
// runs with FUpdating set, so clearing the edits and boxes does not trigger UpdateUI or a reload
// of the sort boxes.
void TJXDeliquentBillsFilterForm::SetSpecificControlsInitialStates() {
  FUpdating = true;
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  edtBeginTaxYear->clear();
  edtEndTaxYear->clear();
  cbTaxUnit->setCurrentIndex(0);
  framePrintBy->SetInitialStates();
  rbTotalByYear->setChecked(true);
  FTotalsLocked = false;
  for (TTestQorRadioButtonv3* button : {rbTotalByYear, rbTotalByDate, rbNoTotal}) button->setEnabled(true);
  for (int sort = 0; sort < 3; ++sort)
    if (SortByIncCombo[sort]->count() > 0) SortByIncCombo[sort]->setCurrentIndex(0);
  // Must be cleared before the sort boxes load, because each load ends in UpdateUI, which returns
  // at once while the flag is set.
  FUpdating = false;
  for (int sort = 0; sort < 3; ++sort) LoadSortByItems(sort);
  if (!DefaultSortOrder().empty()) {
    TStringList pieces;
    Split(DefaultSortOrder(), ";", pieces);
    // Works from left to right because each choice decides the next box's entries. With "TAXYEAR;
    // parcelnbr" the second piece becomes PARCELNBR and selects Parcel Number, and the reload then
    // drops that entry from the third box. A key the box does not offer is skipped and its current
    // choice stays.
    for (int sort = 0; sort < 3 && sort < pieces.Count(); ++sort) {
      const std::string key = UpperCase(Trim(pieces[sort]));
      const int index = SortByIncCombo[sort]->KeyValues().IndexOf(key);
      if (index >= 0) SortByIncCombo[sort]->setCurrentIndex(index);
      LoadSortByItems(sort);
    }
  }
  const int year = DefaultYear();
  const int serverYear = Storage() != nullptr ? DecodeDate(Storage()->CurrentDate()).year : CurrentYear();
  // Without further options the range ends with the year before the current one and has no
  // beginning: in 2024 the end year is 2023. The two options below overwrite this with
  // DefaultYear, for both years or for the end alone.
  edtEndTaxYear->setText(QString::number(serverYear - 1));
  if (FOptions.DefaultBothToCurrent) {
    edtBeginTaxYear->setText(QString::number(year));
    edtEndTaxYear->setText(QString::number(year));
  }
  if (FOptions.DefaultEndToCurrent) edtEndTaxYear->setText(QString::number(year));
  SelectText(framePrintBy->cbNameCat, FOptions.DefaultToTBillName ? "TBill" : "Owner");
  frameSelectBy->SetInitialStates();
  frameAuthority->SetInitialStates();
  if (PageShown(tbsPaymentMethods)) framePaymentTypes->SetInitialStates();
  UpdateUI();
}

std::string TJXDeliquentBillsFilterForm::SortText(int sort) const {
  return Trim(SortByIncCombo[sort]->Text());
}

// Replaces a box's entries and choice with its signals blocked. Without the blocker, clearing and
// refilling would call LoadSortByItems again from inside itself.
void TJXDeliquentBillsFilterForm::SetSortItems(int sort, const std::vector<TSortItem>& items, int selected,
                                               bool readOnly) {
  TQORTestCustomComboBox* combo = SortByIncCombo[sort];
  const QSignalBlocker blocker(combo);
  combo->Clear();
  for (const TSortItem& item : items) combo->AddItemValuePair(item.Caption, item.Key);
  combo->setCurrentIndex(selected);
  combo->SetReadOnly(readOnly);
}

// Refills the sort boxes after a change in box sort, counted from 0. Two options replace the
// scheme: one offers parcel or owner in the first box only, the other fixes the whole order.
// Otherwise the first box is always the tax year, the second is a free choice unless fixed to the
// tax period, and the third and fourth follow from the box before them.
void TJXDeliquentBillsFilterForm::LoadSortByItems(int sort) {
  const std::vector<TSortItem> none = {{NoSort, "<NONE>"}};
  if (FOptions.ParcelOwnerSort) {
    // Filled only when the entries are not there yet, so a later call keeps the user's choice.
    if (SortByIncCombo[0]->IndexOfText("Parcel Number") < 0)
      SetSortItems(0, {{"Parcel Number", "PARCELNBR"}, {"Owner Name", "OWNERSORTNAME"}}, 0, false);
    for (int i = 1; i < 4; ++i) SetSortItems(i, none, 0, true);
  } else if (FOptions.OrderDatePeriod) {
    SetSortItems(0, {{"Accounting Date", "ACCOUNTINGDATE"}}, 0, true);
    SetSortItems(1, {{"Tax Period", "TAXPERIOD"}}, 0, true);
    SetSortItems(2, {{"Receipt Number", "UIRECEIPTNBR"}}, 0, true);
    SetSortItems(3, none, 0, true);
    ShowPage(OrderTabSheet, true);
  } else {
    if (sort == 0 || SortByIncCombo[0]->count() == 0) SetSortItems(0, {{"Tax Year", "TAXYEAR"}}, 0, true);
    if (FOptions.SortByTaxPeriod) {
      SetSortItems(1, {{"Tax Period", "TAXPERIOD"}}, 0, true);
    } else if (SortByIncCombo[1]->count() == 0 || SortByIncCombo[1]->IndexOfText("Receipt Number") < 0) {
      // Reached only while the box lacks these entries, for the same reason: refilling would reset
      // the choice to Receipt Number.
      SetSortItems(1,
                   {{"Receipt Number", "UIRECEIPTNBR"},
                    {"Accounting Date", "ACCOUNTINGDATE"},
                    {"Payoff Date", "PAYOFFDATE"},
                    {"Payer Name", "RECEIPTNAME1"},
                    {"Parcel Number", "PARCELNBR"},
                    {"Owner Name", "OWNERSORTNAME"},
                    {"Tax Bill Name", "TBILLSORTNAME"}},
                   0, false);
    }
    // A change in the third box must not refill that box, or the new choice would be lost.
    if (sort <= 1) {
      const std::string second = SortText(1);
      if (second == "Receipt Number") {
        // After the receipt number no further key is offered, so this box holds the empty entry
        // alone and the fourth does too.
        SetSortItems(2, none, 0, false);
      } else {
        std::vector<TSortItem> third;
        if (second != "Parcel Number") third.push_back({"Parcel Number", "PARCELNBR"});
        if (second != "Payer Name") third.push_back({"Payer Name", "RECEIPTNAME1"});
        third.push_back({"Receipt Number", "UIRECEIPTNBR"});
        if (second != "Owner Name") third.push_back({"Owner Name", "OWNERSORTNAME"});
        if (second != "Tax Bill Name") third.push_back({"Tax Bill Name", "TBILLSORTNAME"});
        // The default is a position, not a key. After Accounting Date, entry 2 is Receipt Number;
        // after Parcel Number one earlier entry is missing, so entry 2 is Owner Name.
        SetSortItems(2, third, 2, false);
      }
    }
    // Read after the third box may have been refilled, so the fourth follows its new choice. Only
    // the three name keys get a further key, with Receipt Number, entry 1, as the default.
    const std::string third = SortText(2);
    if (third == "Payer Name" || third == "Owner Name" || third == "Tax Bill Name")
      SetSortItems(3, {{"Parcel Number", "PARCELNBR"}, {"Receipt Number", "UIRECEIPTNBR"}}, 1, false);
    else
      SetSortItems(3, none, 0, false);
  }
  UpdateUI();
}

// Brings the dependent controls in line with the current input. The changes made here raise
// signals that lead back to this method, so FUpdating turns those nested calls into no-ops.
void TJXDeliquentBillsFilterForm::UpdateUI() {
  if (FUpdating) return;
  FUpdating = true;
  TVNSTabbedFilterForm::UpdateUI();
  framePrintBy->EnableControls();
  const int begin = YearOf(edtBeginTaxYear);
  const int end = YearOf(edtEndTaxYear);
  frameAuthority->SetBeginTaxYear(begin);
  frameAuthority->SetEndTaxYear(end);
  // Two blank years do not count as the same year, so an open range keeps its totals.
  const bool sameYear =
      TrimmedText(edtBeginTaxYear) == TrimmedText(edtEndTaxYear) && !TrimmedText(edtBeginTaxYear).empty();
  // With a single year, such as 2023 to 2023, totals are set to None and locked. When the years
  // part again, the choice returns to Year, but only on the first pass after the lock; later
  // passes leave the user's own choice, None included, untouched.
  if (sameYear) {
    rbNoTotal->setChecked(true);
  } else if (FTotalsLocked) {
    rbTotalByYear->setChecked(true);
  }
  FTotalsLocked = sameYear;
  for (TTestQorRadioButtonv3* button : {rbTotalByYear, rbTotalByDate, rbNoTotal}) button->setEnabled(!sameYear);
  // The date total holds only while the second sort key is the accounting date.
  if (rbTotalByDate->isChecked() && SortText(1) != "Accounting Date") rbTotalByYear->setChecked(true);
  FUpdating = false;
}

// Pages that are not shown write no lines, so their criteria are absent rather than empty.
void TJXDeliquentBillsFilterForm::GetSpecificControlsValues(TStringList& lines) {
  framePrintBy->GetSpecificControlsValues(lines);
  if (PageShown(tbsSelection)) frameSelectBy->GetSpecificControlsValues(lines);
  if (PageShown(tbsAuthority)) frameAuthority->GetSpecificControlsValues(lines);
  if (PageShown(tbsPaymentMethods))
    lines.Add("RPT_PAYTYPES=" +
              (framePaymentTypes->GetDoSelected() ? framePaymentTypes->GetSelectedKeyValuesNoQuote() : std::string()));
}

// The sort choices are read first because the first reload refills the later boxes. Each is then
// put back in order, second, third, fourth, with a reload in between so that the next box offers
// the right entries before its text is looked up. A text no longer offered leaves that box at its
// default.
void TJXDeliquentBillsFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  const std::string second = SortText(1);
  const std::string third = SortText(2);
  const std::string fourth = SortText(3);
  LoadSortByItems(0);
  SelectText(SortByIncCombo[1], second);
  LoadSortByItems(1);
  SelectText(SortByIncCombo[2], third);
  LoadSortByItems(2);
  SelectText(SortByIncCombo[3], fourth);
  framePrintBy->SetSpecificControlsValues(lines);
  if (PageShown(tbsSelection)) frameSelectBy->SetSpecificControlsValues(lines);
  if (PageShown(tbsAuthority)) frameAuthority->SetSpecificControlsValues(lines);
}

// Hands the filter back in two forms: criteria gets the scraped text lines, options.Criteria the
// typed values. Both are cleared first, so nothing from an earlier run remains.
void TJXDeliquentBillsFilterForm::SaveFilterInformation(TDeliquentBillsFilterOptions& options, TStringList& criteria) {
  // Runs before the scrape, so whatever these exit steps change in the frame is included in the
  // lines.
  framePrintBy->RunOnExitevents();
  DoScreenScrape();
  criteria.Clear();
  for (int i = 0; i < shScreenContents.Count(); ++i) criteria.Add(shScreenContents[i]);
  TQVRptDeliquentBillsSearchCriteria& c = options.Criteria;
  c.Clear();
  c.BeginTaxYear = YearOf(edtBeginTaxYear);
  c.EndTaxYear = YearOf(edtEndTaxYear);
  const std::string unit = Trim(cbTaxUnit->Text());
  if (unit != FAllUnitsText) c.TaxUnit = unit;
  c.BeginAccountingDate = framePrintBy->edtBeginAcntDate->GetDate();
  c.EndAccountingDate = framePrintBy->edtEndAcntDate->GetDate();
  c.BeginPayoffDate = framePrintBy->edtBeginPayoffDate->GetDate();
  c.EndPayoffDate = framePrintBy->edtEndPayoffDate->GetDate();
  c.BeginReceiptNbr = TrimmedText(framePrintBy->edtBeginReceiptNbr);
  c.EndReceiptNbr = TrimmedText(framePrintBy->edtEndReceiptNbr);
  c.SetBeginparcelnbr(TypedParcelNbr(*framePrintBy->edtBeginParcelNbr));
  c.SetEndparcelnbr(TypedParcelNbr(*framePrintBy->edtEndParcelNbr));
  // None chosen (the box left blank): the owner's name.
  c.NameCategory = framePrintBy->cbNameCat->ItemIndex() < 0 ? std::string() : framePrintBy->cbNameCat->GetKeyValue();
  c.BeginName = TrimmedText(framePrintBy->edtBeginOwnerName);
  c.EndName = TrimmedText(framePrintBy->edtEndOwnerName);
  // 0 stands for partly paid, 1 for paid in full and 2 for neither button chosen.
  c.YetDueStatus = framePrintBy->rbPartialPay->isChecked() ? 0 : framePrintBy->rbPaidInFull->isChecked() ? 1 : 2;
  c.User = TrimmedText(framePrintBy->edtUser1);
  c.Regular = framePrintBy->ckbRegular->isChecked();
  c.BoardOfReview = framePrintBy->ckbBOR->isChecked();
  c.Split = framePrintBy->ckbSplit->isChecked();
  c.Other = framePrintBy->ckbOther->isChecked();
  // The chosen payment methods reach the deposit slip's condition.
  if (PageShown(tbsPaymentMethods)) c.PaymentMethodIDs = criteria.Values("RPT_PAYTYPES");
}

// The controls are saved back after Cancel as well, so options and criteria change either way and
// the caller must go by the returned value.
bool ShowJXDeliquentBillsFilterForm(TDeliquentBillsFilterOptions& options, TStringList& criteria) {
  TJXDeliquentBillsFilterForm dialog;
  dialog.ApplyOptions(options, criteria);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.SaveFilterInformation(options, criteria);
  return ok;
}
