#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_model.h"
#include "platform/report/value.h"

namespace report {

// What event code may learn of one component of a band.
struct ComponentInfo {
  std::string kind;  // "Field", "Label", ...
  std::string userName;
  std::string dataField;
  std::string displayFormat;
  std::string text;  // the text it shows now
  bool visible = true;
};

// The objects that scripts reach: components by user name and the ambient
// "Band", "Self" and "Report". Properties are named with dots ("Font.Bold").
// The layout implements it; tests use a fake.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual bool hasComponent(std::string_view userName) const = 0;
  // The type of a property, or nullopt when the object has no such property.
  // Any: the type is known only when the property is read.
  virtual std::optional<ValueType> propertyType(std::string_view object, std::string_view property) const = 0;
  virtual bool isPropertyWritable(std::string_view object, std::string_view property) const = 0;
  virtual Value getProperty(std::string_view object, std::string_view property) = 0;
  virtual void setProperty(std::string_view object, std::string_view property, const Value& value) = 0;

  // For C++ functions that walk a band and set the label options.
  virtual std::vector<ComponentInfo> bandComponents(std::string_view band) = 0;
  virtual void setStartingLabel(int64_t label) = 0;
  virtual void setColumnTraversal(std::string_view traversal) = 0;  // "TopToBottom" or "LeftToRight"
  virtual void setBandsPerRecord(int64_t count) = 0;
  // The label sheet of the report: rows per column (0 when the detail band
  // and its bottom offset have no height) and columns.
  virtual LabelGeometry labelGeometry() const { return {}; }
  // The current row's value of a pipeline's field (the pipeline by either
  // name); nullopt when the pipeline or the field is missing.
  virtual std::optional<Value> pipelineField(std::string_view pipeline, std::string_view field) { return std::nullopt; }
  // Prints the text in a 20 by 10 mm box ending at the right edge of the
  // current print position; a blank text prints "Continued...".
  virtual void addDrawCommand(const std::string& text) {}
};

}  // namespace report
