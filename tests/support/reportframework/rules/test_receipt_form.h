#pragma once

#include <memory>
#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_filter_hooks.h"

namespace db {
class Database;
}

// The receipt form of the tests until the real one ships: the receipts of
// the key list and their lines, read by a test procedure, printed in as many
// copies as the system option "JX.RECEIPT.NUMBER" asks.
class TTestReceiptForm : public TVNSQVRptCommonExec1, public TReportFilterHooks {
 public:
  explicit TTestReceiptForm(const TReportConstruction& args);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxReceipt}; }
  void SetReceiptIDList(const std::string& list) override { FReceiptIDList = list; }
  void SetParameters() override;
  void SetOtherOpts() override;

 private:
  std::string FReceiptIDList;
};

// The test procedure over the receipts and their lines, made in the database.
void CreateTestReceiptProcedure(db::Database& database);

// Registers the form under the receipt report's class name for the object's life.
class TTestReceiptFormRegistration {
 public:
  TTestReceiptFormRegistration();

 private:
  TReportClassRegistration registration_;
};

// The text of the fixture template "standard/receipts/Receipt1.rtm".
std::string TestReceiptTemplate();
