#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cashiering/rules/escrow_payment_loader.h"

namespace report {
class Table;
}

// The report of the posting messages of an e-payment batch: the wizard's
// "WARNING:"/"ERROR:" rows printed through its template ("other/EPayError.rtm")
// from an errors table filled here; the parcels query stays empty.
class TVNSQVEPayErrorExec {
 public:
  explicit TVNSQVEPayErrorExec(std::string templatePath);
  ~TVNSQVEPayErrorExec();

  // Appends one record per message row with the period, agent and batch;
  // all rows are stored or, on an error, none.
  void SaveErrors(const std::string& taxPeriod, const std::string& agentName,
                  const std::vector<TEscrowMessageRow>& messages, int32_t batchNbr);
  // The rows of the saved message list; 50 before any list was saved.
  int GetReportRecordCount() const;

  // The run's steps: no procedure runs, the parcels query selects nothing.
  void AddSQL_StartTransaction();
  void SetParameters() {}
  void ExecuteProcedure() { FExecuted = true; }

  // Runs the template over the errors ("VIEW"), or opens it in the designer
  // ("EDIT"), through the installed form prints.
  void ViewReport();
  void EditReport();

  const std::string& TemplatePath() const { return FTemplatePath; }
  const report::Table& Errors() const { return *FErrors; }
  const std::string& ParcelsSQL() const { return FParcelsSQL; }
  bool Executed() const { return FExecuted; }

 private:
  void Run(const std::string& mode);

  std::string FTemplatePath;
  std::unique_ptr<report::Table> FErrors;
  std::optional<int> FSavedCount;
  std::string FParcelsSQL;
  bool FExecuted = false;
};
