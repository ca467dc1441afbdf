/*
 * Turns bands into draw items and puts them on the current page. A band is first prepared (before
 * events, visibility, print condition), then composed into items measured from its own top, and
 * finally placed at a vertical position, cut into slices if it is taller than the room left.
 * Sub-reports are either stacked into the items of the band that holds them or queued and printed
 * after it. The steps share y, page, currentBand, the self object and printPosition, so their
 * order matters: events may change what the next step reads.
 */
#include "platform/report/layout_state.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/text_measure.h"

namespace report {

namespace {

// Kinds whose displayed text can go into an export record; composeComp fills c.text for these.
bool LayoutIsTextKind(const TemplateObject& o) {
  return o.is("Label") || o.is("Field") || o.is("Calc") || o.is("Expression") || o.is("SystemVariable") ||
         o.is("Memo") || o.is("CheckBox");
}

}  // namespace

// In the first of two passes the finished value is appended to totals; in the second, totalsUsed
// moves on by one for each finished total. Both passes must therefore finish totals in the same
// order, or the count no longer points at the matching value.
void LayoutEngine::Impl::finishTotal(LayoutComp& c) {
  if (pass == 1 && passCount == 2) c.totals.push_back(c.calc->value());
  if (pass == 2) ++c.totalsUsed;
  c.calc->reset();
}

// Clears what an earlier printing of the same sub-report left behind. Totals with a reset group
// are left alone here.
void LayoutEngine::Impl::startSubReportTotals(const LayoutComp& sub) {
  for (auto& c : comps)
    if (c->calc && c->owner == &sub && !c->resetGroup) c->calc->reset();
}

void LayoutEngine::Impl::finishSubReportTotals(const LayoutComp& sub) {
  for (auto& c : comps)
    if (c->calc && c->owner == &sub && !c->resetGroup) finishTotal(*c);
}

// Feeds one detail row to the totals of exactly this owner. The table must already stand on that
// row, since field values are read from its current position.
void LayoutEngine::Impl::accumulate(bool detailVisible, const LayoutComp* owner) {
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
      // With neither expression nor field each row adds 1, so three rows pass in 1 three times.
      v = Value::Integer(1);
    }
    c->calc->add(v);
  }
}

// self is a LayoutBand or a LayoutComp behind an untyped pointer; isBand tells which, so the two
// must always be set together.
bool LayoutEngine::Impl::runEvents(const std::vector<BoundCode*>& events, const void* self, bool isBand) {
  for (BoundCode* e : events) {
    selfObject = self;
    selfIsBand = isBand;
    CallContext ctx = context();
    e->execute(ctx);
  }
  return true;
}

// Before events run even for a hidden band, because they may change the visibility tested next. On
// false, currentBand still points at this band, and a caller that needs the outer one must restore
// it.
bool LayoutEngine::Impl::prepareBand(LayoutBand& band) {
  currentBand = &band;
  runEvents(band.before, &band, true);
  if (!band.visible) return false;
  if (band.printWhen) {
    // Set here as well, because runEvents leaves self untouched when the band has no before
    // events.
    selfObject = &band;
    selfIsBand = true;
    CallContext ctx = context();
    if (!band.printWhen->condition(ctx)) return false;
  }
  return true;
}

// An entry for one printed instance beats the entry for the whole name: with "DETAILS" collapsed
// and "DETAILS#3" set to false, only the third stays open.
bool LayoutEngine::Impl::isCollapsed(const std::string& name, const std::string& instance) const {
  if (auto found = options.collapsed.find(instance); found != options.collapsed.end()) return found->second;
  if (auto found = options.collapsed.find(name); found != options.collapsed.end()) return found->second;
  return false;
}

// printCount goes up only after the band has been composed, hence the + 1: the first printing
// gives "#1".
std::string LayoutEngine::Impl::drillInstance(const std::string& regionName, const LayoutBand& band) const {
  return UpperCase(regionName) + "#" + std::to_string(band.printCount + 1);
}

// Adds one component's items to out and notes in growth how far it moved or stretched. Components
// are handled in list order, so one can only follow a component composed before it.
void LayoutEngine::Impl::composeComp(LayoutComp& c, const LayoutBand& band, Length originX, Length originY,
                                     Composed& out, ExportRecord& record, Growth& growth) {
  const TemplateObject& o = *c.obj;
  runEvents(c.before, &c, false);
  if (!c.visible) return;
  if (c.printWhen) {
    selfObject = &c;
    selfIsBand = false;
    CallContext ctx = context();
    if (!c.printWhen->condition(ctx)) return;
  }
  // A collapsed component takes its height out of the band and records a negative move: at a
  // height of 20, components placed relative to it rise by 20. Its after events do not run.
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
  // The link carries the same key that isCollapsed looks up first, so it identifies this one
  // printing of the region.
  if (const Property* drill = o.find("DrillDown"); drill && !drill->value.text.empty())
    item.link = drillInstance(drill->value.text, band);
  // A shifted component moves those placed relative to it by as much.
  if (shift != Length()) growth.moved[&o] = shift;
  // Only ever enlarges. With height 10, needed 16 and shift 4, the move is 10 and the band grows
  // by at least 10. The maximum is taken, not the sum, so components side by side don't add up.
  auto stretchTo = [&](Length needed) {
    if (!o.flag("Stretch") || needed <= c.height) return;
    item.height = needed;
    growth.moved[&o] = needed - c.height + shift;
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
      // A file that can't be opened leaves the data empty, and then no item is drawn.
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
    // Inner components hold positions relative to the band, not the region, so only the region's
    // shift is passed down and not its left or top.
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
    // Wrapped lines are joined with line breaks so that cutAt can count them and split the memo
    // between two lines.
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
        // The text stays blank for now. The index is taken before the item is pushed and so names
        // exactly that item; placeItems later turns it into a page index.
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

// No pipeline or an invisible one means no rows. Title and summary can still print, as skipping
// also requires skipWhenNoRecords on a pipeline.
std::vector<size_t> LayoutEngine::Impl::subReportRows(LayoutComp& sub) {
  if (!sub.pipeline || !sub.pipeline->visible) return {};
  return sub.pipeline->rows();
}

// Stacks title, details and summary below each other inside the holding band and returns the
// height used, which the caller needs for stretching. No page breaks happen here; the holding band
// is cut later as a whole.
Length LayoutEngine::Impl::composeSubReport(LayoutComp& sub, Length left, Length top, Composed& out) {
  Length used;
  auto stack = [&](LayoutBand& band) {
    const LayoutBand* outer = currentBand;
    if (!prepareBand(band)) {
      currentBand = outer;
      return false;
    }
    // compose adds the left margin itself, and left already contains it, so it is taken off first.
    Composed part = compose(band, left - margins()[2]);
    for (DrawItem& item : part.items) {
      item.top = item.top + top + used;
      out.items.push_back(std::move(item));
    }
    for (size_t i = 0; i < part.pageVarItems.size(); ++i) {
      // The part's items are already in out, and moving them did not change the size of
      // part.items. With 3 items before and 2 added, the part's index 1 becomes 5 - 2 + 1 = 4.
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
  startSubReportTotals(sub);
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
  // The summary must be composed before the totals are finished, because finishing resets them.
  if (sub.subSummary) stack(*sub.subSummary);
  finishSubReportTotals(sub);
  return used;
}

// Item tops are measured from the band's top, while lefts already include the page margin. The
// band's own record goes in front of those of its sub-reports, and values of equal order keep the
// order of composition.
LayoutEngine::Impl::Composed LayoutEngine::Impl::compose(LayoutBand& band, Length originX) {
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
  // Collapsed parts can take away more than the band holds: a height of 30 with a shrink of 40
  // gives 0, not -10.
  if (out.height < Length()) out.height = Length();
  return out;
}

// Moves a composed part onto the page. base must be read before any item is added, since the
// part's indexes count from its own first item. Items placed together share one band number, and
// the part is left empty with no height.
void LayoutEngine::Impl::placeItems(Composed& part, Length top) {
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

// Splits a part at the given height: what fits above stays in part, the remainder is returned with
// tops counted from the cut.
LayoutEngine::Impl::Composed LayoutEngine::Impl::cutAt(Composed& part, Length cut) {
  Composed rest;
  std::vector<DrawItem> here;
  std::vector<size_t> hereVars;
  std::vector<std::string> hereTypes;
  for (size_t i = 0; i < part.items.size(); ++i) {
    DrawItem& item = part.items[i];
    bool isVar = std::find(part.pageVarItems.begin(), part.pageVarItems.end(), i) != part.pageVarItems.end();
    // Files an item on one side and renumbers its page variable to match. The kept side uses
    // separate lists, because the part's own lists are still being searched while the loop runs.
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
    // An item ending exactly at the cut still stays.
    if (item.top + item.height <= cut) {
      keep(std::move(item), part, here);
      continue;
    }
    size_t lineCount = item.kind == ItemKind::Text && item.wordWrap
                           ? static_cast<size_t>(std::count(item.text.begin(), item.text.end(), '\n')) + 1
                           : 1;
    Length lineHeight = Length::FromRaw(item.height.raw / static_cast<int64_t>(lineCount));
    // Only wrapped text of several lines is split. Six lines with a raw height of 600, a top of
    // 100 and a cut at 450 have 350 left, so three lines of 100 stay.
    int64_t fit = lineCount > 1 && item.top < cut && lineHeight.raw > 0 ? (cut - item.top).raw / lineHeight.raw : 0;
    if (fit > 0) {
      DrawItem first = item;
      size_t at = 0;
      // Ends one past the last line break that stays: for three lines "a", "b", "c" and a fit of
      // 2, at becomes 2 and then 4, leaving "c" for the next part.
      for (int64_t n = 0; n < fit; ++n) at = item.text.find('\n', at) + 1;
      first.text = item.text.substr(0, at - 1);
      first.height = Length::FromRaw(lineHeight.raw * fit);
      item.text = item.text.substr(at);
      item.height = item.height - first.height;
      keep(std::move(first), part, here);
      item.top = Length();
    } else {
      // An item that can't be split moves over whole if it begins above the cut. One that begins
      // below keeps its distance: a top of 500 and a cut at 450 give 50.
      item.top = item.top < cut ? Length() : item.top - cut;
    }
    keep(std::move(item), rest, rest.items);
  }
  part.items = std::move(here);
  part.pageVarItems = std::move(hereVars);
  part.pageVarTypes = std::move(hereTypes);
  // Must come before the next line, which overwrites the height it reads.
  rest.height = part.height - cut;
  part.height = cut;
  rest.records = std::move(part.records);  // saved values go out with the band's last part
  return rest;
}

// Fixed bands print at y without page breaks and don't mark the page as filled. Pass prepared only
// when prepareBand has already returned true, otherwise the before events run twice. False means
// the band was not printed.
bool LayoutEngine::Impl::printBand(LayoutBand& band, bool fixed, bool prepared) {
  if (!prepared && !prepareBand(band)) return false;
  Composed part = compose(band, Length());
  // A band that doesn't fit moves to a new page as a whole first; it is cut only if it is still
  // too tall there.
  if (!fixed && !pageEmpty && y + part.height > footerTop()) newPage();
  currentBand = &band;
  band.overflow = false;
  // Each turn takes a slice of positive height, so the loop ends. With y at 100 and the footer at
  // 1000, a band of 2000 goes out as 900, 900 and 200. Without any room above the footer nothing
  // is cut.
  while (!fixed && y + part.height > footerTop() && footerTop() > y) {
    Length cut = footerTop() - y;
    Composed rest = cutAt(part, cut);
    printPosition = {y, cut};
    placeItems(part, y);
    y = footerTop();
    band.overflow = true;
    // After events run once per slice, with overflow set while more is to come and cleared for the
    // last one. printCount goes up only once for the whole band.
    runEvents(band.after, &band, true);
    newPage();
    currentBand = &band;
    part = std::move(rest);
  }
  band.overflow = false;
  printPosition = {y, part.height};
  placeItems(part, y);
  // The height comes from printPosition because placeItems has emptied the part.
  y = y + printPosition.second;
  if (!fixed) pageEmpty = false;
  ++band.printCount;
  runEvents(band.after, &band, true);
  printSections();
  return true;
}

void LayoutEngine::Impl::printSections() {
  std::vector<LayoutComp*> sections;
  // The queue is emptied first because printBand calls this method again. Sections queued by these
  // bands are then printed from within that call, without touching the list being walked.
  sections.swap(pendingSections);
  for (LayoutComp* sub : sections) {
    std::vector<size_t> rows = subReportRows(*sub);
    if (rows.empty() && sub->pipeline && sub->pipeline->skipWhenNoRecords) continue;
    if (!pageEmpty) newPage();
    startSubReportTotals(*sub);
    if (sub->subTitle) printBand(*sub->subTitle, false);
    if (sub->subDetail && sub->pipeline) {
      Table* table = sub->pipeline->table();
      for (size_t row : rows) {
        table->moveTo(row);
        // Preparing apart from printing lets the row be added to the totals in between, with its
        // visibility known; the last argument keeps the before events from running again.
        bool visible = prepareBand(*sub->subDetail);
        accumulate(visible, sub);
        if (visible) printBand(*sub->subDetail, false, true);
      }
    }
    if (sub->subSummary) printBand(*sub->subSummary, false);
    finishSubReportTotals(*sub);
  }
}

// Puts one label into the next free slot of a grid. Before events and print conditions are not
// handled here, so the caller has to prepare the band.
void LayoutEngine::Impl::printLabel(LayoutBand& band) {
  Composed part = compose(band, Length());
  Length slotHeight = band.height + model.length(*band.obj, "BottomOffset");
  // At least one row is assumed even if a label is taller than the space. With labelTop 100, the
  // footer at 1000 and slots of 250, three rows fit.
  int64_t rows = slotHeight.raw > 0 ? std::max<int64_t>(1, (footerTop() - labelTop).raw / slotHeight.raw) : 1;
  if (slot >= rows * columns) {
    newPage();
    currentBand = &band;
  }
  // For three rows and two columns, slot 3 is column 1, row 1 when filling left to right, and
  // column 1, row 0 when filling downwards.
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

// Draws a 20 by 10 mm text at the right margin, level with the band or slice printed last, since
// printPosition is set before after events run. Blank text becomes "Continued...", and without a
// page the call does nothing.
void LayoutEngine::Impl::addDrawCommand(const std::string& text) {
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

}  // namespace report
