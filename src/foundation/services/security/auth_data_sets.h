#pragma once

#include <algorithm>
#include <string>
#include <vector>

// A user of the users data set.
struct TAuthUser {
  std::string UserCode;
  std::string FirstName;
  std::string LastName;
  bool IsChanged = false;
  bool IsNew = false;

  const std::string& Code() const { return UserCode; }
};

// A group of the groups data set.
struct TAuthGroup {
  std::string GroupCode;
  std::string GroupName;
  bool IsChanged = false;
  bool IsNew = false;

  const std::string& Code() const { return GroupCode; }
};

// An in-memory data set of rows kept in the order of their codes, as the
// screens list them. Codes are located exactly (case counts).
template <typename TRow>
class TAuthDataSet {
 public:
  bool Active() const { return FActive; }
  void Open() { FActive = true; }
  void Close() {
    FRows.clear();
    FActive = false;
  }
  void EmptyDataSet() { FRows.clear(); }

  // Marks a piece of work that fills the data set (1 while the server's
  // users are read into it).
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  const std::vector<TRow>& Rows() const { return FRows; }
  int RecordCount() const { return static_cast<int>(FRows.size()); }

  TRow* Locate(const std::string& code) {
    auto found = Find(code);
    return found == FRows.end() ? nullptr : &*found;
  }
  const TRow* Locate(const std::string& code) const { return const_cast<TAuthDataSet*>(this)->Locate(code); }

  // Adds the row in code order and answers it.
  TRow& Append(TRow row) {
    auto place = std::upper_bound(FRows.begin(), FRows.end(), row.Code(),
                                  [](const std::string& code, const TRow& other) { return code < other.Code(); });
    return *FRows.insert(place, std::move(row));
  }

  // Deletes the row with the code; false when there is none.
  bool Delete(const std::string& code) {
    auto found = Find(code);
    if (found == FRows.end()) return false;
    FRows.erase(found);
    return true;
  }

  std::vector<TRow>& MutableRows() { return FRows; }

 private:
  typename std::vector<TRow>::iterator Find(const std::string& code) {
    return std::find_if(FRows.begin(), FRows.end(), [&](const TRow& row) { return row.Code() == code; });
  }

  std::vector<TRow> FRows;
  bool FActive = false;
  int FTag = 0;
};

using TAuthUsersDataSet = TAuthDataSet<TAuthUser>;
using TAuthGroupsDataSet = TAuthDataSet<TAuthGroup>;
