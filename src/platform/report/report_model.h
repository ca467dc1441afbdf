#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/template_object.h"
#include "platform/report/units.h"

namespace report {

// The label sheet a filter dialog offers: rows per column and columns.
struct LabelGeometry {
  int64_t rows = 0;
  int64_t columns = 1;
};

// A report template in memory: loaded from a file or text, or built in code.
class ReportModel {
 public:
  // Raises TemplateError (or std::runtime_error for an unreadable file);
  // a failed load returns nothing.
  static std::unique_ptr<ReportModel> loadFile(const std::string& path);
  static std::unique_ptr<ReportModel> loadText(const std::string& text, const std::string& fileName = "<text>");
  // An empty report to build in code.
  static std::unique_ptr<ReportModel> create(const std::string& name, const std::string& archiveFileName);

  // The canonical text, and saving it (through a temporary file and a rename).
  std::string toText() const;
  void saveFile(const std::string& path) const;

  TemplateObject& root() { return *root_; }
  const TemplateObject& root() const { return *root_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::string& fileName() const { return fileName_; }

  // The object of that name (case-insensitive), or nullptr.
  const TemplateObject* find(std::string_view name) const;
  LengthUnit units() const;
  Length length(const TemplateObject& object, std::string_view prop) const;
  std::vector<Length> lengths(const TemplateObject& object, std::string_view prop) const;

  // Adds an object (its name must be new) and sets properties on it. check()
  // then applies every rule of a loaded file to what was built.
  TemplateObject& add(TemplateObject& parent, const std::string& name, std::string_view kind);
  void setText(TemplateObject& object, std::string_view prop, const std::string& value);
  void setFlag(TemplateObject& object, std::string_view prop, bool value);
  void setNumber(TemplateObject& object, std::string_view prop, int64_t value);
  void setIdent(TemplateObject& object, std::string_view prop, const std::string& value);
  void setLength(TemplateObject& object, std::string_view prop, Length value);
  void setLengths(TemplateObject& object, std::string_view prop, const std::vector<Length>& values);
  void setCode(TemplateObject& object, std::string_view prop, const std::string& code);
  // Reads the canonical text back as a file would be read: raises
  // TemplateError for a broken rule and returns the warnings.
  std::vector<std::string> check() const;

  // The caption of the label with that user name (the binding captions
  // "RTMDMNAME", "DEFAULTSORTORDER", ...), or empty.
  std::string bindingCaption(std::string_view userName) const;
  // Rows = (paper height - top - bottom margin) / (detail height + bottom
  // offset), truncated, 0 when the divisor is 0; columns from Columns.
  LabelGeometry labelGeometry() const;
  // Whether some component is saved for CSV and text export.
  bool hasSavedFields() const;
  // Page counts, page sets, look-ahead totals or Report.PageCount in code.
  bool needsTwoPasses() const;
  // A look-ahead total printed before the lines it sums: right only after a
  // first pass, whatever pass setting a run asks for.
  bool hasLookAheadTotals() const;
  // Whether the report or one of its objects names the pipeline (component name).
  bool usesPipeline(std::string_view componentName) const;
  // Paper size after the orientation.
  Length paperWidth() const;
  Length paperHeight() const;

 private:
  ReportModel() = default;

  std::unique_ptr<TemplateObject> root_;
  std::vector<std::string> warnings_;
  std::string fileName_;
};

}  // namespace report
