/*
 * Turns a parcel number, a denial year and an owner name into an SQL condition and sets it as the
 * filter of the related denial screen. Search checks the input, has CreateSQL build the condition
 * and hands it over, with or without focusing the list. The advanced dialog takes another path and
 * supplies a finished condition itself. Editing an input clears the related list, so old results
 * do not stand beside new criteria.
 */
#include "taxperiods/screens/denial_bills_quick_search_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/screens/combo_routines.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "reports/rules/denials/denial_filter_options.h"
#include "taxperiods/rules/denial_bill_search.h"
#include "taxperiods/screens/denial_bills_form.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The denial screen returns the same string from QSFormClassName, so both must be changed
// together.
const TFormClassRegistration gDenialQuickSearchClass(
    "TVNSManagePAQuickSearchForm", [] { return std::make_unique<TVNSManagePAQuickSearchForm>(); });

// Uses textEdited, which setText does not emit, so the handler does not call itself. Since setText
// moves the cursor to the end, its place is saved and restored; otherwise typing in the middle of
// a name would jump.
QLineEdit* UpperCaseEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int cursor = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(cursor);
  });
  return edit;
}

}  // namespace

TVNSManagePAQuickSearchForm::TVNSManagePAQuickSearchForm(QWidget* parent) : TVNSQuickSearchForm(parent) {
  setObjectName(QStringLiteral("VNSManagePAQuickSearchForm"));
  setWindowTitle(QStringLiteral("Denial Bills Quick Search"));
  QWidget* panel = QuickSearchGradient;
  edtParcelNbr = NewPartialParcelNbrEdit(panel, "edtParcelNbr");
  cbDenialYear = new TQORTestCustomComboBox(panel);
  cbDenialYear->setObjectName(QStringLiteral("cbDenialYear"));
  edtOwnerName = UpperCaseEdit(panel, "edtOwnerName", 40);
  auto* layout = new QGridLayout(panel);
  const std::pair<const char*, QWidget*> rows[] = {
      {"Parcel Number", edtParcelNbr}, {"Denial Year", cbDenialYear}, {"Owner Name", edtOwnerName}};
  // Each caption and its input take a row of their own: captions on 0, 2 and 4, inputs on 1, 3 and
  // 5. The counter ends at 6, the row that takes up the spare height.
  int row = 0;
  for (const auto& [caption, input] : rows) {
    auto* label = new QLabel(QString::fromLatin1(caption), panel);
    label->setBuddy(input);
    layout->addWidget(label, row++, 0);
    layout->addWidget(input, row++, 0);
  }
  layout->setRowStretch(row, 1);
  btnAdvanced->setText(QStringLiteral("Ad&vanced"));
  // Advanced is offered only if a filter dialog has been set by the time this form is built.
  OfferAdvanced(static_cast<bool>(DenialsFilterDialog()));
  connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
  btnSearch->setDefault(true);

  TStringList years;
  LoadTaxPeriodYears(nullptr, nullptr, &years, "D");
  // The blank first entry means no year chosen; DenialYear returns 0 for it.
  cbDenialYear->AddItemValuePair("", "");
  for (int i = 0; i < years.Count(); ++i) cbDenialYear->AddItemValuePair(years[i], years[i]);
  cbDenialYear->setCurrentIndex(0);

  // Connected after the years are loaded, so filling the combo box does not clear the list. The
  // edits react to typing only, while the year also reacts to index changes made in code.
  connect(edtParcelNbr, &QLineEdit::textEdited, this, [this] { ClearRelatedFormListView(); });
  connect(edtOwnerName, &QLineEdit::textEdited, this, [this] { ClearRelatedFormListView(); });
  connect(cbDenialYear, &QComboBox::currentIndexChanged, this, [this] { ClearRelatedFormListView(); });
}

TVNSManagePAQuickSearchForm::~TVNSManagePAQuickSearchForm() = default;

// Input, related screen and dialog are checked before anything changes, and a cancelled dialog
// leaves the criteria and the list untouched.
void TVNSManagePAQuickSearchForm::btnAdvancedClick() {
  Validate();
  auto* screen = dynamic_cast<TVNSManagePAForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the denial quick search is not the denials screen");
  const TDenialsFilterDialog& dialog = DenialsFilterDialog();
  if (!dialog) return;
  // Made on first use and then kept, so later openings of the dialog work with the same key list
  // object.
  if (!FKeyLists) FKeyLists = std::make_unique<TTblSyTempDataBusinessRules>();
  TVNSManagePAFilterInputOptions input;
  input.Caption = "Filter";
  input.ShowPrintToPrinter = false;
  input.ShowOrderTab = false;
  input.ShowAllZeroLines = false;
  input.ShowPayoffDates = false;
  input.KeyListRules = FKeyLists.get();
  TVNSManagePAFilterOutputOptions output;
  if (!dialog(input, output)) return;
  edtParcelNbr->clear();
  edtOwnerName->clear();
  cbDenialYear->SetText(output.DenialYear);
  // Comes last because setting the year above can change the combo box index, which clears the
  // related list.
  screen->SetFilterAndFocusList(output.WhereSQL);
}

// The display text includes the mask's blanks, so an untouched edit is recognised by comparing it
// with the blank parcel number. Anything else is cut down to its typed part.
std::string TVNSManagePAQuickSearchForm::ParcelNbr() const {
  const std::string typed = ToLatin1(edtParcelNbr->displayText());
  const std::string blank = gGlobalSysOption.GetBlankParcelNbr();
  if (Trim(typed).empty() || typed == blank) return {};
  return GetPartialParcelNbr(typed, blank);
}

// An entry with key "2019" gives 2019; the blank entry gives 0. Keys must be numeric, as std::stoi
// throws otherwise.
int TVNSManagePAQuickSearchForm::DenialYear() const {
  const std::string key = KeyValueForComboBox(cbDenialYear);
  return key.empty() ? 0 : std::stoi(key);
}

// Builds the condition twice: once for all bills, kept as the last criteria, and once with the
// chosen status for the caller. A result of "1=1" restricts nothing, so it is kept as an empty
// string.
void TVNSManagePAQuickSearchForm::CreateSQL(std::string& sql) {
  const std::string parcel = ParcelNbr();
  const std::string owner = edtOwnerName->text().toStdString();
  FLastCriteria = DenialBillsFilter(parcel, owner, DenialYear(), dsAllBills);
  if (FLastCriteria == "1=1") FLastCriteria.clear();
  sql = DenialBillsFilter(parcel, owner, DenialYear(), FStatus);
}

// Needs the denial screen as related form and raises an assertion otherwise. The focus choice
// matters to callers: the status combo box passes false so that the user stays on it.
void TVNSManagePAQuickSearchForm::Search(bool focusList) {
  Validate();
  auto* screen = dynamic_cast<TVNSManagePAForm*>(RelatedForm());
  if (!screen) throw EAssertionFailed("The related form of the denial quick search is not the denials screen");
  std::string sql;
  CreateSQL(sql);
  if (focusList)
    screen->SetFilterAndFocusList(sql);
  else
    screen->SetFilter(sql);
}
