/*
 * Turns a template's object tree into the components, bands and groups one run works with,
 * attaches their bound code and drives the passes. The constructor builds these objects before any
 * code is bound, and run binds only if bind has not done so. Components and bands sit behind
 * unique_ptr in Impl's lists, so raw pointers between them stay valid as the lists grow. A
 * completed pass leaves its page counts for later reads, while one that throws ends the run.
 */
#include "platform/report/layout_state.h"

#include <stdexcept>

#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/text_measure.h"

namespace report {

namespace {

TextAlign LayoutAlignOf(const TemplateObject& o) {
  std::string a = o.text("Alignment");
  return a == "Right" ? TextAlign::Right : a == "Center" ? TextAlign::Center : TextAlign::Left;
}

bool LayoutHasStyle(const TemplateObject& o, std::string_view style) {
  const Property* p = o.find("Font.Style");
  if (!p) return false;
  for (const PropValue& item : p->value.items) {
    if (SameText(item.text, style)) return true;
  }
  return false;
}

}  // namespace

Pipeline* LayoutEngine::Impl::pipelineOf(const TemplateObject& o, Pipeline* fallback) {
  // An object with no pipeline name, or an empty one, inherits the fallback. A name that is not
  // found throws instead of falling back, so it already fails while the engine is constructed.
  if (const Property* p = o.find("DataPipeline"); p && !p->value.text.empty()) {
    Pipeline* found = pipelines.find(p->value.text);
    if (!found)
      throw std::runtime_error("The report names the pipeline " + p->value.text + ", which the run does not have");
    return found;
  }
  return fallback;
}

FontStyle LayoutEngine::Impl::fontOf(const TemplateObject& o) {
  const TemplateObject& root = model.root();
  FontStyle font;
  font.name = o.has("Font.Name") ? o.text("Font.Name") : root.text("Font.Name");
  font.size = std::stod(o.has("Font.Size") ? o.text("Font.Size") : root.text("Font.Size"));
  // The style set comes whole from one place and is never merged: an object listing only Italic
  // under a Bold root prints italic, not bold.
  const TemplateObject& styled = o.has("Font.Style") ? o : root;
  font.bold = LayoutHasStyle(styled, "Bold");
  font.italic = LayoutHasStyle(styled, "Italic");
  font.underline = LayoutHasStyle(styled, "Underline");
  font.strikeOut = LayoutHasStyle(styled, "StrikeOut");
  return font;
}

LayoutComp* LayoutEngine::Impl::addComp(const TemplateObject& o, Pipeline* bandPipeline, const LayoutComp* owner) {
  if (o.is("Barcode"))
    throw std::runtime_error("The report's barcode " + o.name + " cannot be printed: barcodes are not supported");
  auto c = std::make_unique<LayoutComp>();
  c->obj = &o;
  c->user = o.userName();
  std::vector<Length> b = model.lengths(o, "Bounds");
  c->left = b[0];
  c->top = b[1];
  c->width = b[2];
  c->height = b[3];
  c->font = fontOf(o);
  c->align = LayoutAlignOf(o);
  c->visible = o.flag("Visible");
  c->caption = o.text("Caption");
  c->pipeline = pipelineOf(o, bandPipeline);
  c->field = o.text("DataField");
  if (o.is("Calc")) {
    ValueType type = ValueType::Null;
    Table* table = c->pipeline && !c->pipeline->linkedByParameters() ? c->pipeline->table() : nullptr;
    // findColumn is negative for an absent field, so this test must precede the column lookup;
    // without a column the Calc starts from Null.
    if (table && !c->field.empty() && table->findColumn(c->field) >= 0)
      type = ValueTypeOf(table->columns()[table->column(c->field)].type);
    c->calc = std::make_unique<CalcState>(CalcKindNamed(o.text("CalcType")), type);
    c->valueType = c->calc->resultType();
    // Null here means the type is not known before the run; propertyType then reports Null for
    // Value.
    c->anyType = c->valueType == ValueType::Null;
    c->resetOnPage = o.flag("ResetOnPage");
    c->lookAhead = o.flag("LookAhead");
    c->skipInvisible = o.flag("SkipInvisibleDetailLines");
  } else if (o.is("Field") || o.is("CheckBox")) {
    Table* table = c->pipeline && !c->pipeline->linkedByParameters() ? c->pipeline->table() : nullptr;
    if (table && table->findColumn(c->field) >= 0) {
      c->valueType = ValueTypeOf(table->columns()[table->column(c->field)].type);
      c->anyType = false;
    }
  }
  c->owner = owner;
  LayoutComp* raw = c.get();
  comps.push_back(std::move(c));
  for (const auto& child : o.children) {
    // Nested components default to the band's pipeline, not their parent's own, and are reached
    // through inside rather than the band's comps.
    if (child->kindClass() == KindClass::Component) raw->inside.push_back(addComp(*child, bandPipeline, owner));
  }
  if (o.is("SubReport")) {
    for (const auto& child : o.children) {
      if (child->kindClass() != KindClass::Band) continue;
      // A sub-report's bands default to its pipeline and their components carry it as owner, which
      // tells its Calcs from the main report's, where owner is null.
      LayoutBand* band = addBand(*child, raw->pipeline, raw);
      if (child->is("TitleBand") || child->is("HeaderBand")) raw->subTitle = band;
      if (child->is("DetailBand")) raw->subDetail = band;
      if (child->is("SummaryBand") || child->is("FooterBand")) raw->subSummary = band;
    }
  }
  return raw;
}

// A band is stored after its components, so the bands of a nested sub-report come before the band
// around them, and findBand meets them first when names repeat.
LayoutBand* LayoutEngine::Impl::addBand(const TemplateObject& o, Pipeline* pipeline, const LayoutComp* owner) {
  auto band = std::make_unique<LayoutBand>();
  band->obj = &o;
  band->user = o.userName();
  band->height = model.length(o, "Height");
  band->visible = o.flag("Visible");
  for (const auto& c : o.children) {
    if (c->kindClass() == KindClass::Component) band->comps.push_back(addComp(*c, pipeline, owner));
  }
  bands.push_back(std::move(band));
  return bands.back().get();
}

void LayoutEngine::Impl::build() {
  const TemplateObject& root = model.root();
  mainPipeline = pipelineOf(root, nullptr);
  for (const auto& child : root.children) {
    if (child->is("Group")) {
      LayoutGroup g;
      g.obj = child.get();
      g.pipeline = pipelineOf(*child, mainPipeline);
      g.field = child->text("DataField");
      groups.push_back(g);
    }
  }
  // Runs once the groups are complete, so a group band may precede its Group in the template.
  // Pointers into groups, taken further down, also need a vector that no longer grows.
  for (const auto& child : root.children) {
    if (child->kindClass() != KindClass::Band) continue;
    LayoutBand* band = addBand(*child, mainPipeline, nullptr);
    if (child->is("TitleBand")) title = band;
    if (child->is("HeaderBand")) header = band;
    if (child->is("DetailBand")) detail = band;
    if (child->is("SummaryBand")) summary = band;
    if (child->is("FooterBand")) footer = band;
    if (child->is("GroupHeaderBand") || child->is("GroupFooterBand")) {
      for (LayoutGroup& g : groups) {
        if (SameText(g.obj->name, child->text("Group"))) (child->is("GroupHeaderBand") ? g.header : g.footer) = band;
      }
    }
  }
  for (auto& c : comps) {
    if (c->obj->is("Calc") && !c->obj->text("ResetGroup").empty()) {
      for (LayoutGroup& g : groups) {
        if (SameText(g.obj->name, c->obj->text("ResetGroup"))) c->resetGroup = &g;
      }
    }
  }
  // A Columns value below 1 counts as one column, so 0 passes with groups, while 3 with a single
  // group is refused.
  if (detail && std::max<int64_t>(1, root.integer("Columns")) > 1 && !groups.empty())
    throw std::runtime_error("Groups in a report of several columns are not supported");
}

LayoutComp* LayoutEngine::Impl::findComp(std::string_view user) const {
  for (const auto& c : comps) {
    if (SameText(c->user, user)) return c.get();
  }
  return nullptr;
}

LayoutBand* LayoutEngine::Impl::findBand(std::string_view user) const {
  for (const auto& b : bands) {
    if (SameText(b->user, user) || SameText(b->obj->name, user)) return b.get();
  }
  return nullptr;
}

// Gives each bound piece to the object it belongs to. Bands and components keep raw pointers to
// code owned by the code list, and events are appended, so binding is a one-time step.
void LayoutEngine::Impl::bindCode() {
  BindScope scope{&pipelines, this, &functions};
  code = BindTemplateCode(model, scope);
  for (TemplateCode& piece : code) {
    const TemplateObject& o = *piece.object;
    BoundCode* bc = piece.code.get();
    if (o.is("Script")) {
      std::string target = o.text("Target");
      // Splits at the last dot: Label1.AfterPrint gives Label1 and AfterPrint. For Label1 alone,
      // npos + 1 wraps to 0, both parts are the whole text, and the code joins the before list.
      size_t dot = target.rfind('.');
      std::string object = target.substr(0, dot);
      bool after = SameText(target.substr(dot + 1), "AfterPrint");
      if (LayoutBand* band = findBand(object)) {
        (after ? band->after : band->before).push_back(bc);
      } else if (LayoutComp* comp = findComp(object)) {
        (after ? comp->after : comp->before).push_back(bc);
      }
      continue;
    }
    bool printWhen = SameText(piece.property->name, "PrintWhen");
    if (o.kindClass() == KindClass::Band) {
      if (LayoutBand* band = findBand(o.name); band && printWhen) band->printWhen = bc;
    } else {
      for (auto& c : comps) {
        if (c->obj != &o) continue;
        (printWhen ? c->printWhen : c->expression) = bc;
        if (!printWhen && o.is("Calc")) {
          // addComp typed the Calc from its field; an expression decides the type instead, so the
          // state is rebuilt before the passes add records.
          c->calc = std::make_unique<CalcState>(CalcKindNamed(o.text("CalcType")), bc->type());
          c->valueType = c->calc->resultType();
          c->anyType = c->valueType == ValueType::Null;
        } else if (!printWhen) {
          c->valueType = bc->type();
          c->anyType = bc->type() == ValueType::Null;
        }
      }
    }
  }
  bound = true;
}

// The options are moved into Impl, so the pass choice reads them from there. Asking for 1 gives
// one pass unless a total looks ahead; 0 leaves it to the template.
LayoutEngine::LayoutEngine(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
                           LayoutOptions options)
    : impl_(std::make_unique<Impl>(model, pipelines, functions, std::move(options))) {
  // A run asking for one pass still gets the first pass its look-ahead totals need.
  const bool two = impl_->options.passes == 2 || (impl_->options.passes == 0 && model.needsTwoPasses()) ||
                   model.hasLookAheadTotals();
  impl_->passCount = two ? 2 : 1;
}

LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::bind() {
  impl_->bindCode();
}

int LayoutEngine::passes() const {
  return impl_->passCount;
}

void LayoutEngine::run(const std::function<void(Page&&)>& takePage) {
  if (!impl_->bound) impl_->bindCode();
  impl_->sink = takePage;
  // The counter is a member because compValue and context read the current pass from it.
  for (impl_->pass = 1; impl_->pass <= impl_->passCount; ++impl_->pass) {
    try {
      impl_->runPass();
    } catch (...) {
      impl_->pipelines.endRun();  // a failed or stopped run leaves the pipelines free
      throw;
    }
    // PageCount and AbsolutePageCount read these copies: if pass 1 ends with absolutePage at 12,
    // pass 2 can show 12 as the total.
    impl_->lastSetCounts = impl_->setCounts;
    impl_->lastPageCount = impl_->absolutePage;
  }
}

}  // namespace report
