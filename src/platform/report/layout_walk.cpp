/*
 * Walks the main pipeline's rows once per pass and turns them into pages. runPass resets the
 * state, opens a page, and then for each row closes the groups that ended, opens the ones that
 * begin and prints the detail band. startPage and finishPage bracket each page and share the page,
 * the position y and the page counters with the methods that print bands. Page counts are gathered
 * per page set while the pass runs, and a finished page goes to the sink only on the pass numbered
 * passCount.
 */
#include "platform/report/layout_state.h"

#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/text_measure.h"

namespace report {

void LayoutEngine::Impl::startPage() {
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
    // Totals kept per page are closed before a header prints. The first page has no page before
    // it, so nothing is closed there.
    if (c->calc && c->resetOnPage && absolutePage > 1) finishTotal(*c);
  }
  if (header && (absolutePage > 1 || header->obj->flag("PrintOnFirstPage"))) printBand(*header, true);
  // While groupStarts opens groups it prints their headers itself, so reprinting them here would
  // show them twice.
  if (!handlingBreak) {
    for (LayoutGroup& g : groups) {
      if (g.header && g.obj->flag("ReprintHeader") && absolutePage > 1) printBand(*g.header, true);
    }
  }
  // Set again after the header bands, so a page that holds only those still counts as empty and is
  // not broken or skipped over.
  pageEmpty = true;
  labelTop = y;
  // On the first page the labels begin at the chosen position: startingLabel 4 gives slot 3. Later
  // pages begin at slot 0.
  slot = absolutePage == 1 ? startingLabel - 1 : 0;
}

// The count is the one recorded for this page set, or the pages so far if none is recorded; pass 2
// prefers the counts in lastSetCounts. On page 2 of 5, vtPageSet gives "2 of 5" and a type not
// tested here gives "Page 2 of 5".
std::string LayoutEngine::Impl::pageVarText(const std::string& varType) const {
  int64_t count = pageSet < setCounts.size() ? setCounts[pageSet] : pageInSet;
  if (pass == 2 && pageSet < lastSetCounts.size()) count = lastSetCounts[pageSet];
  if (varType == "vtPageNo") return std::to_string(pageInSet);
  if (varType == "vtPageCount") return std::to_string(count);
  if (varType == "vtPageSet") return std::to_string(pageInSet) + " of " + std::to_string(count);
  return "Page " + std::to_string(pageInSet) + " of " + std::to_string(count);
}

void LayoutEngine::Impl::finishPage(bool lastPage) {
  if (!page) return;
  bool footerHere = footer && (absolutePage > 1 || footer->obj->flag("PrintOnFirstPage")) &&
                    (!lastPage || footer->obj->flag("PrintOnLastPage"));
  if (footerHere) {
    // The footer prints at its fixed place, after which y returns to where the body stopped.
    Length keep = y;
    y = footerTop();
    printBand(*footer, true);
    y = keep;
  }
  // The count has to be stored before the page variables are filled in below, because pageVarText
  // reads it.
  if (setCounts.size() <= pageSet) setCounts.resize(pageSet + 1, 0);
  setCounts[pageSet] = pageInSet;
  for (const PendingPageVar& v : pageVars) page->items[v.item].text = pageVarText(v.varType);
  if (pass == passCount) sink(std::move(*page));
  page.reset();
}

void LayoutEngine::Impl::newPage() {
  finishPage();
  startPage();
}

void LayoutEngine::Impl::startPageSet() {
  if (!pageEmpty) {
    finishPage();
    ++pageSet;
    pageInSet = 0;
    startPage();
  } else {
    // An empty page is not thrown away but becomes page 1 of the new set. If it was page 4 of the
    // old set, that set is recorded with 3 pages. The very first page of the run stays in set 0.
    if (setCounts.size() <= pageSet) setCounts.resize(pageSet + 1, 0);
    if (pageInSet > 1) setCounts[pageSet] = pageInSet - 1;
    if (absolutePage > 1 || pageInSet > 1) ++pageSet;
    pageInSet = 1;
  }
}

// Reads at the table's current row, so callers move the table first. A missing table, an empty
// field name or the end of the table gives an empty Value.
Value LayoutEngine::Impl::groupValue(LayoutGroup& g) {
  Table* table = g.pipeline ? g.pipeline->table() : nullptr;
  if (!table || g.field.empty() || table->eof()) return Value();
  return table->current(g.field);
}

void LayoutEngine::Impl::resetRun() {
  const TemplateObject& root = model.root();
  columns = std::max<int64_t>(1, root.integer("Columns"));
  columnSpacing = model.length(root, "ColumnSpacing");
  columnWidth = model.length(root, "ColumnWidth");
  // Without a set width the columns share what the margins and gaps leave: paper 8000, side
  // margins 500 each, two columns and spacing 200 leave 6800, so 3400 each.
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
    // Only pass 1 clears the totals, so later passes still find what was collected.
    if (pass == 1) c->totals.clear();
  }
  for (auto& b : bands) {
    b->visible = b->obj->flag("Visible");
    b->printCount = 0;
    b->overflow = false;
  }
}

void LayoutEngine::Impl::groupStarts(size_t from) {
  handlingBreak = true;
  for (size_t g = from; g < groups.size(); ++g) {
    LayoutGroup& group = groups[g];
    for (auto& c : comps) {
      // Reset before the group's header prints and before a page break, so neither sees the
      // previous group's value.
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

// Starts a new page if the group beginning at rows[at] would not fit in the space left but would
// fit on a fresh page. With 3 rows of 500, a header of 300 and a footer of 200 it needs 2000; at y
// 9000 with the footer at 10500 and labelTop 1000, it moves. Only the outermost KeepTogether group
// from `from` on is considered.
void LayoutEngine::Impl::keepGroupTogether(size_t from, const std::vector<size_t>& rows, size_t at) {
  if (pageEmpty) return;
  Table* table = mainPipeline->table();
  for (size_t g = from; g < groups.size(); ++g) {
    if (!groups[g].obj->flag("KeepTogether")) continue;
    std::vector<Value> key;
    // The outer groups' values belong to the key, since an equal inner value under another outer
    // group is a different group.
    for (size_t k = 0; k <= g; ++k) key.push_back(groupValue(groups[k]));
    size_t count = 0;
    for (size_t j = at; j < rows.size(); ++j, ++count) {
      table->moveTo(rows[j]);
      bool same = true;
      for (size_t k = 0; k <= g && same; ++k) same = groupValue(groups[k]) == key[k];
      if (!same) break;
    }
    // Counting moved the table, so it goes back to the row about to print.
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

void LayoutEngine::Impl::groupEnds(size_t from) {
  // Inner groups close before outer ones, and each footer prints before its totals are closed.
  for (size_t g = groups.size(); g-- > from;) {
    if (groups[g].footer) printBand(*groups[g].footer, false);
    for (auto& c : comps) {
      if (c->calc && c->resetGroup == &groups[g]) finishTotal(*c);
    }
  }
}

void LayoutEngine::Impl::runPass() {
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
      // The first row opens every group.
      breakAt = 0;
    } else {
      for (size_t g = 0; g < groups.size(); ++g) {
        if (!(now[g] == last[g])) {
          // The outermost changed value decides, and all groups inside it break too, even if their
          // own values stayed the same.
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
          // The first copy was prepared above; each further copy is prepared again and the rest
          // are dropped once the band turns invisible.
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
  // The summary prints the grand totals before they are closed.
  if (summary) printBand(*summary, false);
  for (auto& c : comps) {
    if (c->calc && !c->resetGroup) finishTotal(*c);
  }
  finishPage(true);
  pipelines.endRun();
}

}  // namespace report
