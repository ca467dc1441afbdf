/*
 * Lets the user print reports on one payment batch from the templates found on disk.
 * ShowEPaymentReportForm builds the dialog, hands it the criteria, fills the list and runs it
 * modally. A click on an entry passes its row to RunReport, which finds the template path in
 * Reports, so the visible list and Reports must stay in step. The receipt keys that SetCriteria
 * stores are held by the dialog until it is destroyed or the criteria are set again with a batch.
 */
#include "cashiering/screens/escrow_post_report_tool_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "cashiering/rules/escrow_batch_posting.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "framework/screens/list_box_frame.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/temp_data_business_rules.h"

const TStringList& EPaymentReportTemplates() {
  static const TStringList templates{"standard/receipts/EscrowRcpt.rtm", "standard/collect/PostPayA.rtm",
                                     "standard/collect/TaxPayF.rtm", "standard/receipts/TBillStat.rtm"};
  return templates;
}

TQVPostEscrowReportToolForm::TQVPostEscrowReportToolForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVPostEscrowReportToolForm"));
  setWindowTitle(QStringLiteral("Post E-Payment Reports"));
  lblInstruction = new QLabel(QStringLiteral("Click on the desired report to print it."), this);
  lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
  QFont bold = lblInstruction->font();
  bold.setBold(true);
  lblInstruction->setFont(bold);
  frameReports = new TQORListBoxFrame(this);
  frameReports->setObjectName(QStringLiteral("frameReports"));
  frameReports->OnItemClick = [this](int row) { RunReport(row); };
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInstruction);
  layout->addWidget(frameReports, 1);
  layout->addLayout(buttons);
  resize(360, 220);
  frameReports->lbItems->setFocus();
}

TQVPostEscrowReportToolForm::~TQVPostEscrowReportToolForm() = default;

void TQVPostEscrowReportToolForm::SetCriteria(const TStringList& criteria) {
  Criteria = criteria;
  const std::string period = Trim(criteria.Values("CBTAXPERIOD"));
  const std::string agent = Trim(criteria.Values("CBESCROWAGENT"));
  const std::string batch = Trim(criteria.Values("EDTBATCHNUMBER"));
  // Unless period, agent and batch are all usable, the criteria stay as given, without a key list.
  // The limit of nine characters keeps std::stoi in range: 999999999 fits a 32-bit int, while
  // 9999999999 would make it throw.
  if (period.empty() || agent.empty() || batch.empty() || !IsNumericStr(batch) || batch.size() > 9) return;
  FBatchReceipts = std::make_unique<TTblSyTempDataBusinessRules>();
  FBatchReceipts->SaveFromList(GetPostedReceiptList(period, agent, std::stoi(batch)));
  Criteria.SetValue("TaxReceiptIDList_In", std::to_string(FBatchReceipts->TempDataID1));
}

void TQVPostEscrowReportToolForm::LoadReports() {
  QListWidget* list = frameReports->lbItems;
  list->clear();
  Reports.clear();
  const std::string folder = GetReportFilesPath();
  const TStringList& templates = EPaymentReportTemplates();
  for (int i = 0; i < templates.Count(); ++i) {
    const std::string path = folder + templates[i];
    std::error_code error;
    // With the error_code overload a missing or unreachable file gives false instead of an
    // exception, so that template is left out and the others are still listed.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    const std::string caption = GetReportCaption(path);
    auto* item = new QListWidgetItem(ToQString(caption), list);
    if (!FormPrints()) {
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
      item->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
    }
    // Added in the same pass as the list item, after the skip above, so row n of the list is
    // Reports[n]. If the second template is missing, row 1 is the third one in both.
    Reports.push_back({caption, path});
  }
  if (list->count() > 0) list->setCurrentRow(0);
}

void TQVPostEscrowReportToolForm::RunReport(int row) {
  IFormPrints* prints = FormPrints();
  // A row outside Reports, such as -1 for no entry, is ignored, and so is a click while no form
  // prints are installed.
  if (!prints || row < 0 || row >= static_cast<int>(Reports.size())) return;
  prints->EditViewExistingReport(Reports[row].TemplatePath, "VIEW", TStringList(), Criteria, false, false);
}

void ShowEPaymentReportForm(const TStringList& criteria) {
  TQVPostEscrowReportToolForm form;
  form.SetCriteria(criteria);
  form.LoadReports();
  form.exec();
}
