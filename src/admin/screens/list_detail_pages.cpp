#include "admin/screens/list_detail_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "admin/rules/bound_exists.h"
#include "admin/rules/property_class_move.h"
#include "admin/screens/panel_helpers.h"
#include "ui/controls/key_value_combo.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/rows/landusecodes.h"
#include "data/models/rows/paymentmethods.h"
#include "data/models/rows/taxrolltypes.h"
#include "data/models/views/view_classes.h"
#include "data/models/views/view_taxesdisburseto.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/payments/payment_method.h"

namespace {

const TFormClassRegistration ListDetailPageRegistrations[] = {
    PanelRegistration<TQVPropertyClassesPanelForm>("TQVPropertyClassesPanelForm"),
    PanelRegistration<TQVPaymentMethodPanelForm>("TQVPaymentMethodPanelForm"),
    PanelRegistration<TQVSysPrefDisburseToPanelForm>("TQVSysPrefDisburseToPanelForm"),
    PanelRegistration<TQVTaxRollTypePanelForm>("TQVTaxRollTypePanelForm"),
    PanelRegistration<TQVLandUseCodesPanelForm>("TQVLandUseCodesPanelForm"),
};

constexpr int32_t EveryRow = 2147483647;

using TItems = std::vector<std::pair<std::string, std::string>>;

// Each roll type's description with its code as key.
TItems RollTypeItems(std::map<std::string, std::string>* allowLease) {
  TItems items;
  if (!TaxDatabaseOpen()) return items;
  TTaxrolltypes* rows = RequiredStorage().TTaxrolltypes_ByCreateFirstPage(EveryRow, "", "Description");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomTaxrolltype& row = *rows->GetItem(i);
    items.emplace_back(row.GetDescription(), row.GetTaxrollcode());
    if (allowLease) (*allowLease)[row.GetTaxrollcode()] = row.GetAllowlease();
  }
  return items;
}

// The classes not converted on import: the code, three blanks and the description, cut to 31.
TItems LoadNonForcedPropertyClass() {
  TItems items;
  if (!TaxDatabaseOpen()) return items;
  TViewClasses* rows = RequiredStorage().TViewClasses_ByCreateFirstPage(
      EveryRow,
      "((ALTERNATECONVERTCLASS is null) or (ALTERNATECONVERTCLASS = '')) and (FORCESTATEEQUIVALENTCLASSYN <> 'Y')",
      "propertyclass");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewClasse& row = *rows->GetItem(i);
    items.emplace_back(CutText(row.GetPropertyclass() + "   " + row.GetClassDesc(), 31), row.GetPropertyclass());
  }
  return items;
}

std::vector<TCodeField> ClassFields() {
  return {{"PROPERTYCLASS", "edtPropClass", "Property Class", TCodeField::fkUpper, 3},
          {"CLASSDESC", "edtPropClassDesc", "Description", TCodeField::fkEdit, 25},
          {"STATECLASS", "edtStateClass", "State Equiv:", TCodeField::fkUpper, 3},
          {"STATEDESC", "edtStateClassDesc", "State Description", TCodeField::fkEdit, 25},
          {"TAXROLLCODE", "cbRollType", "Roll Type", TCodeField::fkCombo, 0, "Y", "N", RollTypeItems(nullptr)},
          {"PROPERTYTYPE", "rgPropertyType", "Property Type", TCodeField::fkRadio, 0, "Y", "N",
           {{"Real", "R"}, {"Personal", "P"}, {"Exempt", "E"}}},
          {"RETIREDYN", "ckRetired", "Retired Property Class", TCodeField::fkCheck},
          {"EXCLUDEFROMTAXBILLSYN", "ckNoTaxBills", "No Tax Bills", TCodeField::fkCheck},
          {"EXCLUDEFROMPUBLICVIEWYN", "ckNoWebExport", "No Web Export", TCodeField::fkCheck},
          {"LEASEHOLDIMPROVEMENTYN", "ckLeaseHold", "Lease Hold Improv.", TCodeField::fkCheck},
          {"BUILDINGSONLEASEDLANDYN", "ckBuildingsLeased", "Buildg Leasd Land", TCodeField::fkCheck},
          {"FORCESTATEEQUIVALENTCLASSYN", "ckForceState", "Force State Cd", TCodeField::fkCheck},
          {"FORCEALTERNATEYN", "ckForceCounty", "Force County Cd", TCodeField::fkCheck},
          {"ALTERNATECONVERTCLASS", "cbCountyCode", "On Import", TCodeField::fkCombo, 0, "Y", "N",
           LoadNonForcedPropertyClass()},
          {"COMMENTS", "memComments", "Comments", TCodeField::fkMemo, 256}};
}

// The code a class row was read with; empty for a class not stored yet.
constexpr const char* StoredClass = "STOREDCLASS";

std::string StoredClassOf(const TCodeRecord& record) {
  const auto stored = record.find(StoredClass);
  return stored == record.end() ? std::string() : stored->second;
}

constexpr const char* DuplicateClassMessage = "This Class Code is already defined.  Please enter a different class code.";

constexpr const char* DuplicateLandUseMessage =
    "This Land Use Code is already defined.  Please enter a different land use code.";

constexpr const char* RenameClassQuestion =
    "All PARCELS and PARCELVALUES records assigned to this classification will be changed and report summaries will "
    "be affected.  Tax Bills will not be changed.  Do you want to continue with this change?";

QCheckBox* Check(const TCodeRecordForm& form, const char* column) {
  return static_cast<QCheckBox*>(form.Control(column));
}

}  // namespace

int IsValueinListView(const std::string& text, const std::vector<std::string>& items, bool caseBlind) {
  const std::string wanted = caseBlind ? UpperCase(text) : text;
  for (std::size_t i = 0; i < items.size(); ++i)
    if ((caseBlind ? UpperCase(items[i]) : items[i]) == wanted) return static_cast<int>(i);
  return -1;
}

// ---- Property classes

// The flags, the import's class and the comments beside the class's codes:
// the page holds them all.
TQVPropertyClassesPanelForm::TQVPropertyClassesPanelForm()
    : TQVListDetailPanel("TQVPropertyClassesPanelForm", "Property Classes", "PROPERTYCLASS", ClassFields(),
                         "RETIREDYN") {
  RollTypeItems(&FAllowLease);
  CodeReadOnlyInEdit = false;
  cbFilter = new QComboBox(Form);
  cbFilter->setObjectName("cbFilter");
  cbFilter->addItem("ALL");
  for (const auto& [roll, flag] : FAllowLease) cbFilter->addItem(ToQString(roll));
  Form->Layout()->insertRow(0, "Filter:", cbFilter);
  connect(cbFilter, &QComboBox::activated, this, [this] {
    FFiltered = true;
    SyncList();
    ShowItem(0);
  });
  auto* rollType = static_cast<QComboBox*>(Form->Control("TAXROLLCODE"));
  connect(rollType, &QComboBox::currentIndexChanged, this, [this] { CheckForAllowedLease(); });
  for (const char* column : {"LEASEHOLDIMPROVEMENTYN", "BUILDINGSONLEASEDLANDYN"})
    connect(Check(*Form, column), &QCheckBox::clicked, this, [this, column](bool checked) {
      if (!checked) return;
      const char* other = std::string(column) == "LEASEHOLDIMPROVEMENTYN" ? "BUILDINGSONLEASEDLANDYN"
                                                                          : "LEASEHOLDIMPROVEMENTYN";
      Check(*Form, other)->setChecked(false);
    });
  for (const char* column : {"FORCESTATEEQUIVALENTCLASSYN", "FORCEALTERNATEYN"})
    connect(Check(*Form, column), &QCheckBox::clicked, this,
            [this, column] { SetImportOptions(Check(*Form, column)); });
}

std::vector<TCodeRecord> TQVPropertyClassesPanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  TViewClasses* rows = RequiredStorage().TViewClasses_ByCreateSQL(
      "from View_Classes WHERE PropertyClass <> '000' Order by PropertyClass");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewClasse& row = *rows->GetItem(i);
    records.push_back({{"PROPERTYCLASS", row.GetPropertyclass()},
                       {StoredClass, row.GetPropertyclass()},
                       {"STATECLASS", row.GetStateclass()},
                       {"CLASSDESC", row.GetClassDesc()},
                       {"STATEDESC", row.GetStatedesc()},
                       {"RETIREDYN", row.GetRetiredyn()},
                       {"TAXROLLCODE", row.GetTaxrollcode()},
                       {"BUILDINGSONLEASEDLANDYN", row.GetBuildingsonleasedlandyn()},
                       {"LEASEHOLDIMPROVEMENTYN", row.GetLeaseholdimprovementyn()},
                       {"EXCLUDEFROMTAXBILLSYN", row.GetExcludefromtaxbillsyn()},
                       {"PROPERTYTYPE", row.GetPropertytype()},
                       {"COMMENTS", row.GetComments()},
                       {"FORCESTATEEQUIVALENTCLASSYN", row.GetForcestateequivalentclassyn()},
                       {"FORCEALTERNATEYN", Trim(row.GetAlternateconvertclass()).empty() ? "N" : "Y"},
                       {"ALTERNATECONVERTCLASS", row.GetAlternateconvertclass()},
                       {"EXCLUDEFROMPUBLICVIEWYN", row.GetExcludefrompublicviewyn()}});
  }
  return records;
}

std::string TQVPropertyClassesPanelForm::ItemText(const TCodeRecord& record) const {
  if (FFiltered) return record.at("PROPERTYCLASS") + " - " + record.at("CLASSDESC");
  return CutText(record.at("PROPERTYCLASS") + " " + record.at("CLASSDESC"), 29);
}

void TQVPropertyClassesPanelForm::Shown() {
  // No class shown, or a new one: "Real" is checked.
  if (Current() < 0 || Mode() == mNew)
    if (auto* real = Form->Control("PROPERTYTYPE")->findChild<QRadioButton*>("rbR")) real->setChecked(true);
  CheckForAllowedLease();
}

bool TQVPropertyClassesPanelForm::Listed(const TCodeRecord& record) const {
  const std::string filter = Trim(ToLatin1(cbFilter->currentText()));
  return filter == "ALL" || record.at("TAXROLLCODE") == filter;
}

void TQVPropertyClassesPanelForm::CheckEntry(const TCodeRecord& entry) {
  if (entry.at("PROPERTYTYPE").empty())
    Refuse("PROPERTYTYPE", "You must enter a Prop. Type before you may save this record.");
  if (entry.at("TAXROLLCODE").empty()) Refuse("TAXROLLCODE", "You must enter a roll type before you may save this record.");
  if (entry.at("PROPERTYCLASS").empty())
    Refuse("PROPERTYCLASS", "You must enter a property class before you may save this record.");
  if (ClassTaken(entry.at("PROPERTYCLASS"))) Refuse("PROPERTYCLASS", DuplicateClassMessage);
}

bool TQVPropertyClassesPanelForm::ClassTaken(const std::string& code) const {
  if (CodeTaken(code)) return true;
  for (std::size_t row = 0; row < Records().size(); ++row)
    if (!(Mode() == mEdit && static_cast<int>(row) == Current()) && StoredClassOf(Records()[row]) == code) return true;
  return false;
}

bool TQVPropertyClassesPanelForm::AcceptCode(const std::string& code) {
  if (ClassTaken(code)) {
    MsgDlg(DuplicateClassMessage, mtConfirmation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  if (Mode() == mEdit) return MsgDlg(RenameClassQuestion, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
  for (const char* column : {"STATECLASS", "STATEDESC"}) static_cast<QLineEdit*>(Form->Control(column))->clear();
  return true;
}

std::string TQVPropertyClassesPanelForm::DeletedCode(const TCodeRecord& record) const {
  const std::string stored = StoredClassOf(record);
  return stored.empty() ? record.at("PROPERTYCLASS") : stored;
}

void TQVPropertyClassesPanelForm::EditingChanged(bool on) {
  cbFilter->setEnabled(!on);
  CheckForAllowedLease();
  if (on) SetImportOptions(nullptr);
}

void TQVPropertyClassesPanelForm::CheckForAllowedLease() {
  const std::string roll = ChosenKey(static_cast<TQorKeyValueComboBase*>(Form->Control("TAXROLLCODE")));
  const auto found = FAllowLease.find(roll);
  if (found == FAllowLease.end()) return;
  const bool allowed = found->second != "N";
  for (const char* column : {"LEASEHOLDIMPROVEMENTYN", "BUILDINGSONLEASEDLANDYN"}) {
    if (!allowed) Check(*Form, column)->setChecked(false);
    Check(*Form, column)->setVisible(allowed);
  }
}

void TQVPropertyClassesPanelForm::SetImportOptions(QObject* sender) {
  QCheckBox* state = Check(*Form, "FORCESTATEEQUIVALENTCLASSYN");
  QCheckBox* county = Check(*Form, "FORCEALTERNATEYN");
  if (sender == state && state->isChecked()) county->setChecked(false);
  if (sender == county && county->isChecked()) state->setChecked(false);
  auto* countyCode = static_cast<TQorKeyValueComboBase*>(Form->Control("ALTERNATECONVERTCLASS"));
  countyCode->SetReadOnly(!county->isChecked());
  if (!county->isChecked()) countyCode->setCurrentIndex(-1);
}

void TQVPropertyClassesPanelForm::Save() {
  ApplyCodeTableWork(true, [this] {
    TStorage& storage = RequiredStorage();
    for (const std::string& code : DeletedCodes()) storage.ClassesD(code);
    for (const TCodeRecord& r : ChangedRows()) {
      storage.ClassesIu(r.at("PROPERTYCLASS"), r.at("STATECLASS"), r.at("CLASSDESC"), r.at("STATEDESC"),
                        r.at("RETIREDYN"), r.at("BUILDINGSONLEASEDLANDYN"), r.at("LEASEHOLDIMPROVEMENTYN"),
                        r.at("FORCESTATEEQUIVALENTCLASSYN"),
                        r.at("FORCEALTERNATEYN") == "Y" ? r.at("ALTERNATECONVERTCLASS") : std::string(),
                        r.at("EXCLUDEFROMTAXBILLSYN"), r.at("PROPERTYTYPE"), r.at("COMMENTS"),
                        r.at("EXCLUDEFROMPUBLICVIEWYN"), r.at("TAXROLLCODE"));
    }
    // A renamed class: its parcels follow it and the old code goes.
    for (const TCodeRecord& r : Records()) {
      const std::string stored = StoredClassOf(r);
      if (stored.empty() || stored == r.at("PROPERTYCLASS")) continue;
      MovePropertyClass(storage, stored, r.at("PROPERTYCLASS"));
      storage.ClassesD(stored);
    }
  });
  for (TCodeRecord& r : WorkingRows()) r[StoredClass] = r.at("PROPERTYCLASS");
}

// ---- Payment methods

TQVPaymentMethodPanelForm::TQVPaymentMethodPanelForm()
    : TQVListDetailPanel("TQVPaymentMethodPanelForm", "Payment Methods", "PAYMENTMETHODCODE",
                         {{"PAYMENTMETHODCODE", "edtPaymentMethodCode", "Method Code:", TCodeField::fkUpper, 4},
                          {"PAYMENTMETHODDESC", "edtPaymentMethodDesc", "Method Description:", TCodeField::fkEdit, 15},
                          {"CASHDRAWERYN", "ckCashdrawer", "Is Cash Drawer (Allow Cash and Check Amts)",
                           TCodeField::fkCheck},
                          {"PAYMENTCATEGORYID", "cbPaymentCategoryID", "Payment Category:", TCodeField::fkCombo, 0,
                           "Y", "N",
                           {{"Cash", "1"}, {"Credit Card", "2"}, {"EPayment Payment", "3"}, {"Miscellaneous", "0"}}}}) {
  EditFocusColumn = "PAYMENTMETHODDESC";
  SortedList = true;
  for (QPushButton* button : {sbFirst, sbPrior, sbNext, sbLast}) button->hide();
}

std::vector<TCodeRecord> TQVPaymentMethodPanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  TPaymentmethods* rows = RequiredStorage().TPaymentmethods_All();
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomPaymentmethod& row = *rows->GetItem(i);
    records.push_back({{"PAYMENTMETHODID", std::to_string(row.GetPaymentmethodid())},
                       {"PAYMENTMETHODCODE", row.GetPaymentmethodcode()},
                       {"PAYMENTMETHODDESC", row.GetPaymentmethoddesc()},
                       {"CASHDRAWERYN", row.GetCashdraweryn()},
                       {"PAYMENTCATEGORYID", std::to_string(row.GetPaymentcategoryid())},
                       {"INHERENTYN", row.GetInherentyn()}});
  }
  std::sort(records.begin(), records.end(), [](const TCodeRecord& a, const TCodeRecord& b) {
    return a.at("PAYMENTMETHODCODE") < b.at("PAYMENTMETHODCODE");
  });
  return records;
}

std::string TQVPaymentMethodPanelForm::ItemText(const TCodeRecord& record) const {
  return record.at("PAYMENTMETHODCODE") + " - " + record.at("PAYMENTMETHODDESC");
}

void TQVPaymentMethodPanelForm::NewEntry(TCodeRecord& entry) {
  if (entry.count("PAYMENTMETHODID") == 0) entry["PAYMENTMETHODID"] = std::to_string(--FLastTemporaryID);
  entry["PAYMENTCATEGORYID"] = "0";
  entry["INHERENTYN"] = "N";
}

void TQVPaymentMethodPanelForm::CheckEntry(const TCodeRecord& entry) {
  // The rules of a method row judge the entry against the working copy.
  TTblPaymentMethods methods;
  for (const TCodeRecord& row : Records()) {
    auto* method = static_cast<TTblPaymentMethod*>(methods.Add());
    method->SetPaymentmethodcode(row.at("PAYMENTMETHODCODE"));
  }
  TTblPaymentMethod method;
  method.SetPaymentmethodcode(entry.at("PAYMENTMETHODCODE"));
  method.SetPaymentmethoddesc(entry.at("PAYMENTMETHODDESC"));
  TTblPaymentMethodBusinessRules rules(&method);
  rules.SetParentCollection(&methods);
  rules.EditState = Mode() == mNew ? TTblPaymentMethodBusinessRules::esNew : TTblPaymentMethodBusinessRules::esEdit;
  rules.Validate();
  const TStringList& errors = rules.GetValidateErrors();
  if (errors.Count() == 0) return;
  std::string text;
  for (int i = 0; i < errors.Count(); ++i) text += (i ? "\n" : "") + errors.ValueFromIndex(i);
  Refuse(errors.Names(0) == "paymentmethoddesc" ? "PAYMENTMETHODDESC" : "PAYMENTMETHODCODE", text);
}

void TQVPaymentMethodPanelForm::CheckDelete(const TCodeRecord& record) {
  // Every table that names a method: the receipts of both sides and the e-payment agents.
  const std::string& id = record.at("PAYMENTMETHODID");
  for (const char* receipts : {"QV_JXTAXRECEIPTS", "WGTAXRECEIPTS"})
    if (BoundRowExists(std::string("select first 1 1 from ") + receipts +
                           " where PAYMENTMETHODID = cast(:VALUE as integer)",
                       id))
      throw EVNSBRException("Method cannot be deleted as it is referenced by existing receipts");
  if (BoundRowExists("select first 1 1 from EPAYMENTAGENTS where PAYMENTMETHODID = cast(:VALUE as integer)", id))
    throw EVNSBRException("Method cannot be deleted as it is used by an e-payment agent");
}

void TQVPaymentMethodPanelForm::Save() {
  TStorage& storage = RequiredStorage();
  {
    TUnitOfWork work(storage);
    TPaymentmethods* rows = storage.TPaymentmethods_All();
    const std::vector<std::string>& deleted = DeletedCodes();
    for (int i = rows->Count() - 1; i >= 0; --i)
      if (std::find(deleted.begin(), deleted.end(), std::to_string(rows->GetItem(i)->GetPaymentmethodid())) !=
          deleted.end())
        rows->Delete(i);
    for (const TCodeRecord& r : ChangedRows()) {
      const int32_t id = std::stoi(r.at("PAYMENTMETHODID"));
      TCustomPaymentmethod* row = nullptr;
      for (int i = 0; i < rows->Count() && row == nullptr; ++i)
        if (rows->GetItem(i)->GetPaymentmethodid() == id) row = rows->GetItem(i);
      if (row == nullptr) {
        row = static_cast<TCustomPaymentmethod*>(rows->Add());
        row->SetPaymentmethodid(id);
        row->SetInherentyn("N");
      }
      row->SetPaymentmethodcode(r.at("PAYMENTMETHODCODE"));
      row->SetPaymentmethoddesc(r.at("PAYMENTMETHODDESC"));
      row->SetCashdraweryn(r.at("CASHDRAWERYN"));
      row->SetPaymentcategoryid(std::stoi(r.at("PAYMENTCATEGORYID").empty() ? "0" : r.at("PAYMENTCATEGORYID")));
    }
    work.Apply();
  }
  // New methods take the ids the database gave them: a later Apply updates them rather than adding them again.
  for (TCodeRecord& r : WorkingRows()) {
    if (std::stoi(r.at("PAYMENTMETHODID")) > 0) continue;
    auto query = storage.GetNewQuery();
    query->SetSql("select PAYMENTMETHODID from PAYMENTMETHODS where PAYMENTMETHODCODE = :CODE");
    query->ParamByName("CODE").SetString(r.at("PAYMENTMETHODCODE"));
    query->Execute();
    if (!query->Eof()) r["PAYMENTMETHODID"] = std::to_string(query->Fields(0).AsInteger());
  }
  gCachedPaymentMethods().TableChanged();
}

// ---- Disburse-to codes

TQVSysPrefDisburseToPanelForm::TQVSysPrefDisburseToPanelForm()
    : TQVListDetailPanel("TQVSysPrefDisburseToPanelForm", "Disburse To", "DISBURSETO",
                         {{"DISBURSETO", "edtDisburseTo", "Disburse To", TCodeField::fkEdit, 10},
                          {"NAME_LINE1", "edtNameLine1", "Name Lines", TCodeField::fkEdit, 40},
                          {"NAME_LINE2", "edtNameLine2", "", TCodeField::fkEdit, 40},
                          {"NAME_LINE3", "edtNameLine3", "", TCodeField::fkEdit, 40},
                          {"NAME_LINE4", "edtNameLine4", "", TCodeField::fkEdit, 40},
                          {"COMMENTS", "memComments", "Comments", TCodeField::fkMemo, 256}}) {
  EditFocusColumn = "NAME_LINE1";
  for (QPushButton* button : {sbFirst, sbPrior, sbNext, sbLast}) button->hide();
  ShowColumns({"Disburse To", "Name Line #1"});
}

bool TQVSysPrefDisburseToPanelForm::AcceptCode(const std::string& code) {
  for (std::size_t i = 0; i < Records().size(); ++i)
    if (!(Mode() == mEdit && static_cast<int>(i) == Current()) && Records()[i].at("DISBURSETO") == code) {
      MsgDlg("This Disburse To code is already defined.  Please enter a different code.", mtConfirmation,
             TMsgDlgButtons{mbOK}, 0);
      Form->Control("DISBURSETO")->setFocus();
      break;
    }
  return true;
}

std::vector<TCodeRecord> TQVSysPrefDisburseToPanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  TViewTaxesdisburseto* rows =
      RequiredStorage().TViewTaxesdisburseto_ByCreateSQL(" from view_taxesdisburseto order by uidescription ");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxesdisburseto& row = *rows->GetItem(i);
    records.push_back({{"DISBURSETO", row.GetDisburseto()},
                       {"NAME_LINE1", row.GetNameLine1()},
                       {"NAME_LINE2", row.GetNameline2()},
                       {"NAME_LINE3", row.GetNameline3()},
                       {"NAME_LINE4", row.GetNameLine4()},
                       {"COMMENTS", row.GetComments()},
                       {"STORED", "Y"}});
  }
  return records;
}

void TQVSysPrefDisburseToPanelForm::CheckEntry(const TCodeRecord& entry) {
  if (entry.at("DISBURSETO").empty())
    Refuse("DISBURSETO", "You must enter a disburse to code before you may save this record.");
  if (Trim(entry.at("NAME_LINE1")).empty())
    Refuse("NAME_LINE1", "You must enter a disburse to name before you may save this record.");
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < Records().size(); ++i)
    codes.push_back(static_cast<int>(i) == Current() && Mode() == mEdit ? std::string() : Records()[i].at("DISBURSETO"));
  if (IsValueinListView(entry.at("DISBURSETO"), codes, false) >= 0)
    Refuse("DISBURSETO", "This Disburse To code is already defined.  Please enter a different code.");
}

void TQVSysPrefDisburseToPanelForm::CheckDelete(const TCodeRecord& record) {
  if (BoundRowExists("select first 1 1 from VIEW_TAXES where DISBURSETO = :VALUE", Trim(record.at("DISBURSETO"))))
    throw EVNSBRException("This code is being used and may not be deleted.");
}

void TQVSysPrefDisburseToPanelForm::Save() {
  ApplyCodeTableWork(false, [this] {
    TStorage& storage = RequiredStorage();
    for (const std::string& code : DeletedCodes()) storage.TaxesdisbursetoD(code);
    for (const TCodeRecord& r : ChangedRows()) {
      if (Trim(r.at("DISBURSETO")).empty()) continue;
      if (r.at("STORED") == "Y")
        storage.TaxesdisbursetoU(r.at("DISBURSETO"), r.at("NAME_LINE1"), r.at("NAME_LINE2"), r.at("NAME_LINE3"),
                                 r.at("NAME_LINE4"), r.at("COMMENTS"));
      else
        storage.TaxesdisbursetoIu(r.at("DISBURSETO"), r.at("NAME_LINE1"), r.at("NAME_LINE2"), r.at("NAME_LINE3"),
                                  r.at("NAME_LINE4"), r.at("COMMENTS"));
    }
  });
}

// ---- Tax-roll types

TQVTaxRollTypePanelForm::TQVTaxRollTypePanelForm()
    : TQVListDetailPanel("TQVTaxRollTypePanelForm", "Tax Roll Types", "TAXROLLCODE",
                         {{"TAXROLLCODE", "edtTaxRollCode", "Tax Roll Code", TCodeField::fkUpper, 3},
                          {"DESCRIPTION", "edtDescription", "Tax Roll Type Description", TCodeField::fkEdit, 40},
                          {"ALLOWLEASE", "ckAllowLease", "Allow Leased Land and/or Buildings", TCodeField::fkCheck},
                          {"CERTIFICATEREQUIRED", "ckCertificateRequired", "Certificate Required",
                           TCodeField::fkCheck}}) {
  EditFocusColumn = "DESCRIPTION";
  CancelNewShowsFirst = true;
}

std::vector<TCodeRecord> TQVTaxRollTypePanelForm::ReadRecords() {
  std::vector<std::string> codes, display;
  FRules.LoadDataToMemTable(codes, display);
  std::vector<TCodeRecord> records;
  for (const TTaxRollTypeMemRow& type : FRules.MemTable)
    records.push_back({{"TAXROLLCODE", type.TaxRollCode},
                       {"DESCRIPTION", type.Description},
                       {"ALLOWLEASE", type.AllowLeased},
                       {"INHERENTYN", type.InheritYN},
                       {"CERTIFICATEREQUIRED", type.Certificaterequired}});
  return records;
}

std::string TQVTaxRollTypePanelForm::ItemText(const TCodeRecord& record) const {
  return record.at("TAXROLLCODE") + " - " + record.at("DESCRIPTION");
}

void TQVTaxRollTypePanelForm::CheckEntry(const TCodeRecord& entry) {
  TTblTaxRollTypesBusinessRules& rules = RulesOver(Records());
  rules.Mode = Mode() == mNew ? TTblTaxRollTypesBusinessRules::mAdd : TTblTaxRollTypesBusinessRules::mEdit;
  if (rules.CanSave(entry.at("TAXROLLCODE"), entry.at("DESCRIPTION"))) return;
  std::string messages;
  for (const std::string& message : rules.Messages) messages += (messages.empty() ? "" : "\n") + message;
  const bool noCode = Trim(entry.at("TAXROLLCODE")).empty();
  Refuse(noCode || Mode() == mNew ? "TAXROLLCODE" : "DESCRIPTION", messages);
}

void TQVTaxRollTypePanelForm::CheckDelete(const TCodeRecord& record) {
  std::string message;
  if (!FRules.CanDelete(record.at("TAXROLLCODE"), message)) throw EVNSBRException(message);
}

void TQVTaxRollTypePanelForm::Save() {
  TTblTaxRollTypesBusinessRules& rules = RulesOver(ChangedRows());
  rules.DeletedCodes = DeletedCodes();
  rules.SaveDataFrommemTable();
  RulesOver(Records());
}

TTblTaxRollTypesBusinessRules& TQVTaxRollTypePanelForm::RulesOver(const std::vector<TCodeRecord>& records) {
  FRules.MemTable.clear();
  for (const TCodeRecord& r : records) {
    TTaxRollTypeMemRow& type = FRules.MemTable.emplace_back();
    type.TaxRollCode = r.at("TAXROLLCODE");
    type.Description = r.at("DESCRIPTION");
    type.CodeandDescription = ItemText(r);
    type.AllowLeased = r.at("ALLOWLEASE");
    type.InheritYN = r.at("INHERENTYN");
    type.Certificaterequired = r.at("CERTIFICATEREQUIRED");
  }
  return FRules;
}

// ---- Land-use codes

TQVLandUseCodesPanelForm::TQVLandUseCodesPanelForm()
    : TQVListDetailPanel("TQVLandUseCodesPanelForm", "Land Use Codes", "LANDUSECODE",
                         {{"LANDUSECODE", "edtLandUseCode", "Land Use Code", TCodeField::fkEdit, 5},
                          {"NATIONAL_STANDARD", "edtNationalStandard", "National Standard:", TCodeField::fkEdit, 5},
                          {"DESCRIPTION", "edtDescription", "Description:", TCodeField::fkEdit, 40}}) {
  EditFocusColumn = "NATIONAL_STANDARD";
}

std::vector<TCodeRecord> TQVLandUseCodesPanelForm::ReadRecords() {
  std::vector<TCodeRecord> records;
  TLandusecodes* rows = RequiredStorage().TLandusecodes_ByCreateFirstPage(EveryRow, "", "LandUseCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomLandusecode& row = *rows->GetItem(i);
    records.push_back({{"LANDUSECODE", row.GetLandusecode()},
                       {"NATIONAL_STANDARD", row.GetNationalStandard()},
                       {"DESCRIPTION", row.GetDescription()}});
  }
  return records;
}

std::string TQVLandUseCodesPanelForm::ItemText(const TCodeRecord& record) const {
  return CutText(record.at("LANDUSECODE") + " " + record.at("DESCRIPTION"), 46);
}

bool TQVLandUseCodesPanelForm::AcceptCode(const std::string& code) {
  if (Mode() != mNew || !CodeTaken(code)) return true;
  MsgDlg(DuplicateLandUseMessage, mtConfirmation, TMsgDlgButtons{mbOK}, 0);
  return false;
}

void TQVLandUseCodesPanelForm::CheckEntry(const TCodeRecord& entry) {
  if (entry.at("LANDUSECODE").empty())
    Refuse("LANDUSECODE", "You must enter a land use code before you may save this record.");
  if (CodeTaken(entry.at("LANDUSECODE"))) Refuse("LANDUSECODE", DuplicateLandUseMessage);
}

void TQVLandUseCodesPanelForm::Save() {
  TStorage& storage = RequiredStorage();
  TUnitOfWork work(storage);
  for (const std::string& code : DeletedCodes())
    if (storage.TCustomLandusecode_ByPK(code) != nullptr) storage.LandusecodesWorking->DeletePK(code);
  for (const TCodeRecord& r : ChangedRows()) {
    TCustomLandusecode* row = storage.TCustomLandusecode_ByPK(r.at("LANDUSECODE"));
    if (row == nullptr) {
      row = static_cast<TCustomLandusecode*>(storage.LandusecodesWorking->Add());
      row->SetLandusecode(r.at("LANDUSECODE"));
    }
    row->SetNationalStandard(r.at("NATIONAL_STANDARD"));
    row->SetDescription(r.at("DESCRIPTION"));
  }
  work.Apply();
}
