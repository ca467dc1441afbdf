/*
 * Asks for the user range and the two switches of the user rights report. ShowUserReportFilterForm
 * builds the dialog on the stack, runs it modally and reads its controls only after OK. The dialog
 * keeps no result of its own, so the answers live in the controls until they are copied out.
 */
#include "admin/screens/user_report_filter_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

QComboBox* UserCodeBox(QWidget* parent, const char* name, const std::vector<std::string>& codes) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(200);
  for (const std::string& code : codes) combo->addItem(ToQString(code));
  // Qt selects the first item added to an empty combo box, so the selection is taken back and the
  // box opens blank.
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
  return combo;
}

}  // namespace

TQorUserReportFilterForm::TQorUserReportFilterForm(const std::vector<std::string>& userCodes, QWidget* parent)
    : TQorCustomDialogForm(parent) {
  setObjectName("TQorUserReportFilterForm");
  setWindowTitle("Report Filter");
  SectionLabel->setText("Report Filter");
  auto* layout = new QFormLayout(pnlClient);
  cbBeginUser = UserCodeBox(pnlClient, "cbBeginUser", userCodes);
  cbEndUser = UserCodeBox(pnlClient, "cbEndUser", userCodes);
  ckbPrintDetails = new QCheckBox("Print Details", pnlClient);
  ckbPrintDetails->setObjectName("ckbPrintDetails");
  ckbGroupBreakdown = new QCheckBox("Print Group Breakdown", pnlClient);
  ckbGroupBreakdown->setObjectName("ckbGroupBreakdown");
  ckbGroupBreakdown->setChecked(true);
  layout->addRow("Beginning User Name:", cbBeginUser);
  layout->addRow("Ending User Name:", cbEndUser);
  layout->addRow(ckbPrintDetails);
  layout->addRow(ckbGroupBreakdown);
  cbBeginUser->setFocus();
  FormCreate();
}

// Cancel returns before the four outputs are touched, so the caller keeps its earlier filter. The
// outputs do not feed the form: each call opens with blank codes, group breakdown checked and
// details unchecked.
bool ShowUserReportFilterForm(const std::vector<std::string>& userCodes, std::string& beginCode,
                              std::string& endCode, bool& groupBreakdown, bool& details) {
  TQorUserReportFilterForm form(userCodes);
  if (form.exec() != QDialog::Accepted) return false;
  beginCode = Trim(ToLatin1(form.cbBeginUser->currentText()));
  endCode = Trim(ToLatin1(form.cbEndUser->currentText()));
  groupBreakdown = form.ckbGroupBreakdown->isChecked();
  details = form.ckbPrintDetails->isChecked();
  return true;
}
