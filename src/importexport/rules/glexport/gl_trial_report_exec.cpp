/*
 * Fills a three-column report table from the lines of a trial instead of from a database query.
 * The select handed to the base class can match no rows; SaveLines supplies them.
 */
#include "importexport/rules/glexport/gl_trial_report_exec.h"

#include "platform/report/table.h"

TGLTrialReportExec::TGLTrialReportExec(std::string templatePath)
    : TTableReportExec(std::move(templatePath),
                       {{"Account", report::ColumnType::String, 50},
                        {"Debit", report::ColumnType::Currency, 0},
                        {"Credit", report::ColumnType::Currency, 0}},
                       "Select * from View_Parcels WHERE 1=0") {}

void TGLTrialReportExec::SaveLines(const std::vector<TGLTrialLine>& lines) {
  report::Table& rows = Rows();
  // Emptied first, so a repeated call replaces the earlier lines.
  rows.clear();
  for (const TGLTrialLine& line : lines)
    rows.append()
        .set("Account", report::Value::Text(line.Account))
        .set("Debit", report::Value::Money(line.Debit))
        .set("Credit", report::Value::Money(line.Credit))
        .post();
  SetRecordCount(static_cast<int>(lines.size()));
}
