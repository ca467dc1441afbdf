/*
 * Answers the template code's questions about the report and works out what a component shows.
 * Property types come from what build and bindCode stored, while reads and writes go through
 * resolve, which depends on the band and event object current at that moment. compValue takes a
 * value from a Calc, the pipeline's current row, an expression or the last print, and formatComp
 * turns a value into text. Writes change the run's own objects, never the template.
 */
#include "platform/report/layout_state.h"

#include <stdexcept>

#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/text_measure.h"

namespace report {

bool LayoutEngine::Impl::hasComponent(std::string_view userName) const {
  return findComp(userName) != nullptr || findBand(userName) != nullptr;
}

// Reserved words win over components, and components over bands. Both pointers are cleared first,
// so at most one is set on return. Band yields None while no band is current, which makes
// getProperty and setProperty throw.
LayoutEngine::Impl::Target LayoutEngine::Impl::resolve(std::string_view object, LayoutComp*& comp,
                                                       LayoutBand*& band) const {
  comp = nullptr;
  band = nullptr;
  if (SameText(object, "Report")) return Target::Report;
  if (SameText(object, "Band")) {
    band = const_cast<LayoutBand*>(currentBand);
    return band ? Target::Band : Target::None;
  }
  if (SameText(object, "Self")) {
    // selfObject is untyped, so selfIsBand must change together with it or the cast picks the
    // wrong type. A component's pointer must not be null, as callers dereference it.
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

// An empty optional means the property is unknown; ValueType::Null means it exists but its type is
// settled only at run time.
std::optional<ValueType> LayoutEngine::Impl::propertyType(std::string_view object, std::string_view property) const {
  if (SameText(object, "Report")) {
    if (SameText(property, "PageNo") || SameText(property, "PageCount") || SameText(property, "AbsolutePageNo") ||
        SameText(property, "AbsolutePageCount"))
      return ValueType::Integer;
    if (SameText(property, "PrintDialogDevice")) return ValueType::Text;
    return std::nullopt;
  }
  // Self may turn out to be a band or a component, so it passes on to the component properties
  // when no band property matches.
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

// Judges by property name alone; setProperty still refuses a Caption written to a band.
bool LayoutEngine::Impl::isPropertyWritable(std::string_view object, std::string_view property) const {
  if (SameText(object, "Report")) return false;
  return SameText(property, "Visible") || SameText(property, "Caption") || SameText(property, "Font.Bold") ||
         SameText(property, "Font.Italic");
}

Value LayoutEngine::Impl::getProperty(std::string_view object, std::string_view property) {
  LayoutComp* comp;
  LayoutBand* band;
  switch (resolve(object, comp, band)) {
    case Target::Report:
      if (SameText(property, "PageNo")) return Value::Integer(pageInSet);
      if (SameText(property, "AbsolutePageNo")) return Value::Integer(absolutePage);
      if (SameText(property, "PrintDialogDevice")) return Value::Text(options.printDialogDevice);
      if (SameText(property, "PageCount"))
        return Value::Integer(pageSet < lastSetCounts.size() ? lastSetCounts[pageSet] : 0);
      // AbsolutePageCount is the one Report name of propertyType not handled above.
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

void LayoutEngine::Impl::setProperty(std::string_view object, std::string_view property, const Value& value) {
  LayoutComp* comp;
  LayoutBand* band;
  Target t = resolve(object, comp, band);
  // A value that is not Boolean, Null included, counts as false, so it hides the object or clears
  // the font style.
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

// Lists only the band's direct components, not those nested in a region; an unknown band gives an
// empty list. The text is what each printed last.
std::vector<ComponentInfo> LayoutEngine::Impl::bandComponents(std::string_view bandName) {
  std::vector<ComponentInfo> out;
  LayoutBand* band = SameText(bandName, "Band") ? const_cast<LayoutBand*>(currentBand) : findBand(bandName);
  if (!band) return out;
  for (LayoutComp* c : band->comps) {
    out.push_back(
        {std::string(c->obj->kind->name), c->user, c->field, c->obj->text("DisplayFormat"), c->text, c->visible});
  }
  return out;
}

void LayoutEngine::Impl::setStartingLabel(int64_t label) {
  startingLabel = std::max<int64_t>(1, label);
  // Slots count from 0, so label 4 moves to slot 3. The move applies only up to the first page and
  // only forward, so slots already used are not filled again.
  if (absolutePage <= 1 && slot < startingLabel - 1) slot = startingLabel - 1;
}

std::optional<Value> LayoutEngine::Impl::pipelineField(std::string_view pipeline, std::string_view field) {
  Pipeline* found = pipelines.find(pipeline);
  Table* table = found ? found->table() : nullptr;
  if (!table || table->findColumn(field) < 0) return std::nullopt;
  // The field exists but no row is current, so the answer is an empty value rather than the empty
  // optional that means an unknown field.
  if (table->size() == 0 || table->eof()) return Value();
  return table->current(field);
}

CallContext LayoutEngine::Impl::context() {
  CallContext ctx;
  ctx.host = this;
  ctx.band = currentBand ? currentBand->user : std::string();
  ctx.pass = pass;
  ctx.runState = options.runState;
  ctx.dialogs = options.dialogs;
  ctx.trace = options.trace;
  ctx.printDate = options.printTime;
  ctx.runResources = &runResources;
  return ctx;
}

Value LayoutEngine::Impl::compValue(LayoutComp& c) {
  const TemplateObject& o = *c.obj;
  if (o.is("Calc")) {
    // The last of two passes reads the totals saved in pass 1: with totals {10, 25} and totalsUsed
    // at 1 this gives 25. Reading does not advance the index, so repeated reads agree. Once the
    // totals run out, the Calc's running value is used.
    if (c.lookAhead && pass == passCount && passCount == 2 && c.totalsUsed < c.totals.size())
      return c.totals[c.totalsUsed];
    return c.calc->value();
  }
  if (o.is("Field") || o.is("CheckBox") || (o.is("Memo") && !c.field.empty()) ||
      (o.is("RichText") && !c.field.empty()) || (o.is("Image") && !c.field.empty())) {
    Table* table = c.pipeline ? c.pipeline->table() : nullptr;
    // Tested before the field name, so an empty or finished pipeline gives an empty value and a
    // missing field throws only when there is a row.
    if (!table || table->size() == 0 || table->eof()) return Value();
    if (table->findColumn(c.field) < 0)
      throw std::runtime_error(c.user + ": the pipeline " + c.pipeline->userName() + " has no field '" + c.field + "'");
    return table->current(c.field);
  }
  if (o.is("Expression") && c.expression) {
    // Evaluated anew on each call, with the band and pass of that moment.
    CallContext ctx = context();
    return c.expression->evaluate(ctx);
  }
  if (o.is("Label")) return Value::Text(c.caption);
  return c.value;
}

std::string LayoutEngine::Impl::formatComp(LayoutComp& c, const Value& v) {
  const TemplateObject& o = *c.obj;
  // The type test limits blanking to numeric zeros. Returning here skips the text switches, so a
  // blanked zero stays empty even in a Field that switches to underscores.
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

}  // namespace report
