#include "platform/report/layout_engine.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/values/text_basics.h"
#include "platform/report/calc_state.h"
#include "platform/report/display_format.h"
#include "platform/report/expr_eval.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/script_host.h"
#include "platform/report/template_code.h"
#include "platform/report/text_measure.h"

namespace report {

// The template's objects as one run sees them (names unique in the library).
struct LayoutGroup;
struct LayoutBand;

struct LayoutComp {
  const TemplateObject* obj = nullptr;
  std::string user;
  Length left, top, width, height;
  FontSpec font;
  TextAlign align = TextAlign::Left;
  bool visible = true;
  std::string caption;  // a Label's caption as code left it
  Pipeline* pipeline = nullptr;
  std::string field;
  BoundCode* printWhen = nullptr;
  BoundCode* expression = nullptr;
  std::vector<BoundCode*> before, after;
  // Calcs
  std::unique_ptr<CalcState> calc;
  LayoutGroup* resetGroup = nullptr;
  bool resetOnPage = false;
  bool lookAhead = false;
  bool skipInvisible = true;
  std::vector<Value> totals;  // pass 1: each finished total, for look-ahead
  size_t totalsUsed = 0;
  // What it printed last, for Value and Text
  Value value;
  std::string text;
  ValueType valueType = ValueType::Null;
  bool anyType = true;
  std::vector<LayoutComp*> inside;    // a Region's components
  const LayoutComp* owner = nullptr;  // the child sub-report it prints in
  LayoutBand* subTitle = nullptr;     // a child sub-report's own bands
  LayoutBand* subDetail = nullptr;
  LayoutBand* subSummary = nullptr;
};

struct LayoutBand {
  const TemplateObject* obj = nullptr;
  std::string user;
  Length height;
  bool visible = true;
  BoundCode* printWhen = nullptr;
  std::vector<BoundCode*> before, after;
  std::vector<LayoutComp*> comps;
  bool overflow = false;
  int64_t printCount = 0;
};

struct LayoutGroup {
  const TemplateObject* obj = nullptr;
  Pipeline* pipeline = nullptr;
  std::string field;
  LayoutBand* header = nullptr;
  LayoutBand* footer = nullptr;
};

// A page-number text resolved when its page is finished.
struct PendingPageVar {
  size_t item;
  std::string varType;
  std::string format;
};

namespace {

bool LayoutIsTextKind(const TemplateObject& o) {
  return o.is("Label") || o.is("Field") || o.is("Calc") || o.is("Expression") || o.is("SystemVariable") ||
         o.is("Memo") || o.is("CheckBox");
}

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

struct LayoutEngine::Impl : public ScriptHost {
  const ReportModel& model;
  PipelineSet& pipelines;
  const FunctionRegistry& functions;
  LayoutOptions options;

  std::vector<std::unique_ptr<LayoutComp>> comps;
  std::vector<std::unique_ptr<LayoutBand>> bands;
  std::vector<LayoutGroup> groups;
  std::vector<TemplateCode> code;
  LayoutBand* title = nullptr;
  LayoutBand* header = nullptr;
  LayoutBand* detail = nullptr;
  LayoutBand* summary = nullptr;
  LayoutBand* footer = nullptr;
  Pipeline* mainPipeline = nullptr;
  bool bound = false;

  // Run state
  int pass = 1;
  int passCount = 1;
  std::function<void(Page&&)> sink;  // takes the pages of the last pass
  std::unique_ptr<Page> page;
  std::vector<PendingPageVar> pageVars;
  Length y;
  bool pageEmpty = true;
  int64_t absolutePage = 0;
  int64_t pageInSet = 0;
  size_t pageSet = 0;
  std::vector<int64_t> setCounts;      // pages of each page set (pass 1)
  std::vector<int64_t> lastSetCounts;  // from the pass before
  int64_t lastPageCount = 0;
  bool handlingBreak = false;
  const LayoutBand* currentBand = nullptr;
  const void* selfObject = nullptr;  // LayoutBand or LayoutComp whose event runs
  bool selfIsBand = true;
  std::pair<Length, Length> printPosition;  // top and height of the band part printed last
  // Label columns
  int64_t columns = 1;
  Length columnWidth, columnSpacing;
  std::string traversal = "TopToBottom";
  int64_t bandsPerRecord = 1;
  int64_t startingLabel = 1;
  int64_t slot = 0;
  Length labelTop;
  uint32_t bandPrints = 0;  // on the current page
  std::vector<LayoutComp*> pendingSections;

  Impl(const ReportModel& m, PipelineSet& p, const FunctionRegistry& f, LayoutOptions o)
      : model(m), pipelines(p), functions(f), options(std::move(o)) {
    build();
  }

  // --- the template's objects for the run ---

  Pipeline* pipelineOf(const TemplateObject& o, Pipeline* fallback) {
    if (const Property* p = o.find("DataPipeline"); p && !p->value.text.empty()) {
      Pipeline* found = pipelines.find(p->value.text);
      if (!found)
        throw std::runtime_error("The report names the pipeline " + p->value.text + ", which the run does not have");
      return found;
    }
    return fallback;
  }

  FontSpec fontOf(const TemplateObject& o) {
    const TemplateObject& root = model.root();
    FontSpec font;
    font.name = o.has("Font.Name") ? o.text("Font.Name") : root.text("Font.Name");
    font.size = std::stod(o.has("Font.Size") ? o.text("Font.Size") : root.text("Font.Size"));
    const TemplateObject& styled = o.has("Font.Style") ? o : root;
    font.bold = LayoutHasStyle(styled, "Bold");
    font.italic = LayoutHasStyle(styled, "Italic");
    font.underline = LayoutHasStyle(styled, "Underline");
    font.strikeOut = LayoutHasStyle(styled, "StrikeOut");
    return font;
  }

  LayoutComp* addComp(const TemplateObject& o, Pipeline* bandPipeline, const LayoutComp* owner = nullptr) {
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
      if (table && !c->field.empty() && table->findColumn(c->field) >= 0)
        type = ValueTypeOf(table->columns()[table->column(c->field)].type);
      c->calc = std::make_unique<CalcState>(CalcKindNamed(o.text("CalcType")), type);
      c->valueType = c->calc->resultType();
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
      if (child->kindClass() == KindClass::Component) raw->inside.push_back(addComp(*child, bandPipeline, owner));
    }
    if (o.is("SubReport")) {
      for (const auto& child : o.children) {
        if (child->kindClass() != KindClass::Band) continue;
        LayoutBand* band = addBand(*child, raw->pipeline, raw);
        if (child->is("TitleBand") || child->is("HeaderBand")) raw->subTitle = band;
        if (child->is("DetailBand")) raw->subDetail = band;
        if (child->is("SummaryBand") || child->is("FooterBand")) raw->subSummary = band;
      }
    }
    return raw;
  }

  LayoutBand* addBand(const TemplateObject& o, Pipeline* pipeline, const LayoutComp* owner) {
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

  void build() {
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
    if (detail && std::max<int64_t>(1, root.integer("Columns")) > 1 && !groups.empty())
      throw std::runtime_error("Groups in a report of several columns are not supported");
  }

  LayoutComp* findComp(std::string_view user) const {
    for (const auto& c : comps) {
      if (SameText(c->user, user)) return c.get();
    }
    return nullptr;
  }
  LayoutBand* findBand(std::string_view user) const {
    for (const auto& b : bands) {
      if (SameText(b->user, user) || SameText(b->obj->name, user)) return b.get();
    }
    return nullptr;
  }

  void bindCode() {
    BindScope scope{&pipelines, this, &functions};
    code = BindTemplateCode(model, scope);
    for (TemplateCode& piece : code) {
      const TemplateObject& o = *piece.object;
      BoundCode* bc = piece.code.get();
      if (o.is("Script")) {
        std::string target = o.text("Target");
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

  // --- ScriptHost ---

  bool hasComponent(std::string_view userName) const override {
    return findComp(userName) != nullptr || findBand(userName) != nullptr;
  }

  enum class Target { None, Comp, Band, Report };
  Target resolve(std::string_view object, LayoutComp*& comp, LayoutBand*& band) const {
    comp = nullptr;
    band = nullptr;
    if (SameText(object, "Report")) return Target::Report;
    if (SameText(object, "Band")) {
      band = const_cast<LayoutBand*>(currentBand);
      return band ? Target::Band : Target::None;
    }
    if (SameText(object, "Self")) {
      if (selfIsBand) {
        band = static_cast<LayoutBand*>(const_cast<void*>(selfObject));
        return band ? Target::Band : Target::None;
      }
      comp = static_cast<LayoutComp*>(const_cast<void*>(selfObject));
      return Target::Comp;
    }
    if ((comp = findComp(object))) return Target::Comp;
    if ((band = findBand(object))) return Target::Band;
    return Target::None;
  }

  std::optional<ValueType> propertyType(std::string_view object, std::string_view property) const override {
    if (SameText(object, "Report")) {
      if (SameText(property, "PageNo") || SameText(property, "PageCount") || SameText(property, "AbsolutePageNo") ||
          SameText(property, "AbsolutePageCount"))
        return ValueType::Integer;
      if (SameText(property, "PrintDialogDevice")) return ValueType::Text;
      return std::nullopt;
    }
    if (SameText(object, "Band") || SameText(object, "Self") || findBand(object)) {
      if (SameText(property, "Visible") || SameText(property, "Overflow")) return ValueType::Boolean;
      if (SameText(property, "PrintCount")) return ValueType::Integer;
      if (!SameText(object, "Self")) return std::nullopt;
    }
    LayoutComp* comp = findComp(object);
    if (!comp && !SameText(object, "Self")) return std::nullopt;
    if (SameText(property, "Visible") || SameText(property, "Font.Bold") || SameText(property, "Font.Italic"))
      return ValueType::Boolean;
    if (SameText(property, "Caption") || SameText(property, "Text")) return ValueType::Text;
    if (SameText(property, "Value")) return comp && !comp->anyType ? comp->valueType : ValueType::Null;
    return std::nullopt;
  }

  bool isPropertyWritable(std::string_view object, std::string_view property) const override {
    if (SameText(object, "Report")) return false;
    return SameText(property, "Visible") || SameText(property, "Caption") || SameText(property, "Font.Bold") ||
           SameText(property, "Font.Italic");
  }

  Value getProperty(std::string_view object, std::string_view property) override {
    LayoutComp* comp;
    LayoutBand* band;
    switch (resolve(object, comp, band)) {
      case Target::Report:
        if (SameText(property, "PageNo")) return Value::Integer(pageInSet);
        if (SameText(property, "AbsolutePageNo")) return Value::Integer(absolutePage);
        if (SameText(property, "PrintDialogDevice")) return Value::Text(options.printDialogDevice);
        if (SameText(property, "PageCount"))
          return Value::Integer(pageSet < lastSetCounts.size() ? lastSetCounts[pageSet] : 0);
        return Value::Integer(lastPageCount);
      case Target::Band:
        if (SameText(property, "Visible")) return Value::Boolean(band->visible);
        if (SameText(property, "Overflow")) return Value::Boolean(band->overflow);
        return Value::Integer(band->printCount);
      case Target::Comp:
        if (SameText(property, "Visible")) return Value::Boolean(comp->visible);
        if (SameText(property, "Caption")) return Value::Text(comp->caption);
        if (SameText(property, "Text")) return Value::Text(comp->text);
        if (SameText(property, "Font.Bold")) return Value::Boolean(comp->font.bold);
        if (SameText(property, "Font.Italic")) return Value::Boolean(comp->font.italic);
        if (SameText(property, "Value")) return compValue(*comp);
        break;
      case Target::None:
        break;
    }
    throw std::runtime_error("'" + std::string(object) + "' has no property '" + std::string(property) + "'");
  }

  void setProperty(std::string_view object, std::string_view property, const Value& value) override {
    LayoutComp* comp;
    LayoutBand* band;
    Target t = resolve(object, comp, band);
    bool flag = value.Type() == ValueType::Boolean && value.AsBoolean();
    if (t == Target::Band && SameText(property, "Visible")) {
      band->visible = flag;
    } else if (t == Target::Comp && SameText(property, "Visible")) {
      comp->visible = flag;
    } else if (t == Target::Comp && SameText(property, "Caption")) {
      comp->caption = value.IsNull() ? std::string() : FormatValue(value);
    } else if (t == Target::Comp && SameText(property, "Font.Bold")) {
      comp->font.bold = flag;
    } else if (t == Target::Comp && SameText(property, "Font.Italic")) {
      comp->font.italic = flag;
    } else {
      throw std::runtime_error("'" + std::string(object) + "." + std::string(property) + "' cannot be set");
    }
  }

  std::vector<ComponentInfo> bandComponents(std::string_view bandName) override {
    std::vector<ComponentInfo> out;
    LayoutBand* band = SameText(bandName, "Band") ? const_cast<LayoutBand*>(currentBand) : findBand(bandName);
    if (!band) return out;
    for (LayoutComp* c : band->comps) {
      out.push_back(
          {std::string(c->obj->kind->name), c->user, c->field, c->obj->text("DisplayFormat"), c->text, c->visible});
    }
    return out;
  }
  void setStartingLabel(int64_t label) override {
    startingLabel = std::max<int64_t>(1, label);
    if (absolutePage <= 1 && slot < startingLabel - 1) slot = startingLabel - 1;
  }
  void setColumnTraversal(std::string_view t) override { traversal = std::string(t); }
  void setBandsPerRecord(int64_t count) override { bandsPerRecord = std::max<int64_t>(1, count); }

  // --- values ---

  CallContext context() {
    CallContext ctx;
    ctx.host = this;
    ctx.band = currentBand ? currentBand->user : std::string();
    ctx.pass = pass;
    ctx.runState = options.runState;
    ctx.dialogs = options.dialogs;
    ctx.trace = options.trace;
    ctx.printDate = options.printTime;
    return ctx;
  }

  Value compValue(LayoutComp& c) {
    const TemplateObject& o = *c.obj;
    if (o.is("Calc")) {
      if (c.lookAhead && pass == passCount && passCount == 2 && c.totalsUsed < c.totals.size())
        return c.totals[c.totalsUsed];
      return c.calc->value();
    }
    if (o.is("Field") || o.is("CheckBox") || (o.is("Memo") && !c.field.empty()) ||
        (o.is("RichText") && !c.field.empty()) || (o.is("Image") && !c.field.empty())) {
      Table* table = c.pipeline ? c.pipeline->table() : nullptr;
      if (!table || table->size() == 0 || table->eof()) return Value();
      if (table->findColumn(c.field) < 0)
        throw std::runtime_error(c.user + ": the pipeline " + c.pipeline->userName() + " has no field '" + c.field +
                                 "'");
      return table->current(c.field);
    }
    if (o.is("Expression") && c.expression) {
      CallContext ctx = context();
      return c.expression->evaluate(ctx);
    }
    if (o.is("Label")) return Value::Text(c.caption);
    return c.value;
  }

  std::string formatComp(LayoutComp& c, const Value& v) {
    const TemplateObject& o = *c.obj;
    if (o.flag("BlankWhenZero") && CompareValues(v, Value::Integer(0)) == 0 &&
        (v.Type() == ValueType::Integer || v.Type() == ValueType::Money || v.Type() == ValueType::Float))
      return std::string();
    std::string text = v.IsNull() ? std::string() : FormatValue(v, o.text("DisplayFormat"));
    if (o.is("Field")) {  // an empty text may still turn into underscores
      TextSwitches s;
      s.upperCase = o.flag("UpperCase");
      s.lowerCase = o.flag("LowerCase");
      s.switchToUnderscore = o.flag("SwitchtoUnderscore");
      s.switchNAtoBlank = o.flag("SwitchNAtoBlank");
      s.switchDateOld = o.flag("SwitchDateOld");
      s.switchDateDao = o.flag("SwitchDateDao");
      text = ApplyTextSwitches(std::move(text), s, static_cast<int>(o.integer("Tag")));
    }
    return text;
  }

  // --- Calcs ---

  void finishTotal(LayoutComp& c) {
    if (pass == 1 && passCount == 2) c.totals.push_back(c.calc->value());
    if (pass == 2) ++c.totalsUsed;
    c.calc->reset();
  }

  // Adds the current record to the Calcs of the main report or of one child sub-report.
  void accumulate(bool detailVisible, const LayoutComp* owner = nullptr) {
    for (auto& c : comps) {
      if (!c->calc || c->owner != owner) continue;
      if (!detailVisible && c->skipInvisible) continue;
      Value v;
      if (c->expression) {
        CallContext ctx = context();
        v = c->expression->evaluate(ctx);
      } else if (!c->field.empty()) {
        Table* table = c->pipeline ? c->pipeline->table() : nullptr;
        if (table && !table->eof()) v = table->current(c->field);
      } else {
        v = Value::Integer(1);
      }
      c->calc->add(v);
    }
  }

  // --- pages ---

  std::vector<Length> margins() const { return model.lengths(model.root(), "Margins"); }  // top, bottom, left, right
  Length pageBottom() const { return model.paperHeight() - margins()[1]; }
  Length footerTop() const { return pageBottom() - (footer ? footer->height : Length()); }

  void startPage() {
    page = std::make_unique<Page>();
    ++absolutePage;
    ++pageInSet;
    page->number = absolutePage;
    page->width = model.paperWidth();
    page->height = model.paperHeight();
    pageVars.clear();
    bandPrints = 0;
    y = margins()[0];
    pageEmpty = true;
    for (auto& c : comps) {
      if (c->calc && c->resetOnPage && absolutePage > 1) finishTotal(*c);
    }
    if (header && (absolutePage > 1 || header->obj->flag("PrintOnFirstPage"))) printBand(*header, true);
    if (!handlingBreak) {
      for (LayoutGroup& g : groups) {
        if (g.header && g.obj->flag("ReprintHeader") && absolutePage > 1) printBand(*g.header, true);
      }
    }
    pageEmpty = true;
    labelTop = y;
    slot = absolutePage == 1 ? startingLabel - 1 : 0;
  }

  std::string pageVarText(const std::string& varType) const {
    int64_t count = pageSet < setCounts.size() ? setCounts[pageSet] : pageInSet;
    if (pass == 2 && pageSet < lastSetCounts.size()) count = lastSetCounts[pageSet];
    if (varType == "vtPageNo") return std::to_string(pageInSet);
    if (varType == "vtPageCount") return std::to_string(count);
    if (varType == "vtPageSet") return std::to_string(pageInSet) + " of " + std::to_string(count);
    return "Page " + std::to_string(pageInSet) + " of " + std::to_string(count);
  }

  void finishPage(bool lastPage = false) {
    if (!page) return;
    bool footerHere = footer && (absolutePage > 1 || footer->obj->flag("PrintOnFirstPage")) &&
                      (!lastPage || footer->obj->flag("PrintOnLastPage"));
    if (footerHere) {
      Length keep = y;
      y = footerTop();
      printBand(*footer, true);
      y = keep;
    }
    if (setCounts.size() <= pageSet) setCounts.resize(pageSet + 1, 0);
    setCounts[pageSet] = pageInSet;
    for (const PendingPageVar& v : pageVars) page->items[v.item].text = pageVarText(v.varType);
    if (pass == passCount) sink(std::move(*page));
    page.reset();
  }

  void newPage() {
    finishPage();
    startPage();
  }

  // A new page set starts: on a fresh page when this one has something.
  void startPageSet() {
    if (!pageEmpty) {
      finishPage();
      ++pageSet;
      pageInSet = 0;
      startPage();
    } else {
      if (setCounts.size() <= pageSet) setCounts.resize(pageSet + 1, 0);
      if (pageInSet > 1) setCounts[pageSet] = pageInSet - 1;
      if (absolutePage > 1 || pageInSet > 1) ++pageSet;
      pageInSet = 1;
    }
  }

  // --- bands ---

  bool runEvents(const std::vector<BoundCode*>& events, const void* self, bool isBand) {
    for (BoundCode* e : events) {
      selfObject = self;
      selfIsBand = isBand;
      CallContext ctx = context();
      e->execute(ctx);
    }
    return true;
  }

  // Decides whether the band prints (running its BeforePrint code first).
  bool prepareBand(LayoutBand& band) {
    currentBand = &band;
    runEvents(band.before, &band, true);
    if (!band.visible) return false;
    if (band.printWhen) {
      selfObject = &band;
      selfIsBand = true;
      CallContext ctx = context();
      if (!band.printWhen->condition(ctx)) return false;
    }
    return true;
  }

  // A band's items and saved values before they are placed, tops relative
  // to the band.
  struct Composed {
    std::vector<DrawItem> items;
    std::vector<ExportRecord> records;
    std::vector<size_t> pageVarItems;  // items showing page numbers
    std::vector<std::string> pageVarTypes;
    Length height;
  };
  struct Growth {
    Length grow;                                    // the most a stretching component made the band taller
    Length shrink;                                  // collapsed drill-downs
    std::map<const TemplateObject*, Length> moved;  // by how much each stretched or collapsed object grew
  };

  bool isCollapsed(const std::string& name, const std::string& instance) const {
    if (auto found = options.collapsed.find(instance); found != options.collapsed.end()) return found->second;
    if (auto found = options.collapsed.find(name); found != options.collapsed.end()) return found->second;
    return false;
  }

  std::string drillInstance(const std::string& regionName, const LayoutBand& band) const {
    return UpperCase(regionName) + "#" + std::to_string(band.printCount + 1);
  }

  void composeComp(LayoutComp& c, const LayoutBand& band, Length originX, Length originY, Composed& out,
                   ExportRecord& record, Growth& growth) {
    const TemplateObject& o = *c.obj;
    runEvents(c.before, &c, false);
    if (!c.visible) return;
    if (c.printWhen) {
      selfObject = &c;
      selfIsBand = false;
      CallContext ctx = context();
      if (!c.printWhen->condition(ctx)) return;
    }
    if ((o.is("Region") || o.is("SubReport")) && isCollapsed(UpperCase(o.name), drillInstance(o.name, band))) {
      growth.shrink = growth.shrink + c.height;
      growth.moved[&o] = Length() - c.height;
      return;
    }
    Length shift;
    if (const Property* rel = o.find("ShiftRelativeTo"); rel && !rel->value.text.empty()) {
      for (const auto& [obj, by] : growth.moved) {
        if (SameText(obj->name, rel->value.text)) shift = by;
      }
    }
    DrawItem item;
    item.left = originX + c.left;
    item.top = originY + c.top + shift;
    item.width = c.width;
    item.height = c.height;
    item.font = c.font;
    item.align = c.align;
    if (const Property* drill = o.find("DrillDown"); drill && !drill->value.text.empty())
      item.link = drillInstance(drill->value.text, band);
    auto stretchTo = [&](Length needed) {
      if (!o.flag("Stretch") || needed <= c.height) return;
      item.height = needed;
      growth.moved[&o] = needed - c.height;
      growth.grow = std::max(growth.grow, needed - c.height + shift);
    };
    if (o.is("Line") || o.is("Shape")) {
      item.kind = o.is("Line") ? ItemKind::Line : ItemKind::Shape;
      item.text = o.text(o.is("Line") ? "Position" : "Shape");
      item.weight = std::stod(o.text("Weight"));
      out.items.push_back(item);
    } else if (o.is("Image")) {
      item.kind = ItemKind::Image;
      if (o.flag("Runtime")) {
        auto found = options.runtimeImages.find(UpperCase(c.user));
        if (found != options.runtimeImages.end()) item.data = found->second;
      } else if (!c.field.empty()) {
        Value v = compValue(c);
        if (v.Type() == ValueType::Text) item.data = v.AsText();
      } else if (!o.text("Picture").empty()) {
        std::ifstream in(o.text("Picture"), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        item.data = bytes.str();
      }
      if (!item.data.empty()) out.items.push_back(item);
    } else if (o.is("RichText")) {
      item.kind = ItemKind::RichText;
      item.text = c.field.empty() ? o.text("Lines") : FormatValue(compValue(c));
      out.items.push_back(item);
    } else if (o.is("Region")) {
      for (LayoutComp* inner : c.inside) composeComp(*inner, band, originX, originY + shift, out, record, growth);
    } else if (o.is("SubReport") && o.text("SubReportType") == "Section") {
      pendingSections.push_back(&c);  // prints on pages of its own after this band
    } else if (o.is("SubReport")) {
      Length used = composeSubReport(c, item.left, item.top, out);
      stretchTo(used);
    } else if (o.is("CheckBox")) {
      item.kind = ItemKind::Shape;
      Value v = compValue(c);
      c.value = v;
      c.text = FormatValue(v);
      item.text = IsCheckedText(c.text) ? "CheckBoxChecked" : "CheckBox";
      out.items.push_back(item);
    } else if (o.is("Memo")) {
      std::string text = c.field.empty() ? o.text("Lines") : FormatValue(compValue(c));
      std::vector<std::string> lines = WrapLines(c.font, text, c.width, o.flag("WordWrap"));
      stretchTo(Length::FromRaw(LineHeight(c.font).raw * static_cast<int64_t>(lines.size())));
      c.text = text;
      item.kind = ItemKind::Text;
      item.wordWrap = true;
      for (size_t i = 0; i < lines.size(); ++i) item.text += (i ? "\n" : "") + lines[i];
      out.items.push_back(item);
    } else {
      item.kind = ItemKind::Text;
      if (o.is("SystemVariable")) {
        std::string varType = o.text("VarType");
        if (varType == "vtDate" || varType == "vtPrintDateTime") {
          std::string format = o.text("DisplayFormat");
          if (format.empty()) format = varType == "vtDate" ? "mm/dd/yyyy" : "mm/dd/yyyy hh:nn:ss";
          item.text = FormatDateTime(options.printTime, format);
        } else {
          out.pageVarItems.push_back(out.items.size());
          out.pageVarTypes.push_back(varType);
        }
      } else {
        Value v = compValue(c);
        c.value = v;
        item.text = o.is("Label") ? c.caption : formatComp(c, v);
        if (!o.is("Label")) item.value = v;
      }
      c.text = item.text;
      out.items.push_back(item);
    }
    if (o.flag("Save") && LayoutIsTextKind(o))
      record.values.push_back({o.integer("SaveOrder"), o.integer("SaveLength"), c.align, c.text, c.value});
    runEvents(c.after, &c, false);
  }

  // The rows a sub-report walks: none from an invisible pipeline.
  std::vector<size_t> subReportRows(LayoutComp& sub) {
    if (!sub.pipeline || !sub.pipeline->visible) return {};
    return sub.pipeline->rows();
  }

  // A child sub-report's bands over its pipeline's rows for the master's
  // current row, stacked from its top; returns the height they take.
  Length composeSubReport(LayoutComp& sub, Length left, Length top, Composed& out) {
    Length used;
    auto stack = [&](LayoutBand& band) {
      const LayoutBand* outer = currentBand;
      if (!prepareBand(band)) {
        currentBand = outer;
        return false;
      }
      Composed part = compose(band, left - margins()[2]);
      for (DrawItem& item : part.items) {
        item.top = item.top + top + used;
        out.items.push_back(std::move(item));
      }
      for (size_t i = 0; i < part.pageVarItems.size(); ++i) {
        out.pageVarItems.push_back(out.items.size() - part.items.size() + part.pageVarItems[i]);
        out.pageVarTypes.push_back(part.pageVarTypes[i]);
      }
      for (ExportRecord& r : part.records) out.records.push_back(std::move(r));
      used = used + part.height;
      ++band.printCount;
      runEvents(band.after, &band, true);
      currentBand = outer;
      return true;
    };
    std::vector<size_t> rows = subReportRows(sub);
    if (rows.empty() && sub.pipeline && sub.pipeline->skipWhenNoRecords) return used;
    if (sub.subTitle) stack(*sub.subTitle);
    if (sub.subDetail && sub.pipeline) {
      Table* table = sub.pipeline->table();
      for (size_t row : rows) {
        table->moveTo(row);
        bool visible = stack(*sub.subDetail);
        accumulate(visible, &sub);
      }
      // Cursor past the rows: the master's later bands see no detail row.
      if (!rows.empty()) table->moveTo(rows.back());
    }
    if (sub.subSummary) stack(*sub.subSummary);
    return used;
  }

  Composed compose(LayoutBand& band, Length originX) {
    currentBand = &band;
    Composed out;
    ExportRecord record;
    record.band = band.user;
    Growth growth;
    for (LayoutComp* c : band.comps) composeComp(*c, band, originX + margins()[2], Length(), out, record, growth);
    std::stable_sort(record.values.begin(), record.values.end(),
                     [](const SavedValue& a, const SavedValue& b) { return a.order < b.order; });
    if (!record.values.empty()) out.records.insert(out.records.begin(), std::move(record));
    out.height = band.height + growth.grow - growth.shrink;
    if (out.height < Length()) out.height = Length();
    return out;
  }

  void placeItems(Composed& part, Length top) {
    size_t base = page->items.size();
    for (size_t i = 0; i < part.pageVarItems.size(); ++i)
      pageVars.push_back({base + part.pageVarItems[i], part.pageVarTypes[i], ""});
    ++bandPrints;
    for (DrawItem& item : part.items) {
      item.top = item.top + top;
      item.band = bandPrints;
      page->items.push_back(std::move(item));
    }
    for (ExportRecord& r : part.records) page->records.push_back(std::move(r));
    part = Composed();
  }

  // Splits the items of a band taller than the room left: those below the
  // cut move on, a memo splits between its lines.
  Composed cutAt(Composed& part, Length cut) {
    Composed rest;
    std::vector<DrawItem> here;
    std::vector<size_t> hereVars;
    std::vector<std::string> hereTypes;
    for (size_t i = 0; i < part.items.size(); ++i) {
      DrawItem& item = part.items[i];
      bool isVar = std::find(part.pageVarItems.begin(), part.pageVarItems.end(), i) != part.pageVarItems.end();
      auto keep = [&](DrawItem&& it, Composed& into, std::vector<DrawItem>& list) {
        if (isVar) {
          size_t k = static_cast<size_t>(std::find(part.pageVarItems.begin(), part.pageVarItems.end(), i) -
                                         part.pageVarItems.begin());
          if (&list == &here) {
            hereVars.push_back(here.size());
            hereTypes.push_back(part.pageVarTypes[k]);
          } else {
            into.pageVarItems.push_back(into.items.size());
            into.pageVarTypes.push_back(part.pageVarTypes[k]);
          }
        }
        list.push_back(std::move(it));
      };
      if (item.top + item.height <= cut) {
        keep(std::move(item), part, here);
        continue;
      }
      size_t lineCount = item.kind == ItemKind::Text && item.wordWrap
                             ? static_cast<size_t>(std::count(item.text.begin(), item.text.end(), '\n')) + 1
                             : 1;
      Length lineHeight = Length::FromRaw(item.height.raw / static_cast<int64_t>(lineCount));
      int64_t fit = lineCount > 1 && item.top < cut && lineHeight.raw > 0 ? (cut - item.top).raw / lineHeight.raw : 0;
      if (fit > 0) {
        DrawItem first = item;
        size_t at = 0;
        for (int64_t n = 0; n < fit; ++n) at = item.text.find('\n', at) + 1;
        first.text = item.text.substr(0, at - 1);
        first.height = Length::FromRaw(lineHeight.raw * fit);
        item.text = item.text.substr(at);
        item.height = item.height - first.height;
        keep(std::move(first), part, here);
        item.top = Length();
      } else {
        item.top = item.top < cut ? Length() : item.top - cut;
      }
      keep(std::move(item), rest, rest.items);
    }
    part.items = std::move(here);
    part.pageVarItems = std::move(hereVars);
    part.pageVarTypes = std::move(hereTypes);
    rest.height = part.height - cut;
    part.height = cut;
    rest.records = std::move(part.records);  // saved values go out with the band's last part
    return rest;
  }

  // Prints a band at the current position; `fixed` bands (page header and
  // footer) never break the page. A band taller than the room on a fresh
  // page splits, with Overflow set for the AfterPrint of each part but the last.
  bool printBand(LayoutBand& band, bool fixed, bool prepared = false) {
    if (!prepared && !prepareBand(band)) return false;
    Composed part = compose(band, Length());
    if (!fixed && !pageEmpty && y + part.height > footerTop()) newPage();
    currentBand = &band;
    band.overflow = false;
    while (!fixed && y + part.height > footerTop() && footerTop() > y) {
      Length cut = footerTop() - y;
      Composed rest = cutAt(part, cut);
      printPosition = {y, cut};
      placeItems(part, y);
      y = footerTop();
      band.overflow = true;
      runEvents(band.after, &band, true);
      newPage();
      currentBand = &band;
      part = std::move(rest);
    }
    band.overflow = false;
    printPosition = {y, part.height};
    placeItems(part, y);
    y = y + printPosition.second;
    if (!fixed) pageEmpty = false;
    ++band.printCount;
    runEvents(band.after, &band, true);
    printSections();
    return true;
  }

  // Section sub-reports of the band just printed: each starts a page (when
  // this one has something) and prints its bands over its rows, breaking
  // pages as the main report does.
  void printSections() {
    std::vector<LayoutComp*> sections;
    sections.swap(pendingSections);
    for (LayoutComp* sub : sections) {
      std::vector<size_t> rows = subReportRows(*sub);
      if (rows.empty() && sub->pipeline && sub->pipeline->skipWhenNoRecords) continue;
      if (!pageEmpty) newPage();
      if (sub->subTitle) printBand(*sub->subTitle, false);
      if (sub->subDetail && sub->pipeline) {
        Table* table = sub->pipeline->table();
        for (size_t row : rows) {
          table->moveTo(row);
          bool visible = prepareBand(*sub->subDetail);
          accumulate(visible, sub);
          if (visible) printBand(*sub->subDetail, false, true);
        }
      }
      if (sub->subSummary) printBand(*sub->subSummary, false);
    }
  }

  // A detail band in label columns: slots fill down or across, page 1
  // skipping the slots before the starting label.
  void printLabel(LayoutBand& band) {
    Composed part = compose(band, Length());
    Length slotHeight = band.height + model.length(*band.obj, "BottomOffset");
    int64_t rows = slotHeight.raw > 0 ? std::max<int64_t>(1, (footerTop() - labelTop).raw / slotHeight.raw) : 1;
    if (slot >= rows * columns) {
      newPage();
      currentBand = &band;
    }
    int64_t column = traversal == "LeftToRight" ? slot % columns : slot / rows;
    int64_t row = traversal == "LeftToRight" ? slot / columns : slot % rows;
    Length shiftX = Length::FromRaw((columnWidth + columnSpacing).raw * column);
    for (DrawItem& item : part.items) item.left = item.left + shiftX;
    Length top = labelTop + Length::FromRaw(slotHeight.raw * row);
    printPosition = {top, part.height};
    placeItems(part, top);
    ++slot;
    pageEmpty = false;
    ++band.printCount;
    runEvents(band.after, &band, true);
  }

  void addDrawCommand(const std::string& text) override {
    if (!page) return;
    constexpr int64_t PerMm = Length::PerMillimeter;
    DrawItem item;
    item.kind = ItemKind::Text;
    item.text = Trim(text).empty() ? "Continued..." : text;
    item.width = Length::FromRaw(20 * PerMm);
    item.height = Length::FromRaw(10 * PerMm);
    item.left = model.paperWidth() - margins()[3] - item.width;
    item.top = printPosition.first;
    item.font = fontOf(model.root());
    page->items.push_back(std::move(item));
  }

  // --- the walk ---

  Value groupValue(LayoutGroup& g) {
    Table* table = g.pipeline ? g.pipeline->table() : nullptr;
    if (!table || g.field.empty() || table->eof()) return Value();
    return table->current(g.field);
  }

  void resetRun() {
    const TemplateObject& root = model.root();
    columns = std::max<int64_t>(1, root.integer("Columns"));
    columnSpacing = model.length(root, "ColumnSpacing");
    columnWidth = model.length(root, "ColumnWidth");
    if (columnWidth.raw <= 0) {
      Length printable =
          model.paperWidth() - margins()[2] - margins()[3] - Length::FromRaw(columnSpacing.raw * (columns - 1));
      columnWidth = Length::FromRaw(printable.raw / columns);
    }
    traversal = detail ? detail->obj->text("ColumnTraversal") : std::string("TopToBottom");
    bandsPerRecord = detail ? std::max<int64_t>(1, detail->obj->integer("BandsPerRecord")) : 1;
    startingLabel =
        std::max<int64_t>(1, options.startingLabel > 0 ? options.startingLabel : root.integer("StartingLabel"));
    absolutePage = 0;
    pageInSet = 0;
    pageSet = 0;
    setCounts.clear();
    page.reset();
    for (auto& c : comps) {
      c->visible = c->obj->flag("Visible");
      c->caption = c->obj->text("Caption");
      c->font = fontOf(*c->obj);
      if (c->calc) c->calc->reset();
      c->totalsUsed = 0;
      if (pass == 1) c->totals.clear();
    }
    for (auto& b : bands) {
      b->visible = b->obj->flag("Visible");
      b->printCount = 0;
      b->overflow = false;
    }
  }

  void groupStarts(size_t from) {
    handlingBreak = true;
    for (size_t g = from; g < groups.size(); ++g) {
      LayoutGroup& group = groups[g];
      for (auto& c : comps) {
        if (c->calc && c->resetGroup == &group) c->calc->reset();
      }
      if (group.obj->flag("ResetPageNumber")) {
        startPageSet();
      } else if (group.obj->flag("NewPage") && !pageEmpty) {
        newPage();
      }
      if (group.header) printBand(*group.header, false);
    }
    handlingBreak = false;
  }

  // A group kept together that would fit on a page, but not in the rest of
  // this one, starts a new page. Its height is estimated from the design
  // heights of its bands.
  void keepGroupTogether(size_t from, const std::vector<size_t>& rows, size_t at) {
    if (pageEmpty) return;
    Table* table = mainPipeline->table();
    for (size_t g = from; g < groups.size(); ++g) {
      if (!groups[g].obj->flag("KeepTogether")) continue;
      std::vector<Value> key;
      for (size_t k = 0; k <= g; ++k) key.push_back(groupValue(groups[k]));
      size_t count = 0;
      for (size_t j = at; j < rows.size(); ++j, ++count) {
        table->moveTo(rows[j]);
        bool same = true;
        for (size_t k = 0; k <= g && same; ++k) same = groupValue(groups[k]) == key[k];
        if (!same) break;
      }
      table->moveTo(rows[at]);
      Length height = Length::FromRaw((detail ? detail->height.raw : 0) * static_cast<int64_t>(count));
      for (size_t k = g; k < groups.size(); ++k) {
        if (groups[k].header) height = height + groups[k].header->height;
        if (groups[k].footer) height = height + groups[k].footer->height;
      }
      if (y + height > footerTop() && labelTop + height <= footerTop()) newPage();
      return;
    }
  }

  void groupEnds(size_t from) {
    for (size_t g = groups.size(); g-- > from;) {
      if (groups[g].footer) printBand(*groups[g].footer, false);
      for (auto& c : comps) {
        if (c->calc && c->resetGroup == &groups[g]) finishTotal(*c);
      }
    }
  }

  void runPass() {
    resetRun();
    pipelines.startRun();
    startPage();
    if (title) {
      if (title->obj->flag("NewPage")) {
        printBand(*title, false);
        newPage();
      } else {
        printBand(*title, false);
      }
    }
    Table* table = mainPipeline ? mainPipeline->table() : nullptr;
    // An invisible pipeline prints nothing.
    std::vector<size_t> rows = mainPipeline && mainPipeline->visible ? mainPipeline->rows() : std::vector<size_t>();
    std::vector<Value> last(groups.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      table->moveTo(rows[i]);
      size_t breakAt = groups.size();
      std::vector<Value> now(groups.size());
      for (size_t g = 0; g < groups.size(); ++g) now[g] = groupValue(groups[g]);
      if (i == 0) {
        breakAt = 0;
      } else {
        for (size_t g = 0; g < groups.size(); ++g) {
          if (!(now[g] == last[g])) {
            breakAt = g;
            break;
          }
        }
      }
      if (i > 0 && breakAt < groups.size()) {
        table->moveTo(rows[i - 1]);  // footers read the group's last row
        groupEnds(breakAt);
        table->moveTo(rows[i]);
      }
      if (breakAt < groups.size()) {
        keepGroupTogether(breakAt, rows, i);
        groupStarts(breakAt);
      }
      last = now;
      if (detail) {
        bool visible = prepareBand(*detail);
        accumulate(visible);
        if (visible) {
          int64_t copies = bandsPerRecord;
          for (int64_t n = 0; n < copies; ++n) {
            if (n > 0 && !prepareBand(*detail)) break;
            if (columns > 1) {
              printLabel(*detail);
            } else {
              printBand(*detail, false, true);
            }
          }
        }
      } else {
        accumulate(true);
      }
    }
    if (!rows.empty()) groupEnds(0);
    for (auto& c : comps) {
      if (c->calc && !c->resetGroup) finishTotal(*c);
    }
    if (summary) printBand(*summary, false);
    finishPage(true);
    pipelines.endRun();
  }
};

LayoutEngine::LayoutEngine(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
                           LayoutOptions options)
    : impl_(std::make_unique<Impl>(model, pipelines, functions, std::move(options))) {
  impl_->passCount = impl_->options.passes == 2 || (impl_->options.passes == 0 && model.needsTwoPasses()) ? 2 : 1;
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
  for (impl_->pass = 1; impl_->pass <= impl_->passCount; ++impl_->pass) {
    try {
      impl_->runPass();
    } catch (...) {
      impl_->pipelines.endRun();  // a failed or stopped run leaves the pipelines free
      throw;
    }
    impl_->lastSetCounts = impl_->setCounts;
    impl_->lastPageCount = impl_->absolutePage;
  }
}

}  // namespace report
