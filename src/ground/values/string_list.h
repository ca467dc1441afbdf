#pragma once

#include <any>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised for a line index outside the list.
class EStringListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The text of an index outside a list: "List index out of bounds (n)".
std::string ListIndexOutOfBounds(int index);

// What adding a line that a sorted list already holds does.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of text lines, each with an optional object, and name=value
// access: the name of a line is its part before the first "=", its value the
// part after it (a line without "=" has an empty name and value).
//
// The object of a line is held by value in a std::any; a list that refers to
// rows or other long-lived objects stores plain pointers to them and does not
// own them. Read it back with the type it was stored as.
//
// Names and lines compare without regard to the case of letters unless
// CaseSensitive is set.
//
// A Sorted list keeps its lines in that order: adding inserts in place, and
// Duplicates decides what adding a line it already holds does (it has no
// effect on an unsorted list). Lines of a sorted list cannot be replaced in
// place (SetString raises EStringListError).
class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string_view> lines);

  int Count() const { return static_cast<int>(lines_.size()); }
  bool IsEmpty() const { return lines_.empty(); }

  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetString(int index, std::string text);

  const std::any& Objects(int index) const;
  void SetObject(int index, std::any object);

  // Appends a line and answers its index.
  int Add(std::string text);
  int AddObject(std::string text, std::any object);
  void Delete(int index);
  void Clear() { lines_.clear(); }

  // Index of the first line equal to text, -1 when there is none.
  int IndexOf(std::string_view text) const;

  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  // Writes the value of line index; an empty value deletes the line.
  void SetValueFromIndex(int index, std::string_view value);
  // Index of the first line whose name is name, -1 when there is none.
  int IndexOfName(std::string_view name) const;
  // The value of the first line named name; the empty text when there is none.
  std::string Values(std::string_view name) const;
  // Replaces that line by name=value, or appends one; an empty value deletes it.
  void SetValue(std::string_view name, std::string_view value);

  // Every line followed by a carriage return and line feed.
  std::string Text() const;
  // The lines' texts in order.
  std::vector<std::string> Texts() const;
  // Replaces the lines by those of text, which end at CR, LF or CR LF; a line
  // break at the very end adds no empty line.
  void SetText(std::string_view text);

  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);

  bool Sorted() const { return sorted_; }
  // Setting it sorts the lines.
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  // Room for that many lines without growing.
  int Capacity() const { return static_cast<int>(lines_.capacity()); }
  void SetCapacity(int value);

 private:
  struct Line {
    std::string text;
    std::any object;
  };

  const Line& LineAt(int index) const;
  Line& LineAt(int index);
  bool SameKey(std::string_view a, std::string_view b) const;
  bool KeyLess(std::string_view a, std::string_view b) const;
  void Sort();

  std::vector<Line> lines_;
  bool caseSensitive_ = false;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
};
