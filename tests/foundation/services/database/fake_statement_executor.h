#pragma once

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/database/sql_statement_executor.h"

// A database error of the fake executor.
class EFakeDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Records what the interpreter sends and answers loop queries from a queue.
class TFakeStatementExecutor : public ISqlStatementExecutor {
 public:
  TLoopQueryRow OpenLoopQuery(const std::string& sqlText) override {
    Sent.push_back("query: " + sqlText);
    FailIfAsked(Sent.back());
    if (LoopRows.empty()) return {};
    const TLoopQueryRow row = LoopRows.front();
    LoopRows.pop_front();
    return row;
  }
  void ExecuteStatement(const std::string& sqlText) override {
    Sent.push_back(sqlText);
    FailIfAsked(sqlText);
  }
  void Close() override { ++Closes; }
  bool IsDatabaseError(const std::exception& error) const override {
    return dynamic_cast<const EFakeDatabaseError*>(&error) != nullptr;
  }
  // One row for every statement run but those of UnchangingTexts; loop
  // queries change nothing. None while CountsChanges is off.
  std::optional<int64_t> ChangedRowCount() override {
    if (!CountsChanges) return std::nullopt;
    int64_t changed = 0;
    for (const std::string& text : Sent)
      if (text.rfind("query: ", 0) != 0 &&
          std::find(UnchangingTexts.begin(), UnchangingTexts.end(), text) == UnchangingTexts.end())
        ++changed;
    return changed;
  }

  std::vector<std::string> Sent;
  std::deque<TLoopQueryRow> LoopRows;
  // Texts that fail, once per entry, as they appear in Sent.
  std::vector<std::string> FailingTexts;
  bool FailWithOtherError = false;
  bool CountsChanges = true;
  std::vector<std::string> UnchangingTexts;
  int Closes = 0;

 private:
  void FailIfAsked(const std::string& sqlText) {
    for (auto it = FailingTexts.begin(); it != FailingTexts.end(); ++it) {
      if (*it != sqlText) continue;
      FailingTexts.erase(it);
      if (FailWithOtherError) throw std::logic_error("not a database error");
      throw EFakeDatabaseError("failed: " + sqlText);
    }
  }
};
