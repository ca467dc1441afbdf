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

namespace {

struct LayoutGroup;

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
  std::vector<LayoutComp*> inside;  // a Region's components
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

bool IsTextKind(const TemplateObject& o) {
  return o.is("Label") || o.is("Field") || o.is("Calc") || o.is("Expression") || o.is("SystemVariable") ||
         o.is("Memo") || o.is("CheckBox");
}

TextAlign AlignOf(const TemplateObject& o) {
  std::string a = o.text("Alignment");
  return a == "Right" ? TextAlign::Right : a == "Center" ? TextAlign::Center : TextAlign::Left;
}

bool HasStyle(const TemplateObject& o, std::string_view style) {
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
  std::function<void(Page&&)> emit;
  std::unique_ptr<Page> page;
  std::vector<PendingPageVar> pageVars;
  Length y;
  bool pageEmpty = true;
  int64_t absolutePage = 0;
  int64_t pageInSet = 0;
  size_t pageSet = 0;
  std::vector<int64_t> setCounts;       // pages of each page set (pass 1)
  std::vector<int64_t> lastSetCounts;   // from the pass before
  int64_t lastPageCount = 0;
  bool handlingBreak = false;
  const LayoutBand* currentBand = nullptr;
  const void* selfObject = nullptr;  // LayoutBand or LayoutComp whose event runs
  bool selfIsBand = true;

  Impl(const ReportModel& m, PipelineSet& p, const FunctionRegistry& f, LayoutOptions o)
      : model(m), pipelines(p), functions(f), options(std::move(o)) {
    build();
  }

  // --- the template's objects for the run ---

  Pipeline* pipelineOf(const TemplateObject& o, Pipeline* fallback) {
    if (const Property* p = o.find("DataPipeline"); p && !p->value.text.empty()) {
      Pipeline* found = pipelines.find(p->value.text);
      if (!found) throw std::runtime_error("The report names the pipeline " + p->value.text + ", which the run does not have");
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
    font.bold = HasStyle(styled, "Bold");
    font.italic = HasStyle(styled, "Italic");
    font.underline = HasStyle(styled, "Underline");
    font.strikeOut = HasStyle(styled, "StrikeOut");
    return font;
  }

  LayoutComp* addComp(const TemplateObject& o, Pipeline* bandPipeline) {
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
    c->align = AlignOf(o);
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
    LayoutComp* raw = c.get();
    comps.push_back(std::move(c));
    for (const auto& child : o.children) {
      if (child->kindClass() == KindClass::Component) raw->inside.push_back(addComp(*child, bandPipeline));
    }
    return raw;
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
      auto band = std::make_unique<LayoutBand>();
      band->obj = child.get();
      band->user = child->userName();
      band->height = model.length(*child, "Height");
      band->visible = child->flag("Visible");
      for (const auto& c : child->children) {
        if (c->kindClass() == KindClass::Component) band->comps.push_back(addComp(*c, mainPipeline));
      }
      if (child->is("TitleBand")) title = band.get();
      if (child->is("HeaderBand")) header = band.get();
      if (child->is("DetailBand")) detail = band.get();
      if (child->is("SummaryBand")) summary = band.get();
      if (child->is("FooterBand")) footer = band.get();
      if (child->is("GroupHeaderBand") || child->is("GroupFooterBand")) {
        for (LayoutGroup& g : groups) {
          if (SameText(g.obj->name, child->text("Group")))
            (child->is("GroupHeaderBand") ? g.header : g.footer) = band.get();
        }
      }
      bands.push_back(std::move(band));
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
      out.push_back({std::string(c->obj->kind->name), c->user, c->field, c->obj->text("DisplayFormat"), c->text,
                     c->visible});
    }
    return out;
  }
  // The label options are not supported by this layout yet: the columns
  // fill in template order.
  void setStartingLabel(int64_t) override {}
  void setColumnTraversal(std::string_view) override {}
  void setBandsPerRecord(int64_t) override {}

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
        throw std::runtime_error(c.user + ": the pipeline " + c.pipeline->userName() + " has no field '" + c.field + "'");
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
    if (v.IsNull()) return std::string();
    if (o.flag("BlankWhenZero") && CompareValues(v, Value::Integer(0)) == 0 &&
        (v.Type() == ValueType::Integer || v.Type() == ValueType::Money || v.Type() == ValueType::Float))
      return std::string();
    std::string text = FormatValue(v, o.text("DisplayFormat"));
    if (o.is("Field")) {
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

  void accumulate(bool detailVisible) {
    for (auto& c : comps) {
      if (!c->calc) continue;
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
  }

  std::string pageVarText(const std::string& varType) const {
    int64_t count = pageSet < setCounts.size() ? setCounts[pageSet] : pageInSet;
    if (pass == 2 && pageSet < lastSetCounts.size()) count = lastSetCounts[pageSet];
    if (varType == "vtPageNo") return std::to_string(pageInSet);
    if (varType == "vtPageCount") return std::to_string(count);
    if (varType == "vtPageSet") return std::to_string(pageInSet) + " of " + std::to_string(count);
    return "Page " + std::to_string(pageInSet) + " of " + std::to_string(count);
  }

  void finishPage() {
    if (!page) return;
    if (footer) {
      Length keep = y;
      y = footerTop();
      printBand(*footer, true);
      y = keep;
    }
    if (setCounts.size() <= pageSet) setCounts.resize(pageSet + 1, 0);
    setCounts[pageSet] = pageInSet;
    for (const PendingPageVar& v : pageVars) page->items[v.item].text = pageVarText(v.varType);
    if (pass == passCount) emit(std::move(*page));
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

  void emitComp(LayoutComp& c, Length originX, Length originY, std::vector<DrawItem>& items, ExportRecord& record,
                Length& grow, std::map<const TemplateObject*, Length>& grown) {
    const TemplateObject& o = *c.obj;
    runEvents(c.before, &c, false);
    if (!c.visible) return;
    if (c.printWhen) {
      selfObject = &c;
      selfIsBand = false;
      CallContext ctx = context();
      if (!c.printWhen->condition(ctx)) return;
    }
    if (const Property* drill = o.find("DrillDown"); drill && !drill->value.text.empty()) {
      (void)drill;  // the component that opens a drill-down prints as usual
    }
    if (auto collapsed = options.collapsed.find(UpperCase(o.name));
        collapsed != options.collapsed.end() && collapsed->second)
      return;
    Length shift;
    if (const Property* rel = o.find("ShiftRelativeTo"); rel && !rel->value.text.empty()) {
      for (const auto& [obj, by] : grown) {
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
    if (o.is("Line") || o.is("Shape")) {
      item.kind = o.is("Line") ? ItemKind::Line : ItemKind::Shape;
      item.text = o.text(o.is("Line") ? "Position" : "Shape");
      item.weight = std::stod(o.text("Weight"));
      items.push_back(item);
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
      if (!item.data.empty()) items.push_back(item);
    } else if (o.is("RichText")) {
      item.kind = ItemKind::RichText;
      item.text = c.field.empty() ? o.text("Lines") : FormatValue(compValue(c));
      items.push_back(item);
    } else if (o.is("Region")) {
      item.kind = ItemKind::Shape;
      item.text = "Region";
      for (LayoutComp* inner : c.inside) emitComp(*inner, originX, originY + shift, items, record, grow, grown);
    } else if (o.is("SubReport")) {
      // Sub-reports are not laid out by this engine yet.
    } else if (o.is("CheckBox")) {
      item.kind = ItemKind::Shape;
      Value v = compValue(c);
      c.value = v;
      c.text = FormatValue(v);
      item.text = IsCheckedText(c.text) ? "CheckBoxChecked" : "CheckBox";
      items.push_back(item);
    } else if (o.is("Memo")) {
      std::string text = c.field.empty() ? o.text("Lines") : FormatValue(compValue(c));
      std::vector<std::string> lines = WrapLines(c.font, text, c.width, o.flag("WordWrap"));
      Length lineHeight = LineHeight(c.font);
      Length needed = Length::FromRaw(lineHeight.raw * static_cast<int64_t>(lines.size()));
      if (o.flag("Stretch") && needed > c.height) {
        item.height = needed;
        grown[&o] = needed - c.height;
        if (item.top + needed - originY > grow + c.top + c.height) grow = std::max(grow, needed - c.height + shift);
      }
      c.text = text;
      item.kind = ItemKind::Text;
      item.wordWrap = true;
      item.text.clear();
      for (size_t i = 0; i < lines.size(); ++i) item.text += (i ? "\n" : "") + lines[i];
      items.push_back(item);
    } else {
      item.kind = ItemKind::Text;
      if (o.is("SystemVariable")) {
        std::string varType = o.text("VarType");
        if (varType == "vtDate" || varType == "vtPrintDateTime") {
          std::string format = o.text("DisplayFormat");
          if (format.empty()) format = varType == "vtDate" ? "mm/dd/yyyy" : "mm/dd/yyyy hh:nn:ss";
          item.text = FormatDateTime(options.printTime, format);
        } else {
          pageVars.push_back({items.size(), varType, ""});  // an index into the band's items until placed
        }
      } else {
        Value v = compValue(c);
        c.value = v;
        item.text = o.is("Label") ? c.caption : formatComp(c, v);
      }
      c.text = item.text;
      items.push_back(item);
    }
    if (o.flag("Save") && IsTextKind(o)) {
      record.values.push_back({o.integer("SaveOrder"), o.integer("SaveLength"), c.align, c.text, c.value});
    }
    runEvents(c.after, &c, false);
  }

  // Prints a band at the current position; `fixed` bands (page header and
  // footer) never break the page.
  bool printBand(LayoutBand& band, bool fixed, bool prepared = false) {
    if (!prepared && !prepareBand(band)) return false;
    currentBand = &band;
    std::vector<DrawItem> items;
    ExportRecord record;
    record.band = band.user;
    Length grow;
    std::map<const TemplateObject*, Length> grown;
    Length originX = margins()[2];
    size_t varsBefore = pageVars.size();
    for (LayoutComp* c : band.comps) emitComp(*c, originX, Length(), items, record, grow, grown);
    Length height = band.height + grow;
    if (!fixed && !pageEmpty && y + height > footerTop()) {
      std::vector<PendingPageVar> mine(pageVars.begin() + static_cast<std::ptrdiff_t>(varsBefore), pageVars.end());
      pageVars.resize(varsBefore);
      newPage();
      pageVars.insert(pageVars.end(), mine.begin(), mine.end());
      varsBefore = pageVars.size() - mine.size();
      (void)varsBefore;
    }
    band.overflow = !fixed && y + height > footerTop();
    size_t base = page->items.size();
    for (size_t v = varsBefore; v < pageVars.size(); ++v) pageVars[v].item += base;
    for (DrawItem& item : items) {
      item.top = item.top + y;
      page->items.push_back(std::move(item));
    }
    std::stable_sort(record.values.begin(), record.values.end(),
                     [](const SavedValue& a, const SavedValue& b) { return a.order < b.order; });
    if (!record.values.empty()) page->records.push_back(std::move(record));
    y = y + height;
    if (!fixed) pageEmpty = false;
    ++band.printCount;
    runEvents(band.after, &band, true);
    return true;
  }

  // --- the walk ---

  Value groupValue(LayoutGroup& g) {
    Table* table = g.pipeline ? g.pipeline->table() : nullptr;
    if (!table || g.field.empty() || table->eof()) return Value();
    return table->current(g.field);
  }

  void resetRun() {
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
    std::vector<size_t> rows = mainPipeline ? mainPipeline->rows() : std::vector<size_t>();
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
      if (breakAt < groups.size()) groupStarts(breakAt);
      last = now;
      if (detail) {
        bool visible = prepareBand(*detail);
        accumulate(visible);
        if (visible) printBand(*detail, false, true);
      } else {
        accumulate(true);
      }
    }
    if (!rows.empty()) groupEnds(0);
    for (auto& c : comps) {
      if (c->calc && !c->resetGroup) finishTotal(*c);
    }
    if (summary) printBand(*summary, false);
    finishPage();
    pipelines.endRun();
  }
};

LayoutEngine::LayoutEngine(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
                           LayoutOptions options)
    : impl_(std::make_unique<Impl>(model, pipelines, functions, std::move(options))) {
  impl_->passCount = impl_->options.passes == 2 || (impl_->options.passes == 0 && model.needsTwoPasses()) ? 2 : 1;
}

LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::bind() { impl_->bindCode(); }

int LayoutEngine::passes() const { return impl_->passCount; }

void LayoutEngine::run(const std::function<void(Page&&)>& emit) {
  if (!impl_->bound) impl_->bindCode();
  impl_->emit = emit;
  for (impl_->pass = 1; impl_->pass <= impl_->passCount; ++impl_->pass) {
    impl_->runPass();
    impl_->lastSetCounts = impl_->setCounts;
    impl_->lastPageCount = impl_->absolutePage;
  }
}

}  // namespace report
