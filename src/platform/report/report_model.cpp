/*
 * Keeps a report template as a tree of objects under one root, turns it to and from text, and
 * answers the questions a run asks before it lays out pages. A tree either comes from the parser
 * or grows in code through create, add and the setters; toText writes both kinds. Answers are
 * worked out by walking the tree or reading the root's properties at each call, with nothing
 * cached, so an edit shows in the next answer. Lengths are stored as number text and read back in
 * the root's units.
 */
#include "platform/report/report_model.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/staged_file.h"
#include "ground/values/text_basics.h"
#include "platform/report/expr_parser.h"

namespace report {

namespace {

struct PaperSize {
  const char* name;
  Length width;
  Length height;
};

const PaperSize PaperSizes[] = {
    {"Letter", Length::FromRaw(Length::PerInch * 17 / 2), Length::Inches(11)},
    {"Legal", Length::FromRaw(Length::PerInch * 17 / 2), Length::Inches(14)},
    {"A4", Length::FromRaw(210 * Length::PerMillimeter), Length::FromRaw(297 * Length::PerMillimeter)},
};

const PaperSize& PaperNamed(const std::string& name) {
  for (const PaperSize& paper : PaperSizes) {
    if (SameText(paper.name, name)) return paper;
  }
  // An empty or unknown name gets Letter, so the paper size is defined for any template.
  return PaperSizes[0];
}

}  // namespace

std::unique_ptr<ReportModel> ReportModel::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the report template \"" + path + "\"");
  std::stringstream text;
  text << in.rdbuf();
  return loadText(text.str(), path);
}

std::unique_ptr<ReportModel> ReportModel::loadText(const std::string& text, const std::string& fileName) {
  // The constructor is private, so make_unique cannot call it. The unique_ptr frees the model if
  // ParseTemplate throws.
  std::unique_ptr<ReportModel> model(new ReportModel());
  model->fileName_ = fileName;
  model->root_ = ParseTemplate(text, fileName, model->warnings_);
  return model;
}

// fileName_ stays empty for a report built in code; check then uses the root's name in its place.
std::unique_ptr<ReportModel> ReportModel::create(const std::string& name, const std::string& archiveFileName) {
  std::unique_ptr<ReportModel> model(new ReportModel());
  model->root_ = std::make_unique<TemplateObject>();
  model->root_->name = name;
  model->root_->kind = FindKind("Report");
  model->setText(*model->root_, "ArchiveFileName", archiveFileName);
  model->setNumber(*model->root_, "Tag", 0);
  return model;
}

std::string ReportModel::toText() const {
  return WriteTemplate(*root_);
}

void ReportModel::saveFile(const std::string& path) const {
  try {
    TStagedFile file(path);
    file.Stream() << toText();
    // Checked before Commit, so that a failed write does not replace the template already at that
    // path.
    file.CheckWritten();
    file.Commit();
  } catch (const EQorFileError& error) {
    // Callers get the same exception type that loadFile raises for a file it cannot open;
    // exceptions of other types pass through unchanged.
    throw std::runtime_error("Cannot write the report template \"" + path + "\": " + error.what());
  }
}

const TemplateObject* ReportModel::find(std::string_view name) const {
  const TemplateObject* found = nullptr;
  ForEachObject(*root_, [&](const TemplateObject& o) {
    // The walk cannot be stopped early, so the test on found keeps the first match when later
    // objects have the same name.
    if (!found && SameText(o.name, name)) found = &o;
  });
  return found;
}

LengthUnit ReportModel::units() const {
  // Any value other than Millimeters, in any case of letters, counts as inches.
  return SameText(root_->text("Units"), "Millimeters") ? LengthUnit::Millimeters : LengthUnit::Inches;
}

// The result keeps its default value when ParseLength stores nothing, and the tooMany answer is
// dropped: this is a plain read that reports no problem to the caller.
Length ReportModel::length(const TemplateObject& object, std::string_view prop) const {
  Length value;
  bool tooMany = false;
  ParseLength(object.text(prop), units(), value, tooMany);
  return value;
}

// The result has four entries whatever the property holds, so callers may index 0 to 3 without a
// check. Missing items keep the default length and items after the fourth are ignored.
std::vector<Length> ReportModel::lengths(const TemplateObject& object, std::string_view prop) const {
  std::vector<Length> values(4);
  if (const Property* p = object.find(prop)) {
    for (size_t i = 0; i < p->value.items.size() && i < values.size(); ++i) {
      bool tooMany = false;
      ParseLength(p->value.items[i].text, units(), values[i], tooMany);
    }
  }
  return values;
}

// Both checks throw before the object joins the parent, so a refused add leaves the tree
// unchanged. The name must be new in the whole tree, not just under this parent. Each child is a
// separate heap object, so the returned reference stays good when more children are added.
TemplateObject& ReportModel::add(TemplateObject& parent, const std::string& name, std::string_view kind) {
  if (find(name)) throw std::invalid_argument("duplicate name '" + name + "'");
  auto object = std::make_unique<TemplateObject>();
  object->name = name;
  object->kind = FindKind(kind);
  if (!object->kind) throw std::invalid_argument("unknown kind '" + std::string(kind) + "'");
  object->parent = &parent;
  parent.children.push_back(std::move(object));
  return *parent.children.back();
}

void ReportModel::setText(TemplateObject& object, std::string_view prop, const std::string& value) {
  object.set(prop, PropValue::String(value));
}

void ReportModel::setFlag(TemplateObject& object, std::string_view prop, bool value) {
  object.set(prop, PropValue::Boolean(value));
}

void ReportModel::setNumber(TemplateObject& object, std::string_view prop, int64_t value) {
  object.set(prop, PropValue::Number(std::to_string(value)));
}

void ReportModel::setIdent(TemplateObject& object, std::string_view prop, const std::string& value) {
  object.set(prop, PropValue::Ident(value));
}

// The number is written in the units the root has at this moment, so set Units before any length.
void ReportModel::setLength(TemplateObject& object, std::string_view prop, Length value) {
  object.set(prop, PropValue::Number(FormatLength(value, units())));
}

void ReportModel::setLengths(TemplateObject& object, std::string_view prop, const std::vector<Length>& values) {
  std::vector<PropValue> items;
  for (Length value : values) items.push_back(PropValue::Number(FormatLength(value, units())));
  object.set(prop, PropValue::List(std::move(items)));
}

// The schema of the object's kind decides how the text is parsed and stored: a Code property takes
// statements and becomes a heredoc, while any other property, or one the schema does not know,
// takes a single expression and becomes a string.
void ReportModel::setCode(TemplateObject& object, std::string_view prop, const std::string& code) {
  const PropertySchema* schema = FindProp(*object.kind, prop);
  bool statements = schema && schema->type == PropType::Code;
  // Parsed before the property is touched, so code that fails to parse with an exception leaves
  // the old value and its old code together.
  std::shared_ptr<const CodeUnit> unit = statements ? ParseStatements(code) : ParseExpression(code);
  Property& p = statements ? object.set(prop, PropValue::Heredoc(code)) : object.set(prop, PropValue::String(code));
  p.code = std::move(unit);
}

std::vector<std::string> ReportModel::check() const {
  std::vector<std::string> warnings;
  // The parsed tree is thrown away and the warnings go to a local list, so neither this model nor
  // its warnings() changes.
  ParseTemplate(toText(), fileName_.empty() ? root_->name : fileName_, warnings);
  return warnings;
}

std::string ReportModel::bindingCaption(std::string_view userName) const {
  std::string caption;
  bool found = false;
  ForEachObject(*root_, [&](const TemplateObject& o) {
    if (!found && o.is("Label") && SameText(o.userName(), userName)) {
      caption = o.text("Caption");
      // A flag of its own, because the first matching label may have an empty caption, and a later
      // label must not replace it.
      found = true;
    }
  });
  return caption;
}

// Each side is chosen separately: Letter with a PaperWidth of 4 inches and no PaperHeight is 4 by
// 11. Landscape then swaps the two, so plain Letter becomes 11 wide. paperHeight must keep the
// same rules, or the two sides would no longer describe one sheet.
Length ReportModel::paperWidth() const {
  Length width = root_->has("PaperWidth") ? length(*root_, "PaperWidth") : PaperNamed(root_->text("PaperName")).width;
  Length height =
      root_->has("PaperHeight") ? length(*root_, "PaperHeight") : PaperNamed(root_->text("PaperName")).height;
  return root_->text("Orientation") == "Landscape" ? height : width;
}

Length ReportModel::paperHeight() const {
  Length width = root_->has("PaperWidth") ? length(*root_, "PaperWidth") : PaperNamed(root_->text("PaperName")).width;
  Length height =
      root_->has("PaperHeight") ? length(*root_, "PaperHeight") : PaperNamed(root_->text("PaperName")).height;
  return root_->text("Orientation") == "Landscape" ? width : height;
}

LabelGeometry ReportModel::labelGeometry() const {
  LabelGeometry geometry;
  geometry.columns = std::max<int64_t>(1, root_->integer("Columns"));
  const TemplateObject* detail = nullptr;
  for (const auto& child : root_->children) {
    // Only direct children of the root are looked at, so a detail band deeper in the tree does not
    // count. With none, rows stays 0.
    if (!detail && child->is("DetailBand")) detail = child.get();
  }
  if (!detail) return geometry;
  std::vector<Length> margins = lengths(*root_, "Margins");  // top, bottom, left, right
  int64_t printable = (paperHeight() - margins[0] - margins[1]).raw;
  int64_t label = (length(*detail, "Height") + length(*detail, "BottomOffset")).raw;
  // Ten printable inches and a label of 3 inches give 3 rows, as the integer division drops the
  // rest. Margins that use up the whole page give 0 rows.
  geometry.rows = label <= 0 || printable <= 0 ? 0 : printable / label;
  return geometry;
}

bool ReportModel::hasSavedFields() const {
  bool saved = false;
  ForEachObject(*root_, [&](const TemplateObject& o) {
    saved = saved || (o.kindClass() == KindClass::Component && o.flag("Save"));
  });
  return saved;
}

namespace {

// Whether a look-ahead Calc may print before its total is whole, so that the
// total must come from a first pass: anywhere but the footer of the group it
// resets with, or, resetting with no group, the summary of its report or
// sub-report.
bool PrintsBeforeItsTotal(const TemplateObject& calc) {
  // The Calc may sit inside other objects, so climb to the nearest band around it.
  const TemplateObject* band = calc.parent;
  while (band && band->kindClass() != KindClass::Band) band = band->parent;
  // With no band, or with a reset on each page, the group test below is not reached and the total
  // counts as early.
  if (!band || calc.flag("ResetOnPage")) return true;
  const std::string reset = calc.text("ResetGroup");
  if (reset.empty()) return !band->is("SummaryBand");
  // With ResetGroup "Region", a Calc in the footer of group "region" is not early; the same Calc
  // in a detail band or in another group's footer is.
  return !(band->is("GroupFooterBand") && SameText(band->text("Group"), reset));
}

bool IsLookAheadTotal(const TemplateObject& o) {
  return o.is("Calc") && o.flag("LookAhead") && PrintsBeforeItsTotal(o);
}

}  // namespace

bool ReportModel::hasLookAheadTotals() const {
  bool found = false;
  ForEachObject(*root_, [&](const TemplateObject& o) { found = found || IsLookAheadTotal(o); });
  return found;
}

bool ReportModel::needsTwoPasses() const {
  // From here two can only change from false to true, so the order in which objects are visited
  // does not matter.
  bool two = root_->text("PassSetting") == "TwoPass";
  ForEachObject(*root_, [&](const TemplateObject& o) {
    if (o.is("SystemVariable")) {
      std::string type = o.text("VarType");
      two = two || type == "vtPageCount" || type == "vtPageSet" || type == "vtPageSetDesc";
    }
    if (IsLookAheadTotal(o)) two = true;
    for (const Property& p : o.props) {
      if (!p.code) continue;
      VisitExpressions(*p.code, [&](const Expr& e) {
        // Matches the expression Report.PageCount, whose owner is the first argument of the member
        // node. The kind is tested first, so args[0] is read only on a member.
        two = two || (e.kind == ExprKind::Member && SameText(e.name, "PageCount") &&
                      e.args[0]->kind == ExprKind::Name && SameText(e.args[0]->name, "Report"));
      });
    }
  });
  return two;
}

bool ReportModel::usesPipeline(std::string_view componentName) const {
  bool used = false;
  ForEachObject(*root_, [&](const TemplateObject& o) {
    if (const Property* p = o.find("DataPipeline")) used = used || SameText(p->value.text, componentName);
  });
  return used;
}

}  // namespace report
