/*
 * Turns the typed dates, receipt numbers, parcel and tax period into a WHERE clause and hands it
 * to the related Tax Receipts screen. A plain search builds the clause from the edits, while the
 * advanced search takes it from a filter callback and copies that filter's values back into the
 * edits. Both keep it in FLastWhere, without the receipt type, and FilterWithoutFocus sends that
 * same text again without reading the edits. An edit by the user sets FChanged and clears the
 * screen's list; a search that reaches the screen resets the flag.
 */
#include "cashiering/screens/tax_receipt_quick_search_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashiering/screens/period_search_controls.h"
#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_quick_search_sql.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/search_filters.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Registered during static initialisation; the lambda puts off the construction, so no form exists
// until one is asked for.
const TFormClassRegistration receiptQuickSearchRegistration(
    "TQVTaxReceiptsQuickSearchForm", [] { return std::make_unique<TQVTaxReceiptsQuickSearchForm>(); });

void PackReceiptEdit(QLineEdit* edit) {
  const std::string packed = PackReceiptNbr(ToLatin1(edit->text()));
  // Writes only a real difference, because setText moves the cursor to the end and drops the undo
  // history. It does not emit textEdited, so packing does not count as a change of the criteria.
  if (packed != ToLatin1(edit->text())) edit->setText(ToQString(packed));
}

// The null date (01/01/0100) given for a date stands for no date.
std::string WithoutNullDate(const std::string& value) {
  const std::string typed = Trim(value);
  TDateTime date = 0;
  // The text comparisons come first, and the parsed date is looked at only when parsing succeeded.
  // Text that is no date is returned as it was given, so it stays visible in the edit; "
  // 01/01/0100 " is trimmed for the comparison and gives empty text.
  const bool isNull = typed == DateToString(NullDate) || typed == "01/01/0100" ||
                      (TryTypedTextToDate(typed, CurrentYear(), date) && IsNullDate(date));
  return isNull ? std::string() : value;
}

}  // namespace

TQVTaxReceiptsQuickSearchForm::TQVTaxReceiptsQuickSearchForm(QWidget* parent) : TVNSQuickSearchForm(parent) {
  setObjectName(QStringLiteral("QVTaxReceiptsQuickSearchForm"));
  QWidget* panel = QuickSearchGradient;
  edtBeginAcntDate = new TQORCalendarEdit(panel);
  edtBeginAcntDate->setObjectName(QStringLiteral("edtBeginAcntDate"));
  edtEndAcntDate = new TQORCalendarEdit(panel);
  edtEndAcntDate->setObjectName(QStringLiteral("edtEndAcntDate"));
  edtBeginReceiptNbr = NewUpperCaseEdit(panel, "edtBeginReceiptNbr");
  edtEndReceiptNbr = NewUpperCaseEdit(panel, "edtEndReceiptNbr");
  edtParcelNbr = NewPartialParcelNbrEdit(panel, "edtParcelNbr");
  const TPeriodSearchCombos periodCombos = NewPeriodSearchCombos(panel);
  cbSeason = periodCombos.Season;
  cbYear = periodCombos.Year;

  auto* layout = new QGridLayout(panel);
  layout->addWidget(new QLabel(QStringLiteral("Accounting Date Range"), panel), 0, 0, 1, 2);
  layout->addWidget(edtBeginAcntDate, 1, 0);
  layout->addWidget(edtEndAcntDate, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Receipt Number Range"), panel), 2, 0, 1, 2);
  layout->addWidget(edtBeginReceiptNbr, 3, 0);
  layout->addWidget(edtEndReceiptNbr, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("Parcel Number"), panel), 4, 0, 1, 2);
  layout->addWidget(edtParcelNbr, 5, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Tax Period"), panel), 6, 0, 1, 2);
  layout->addWidget(cbSeason, 7, 0);
  layout->addWidget(cbYear, 7, 1);
  // An empty last row takes the spare height, so the criteria stay together at the top.
  layout->setRowStretch(8, 1);
  setTabOrder(edtBeginAcntDate, edtEndAcntDate);
  setTabOrder(edtEndAcntDate, edtBeginReceiptNbr);
  setTabOrder(edtBeginReceiptNbr, edtEndReceiptNbr);
  setTabOrder(edtEndReceiptNbr, edtParcelNbr);
  setTabOrder(edtParcelNbr, cbSeason);
  setTabOrder(cbSeason, cbYear);
  setTabOrder(cbYear, btnSearch);

  btnSearch->setDefault(true);
  // The filter's presence is tested here once, at construction; btnAdvancedClick looks again
  // before it calls the filter.
  OfferAdvanced(static_cast<bool>(ReceiptSearchFilter()));
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });

  // textEdited reports typing but not setText, so dates and numbers filled in by code do not mark
  // the criteria as changed. The casts give the list one element type.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(edtBeginAcntDate), static_cast<QLineEdit*>(edtEndAcntDate),
                          edtBeginReceiptNbr, edtEndReceiptNbr, static_cast<QLineEdit*>(edtParcelNbr)})
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  // Unlike textEdited, editTextChanged also reports texts set by code, so setting a different tax
  // period through SetTaxPeriod runs MarkChanged.
  for (QComboBox* combo : {cbSeason, cbYear})
    connect(combo, &QComboBox::editTextChanged, this, [this] { MarkChanged(); });
  for (QLineEdit* edit : {edtBeginReceiptNbr, edtEndReceiptNbr})
    connect(edit, &QLineEdit::editingFinished, this, [edit] { PackReceiptEdit(edit); });
  UpdateParcelNbrEditMask();
  // Comes last, so that nothing done during the setup counts as a change by the user.
  FChanged = false;
}

// Defined here because the header only declares TTblSyTempDataBusinessRules, and the unique_ptr
// needs the complete type to delete it.
TQVTaxReceiptsQuickSearchForm::~TQVTaxReceiptsQuickSearchForm() = default;

void TQVTaxReceiptsQuickSearchForm::btnAdvancedClick() {
  Validate();
  auto* screen = dynamic_cast<TQVTaxReceiptForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the receipts quick search is not the Tax Receipts screen");
  const TReceiptSearchFilter& filter = ReceiptSearchFilter();
  if (!filter) return;
  // Made at the first use and kept with FAdvancedCriteria for the life of the form, so the filter
  // gets the same two objects each time it is opened.
  if (!FKeyLists) FKeyLists = std::make_unique<TTblSyTempDataBusinessRules>();
  bool filtersChanged = false;
  // When the filter returns false, the edits, the last clause and the screen stay as they are.
  if (!filter(FAdvancedCriteria, FKeyLists.get(), filtersChanged)) return;
  edtBeginAcntDate->setText(ToQString(FAdvancedCriteria.Values("EDTBEGINACNTDATE")));
  edtEndAcntDate->setText(ToQString(FAdvancedCriteria.Values("EDTENDACNTDATE")));
  edtBeginReceiptNbr->setText(ToQString(FAdvancedCriteria.Values("EDTBEGINRECEIPTNBR")));
  edtEndReceiptNbr->setText(ToQString(FAdvancedCriteria.Values("EDTENDRECEIPTNBR")));
  // No parcel is read back from the filter's criteria, so an older one must not stay on show
  // beside a clause that was not built from it.
  edtParcelNbr->clear();
  const std::string period = FAdvancedCriteria.Values("CBTAXPERIOD");
  // The first character is the season and the next two are the year: "S24" gives "S" and "24", "S"
  // alone gives an empty year, and empty text empties both.
  cbSeason->setEditText(ToQString(period.substr(0, 1)));
  cbYear->setEditText(ToQString(period.size() > 1 ? period.substr(1, 2) : std::string()));
  const std::string where = Trim(FAdvancedCriteria.Values("SQL"));
  // An empty clause becomes a condition that is true for every row, so the screen still gets valid
  // SQL.
  FLastWhere = where.empty() ? std::string("1=1") : where;
  screen->SetSearchWhere(FLastWhere);
  // Filling the period combos may have run MarkChanged, so the flag is reset only after the edits
  // are filled and the screen has its clause.
  FChanged = false;
}

void TQVTaxReceiptsQuickSearchForm::MarkChanged() {
  FChanged = true;
  // The rows on the screen no longer answer to the criteria shown, so they are removed.
  ClearRelatedFormListView();
}

void TQVTaxReceiptsQuickSearchForm::RunOnExitevents() {
  // Numbers set by code raise no editingFinished, so they are packed here before a search reads
  // them.
  PackReceiptEdit(edtBeginReceiptNbr);
  PackReceiptEdit(edtEndReceiptNbr);
}

TTaxReceiptSearchCriteria TQVTaxReceiptsQuickSearchForm::Criteria() const {
  TTaxReceiptSearchCriteria criteria;
  criteria.BeginAcntDate = ToLatin1(edtBeginAcntDate->text());
  criteria.EndAcntDate = ToLatin1(edtEndAcntDate->text());
  criteria.BeginReceiptNbr = ToLatin1(edtBeginReceiptNbr->text());
  criteria.EndReceiptNbr = ToLatin1(edtEndReceiptNbr->text());
  // displayText keeps the mask's blanks, which text would drop, so the typed characters keep their
  // positions. The blank parcel number goes along with it for comparison.
  criteria.ParcelNbr = ToLatin1(edtParcelNbr->displayText());
  criteria.BlankParcelNbr = gGlobalSysOption.GetBlankParcelNbr();
  criteria.Season = ToLatin1(cbSeason->currentText());
  criteria.Year = TaxPeriodYearOf(cbYear);
  return criteria;
}

void TQVTaxReceiptsQuickSearchForm::CreateSQL(std::string& sql) {
  RunOnExitevents();
  // Packing has to come before Criteria reads the edits. If building the clause throws, FLastWhere
  // still holds the previous one; the receipt type goes only into the text handed back.
  FLastWhere = BuildTaxReceiptSearchWhere(Criteria());
  sql = WithTaxReceiptType(FLastWhere, FReceiptType);
}

void TQVTaxReceiptsQuickSearchForm::btnSearchClick() {
  Validate();
  auto* screen = dynamic_cast<TQVTaxReceiptForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the receipts quick search is not the Tax Receipts screen");
  std::string sql;
  try {
    CreateSQL(sql);
  } catch (const EConvertError& error) {
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  } catch (const EVNSBRException& error) {
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Both error paths return before this, so after a failed search the screen keeps its earlier
  // clause and FChanged stays as it was. The screen is given the clause without the receipt type.
  screen->SetSearchWhere(FLastWhere);
  FChanged = false;
}

void TQVTaxReceiptsQuickSearchForm::FilterWithoutFocus() {
  Validate();
  auto* screen = dynamic_cast<TQVTaxReceiptForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the receipts quick search is not the Tax Receipts screen");
  // FChanged is left alone, because edits made since the last search are not part of this clause.
  screen->SetSearchWhere(FLastWhere);
}

void TQVTaxReceiptsQuickSearchForm::UpdateParcelNbrEditMask() {
  SetPartialParcelNbrMask(edtParcelNbr);
}

void TQVTaxReceiptsQuickSearchForm::ClearFilterParameters() {
  SetParcelNbr("");
  // Emptying a filled period runs MarkChanged through the combos, which also clears the screen's
  // list; dates and receipt numbers are not touched.
  SetTaxPeriod("");
}

std::string TQVTaxReceiptsQuickSearchForm::GetParcelNbr() const {
  return GetPartialParcelNbr(ToLatin1(edtParcelNbr->displayText()), gGlobalSysOption.GetBlankParcelNbr());
}
void TQVTaxReceiptsQuickSearchForm::SetParcelNbr(std::string value) {
  ShowParcelNbr(*edtParcelNbr, value);
}
std::string TQVTaxReceiptsQuickSearchForm::GetTaxPeriod() const {
  // Joins both parts in the form SetTaxPeriod splits, so "S" and "24" give "S24".
  return Trim(ToLatin1(cbSeason->currentText()) + TaxPeriodYearOf(cbYear));
}
void TQVTaxReceiptsQuickSearchForm::SetTaxPeriod(std::string value) {
  cbSeason->setEditText(ToQString(value.substr(0, 1)));
  cbYear->setEditText(ToQString(value.size() > 1 ? value.substr(1, 2) : std::string()));
}
std::string TQVTaxReceiptsQuickSearchForm::GetBeginAcntDate() const {
  return ToLatin1(edtBeginAcntDate->text());
}
void TQVTaxReceiptsQuickSearchForm::SetBeginAcntDate(std::string value) {
  edtBeginAcntDate->setText(ToQString(WithoutNullDate(value)));
}
std::string TQVTaxReceiptsQuickSearchForm::GetEndAcntDate() const {
  return ToLatin1(edtEndAcntDate->text());
}
void TQVTaxReceiptsQuickSearchForm::SetEndAcntDate(std::string value) {
  edtEndAcntDate->setText(ToQString(WithoutNullDate(value)));
}

const TPropTable& TQVTaxReceiptsQuickSearchForm::PropTable() const {
  using Form = TQVTaxReceiptsQuickSearchForm;
  // Built at the first call and shared by all instances; the accessors are bound at compile time.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &Form::GetParcelNbr, &Form::SetParcelNbr>("parcelnbr"),
      MakeProp<TPropKind::String, &Form::GetTaxPeriod, &Form::SetTaxPeriod>("taxperiod"),
      MakeProp<TPropKind::String, &Form::GetBeginAcntDate, &Form::SetBeginAcntDate>("beginacntdate"),
      MakeProp<TPropKind::String, &Form::GetEndAcntDate, &Form::SetEndAcntDate>("endacntdate"),
  };
  static const TPropTable table("TQVTaxReceiptsQuickSearchForm", nullptr, properties);
  return table;
}
