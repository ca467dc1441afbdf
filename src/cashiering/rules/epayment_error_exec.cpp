/*
 * Gathers the messages of e-payment postings as rows of one table, then prints them through a
 * report template. SaveErrors fills the table, and both ViewReport and EditReport go through Run,
 * which hands that same table to the installed form prints. Rows accumulate over calls, so a
 * report shows what was saved before it was run.
 */
#include "cashiering/rules/epayment_error_exec.h"

#include <stdexcept>

#include "platform/report/table.h"
#include "reportframework/rules/form_prints.h"

namespace {

// The errors table's layout; its pipeline is "ppDBErrors".
std::vector<report::ColumnDef> EPayErrorColumns() {
  using report::ColumnType;
  return {{"TaxPeriod", ColumnType::Memo, 0},
          {"AgentName", ColumnType::Memo, 0},
          {"BatchNbr", ColumnType::Integer, 0},
          {"ParcelNbr", ColumnType::String, 25},
          {"Message", ColumnType::Memo, 0}};
}

constexpr int kEPayErrorUnsavedCount = 50;

}  // namespace

TVNSQVEPayErrorExec::TVNSQVEPayErrorExec(std::string templatePath)
    : FTemplatePath(std::move(templatePath)), FErrors(std::make_unique<report::Table>()) {
  FErrors->defineColumns(EPayErrorColumns());
}

// Defined here because the header only forward-declares report::Table, and unique_ptr needs the
// complete type to delete it.
TVNSQVEPayErrorExec::~TVNSQVEPayErrorExec() = default;

void TVNSQVEPayErrorExec::SaveErrors(const std::string& taxPeriod, const std::string& agentName,
                                     const std::vector<TEscrowMessageRow>& messages, int32_t batchNbr) {
  // Marks where this call's rows begin: with 4 rows present, a failure on the third message
  // removes two and leaves those 4.
  const size_t before = FErrors->physicalRowCount();
  try {
    for (const TEscrowMessageRow& row : messages)
      FErrors->append()
          .set("TaxPeriod", report::Value::Text(taxPeriod))
          .set("AgentName", report::Value::Text(agentName))
          .set("BatchNbr", report::Value::Integer(batchNbr))
          .set("ParcelNbr", report::Value::Text(row.ParcelNbr))
          .set("Message", report::Value::Text(row.Message))
          .post();
  } catch (...) {
    // The table has neither index nor filter, so view rows are physical rows.
    while (FErrors->physicalRowCount() > before) FErrors->removeRow(FErrors->physicalRowCount() - 1);
    throw;
  }
  // Reached only when every row was posted; a failed call keeps the earlier count.
  FSavedCount = static_cast<int>(messages.size());
}

int TVNSQVEPayErrorExec::GetReportRecordCount() const {
  // An empty saved list gives 0, not 50.
  return FSavedCount.value_or(kEPayErrorUnsavedCount);
}

void TVNSQVEPayErrorExec::AddSQL_StartTransaction() {
  FParcelsSQL = "Select * from View_Parcels WHERE 1=0";
}

void TVNSQVEPayErrorExec::ViewReport() {
  Run("VIEW");
}

void TVNSQVEPayErrorExec::EditReport() {
  Run("EDIT");
}

void TVNSQVEPayErrorExec::Run(const std::string& mode) {
  IFormPrints* prints = FormPrints();
  // Checked before the steps, so a failed run leaves FParcelsSQL and FExecuted unchanged.
  if (!prints) throw std::runtime_error(ReportPrintingUnavailable);
  AddSQL_StartTransaction();
  SetParameters();
  ExecuteProcedure();
  prints->RunReportOverTables(FTemplatePath, mode, {{"ppDBErrors", FErrors.get()}});
}
