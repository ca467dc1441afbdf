#pragma once

// The layout's state for one run, shared by the files of the layout engine
// and included by nothing else.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/calc_state.h"
#include "platform/report/expr_eval.h"
#include "platform/report/layout_engine.h"
#include "platform/report/page.h"
#include "platform/report/script_host.h"
#include "platform/report/template_code.h"

namespace report {

class Pipeline;

// The template's objects as one run sees them (names unique in the library).
struct LayoutGroup;
struct LayoutBand;

struct LayoutComp {
  const TemplateObject* obj = nullptr;
  std::string user;
  Length left, top, width, height;
  FontStyle font;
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
  std::map<std::string, std::shared_ptr<void>> runResources;  // the functions' own, for the run

  Impl(const ReportModel& m, PipelineSet& p, const FunctionRegistry& f, LayoutOptions o)
      : model(m), pipelines(p), functions(f), options(std::move(o)) {
    build();
  }

  // --- the template's objects for the run ---

  Pipeline* pipelineOf(const TemplateObject& o, Pipeline* fallback);

  FontStyle fontOf(const TemplateObject& o);

  LayoutComp* addComp(const TemplateObject& o, Pipeline* bandPipeline, const LayoutComp* owner = nullptr);

  LayoutBand* addBand(const TemplateObject& o, Pipeline* pipeline, const LayoutComp* owner);

  void build();

  LayoutComp* findComp(std::string_view user) const;
  LayoutBand* findBand(std::string_view user) const;

  void bindCode();

  // --- ScriptHost ---

  bool hasComponent(std::string_view userName) const override;

  enum class Target { None, Comp, Band, Report };
  Target resolve(std::string_view object, LayoutComp*& comp, LayoutBand*& band) const;

  std::optional<ValueType> propertyType(std::string_view object, std::string_view property) const override;

  bool isPropertyWritable(std::string_view object, std::string_view property) const override;

  Value getProperty(std::string_view object, std::string_view property) override;

  void setProperty(std::string_view object, std::string_view property, const Value& value) override;

  std::vector<ComponentInfo> bandComponents(std::string_view bandName) override;
  void setStartingLabel(int64_t label) override;
  void setColumnTraversal(std::string_view t) override { traversal = std::string(t); }
  void setBandsPerRecord(int64_t count) override { bandsPerRecord = std::max<int64_t>(1, count); }
  LabelGeometry labelGeometry() const override { return model.labelGeometry(); }
  std::optional<Value> pipelineField(std::string_view pipeline, std::string_view field) override;

  // --- values ---

  CallContext context();

  Value compValue(LayoutComp& c);

  std::string formatComp(LayoutComp& c, const Value& v);

  // --- Calcs ---

  void finishTotal(LayoutComp& c);
  // A sub-report's own totals (those that reset with no group) start at each
  // of its prints and are finished after its summary.
  void startSubReportTotals(const LayoutComp& sub);
  void finishSubReportTotals(const LayoutComp& sub);

  // Adds the current record to the Calcs of the main report or of one child sub-report.
  void accumulate(bool detailVisible, const LayoutComp* owner = nullptr);

  // --- pages ---

  std::vector<Length> margins() const { return model.lengths(model.root(), "Margins"); }  // top, bottom, left, right
  Length pageBottom() const { return model.paperHeight() - margins()[1]; }
  Length footerTop() const { return pageBottom() - (footer ? footer->height : Length()); }

  void startPage();

  std::string pageVarText(const std::string& varType) const;

  void finishPage(bool lastPage = false);

  void newPage();

  // A new page set starts: on a fresh page when this one has something.
  void startPageSet();

  // --- bands ---

  bool runEvents(const std::vector<BoundCode*>& events, const void* self, bool isBand);

  // Decides whether the band prints (running its BeforePrint code first).
  bool prepareBand(LayoutBand& band);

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

  bool isCollapsed(const std::string& name, const std::string& instance) const;

  std::string drillInstance(const std::string& regionName, const LayoutBand& band) const;

  void composeComp(LayoutComp& c, const LayoutBand& band, Length originX, Length originY, Composed& out,
                   ExportRecord& record, Growth& growth);

  // The rows a sub-report walks: none from an invisible pipeline.
  std::vector<size_t> subReportRows(LayoutComp& sub);

  // A child sub-report's bands over its pipeline's rows for the master's
  // current row, stacked from its top; returns the height they take.
  Length composeSubReport(LayoutComp& sub, Length left, Length top, Composed& out);

  Composed compose(LayoutBand& band, Length originX);

  void placeItems(Composed& part, Length top);

  // Splits the items of a band taller than the room left: those below the
  // cut move on, a memo splits between its lines.
  Composed cutAt(Composed& part, Length cut);

  // Prints a band at the current position; `fixed` bands (page header and
  // footer) never break the page. A band taller than the room on a fresh
  // page splits, with Overflow set for the AfterPrint of each part but the last.
  bool printBand(LayoutBand& band, bool fixed, bool prepared = false);

  // Section sub-reports of the band just printed: each starts a page (when
  // this one has something) and prints its bands over its rows, breaking
  // pages as the main report does.
  void printSections();

  // A detail band in label columns: slots fill down or across, page 1
  // skipping the slots before the starting label.
  void printLabel(LayoutBand& band);

  void addDrawCommand(const std::string& text) override;

  // --- the walk ---

  Value groupValue(LayoutGroup& g);

  void resetRun();

  void groupStarts(size_t from);

  // A group kept together that would fit on a page, but not in the rest of
  // this one, starts a new page. Its height is estimated from the design
  // heights of its bands.
  void keepGroupTogether(size_t from, const std::vector<size_t>& rows, size_t at);

  void groupEnds(size_t from);

  void runPass();
};

}  // namespace report
