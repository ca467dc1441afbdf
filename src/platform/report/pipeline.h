#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/row_source.h"
#include "platform/report/table.h"

namespace report {

enum class PipelineRange { AllRows, CurrentRow };

// Named parameter values of a detail query, in the order the query names them.
using QueryParams = std::vector<std::pair<std::string, Value>>;
// Runs a detail query with its parameters bound (the database part provides one).
using QueryFactory = std::function<std::unique_ptr<RowSource>(const std::string& sql, const QueryParams& params)>;

// The ":Name" parameters of an SQL text, in order of first use, without
// repeats (case-insensitive); quoted texts are skipped.
std::vector<std::string> QueryParameterNames(std::string_view sql);

// A named view over a table: the component name ("ppDBTotals") and the user
// name ("Totals") both find it. It may be a detail of another pipeline,
// linked by key fields or by query parameters.
class Pipeline {
 public:
  Pipeline(std::string componentName, std::string userName, Table* table = nullptr);

  const std::string& componentName() const { return componentName_; }
  const std::string& userName() const { return userName_; }
  // Both raise std::logic_error once the run has started.
  void rename(std::string componentName, std::string userName);
  void bind(Table* table);

  // The table the run reads now (a parameter link's current result).
  Table* table();

  bool visible = true;
  bool skipWhenNoRecords = true;
  PipelineRange range = PipelineRange::AllRows;

  // Detail rows are those whose fields equal the master's current row's
  // fields of the same names; an index finds them.
  void linkByFields(Pipeline& master, std::vector<std::string> fields);
  // The query runs for the master's current row with each ":Name" bound to
  // the master's column of that name; results are kept by parameter values
  // for the rest of the run. A parameter named in fixed takes that value
  // instead, the same for every master row.
  void linkByParameters(Pipeline& master, std::string sql, QueryFactory factory, QueryParams fixed = {});

  bool linkedByParameters() const { return static_cast<bool>(factory_); }

  // A field's display name for the template editor, by field name in any
  // case; empty when it has none.
  void setFieldAlias(std::string_view field, std::string alias);
  std::string fieldAlias(std::string_view field) const;

  // The view rows of table() that the run walks for the master's current row.
  std::vector<size_t> rows();
  // Queries run by a parameter link in this run.
  size_t queriesRun() const { return queriesRun_; }

 private:
  friend class PipelineSet;
  void checkNotRunning(const char* what) const;
  std::string masterKey(const std::vector<std::string>& names) const;

  std::string componentName_;
  std::string userName_;
  Table* table_ = nullptr;
  Pipeline* master_ = nullptr;
  bool running_ = false;
  std::vector<std::string> linkFields_;
  std::map<std::string, std::vector<size_t>> fieldIndex_;  // key -> view rows
  uint64_t indexedVersion_ = UINT64_MAX;
  const Table* indexedTable_ = nullptr;
  std::string sql_;
  std::vector<std::string> params_;
  QueryParams fixed_;
  QueryFactory factory_;
  std::map<std::string, std::unique_ptr<Table>> results_;
  size_t queriesRun_ = 0;
  std::map<std::string, std::string> fieldAliases_;  // by upper-case field name
};

// The pipelines of a run, found by either name, case-insensitively.
class PipelineSet {
 public:
  Pipeline& add(std::string componentName, std::string userName, Table* table = nullptr);
  // A pipeline that its owner keeps (it must outlive the set's use of it).
  Pipeline& addShared(Pipeline& pipeline);
  Pipeline* find(std::string_view name);
  // The visible pipelines, in the order they were added (for the editor).
  std::vector<Pipeline*> visiblePipelines();
  std::vector<Pipeline*> all();
  // From start to end no pipeline may be re-bound or renamed; a start
  // forgets the detail results of an earlier run.
  void startRun();
  void endRun();

 private:
  std::vector<Pipeline*> pipelines_;  // in the order they were added
  std::vector<std::unique_ptr<Pipeline>> owned_;
};

}  // namespace report
