/*
 * Collects the parsed code of a template's properties and binds each piece to a scope, parents
 * before children.
 */
#include "platform/report/template_code.h"

namespace report {

std::vector<TemplateCode> BindTemplateCode(const ReportModel& model, const BindScope& scope) {
  std::vector<TemplateCode> bound;
  ForEachObject(model.root(), [&](const TemplateObject& object) {
    for (const Property& p : object.props) {
      if (!p.code) continue;
      TemplateCode piece;
      // The piece points into the model, so the model must outlive the result.
      piece.object = &object;
      piece.property = &p;
      piece.where = object.is("Script") ? object.text("Target") : object.userName() + "." + p.name;
      piece.code = std::make_unique<BoundCode>(p.code, piece.where, scope);
      bound.push_back(std::move(piece));
    }
  });
  return bound;
}

}  // namespace report
