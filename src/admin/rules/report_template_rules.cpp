/*
 * Decides whether a report template belongs to a task by looking for known names inside the
 * template's binding name. Both public functions look the task up in one table through BindingsOf;
 * CheckTemplateForTask reads the binding name from the file and leaves the comparison to
 * BindingFitsTask.
 */
#include "admin/rules/report_template_rules.h"

#include <initializer_list>

#include "ground/values/text_basics.h"
#include "reportframework/rules/template_scans.h"

namespace {

struct TTaskBindings {
  const char* TaskCaption;
  std::initializer_list<const char*> Names;
};

// Names must be in capitals here, since the binding name is upper-cased before the search.
const TTaskBindings TaskBindings[] = {
    {"Manage Delinquent Bills",
     {"WG_RPT_WGFEES_QUERY", "WG_RPT_DELINQCOMMENT", "WG_RPT_WGBILL_QUERY", "WG_RPT_RECORDING",
      "QV_RPT_PRCLTBILL_EXEC", "WG_RPT_WGBILLBASE_QUERY", "WG_RPT_WGROLLSTATS_QUERY", "WG_RPT_PA123DELINQNOTICE",
      "WG_RPT_PERSPROPNOTICE", "WG_RPT_DELINQUENTBILL_IDENT"}},
    {"Tax Bills", {"QV_RPT_TAXBILL_EXEC", "QV_RPT_PRCLTBILL_EXEC"}},
    {"Print Denial Receipts", {"JX_RPT_TAX_RECEIPT_EXEC", "JX_RPT_DENIALCOLLECTIONRCPT_EXEC"}},
};

// The caption must match exactly, case included; null means the task has no rule.
const TTaskBindings* BindingsOf(const std::string& taskCaption) {
  for (const TTaskBindings& task : TaskBindings)
    if (taskCaption == task.TaskCaption) return &task;
  return nullptr;
}

}  // namespace

bool BindingFitsTask(const std::string& taskCaption, const std::string& bindingName, bool valid) {
  const TTaskBindings* task = BindingsOf(taskCaption);
  if (task == nullptr) return valid;
  const std::string binding = UpperCase(bindingName);
  for (const char* name : task->Names)
    if (binding.find(name) != std::string::npos) return true;
  return false;
}

void CheckTemplateForTask(const std::string& taskCaption, const std::string& templatePath, bool& valid) {
  // Both tests come before GetDataModuleName, so the template is read only when a rule applies.
  if (Trim(templatePath).empty() || BindingsOf(taskCaption) == nullptr) return;
  valid = BindingFitsTask(taskCaption, GetDataModuleName(templatePath, "RTMDMNAME"), valid);
}
