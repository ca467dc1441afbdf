/*
 * Asks for one TIFA district and adds it to a report's criteria. The combo is filled while the
 * form is built, the code is later cut back out of the combo's text, and done lets the dialog
 * close only when FormCloseQuery agrees. InstallTIFAFilterForm must run before the dispatch can
 * reach the dialog.
 */
#include "reportframework/screens/tifa_district_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/models/views/view_tifas.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

TQVReportTIFADistrictForm::TQVReportTIFADistrictForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVReportTIFADistrictForm"));
  setWindowTitle(QStringLiteral("TIFA District to Print"));
  cbTIFADistrict = new TQORTestCustomComboBox(this);
  cbTIFADistrict->setObjectName(QStringLiteral("cbTIFADistrict"));
  cbTIFADistrict->setEditable(true);
  cbTIFADistrict->SetAutoDropDown(true);
  cbTIFADistrict->setMinimumWidth(320);
  QHBoxLayout* buttons = NewOKCancelRow(*this, btnOK, btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Please select the TIFA District you wish to "), this));
  layout->addWidget(new QLabel(QStringLiteral("print for this report."), this));
  auto* choice = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("TIFA District:"), this);
  label->setBuddy(cbTIFADistrict);
  choice->addWidget(label);
  choice->addWidget(cbTIFADistrict, 1);
  layout->addLayout(choice);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  LoadDistricts();
}

void TQVReportTIFADistrictForm::LoadDistricts() {
  cbTIFADistrict->Clear();
  TStorage& storage = RequiredStorage();
  const TModelFrame frame(storage);
  // The condition "1=1" holds for every row, so the rows are ordered by code but not filtered.
  TViewTifas* rows = storage.TViewTifas_ByCreateFirstPage(LoaderEveryRow, "1=1", "TIFACODE");
  for (int i = 0; i < rows->Count(); ++i) {
    const std::string code = rows->GetItem(i)->GetTifacode();
    cbTIFADistrict->AddItemValuePair(CodeAndText(code, 8, rows->GetItem(i)->GetDescription(), 46), code);
  }
  // A combo box selects the first item added to it; without this reset, OK would accept a district
  // nobody chose.
  cbTIFADistrict->setCurrentIndex(-1);
}

// Works on the text, so a typed code counts as well: "D12     Downtown" is cut at position 3 to
// "D12", and a bare "D12", having no three blanks, is taken whole.
std::string TQVReportTIFADistrictForm::ChosenCode() const {
  const std::string text = ToLatin1(cbTIFADistrict->currentText());
  return Trim(text.substr(0, text.find("   ")));
}

bool TQVReportTIFADistrictForm::FormCloseQuery(int result) {
  if (result != QDialog::Accepted || Optional || !Trim(ToLatin1(cbTIFADistrict->currentText())).empty()) return true;
  MsgDlg("You must select a TIFA District to print.", mtInformation, TMsgDlgButtons{mbOK}, 0);
  cbTIFADistrict->setFocus();
  return false;
}

// QDialog sends both accept and reject through done, so one check covers each way of closing; when
// it refuses, exec goes on running.
void TQVReportTIFADistrictForm::done(int result) {
  if (FormCloseQuery(result)) TVNSSecondaryForm::done(result);
}

bool ShowTIFAFilterForm(TStringList& criteria, bool optional) {
  TQVReportTIFADistrictForm form;
  // Must be set before exec, because FormCloseQuery reads it on OK.
  form.Optional = optional;
  const bool ok = form.exec() == QDialog::Accepted;
  const std::string code = form.ChosenCode();
  if (!code.empty()) criteria.Add("Filter_TIFACode=" + code);
  return ok;
}

void InstallTIFAFilterForm() {
  ReportFilterDialogs().ShowTIFAFilterForm = ShowTIFAFilterForm;
}
