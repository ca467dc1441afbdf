#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QPushButton;
class TQORListBoxFrame;
class TTblSyTempDataBusinessRules;

// "Post E-Payment Reports": the e-payment report templates installed in the
// report folder, each run with the batch's criteria when it is clicked.
class TQVPostEscrowReportToolForm : public TQorSecondaryForm {
 public:
  explicit TQVPostEscrowReportToolForm(QWidget* parent = nullptr);
  ~TQVPostEscrowReportToolForm() override;

  // The criteria; for a batch (CBTAXPERIOD, CBESCROWAGENT, EDTBATCHNUMBER)
  // its posted receipts are kept as a key list named by a further line
  // "TaxReceiptIDList_In=", so that the receipt reports cover the batch
  // whatever day they print.
  void SetCriteria(const TStringList& criteria);

  // Lists the templates that exist, in their fixed order, by caption. Without
  // installed form prints the entries are disabled and say why.
  void LoadReports();
  // Runs the template of that entry in "VIEW" with the criteria lines.
  void RunReport(int row);

  // NAME=VALUE lines handed to each report's filter.
  TStringList Criteria;
  // One per entry: its caption and template (a caption may hold "=").
  struct TEntry {
    std::string Caption;
    std::string TemplatePath;
  };
  std::vector<TEntry> Reports;

  QLabel* lblInstruction;
  TQORListBoxFrame* frameReports;
  QPushButton* btnClose;

 private:
  std::unique_ptr<TTblSyTempDataBusinessRules> FBatchReceipts;
};

// The report templates looked for, below the report folder, in list order.
const TStringList& EPaymentReportTemplates();

// Shows the dialog modally with a copy of the criteria lines.
void ShowEPaymentReportForm(const TStringList& criteria);
