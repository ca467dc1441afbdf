#include "sample_binding.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "data/models/rows/assessmentyear.h"
#include "framework/screens/string_holder_component.h"
#include "ground/values/text_basics.h"

namespace {

constexpr std::string_view SampleKindNames[] = {"NULL", "pkOwner_Occupied", "pkRental"};
const TEnumTypeInfo SampleKindType{"TSampleKind", SampleKindNames};

const TPropInfo SampleOwnerProps[] = {
    MakeProp<TPropKind::String, &TSampleOwner::GetCity, &TSampleOwner::SetCity>("City"),
    MakeProp<TPropKind::String, &TSampleOwner::GetZip, &TSampleOwner::SetZip>("Zip"),
};
const TPropTable SampleOwnerTable("TSampleOwner", nullptr, SampleOwnerProps);

const TPropInfo SampleRowProps[] = {
    MakeProp<TPropKind::Enumeration, &TSampleRow::GetKind, &TSampleRow::SetKind>("Kind", {}, &SampleKindType),
    MakeProp<TPropKind::Boolean, &TSampleRow::GetPosted, &TSampleRow::SetPosted>("Posted"),
    MakeProp<TPropKind::Integer, &TSampleRow::GetCopies, &TSampleRow::SetCopies>("Copies"),
    MakeProp<TPropKind::Integer, &TSampleRow::GetTaxYear, &TSampleRow::SetTaxYear>("TaxYear"),
    MakeProp<TPropKind::String, &TSampleRow::GetNotes, &TSampleRow::SetNotes>("Notes"),
    MakeProp<TPropKind::Object, &TSampleRow::GetOwner, nullptr>("Owner", "TSampleOwner"),
    MakeProp<TPropKind::Object, &TSampleRow::GetYears, nullptr>("Years", "TSampleYears"),
    MakeProp<TPropKind::Object, &TSampleRow::GetYears, nullptr>("History", "TSampleYears"),
};

template <class T>
T* Named(T* control, const char* name) {
  control->setObjectName(name);
  return control;
}

}  // namespace

const TPropTable& TSampleOwner::PropTable() const {
  return SampleOwnerTable;
}

const TPropTable& TSampleRow::PropTable() const {
  static const TPropTable table("TSampleRow", &TDefaultAssessmentyear::PropTable(), SampleRowProps);
  return table;
}

bool TSampleRules::ValidateDataProp(const std::string& propName, const Variant& value) {
  ++PropertyChecks;
  if (SameText(propName, "assessmentyearid")) {
    BRCheck(value.AsInteger() >= 1900, "assessmentyearid=Please enter a valid year.");
    BRCheck(value.AsInteger() <= 2030, "?assessmentyearid=Year is in the future.");
  }
  if (SameText(propName, "lastedituser")) BRCheck(value.AsString() != "NOBODY", "=No such clerk.");
  return GetValidateErrors().IsEmpty();
}

bool TSampleRules::ValidateDataPropGroup(int group, const TNamedVariantList& values) {
  std::string names;
  for (int i = 0; i < values.Count(); ++i) names += (i ? "," : "") + values.Strings(i);
  GroupCalls.push_back(names);
  return true;
}

TQORCustomBusinessRules::TRulesFactory TSampleRules::CollectionPropBRClass(const std::string& collectionPropName) {
  struct TYearRowRules : TQORCustomBusinessRules {
    using TQORCustomBusinessRules::TQORCustomBusinessRules;
    void Validate() override {
      const auto& row = static_cast<const TCustomAssessmentyear&>(*GetData());
      BRCheck(row.GetAssessmentyearid() >= 1900, "assessmentyearid=Please enter a valid year.");
    }
  };
  return [](TPersistent* item) { return std::make_unique<TYearRowRules>(item); };
}

TSampleForm::TSampleForm() {
  FormCreate();
  setObjectName("TSampleForm");
  setWindowTitle("Assessment Year");
  auto* layout = new QVBoxLayout(this);
  frmSample = Named(new TQORUIFrame(this), "frmSample");
  auto* fields = new QFormLayout(frmSample);
  lblAssessmentYearID = Named(new QLabel("2000", frmSample), "lblAssessmentYearID");
  edtAssessmentYearID = Named(new QLineEdit(frmSample), "edtAssessmentYearID");
  edtStateCPI = Named(new QLineEdit(frmSample), "edtStateCPI");
  edtLastEditUser = Named(new QLineEdit(frmSample), "edtLastEditUser");
  LastEditDate = Named(new QLineEdit(frmSample), "LastEditDate");
  lblTaxYear = Named(new QLabel(frmSample), "lblTaxYear");
  edtTaxYear = Named(new QLineEdit(frmSample), "edtTaxYear");
  edit1 = Named(new QLineEdit(frmSample), "edit1");
  cboKind = Named(new QComboBox(frmSample), "cboKind");
  chkPosted = Named(new QCheckBox("Posted", frmSample), "chkPosted");
  spnCopies = Named(new QSpinBox(frmSample), "spnCopies");
  memNotes = Named(new QPlainTextEdit(frmSample), "memNotes");
  memNotes->setMaximumHeight(60);
  fields->addRow("Year shown:", lblAssessmentYearID);
  fields->addRow("Assessment year:", edtAssessmentYearID);
  fields->addRow("State CPI:", edtStateCPI);
  fields->addRow("Last edit user:", edtLastEditUser);
  fields->addRow("Last edit date:", LastEditDate);
  fields->addRow("Tax year shown:", lblTaxYear);
  fields->addRow("Tax year:", edtTaxYear);
  fields->addRow("Edit 1:", edit1);
  fields->addRow("Kind:", cboKind);
  fields->addRow("", chkPosted);
  fields->addRow("Copies:", spnCopies);
  fields->addRow("Notes:", memNotes);
  pgcPages = Named(new QTabWidget(frmSample), "pgcPages");
  auto* tabOwner = Named(new QWidget(), "tabOwner");
  auto* ownerFields = new QFormLayout(tabOwner);
  edtOwner_City = Named(new QLineEdit(tabOwner), "edtOwner_City");
  lblOwner_Zip = Named(new QLabel(tabOwner), "lblOwner_Zip");
  ownerFields->addRow("City:", edtOwner_City);
  ownerFields->addRow("Zip:", lblOwner_Zip);
  auto* tabOther = Named(new QWidget(), "tabOther");
  auto* otherFields = new QFormLayout(tabOther);
  edtHidden = Named(new QLineEdit(tabOther), "edtHidden");
  otherFields->addRow("Hidden:", edtHidden);
  pgcPages->addTab(tabOwner, "Owner");
  pgcPages->addTab(tabOther, "Other");
  fields->addRow(pgcPages);
  grdYears = Named(new QTableView(frmSample), "grdYears");
  grdYears->setProperty("columnNames",
                        QStringList{"grdYears_Assessmentyearid", "grdYears_StateCPI", "grdYears_Nosuch"});
  grdYears->setMaximumHeight(90);
  grdYears->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  fields->addRow("Years:", grdYears);
  // The same rows in a list view, through a second property.
  lvwYears = Named(new QTreeWidget(frmSample), "lvwHistory");
  lvwYears->setColumnCount(2);
  lvwYears->setHeaderLabels({"Year", "CPI"});
  lvwYears->setMaximumHeight(90);
  auto* columns = new TQorStringHolderComponent("maplvwHistory", frmSample);
  columns->Holder.GetStrings().Add("Assessmentyearid");
  columns->Holder.GetStrings().Add("Statecpi");
  fields->addRow("List:", lvwYears);
  layout->addWidget(frmSample);
  btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
  layout->addWidget(btnCancel);
}
