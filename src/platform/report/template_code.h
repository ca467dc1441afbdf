#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/expr_eval.h"
#include "platform/report/report_model.h"

namespace report {

// One piece of a template's code bound for a run.
struct TemplateCode {
  const TemplateObject* object = nullptr;  // the Script, or the object owning the property
  const Property* property = nullptr;
  std::string where;  // "ReceiptFoot.BeforePrint", "Detail.PrintWhen", "Change.Expression"
  std::unique_ptr<BoundCode> code;
};

// Binds every expression and script of the template, so that a bad name,
// argument count or type stops the run before anything prints. Raises
// ScriptError naming the first faulty piece.
std::vector<TemplateCode> BindTemplateCode(const ReportModel& model, const BindScope& scope);

}  // namespace report
