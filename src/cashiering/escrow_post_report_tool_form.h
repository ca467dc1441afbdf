#pragma once

#include <string>
#include <vector>

#include "foundation/values/string_list.h"
#include "platform/ui/forms/secondary_form.h"

class QLabel;
class QPushButton;
class TQORListBoxFrame;

// "Post E-Payment Reports": the e-payment report templates installed in the
// report folder, each run with the batch's criteria when it is clicked.
class TQVPostEscrowReportToolForm : public TQorSecondaryForm {
 public:
  explicit TQVPostEscrowReportToolForm(QWidget* parent = nullptr);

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
};

// The report templates looked for, below the report folder, in list order.
const TStringList& EPaymentReportTemplates();

// Shows the dialog modally with a copy of the criteria lines.
void ShowEPaymentReportForm(const TStringList& criteria);
