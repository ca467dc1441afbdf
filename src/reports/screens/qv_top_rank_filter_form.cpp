/*
 * Gathers the settings of a ranking report: owner count, rank value, tax year, value source and
 * four key lists. The constructor builds a single page, then LoadYears and LoadLists fill it from
 * storage before PrepareDialog runs. FYears backs the year box, the default year and the check
 * that years exist at all. On OK, accept validates the year and may ask about tentative values;
 * ShowTopRankReportForm then scrapes the dialog and hands the lines to the caller.
 */
#include "reports/screens/qv_top_rank_filter_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_propertytypes.h"
#include "framework/screens/combo_routines.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/screens/filter_page_builder.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "reports/screens/filter_controls.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

using filter_controls::ListFrame;
using filter_controls::Radio;

// Ties a criteria line name to the frame holding its keys, so that reset, save and restore share
// one table and cannot disagree about a name.
struct TTopRankList {
  const char* Name;
  TQorListBoxFilterTopFrame* TQVTopRankReportFilterForm::*Frame;
};

const TTopRankList TopRankLists[] = {{"Filter_SchoolList", &TQVTopRankReportFilterForm::frameSchoolDist},
                                     {"Filter_PropTypeList", &TQVTopRankReportFilterForm::framePropTypes},
                                     {"Filter_TaxUnitList", &TQVTopRankReportFilterForm::frameTaxUnits},
                                     {"Filter_VillageList", &TQVTopRankReportFilterForm::frameVillages}};

}  // namespace

TQVTopRankReportFilterForm::TQVTopRankReportFilterForm(QWidget* parent)
    : TVNSTabbedFilterForm("TQVTopRankReportFilterForm", parent) {
  setWindowTitle(QStringLiteral("Report Filter"));
  edtNbrofOwners = new TQORTestCurrencyEditv3;
  edtNbrofOwners->setObjectName(QStringLiteral("edtNbrofOwners"));
  edtNbrofOwners->SetDecimalPlaces(0);
  edtNbrofOwners->SetShowDollarSign(false);
  edtNbrofOwners->SetMaxLength(12);
  cbRankBy = new TQORTestCustomComboBox;
  cbRankBy->setObjectName(QStringLiteral("cbRankBy"));
  for (const char* item : {"Acres", "Assessed Value", "Equalized Value", "Taxable Value"})
    cbRankBy->AddItemValuePair(item, item);
  cbRankBy->SetText("Taxable Value");
  cbTaxYear = new TQORTestCustomComboBox;
  cbTaxYear->setObjectName(QStringLiteral("cbTaxYear"));
  if (cbTaxYear->lineEdit()) cbTaxYear->lineEdit()->setMaxLength(4);
  auto* values = new QGroupBox;
  rbMarchBOR = Radio(values, "Use Certified Value", "rbMarchBOR");
  rbTBillValue = Radio(values, "Use Tax Bill Value", "rbTBillValue");
  auto* valuesLayout = new QVBoxLayout(values);
  valuesLayout->addWidget(rbMarchBOR);
  valuesLayout->addWidget(rbTBillValue);
  frameTaxUnits = ListFrame("frameTaxUnits", "Selected Tax Units", "All Tax Units");
  frameSchoolDist = ListFrame("frameSchoolDist", "Selected School Districts", "All School Districts");
  frameVillages = ListFrame("frameVillages", "Selected Villages", "All Villages");
  framePropTypes = ListFrame("framePropTypes", "Selected Property Types", "All Property Types");
  // Going through the table also covers any list added to it later.
  for (const TTopRankList& list : TopRankLists) (this->*list.Frame)->QuoteKeys = false;
  ckbPrintAllZero = new TTestQorCheckBoxv3(QStringLiteral("Print All Zero Lines"));
  ckbPrintAllZero->setObjectName(QStringLiteral("ckbPrintAllZero"));

  auto* general = new QWidget;
  auto* grid = new QGridLayout(general);
  auto label = [](const char* caption, QWidget* buddy) {
    auto* shown = new QLabel(QString::fromLatin1(caption));
    shown->setBuddy(buddy);
    return shown;
  };
  grid->addWidget(label("Number of Owners to Count:", edtNbrofOwners), 0, 0);
  grid->addWidget(edtNbrofOwners, 0, 1);
  grid->addWidget(label("Rank By:", cbRankBy), 1, 0);
  grid->addWidget(cbRankBy, 1, 1);
  grid->addWidget(label("Tax Year:", cbTaxYear), 2, 0);
  grid->addWidget(cbTaxYear, 2, 1);
  // The value group spans rows 0 to 2 beside the three labelled fields. Below it, the unit and
  // village frames take columns 0 and 1 and the other two frames take column 2.
  grid->addWidget(values, 0, 2, 3, 1);
  grid->addWidget(frameTaxUnits, 3, 0, 1, 2);
  grid->addWidget(frameSchoolDist, 3, 2);
  grid->addWidget(frameVillages, 4, 0, 1, 2);
  grid->addWidget(framePropTypes, 4, 2);
  tbsGeneral = TFilterPageBuilder(*this).Add("tbsGeneral", "&General", general);
  ShowPage(OrderTabSheet, false);
  // Inserted before the last item of the outer layout, so the check box sits outside the tab
  // pages.
  if (auto* outer = qobject_cast<QBoxLayout*>(layout())) outer->insertWidget(outer->count() - 1, ckbPrintAllZero);

  // The years have to be loaded before PrepareDialog, since the initial states pick the default
  // year from FYears.
  LoadYears();
  LoadLists();
  // The lambda reads FDefaultRankBy when the box is left, not when the signal is connected, so the
  // assignment at the end of the constructor is seen.
  connect(cbRankBy, &TQORTestCustomComboBox::OnExit, this, [this] {
    IsComboBoxValid(cbRankBy, "This is not a valid choice. Please choose one from the drop down.", FDefaultRankBy);
  });
  PrepareDialog();
  FDefaultRankBy = "Taxable Value";
}

void TQVTopRankReportFilterForm::LoadYears() {
  // Holds back the combo's signals until the method returns, so listeners do not react to the
  // clearing, to each added year or to the selection.
  const QSignalBlocker blocker(cbTaxYear);
  cbTaxYear->Clear();
  FYears.Clear();
  if (Storage() != nullptr) LoadAssessmentYears(FYears, nullptr, "", false, false, false, true);
  for (int i = 0; i < FYears.Count(); ++i) cbTaxYear->AddItemValuePair(FYears[i], FYears[i]);
  std::vector<std::string> years;
  for (int i = 0; i < FYears.Count(); ++i) years.push_back(FYears[i]);
  // The default year depends on the storage's current date and the years offered. Without storage
  // the text is empty and the box has no entries.
  const std::string chosen = Storage() != nullptr ? TopRankDefaultYear(Storage()->CurrentDate(), years) : "";
  filter_controls::SelectText(cbTaxYear, chosen);
}

// Each list is loaded and handed to its frame before the shared captions and keys are used again.
// Without storage all four frames are filled from empty lists.
void TQVTopRankReportFilterForm::LoadLists() {
  const bool open = Storage() != nullptr;
  TStringList captions;
  TStringList keys;
  if (open) LoadTaxUnits(&captions, &keys);
  filter_controls::FillFrame(*frameTaxUnits, captions, keys);
  if (open) LoadVillages(&captions, &keys);
  filter_controls::FillFrame(*frameVillages, captions, keys);
  if (open) LoadSchoolDistricts(&captions, &keys);
  filter_controls::FillFrame(*frameSchoolDist, captions, keys);
  // Property types are appended one by one below, so the school districts must go first or they
  // would show up in the property type frame.
  captions.Clear();
  keys.Clear();
  TViewPropertytypes* types = open ? Storage()->TViewPropertytypes_ByCreateAll() : nullptr;
  // A null types pointer, as when no storage is open, makes the loop run zero times.
  for (int i = 0; types != nullptr && i < types->Count(); ++i) {
    captions.Add(types->GetItem(i)->GetDescription());
    keys.Add(types->GetItem(i)->GetPropertytype());
  }
  filter_controls::FillFrame(*framePropTypes, captions, keys);
}

void TQVTopRankReportFilterForm::FormStartupActionExecute() {
  TVNSTabbedFilterForm::FormStartupActionExecute();
  if (!YearsLoaded()) {
    MsgDlg(NoYearsMessage, mtInformation, TMsgDlgButtons{mbOK}, 0);
    // Queued, so the rejection happens once control is back in the event loop and not in the
    // middle of startup. The dialog then ends as cancelled and ShowTopRankReportForm returns
    // false.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
    return;
  }
  FilterPageControl->setCurrentWidget(tbsGeneral);
  edtNbrofOwners->setFocus();
}

// Restores the defaults: 15 owners, the default rank value, reset lists, no zero lines, and the
// value source and year taken from the settings and storage.
void TQVTopRankReportFilterForm::SetSpecificControlsInitialStates() {
  TVNSTabbedFilterForm::SetSpecificControlsInitialStates();
  edtNbrofOwners->SetIntegerValue(15);
  // FDefaultRankBy is still empty while the constructor has not finished, hence the fallback to
  // the same text.
  cbRankBy->SetText(FDefaultRankBy.empty() ? "Taxable Value" : FDefaultRankBy);
  for (const TTopRankList& list : TopRankLists) (this->*list.Frame)->SetInitialStates();
  ckbPrintAllZero->setChecked(false);
  if (Storage() != nullptr) {
    // The user's default unit is applied after the frames were reset; the other way round the
    // reset would come last. A blank default leaves the unit frame in its initial state.
    const std::string unit = TQvUserOptions().GetDefaultTaxUnit();
    if (!Trim(unit).empty()) frameTaxUnits->SetSelectedKeyValues(unit);
  }
  // Certified values are the default without storage; otherwise the system option decides. If it
  // returns false, the tax bill button is checked and the saved line becomes FILTER_GETMBOR=N.
  const bool certified = Storage() == nullptr || TCachedSysOption().GetTaxBillCalcUsingMBOR();
  rbMarchBOR->setChecked(certified);
  rbTBillValue->setChecked(!certified);
  std::vector<std::string> years;
  for (int i = 0; i < FYears.Count(); ++i) years.push_back(FYears[i]);
  if (Storage() != nullptr) filter_controls::SelectText(cbTaxYear, TopRankDefaultYear(Storage()->CurrentDate(), years));
}

// Writes the four key lists, the trimmed year and the value source as Y for certified or N for tax
// bill.
void TQVTopRankReportFilterForm::GetSpecificControlsValues(TStringList& lines) {
  for (const TTopRankList& list : TopRankLists)
    lines.Add(std::string(list.Name) + "=" + (this->*list.Frame)->GetSelectedKeyValues());
  lines.Add("CBTAXYEAR=" + Trim(cbTaxYear->Text()));
  lines.Add(std::string("FILTER_GETMBOR=") + (rbMarchBOR->isChecked() ? "Y" : "N"));
}

// All frames are reset before any keys are applied, so a selection left from before does not mix
// with the restored one. The year and value source lines are not read here.
void TQVTopRankReportFilterForm::SetSpecificControlsValues(const TStringList& lines) {
  for (const TTopRankList& list : TopRankLists) (this->*list.Frame)->SetInitialStates();
  for (const TTopRankList& list : TopRankLists) (this->*list.Frame)->SetSelectedKeyValues(lines.Values(list.Name));
}

void TQVTopRankReportFilterForm::UpdateUI() {
  TVNSTabbedFilterForm::UpdateUI();
  // Comes after the base call so that it overrides whatever state the base class gave the button.
  OKButton->setEnabled(true);
}

// Collects the keys of the units the report would cover and asks whether any is in a tentative
// cycle for the year. A year that is not a number answers false.
bool TQVTopRankReportFilterForm::AnyTentativeUnits() const {
  int64_t year = 0;
  if (!TryParseInteger(Trim(cbTaxYear->Text()), year)) return false;
  TStringList units;
  const bool selectedOnly = frameTaxUnits->GetDoSelected();
  // Item i of the list box belongs to key i, and the loop stops at the shorter of the two. With
  // keys 001, 002 and 003 and only the second selected, units holds 002; if the frame is not
  // limited to selected items, it holds all three.
  for (int i = 0; i < frameTaxUnits->lbItems->count() && i < frameTaxUnits->GetListKeyValues().Count(); ++i)
    if (!selectedOnly || frameTaxUnits->lbItems->item(i)->isSelected()) units.Add(frameTaxUnits->GetListKeyValues()[i]);
  return AnyUnitsInTenativeCycle(static_cast<int>(year), units);
}

// Each failed check returns without calling the base class, which leaves the dialog open for
// correction. The blank year is tested first so that it gets its own message and the focus.
void TQVTopRankReportFilterForm::accept() {
  if (Trim(cbTaxYear->Text()).empty()) {
    MsgDlg(NoTaxYearMessage, mtInformation, TMsgDlgButtons{mbOK}, 0);
    cbTaxYear->setFocus();
    return;
  }
  // Only an assessment year of the list has values to rank.
  if (!ValueYearListed(cbTaxYear)) return;
  // The conditions run from left to right, so the unit lookup is skipped for users who may view
  // tentative values, and the question appears only if a considered unit is affected. Any answer
  // but Yes keeps the dialog open.
  if (!cbTaxYear->isHidden() && !Permits_ViewTentValues() && AnyTentativeUnits() &&
      MsgDlg(TentativeQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  TVNSTabbedFilterForm::accept();
}

bool ShowTopRankReportForm(TStringList& criteria, bool showZeroLines, bool hidePrinter) {
  TQVTopRankReportFilterForm dialog;
  dialog.ckbPrintAllZero->setVisible(showZeroLines);
  dialog.ckbToPrinter->setVisible(!hidePrinter);
  // Cancelling leaves the caller's criteria as they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  // Must run before the copy, because it refreshes shScreenContents from the widgets, which still
  // exist after exec returns.
  dialog.DoScreenScrape();
  criteria = dialog.shScreenContents;
  return true;
}
