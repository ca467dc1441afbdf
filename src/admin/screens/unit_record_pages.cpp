/*
 * Supplies the record pages for tax units and for villages, and the dialog that asks for tax
 * periods. UnitFields describes the form, ReadRecords turns view rows into records of column name
 * and text, and WriteRecord passes such a record back to storage. The base page does the editing
 * in between and calls CheckShown before it takes over what is on screen. The tax unit page also
 * holds treasurer lines in FPendingControlRows until the next apply, when WriteWithRecords copies
 * them into the unit's control rows.
 */
#include "admin/screens/unit_record_pages.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QListWidget>

#include "admin/rules/unit_record_rules.h"
#include "admin/screens/panel_helpers.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/column_values.h"
#include "ground/values/tdatetime.h"
#include "data/models/rows/taxunitcontrol.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_villages.h"
#include "parcels/screens/contact_edit_frames.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/small_dialogs.h"
#include "ui/widgets/latin1_text.h"
#include "ui/controls/read_only_buttons.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "data/storage/storage.h"
#include "foundation/services/files/local_clock.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

const TFormClassRegistration UnitRecordPageRegistrations[] = {
    PanelRegistration<TQVTaxUnitPanelForm>("TQVTaxUnitPanelForm"),
    PanelRegistration<TQVVillagePanelForm>("TQVVillagePanelForm"),
};

// The two masks lay a number out differently: the phone mask has a space after the area code and a
// run of extra places at the end, the fax mask has neither.
const char* const PhoneMask = "\\(999\\) 999-9999cccccccccccc;1; ";
const char* const FaxMask = "!\\(999\\)999-9999;1; ";

// The server's year; the computer's while no database is open.
std::string SummerSettlementCaption() {
  // RequiredStorage is asked only when a database is open. On a day in 2024 the caption reads
  // "2024 Summer Settlement".
  const TDateTime today = TaxDatabaseOpen() ? RequiredStorage().CurrentDate() : foundation_clock::LocalNow();
  return std::to_string(DecodeDate(today).year) + " Summer Settlement";
}

// The fields of a tax unit, or of a village: the same but for the name's
// column, the rate's caption and the tax-unit-only fields.
std::vector<TCodeField> UnitFields(bool taxUnit) {
  // The caption is worked out once, when the page is built, and keeps its year for as long as the
  // page lives.
  const std::string summer = SummerSettlementCaption();
  std::vector<TCodeField> fields = {
      {taxUnit ? "UNITNAME" : "VILLAGENAME", "edtUnitName", taxUnit ? "Unit Name:" : "Village Name:",
       TCodeField::fkEdit, 30}};
  // Each choice pairs the caption with the letter kept in the record: "City" is kept as "C".
  if (taxUnit)
    fields.push_back({"UNITTYPE", "cbUnitType", "Unit Type:", TCodeField::fkCombo, 0, "Y", "N",
                      {{"Township", "T"}, {"City", "C"}}});
  fields.push_back({"STATECODE", "edtStateCode", "State Code:", TCodeField::fkEdit, 2});
  if (taxUnit) {
    fields.push_back({"PROPERTYADDRDEFAULT", "edtPropertyAddressDefault", "Property Address City, State Zip:",
                      TCodeField::fkUpper, 40});
    fields.push_back({"EXCLUDEFROMADDRVERIFICATIONYN", "ckbExcludeFromAddrVerification",
                      "No Property Address Verifications", TCodeField::fkCheck});
  }
  fields.push_back({"CALCULATESBILLSYN", "ckbCalculatesBills", "Calculates Bills", TCodeField::fkCheck});
  fields.push_back({"SUMMERSETTLEMENTYN", "ckbSummerSettlement", summer, TCodeField::fkCheck});
  fields.push_back({"COMBINESPECSYN", "ckbCombineSpecs", "Settlement Import: Combine Dup Specials",
                    TCodeField::fkCheck});
  // The yes and no values are lower case here, unlike the "Y" and "N" given with the unit type and
  // the phone fields.
  if (taxUnit)
    fields.push_back({"RETAINSETCOLLECTFEEYN", "ckbRetainCollectFee", "Retain SET Collection Fee",
                      TCodeField::fkCheck, 0, "y", "n"});
  fields.push_back({"DEFAULTADMINFEERATE", "edtAdminFeeRate", taxUnit ? "Admin Default Rate:" : "Default Rate:",
                    TCodeField::fkRate, 4});
  fields.push_back({"DEFAULTMINADMIN", "edtDefaultAdminFee", "Min Fee $:", TCodeField::fkMoney, 13});
  fields.push_back({"PHONE_NUMBER", "edtPhoneNbr", "Phone:", TCodeField::fkPhone, 0, "Y", "N", {}, PhoneMask});
  fields.push_back({"FAX_NUMBER", "edtFaxNbr", "Fax:", TCodeField::fkPhone, 0, "Y", "N", {}, FaxMask});
  // The second column.
  fields.push_back({"TREASURER", "memTreasurer", "Treasurer", TCodeField::fkLines});
  // A lines field carries the name without a number, while the record holds its text in four
  // columns, ASSESSOR_1 to ASSESSOR_4; TREASURER works the same way.
  fields.push_back({"ASSESSOR", "memAssessor", "Assessor", TCodeField::fkLines});
  // The limit of 256 is also the length UnitRecord cuts the stored comments to; change both
  // together.
  fields.push_back({"COMMENTS", "memComments", "Comments:", TCodeField::fkMemo, 256});
  fields.push_back({"EMAIL_ADDRESS", "edtEmail", "Email:", TCodeField::fkEdit, 60});
  fields.push_back({"REVENUE_SHARING_CODE", "edtRevenueSharingCode",
                    taxUnit ? "Revenue Sharing Code" : "Revenue Sharing Code:", TCodeField::fkEdit, 6});
  return fields;
}

// The columns both views have, from one row.
template <class TRow>
TCodeRecord UnitRecord(const TRow& row) {
  // The template fits both row types because their getters have the same names. The code, the name
  // and the tax-unit-only columns are added by each ReadRecords. Rates and amounts travel as text
  // and are turned back into numbers by Money.
  return {{"STATECODE", row.GetStatecode()},
          {"EXCLUDEFROMADDRVERIFICATIONYN", row.GetExcludefromaddrverificationyn()},
          {"CALCULATESBILLSYN", row.GetCalculatesbillsyn()},
          {"SUMMERSETTLEMENTYN", row.GetSummersettlementyn()},
          {"COMBINESPECSYN", row.GetCombinespecsyn()},
          {"DEFAULTADMINFEERATE", row.GetDefaultadminfeerate().ToString()},
          {"DEFAULTMINADMIN", row.GetDefaultminadmin().ToString()},
          {"TREASURER_1", row.GetTreasurer1()},
          {"TREASURER_2", row.GetTreasurer2()},
          {"TREASURER_3", row.GetTreasurer3()},
          {"TREASURER_4", row.GetTreasurer4()},
          {"ASSESSOR_1", row.GetAssessor1()},
          {"ASSESSOR_2", row.GetAssessor2()},
          {"ASSESSOR_3", row.GetAssessor3()},
          {"ASSESSOR_4", row.GetAssessor4()},
          {"COMMENTS", CutText(row.GetComments(), 256)},
          {"PHONE_NUMBER", row.GetPhonenumber()},
          {"FAX_NUMBER", row.GetFaxnumber()},
          {"EMAIL_ADDRESS", row.GetEmailAddress()},
          {"REVENUE_SHARING_CODE", row.GetRevenueSharingCode()}};
}

Currency Money(const TCodeRecord& record, const char* column) {
  // Used for the rate and for the dollar amount alike. A column missing from the record makes at()
  // throw, so a record must have its fee columns before it is written.
  return RateOfText(record.at(column));
}

// Default rates below zero are refused for every record written, and for
// the one shown when the clerk leaves it (with the focus on its box).
void CheckUnitDefaults(const TCodeRecord& record, bool taxUnit, TCodeRecordForm* shown = nullptr) {
  const auto refusal = UnitDefaultsBelowZero(record.at("DEFAULTADMINFEERATE"), record.at("DEFAULTMINADMIN"), taxUnit);
  if (!refusal) return;
  // WriteRecord passes no form, since the record being written need not be the one on screen; then
  // only the message is raised.
  if (shown != nullptr)
    if (QWidget* control = shown->Control(refusal->Column)) control->setFocus();
  throw EVNSBRException(refusal->Message);
}

void CheckShownUnitDefaults(TCodeRecordForm& form, bool taxUnit) {
  // The form is stored into a scratch record, so the check sees what is typed now while the page's
  // list still holds the old values.
  TCodeRecord shown;
  form.Store(shown);
  CheckUnitDefaults(shown, taxUnit, &form);
}

}  // namespace

TVNSSelectTaxPeriodForm::TVNSSelectTaxPeriodForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TVNSSelectTaxPeriodForm");
  setWindowTitle("Select Tax Periods");
  resize(260, 202);
  auto* layout = new QVBoxLayout(this);
  frameTaxPeriods = new TQorListBoxFilterTopFrame(this);
  frameTaxPeriods->setObjectName("frameTaxPeriods");
  // SaveData hands the keys on as plain period codes, and WriteWithRecords compares them with a
  // row's tax period.
  frameTaxPeriods->QuoteKeys = false;
  frameTaxPeriods->rbAll->setText("All Tax Periods");
  frameTaxPeriods->rbSelected->setText("Selected Tax Periods");
  layout->addWidget(frameTaxPeriods, 1);
  layout->addLayout(NewOKCancelRow(*this, btnOK, btnCancel));
}

void TVNSSelectTaxPeriodForm::LoadData() {
  TStringList codes;
  // Only the codes are loaded, and each serves as both the item shown and its key.
  LoadTaxPeriods(nullptr, &codes);
  frameTaxPeriods->Clear();
  for (int i = 0; i < codes.Count(); ++i) frameTaxPeriods->AddItemValuePair(codes[i], codes[i]);
  frameTaxPeriods->SetInitialStates();
  // A click, unlike setChecked, also emits clicked. The dialog therefore opens on "Selected Tax
  // Periods", and OK without a choice is refused in done.
  frameTaxPeriods->rbSelected->click();
}

std::vector<std::string> TVNSSelectTaxPeriodForm::SaveData() {
  std::vector<std::string> periods;
  // An empty result stands for every period. After Cancel it can also be empty with "Selected Tax
  // Periods" on, so the result means something only after OK.
  if (!frameTaxPeriods->GetDoSelected()) return periods;
  const TStringList& keys = frameTaxPeriods->GetSelectedKeysList();
  for (int i = 0; i < keys.Count(); ++i) periods.push_back(keys[i]);
  return periods;
}

void TVNSSelectTaxPeriodForm::done(int result) {
  // Returning without the base call keeps the dialog open. Only OK is checked; Cancel passes with
  // nothing chosen. Without this check an empty selection would reach the caller as "all periods".
  if (result == QDialog::Accepted && frameTaxPeriods->GetDoSelected() &&
      Trim(frameTaxPeriods->GetSelectedKeyValues()).empty()) {
    MsgDlg("You must either select all tax periods or the individual tax periods you wish to change.", mtError,
           TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TQorSecondaryForm::done(result);
}

bool ShowTaxPeriodsForm(std::vector<std::string>& periods) {
  TVNSSelectTaxPeriodForm form;
  form.LoadData();
  const bool ok = form.exec() == QDialog::Accepted;
  // The list is overwritten on Cancel as well, so the caller must look at the returned value
  // before using it.
  periods = form.SaveData();
  return ok;
}

TQVTaxUnitPanelForm::TQVTaxUnitPanelForm()
    : TQVUnitRecordPanel("TQVTaxUnitPanelForm", "Tax Units", "TAXUNIT", "Tax Unit:", UnitFields(true)) {
  InvalidCodeMessage = "This is not a valid tax unit record. Please enter a valid record from the drop down.";
  DuplicateCodeMessage = "This Tax Unit code is already defined.  Please enter a different tax unit code.";
  // Choosing a code from the list moves to that record on this page; the village page does not
  // call this.
  SelectByCode();
  btnUpdateTUCs = new QPushButton("&Update TUCs", btnNew->parentWidget());
  btnUpdateTUCs->setObjectName("btnUpdateTUCs");
  // The button goes right after Delete and before the stretch: New is at 0 and Delete at 1, so it
  // is inserted at 2.
  ButtonRow->insertWidget(ButtonRow->indexOf(btnDelete) + 1, btnUpdateTUCs);
  connect(btnUpdateTUCs, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { btnUpdateTUCsClick(); }); });
}

std::vector<TCodeRecord> TQVTaxUnitPanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  // The order by code matters: SaveShown finds a record's place by a binary search in this list.
  // Unit "000" never enters the list, so it cannot be shown or changed here.
  TViewTaxunits* rows = RequiredStorage().TViewTaxunits_ByCreateSQL(
      "from View_TaxUnits WHERE TaxUnit <> " + TSystaxunitcodeDomain_AsSqlString("000") + " Order by TaxUnit");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxunit& row = *rows->GetItem(i);
    TCodeRecord record = UnitRecord(row);
    record["TAXUNIT"] = row.GetTaxunit();
    record["UNITNAME"] = row.GetUnitname();
    record["UNITTYPE"] = row.GetUnittype();
    record["PROPERTYADDRDEFAULT"] = row.GetPropertyaddrdefault();
    record["RETAINSETCOLLECTFEEYN"] = row.GetRetainsetcollectfeeyn();
    records.push_back(std::move(record));
  }
  return records;
}

void TQVTaxUnitPanelForm::CheckShown() {
  // Reads the box itself, because SaveShown calls this before the form is stored into the record.
  // The cast relies on UnitFields(true) having made this field a line edit.
  if (!ValidPropertyAddress(ToLatin1(static_cast<QLineEdit*>(Form->Control("PROPERTYADDRDEFAULT"))->text())))
    throw EVNSBRException(InvalidPropertyAddress);
  CheckShownUnitDefaults(*Form, true);
}

void TQVTaxUnitPanelForm::DeleteRecord(const std::string& code) {
  // Reached from the apply work only; until then a delete is just a code kept by the base page.
  RequiredStorage().TaxunitsD(code);
}

void TQVTaxUnitPanelForm::WriteRecord(const TCodeRecord& r) {
  // Checked again here because SaveShown(false), used when a code is picked from the list, puts a
  // record into the list without CheckShown.
  CheckUnitDefaults(r, true);
  // A record with no unit type is written as "T", a township.
  const std::string unitType = r.at("UNITTYPE").empty() ? "T" : r.at("UNITTYPE");
  // The arguments go by position and nearly all are text, so two swapped columns would still
  // compile. The order differs from that of VillagesIu.
  RequiredStorage().TaxunitsIu(r.at("TAXUNIT"), r.at("UNITNAME"), Money(r, "DEFAULTADMINFEERATE"),
                             Money(r, "DEFAULTMINADMIN"), r.at("EXCLUDEFROMADDRVERIFICATIONYN"), unitType,
                             r.at("STATECODE"), r.at("TREASURER_1"), r.at("TREASURER_2"), r.at("TREASURER_3"),
                             r.at("TREASURER_4"), r.at("ASSESSOR_1"), r.at("ASSESSOR_2"), r.at("ASSESSOR_3"),
                             r.at("ASSESSOR_4"), r.at("COMMENTS"), r.at("CALCULATESBILLSYN"),
                             r.at("SUMMERSETTLEMENTYN"), UpperCase(r.at("PROPERTYADDRDEFAULT")), r.at("PHONE_NUMBER"),
                             r.at("FAX_NUMBER"), r.at("EMAIL_ADDRESS"), r.at("COMBINESPECSYN"),
                             r.at("REVENUE_SHARING_CODE"), r.at("RETAINSETCOLLECTFEEYN"));
}

void TQVTaxUnitPanelForm::btnUpdateTUCsClick() {
  // Lines over the limits are refused before the dialog opens, not after the periods were chosen.
  Form->CheckLimits();
  std::vector<std::string> periods;
  if (!ShowTaxPeriodsForm(periods)) return;
  const std::vector<std::string> lines = Form->Lines("TREASURER");
  const std::string unit = Trim(ToLatin1(cbCode->currentText()));
  if (lines.empty() || unit.empty()) return;
  // One entry is kept for each unit, so a second click replaces the first: unit 010 with 2023 and
  // then with 2024 leaves only 2024 waiting.
  FPendingControlRows[unit] = {periods, FourLines(lines)};
}

void TQVTaxUnitPanelForm::WriteWithRecords() {
  // Runs inside the apply work, after the unit records are written. The entries are cleared in
  // Applied, which an apply that fails does not reach, so they wait for the next try.
  if (FPendingControlRows.empty()) return;
  TStorage& storage = RequiredStorage();
  for (const auto& [unit, pending] : FPendingControlRows) {
    TTaxunitcontrol* rows =
        storage.TTaxunitcontrol_ByCreateFilter("TaxUnit = " + TSystaxunitcodeDomain_AsSqlString(unit));
    for (int i = 0; i < rows->Count(); ++i) {
      TCustomTaxunitcontrol& row = *rows->GetItem(i);
      // An empty period list takes every row. With 2023 and 2024 chosen, a row of 2022 is skipped.
      if (!pending.Periods.empty() &&
          std::find(pending.Periods.begin(), pending.Periods.end(), row.GetTaxperiod()) == pending.Periods.end())
        continue;
      // Each line is set only where it differs, so a row that already has all four lines is left
      // untouched.
      if (row.GetSendpaymentto1() != pending.Lines[0]) row.SetSendpaymentto1(pending.Lines[0]);
      if (row.GetSendpaymentto2() != pending.Lines[1]) row.SetSendpaymentto2(pending.Lines[1]);
      if (row.GetSendpaymentto3() != pending.Lines[2]) row.SetSendpaymentto3(pending.Lines[2]);
      if (row.GetSendpaymentto4() != pending.Lines[3]) row.SetSendpaymentto4(pending.Lines[3]);
    }
  }
  // One call after the loops writes the changed rows of all the units, as part of the work already
  // under way.
  storage.WriteUpdatesInWork();
}

TQVVillagePanelForm::TQVVillagePanelForm()
    : TQVUnitRecordPanel("TQVVillagePanelForm", "Villages", "VILLAGECODE", "Village Code:", UnitFields(false)) {
  // With this set, New passes a failed check on to the error handler instead of quietly staying on
  // the record.
  NewRaisesChecks = true;
  DuplicateCodeMessage = "This Village code is already defined.  Please enter a different village code.";
  EscapeInMemosCancels();
}

std::vector<TCodeRecord> TQVVillagePanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  // Ordered by code for the same reason as the tax units: the base page searches the list by code.
  TViewVillages* rows = RequiredStorage().TViewVillages_ByCreateSQL("from View_Villages Order by VillageCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewVillage& row = *rows->GetItem(i);
    TCodeRecord record = UnitRecord(row);
    record["VILLAGECODE"] = row.GetVillagecode();
    record["VILLAGENAME"] = row.GetVillagename();
    records.push_back(std::move(record));
  }
  return records;
}

void TQVVillagePanelForm::DeleteRecord(const std::string& code) {
  RequiredStorage().VillagesD(code);
}

void TQVVillagePanelForm::CheckShown() {
  CheckShownUnitDefaults(*Form, false);
}

void TQVVillagePanelForm::WriteRecord(const TCodeRecord& r) {
  // Repeats the check for records that were saved without CheckShown.
  CheckUnitDefaults(r, false);
  // The village form has no field for EXCLUDEFROMADDRVERIFICATIONYN and a new record starts with
  // its code alone; at() finds the column because StoringShown sets it at every save.
  RequiredStorage().VillagesIu(r.at("VILLAGECODE"), r.at("VILLAGENAME"), r.at("STATECODE"), r.at("TREASURER_1"),
                             r.at("TREASURER_2"), r.at("TREASURER_3"), r.at("TREASURER_4"), r.at("ASSESSOR_1"),
                             r.at("ASSESSOR_2"), r.at("ASSESSOR_3"), r.at("ASSESSOR_4"), r.at("COMMENTS"),
                             r.at("CALCULATESBILLSYN"), Money(r, "DEFAULTADMINFEERATE"), Money(r, "DEFAULTMINADMIN"),
                             r.at("EXCLUDEFROMADDRVERIFICATIONYN"), r.at("SUMMERSETTLEMENTYN"), r.at("PHONE_NUMBER"),
                             r.at("FAX_NUMBER"), r.at("EMAIL_ADDRESS"), r.at("COMBINESPECSYN"),
                             r.at("REVENUE_SHARING_CODE"));
}
