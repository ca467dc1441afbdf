/*
 * Supplies the report's bands with tables and rows. A Pipeline either wraps a given table or, when
 * linked by parameters, runs its query for each distinct set of master values and keeps the
 * results. rows() then picks the rows that belong to the master's current row. PipelineSet finds
 * pipelines by name and brackets a run with startRun and endRun; in between, renaming, binding and
 * linking throw.
 */
#include "platform/report/pipeline.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ground/values/text_basics.h"

namespace report {

namespace {

// A key of typed values that tells 5 from "5" and Null from "".
void AppendKey(std::string& key, const Value& value) {
  key += static_cast<char>('0' + static_cast<int>(value.Type()));
  switch (value.Type()) {
    case ValueType::Text:
      key += value.AsText();
      break;
    case ValueType::Integer:
      key += std::to_string(value.AsInteger());
      break;
    case ValueType::Money:
      key += value.AsMoney().ToString();
      break;
    case ValueType::Float:
      key += std::to_string(value.AsFloat());
      break;
    case ValueType::Date:
      key += std::to_string(value.AsDate());
      break;
    case ValueType::Boolean:
      key += value.AsBoolean() ? "1" : "0";
      break;
    default:
      break;
  }
  // The length so far closes each value, so neighbours cannot run together: "ab", "c" and "a",
  // "bc" give different keys.
  key += '\x1F' + std::to_string(key.size()) + '\x1E';
}

// Money and Integer keys of equal amounts must meet: whole money is keyed as an integer.
Value KeyValue(const Value& value) {
  // Money 5.00 is keyed as Integer 5, while 5.50 stays Money.
  if (value.Type() == ValueType::Money && value.AsMoney().Fraction() == 0)
    return Value::Integer(value.AsMoney().Units());
  return value;
}

}  // namespace

// Lists each :name once, ignoring case, in order of first appearance. For "a = :Id or b = ':x' or
// c = :id" it gives just Id.
std::vector<std::string> QueryParameterNames(std::string_view sql) {
  std::vector<std::string> names;
  for (size_t i = 0; i < sql.size(); ++i) {
    char ch = sql[i];
    if (ch == '\'' || ch == '"') {
      size_t end = sql.find(ch, i + 1);
      // Quoted text is skipped whole, and an unclosed quote ends the scan. A doubled quote closes
      // and reopens the text, so it is skipped too.
      i = end == std::string_view::npos ? sql.size() : end;
    } else if (ch == ':' && i + 1 < sql.size() &&
               (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
      size_t end = i + 1;
      while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_')) ++end;
      std::string name(sql.substr(i + 1, end - i - 1));
      bool known = false;
      for (const std::string& n : names) known = known || SameText(n, name);
      if (!known) names.push_back(name);
      i = end - 1;
    }
  }
  return names;
}

Pipeline::Pipeline(std::string componentName, std::string userName, Table* table)
    : componentName_(std::move(componentName)), userName_(std::move(userName)), table_(table) {}

void Pipeline::checkNotRunning(const char* what) const {
  if (running_) throw std::logic_error("Pipeline " + componentName_ + " cannot be " + what + " while a run prints");
}

void Pipeline::rename(std::string componentName, std::string userName) {
  checkNotRunning("renamed");
  componentName_ = std::move(componentName);
  userName_ = std::move(userName);
}

void Pipeline::bind(Table* table) {
  checkNotRunning("re-bound");
  table_ = table;
  // Forces rows() to index the new table before it looks up linked rows.
  indexedTable_ = nullptr;
}

void Pipeline::setFieldAlias(std::string_view field, std::string alias) {
  // Stored in upper case, so looking up an alias ignores the case of the field name.
  fieldAliases_[UpperCase(field)] = std::move(alias);
}

std::string Pipeline::fieldAlias(std::string_view field) const {
  const auto found = fieldAliases_.find(UpperCase(field));
  return found == fieldAliases_.end() ? std::string() : found->second;
}

// The same field names are read in the master and in this pipeline's table. Only the master's
// address is kept, so it must outlive the link. Dropping the factory makes table() return the
// bound table again.
void Pipeline::linkByFields(Pipeline& master, std::vector<std::string> fields) {
  checkNotRunning("re-linked");
  master_ = &master;
  linkFields_ = std::move(fields);
  factory_ = nullptr;
  indexedTable_ = nullptr;
}

void Pipeline::linkByParameters(Pipeline& master, std::string sql, QueryFactory factory, QueryParams fixed) {
  checkNotRunning("re-linked");
  master_ = &master;
  linkFields_.clear();
  fixed_ = std::move(fixed);
  params_.clear();
  for (std::string& name : QueryParameterNames(sql)) {
    // A parameter given a fixed value is not read from the master; the others are.
    const bool isFixed = std::any_of(fixed_.begin(), fixed_.end(), [&name](const auto& given) {
      return SameText(given.first, name);
    });
    if (!isFixed) params_.push_back(std::move(name));
  }
  sql_ = std::move(sql);
  factory_ = std::move(factory);
  results_.clear();
}

std::string Pipeline::masterKey(const std::vector<std::string>& names) const {
  std::string key;
  Table* master = master_->table();
  for (const std::string& name : names) AppendKey(key, master ? KeyValue(master->current(name)) : Value());
  return key;
}

// For a query link the answer depends on the master's current row, so it has to be asked for again
// after the master moves. Equal master values reuse the stored result. The pointer stays good
// until the results are cleared by a new run or a new parameter link.
Table* Pipeline::table() {
  if (!factory_) return table_;
  std::string key = masterKey(params_);
  auto found = results_.find(key);
  if (found == results_.end()) {
    QueryParams params;
    Table* master = master_->table();
    // The query receives the master's value as it is; only the cache key uses the form in which
    // whole money is an integer.
    for (const std::string& name : params_) params.emplace_back(name, master ? master->current(name) : Value());
    params.insert(params.end(), fixed_.begin(), fixed_.end());
    auto source = factory_(sql_, params);
    auto result = std::make_unique<Table>();
    result->fill(*source, 1000);
    ++queriesRun_;
    found = results_.emplace(key, std::move(result)).first;
  }
  return found->second.get();
}

std::vector<size_t> Pipeline::rows() {
  Table* t = table();
  std::vector<size_t> rows;
  if (!t) return rows;
  if (range == PipelineRange::CurrentRow) {
    if (!t->eof()) rows.push_back(t->recNo());
    return rows;
  }
  // Query links come here as well: their link fields are empty and the query has already chosen
  // the rows.
  if (linkFields_.empty() || !master_) {
    for (size_t r = 0; r < t->size(); ++r) rows.push_back(r);
    return rows;
  }
  // The index is built once and reused for each master row until the table or its version changes.
  // Rows under one key stay in table order.
  if (indexedTable_ != t || indexedVersion_ != t->version()) {
    fieldIndex_.clear();
    std::vector<size_t> cols;
    for (const std::string& name : linkFields_) cols.push_back(t->column(name));
    for (size_t r = 0; r < t->size(); ++r) {
      std::string key;
      for (size_t col : cols) AppendKey(key, KeyValue(t->value(r, col)));
      fieldIndex_[key].push_back(r);
    }
    indexedTable_ = t;
    indexedVersion_ = t->version();
  }
  auto found = fieldIndex_.find(masterKey(linkFields_));
  return found == fieldIndex_.end() ? rows : found->second;
}

Pipeline& PipelineSet::add(std::string componentName, std::string userName, Table* table) {
  owned_.push_back(std::make_unique<Pipeline>(std::move(componentName), std::move(userName), table));
  try {
    // A name clash throws in addShared, and the pipeline just stored is removed again, so a failed
    // add leaves the set unchanged.
    return addShared(*owned_.back());
  } catch (...) {
    owned_.pop_back();
    throw;
  }
}

// Both names must be free, compared without case against both names of each pipeline present. The
// set keeps only a pointer, and the caller still owns the pipeline.
Pipeline& PipelineSet::addShared(Pipeline& pipeline) {
  if (find(pipeline.componentName()) || find(pipeline.userName())) {
    throw std::invalid_argument("A pipeline named " + pipeline.componentName() + " or " + pipeline.userName() +
                                " exists already");
  }
  pipelines_.push_back(&pipeline);
  return pipeline;
}

Pipeline* PipelineSet::find(std::string_view name) {
  for (auto& p : pipelines_) {
    if (SameText(p->componentName(), name) || SameText(p->userName(), name)) return p;
  }
  return nullptr;
}

std::vector<Pipeline*> PipelineSet::visiblePipelines() {
  std::vector<Pipeline*> list;
  for (auto& p : pipelines_) {
    if (p->visible) list.push_back(p);
  }
  return list;
}

std::vector<Pipeline*> PipelineSet::all() {
  return pipelines_;
}

void PipelineSet::startRun() {
  for (auto& p : pipelines_) {
    p->running_ = true;
    // Results of an earlier run are dropped, so each run queries afresh and queriesRun_ counts
    // that run alone.
    p->results_.clear();
    p->queriesRun_ = 0;
  }
}

void PipelineSet::endRun() {
  // Only the lock is lifted; the results stay readable until the next run starts.
  for (auto& p : pipelines_) p->running_ = false;
}

}  // namespace report
