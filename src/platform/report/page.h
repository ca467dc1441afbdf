#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/units.h"
#include "platform/report/value.h"

namespace report {

enum class ItemKind { Text, Line, Shape, Image, RichText };
enum class TextAlign { Left, Right, Center };

struct FontStyle {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// One thing drawn on a page, its box in exact lengths from the paper's corner.
struct DrawItem {
  ItemKind kind = ItemKind::Text;
  Length left, top, width, height;
  FontStyle font;
  TextAlign align = TextAlign::Left;
  bool wordWrap = false;
  std::string text;   // Text: ISO-8859-1; RichText: HTML; Shape: its shape; Line: its position
  std::string data;   // Image: the picture file's bytes
  double weight = 0;  // Line and Shape: pen width in points
  std::string link;   // the drill-down instance a click on it toggles
  uint32_t band = 0;  // which band print of its page it belongs to
  Value value;        // Text: the typed value it shows, for spreadsheets
};

// One saved value of a band print, for the CSV, text and spreadsheet files.
struct SavedValue {
  int64_t order = 0;
  int64_t length = 0;  // fixed-length width; 0: the text's own
  TextAlign align = TextAlign::Left;
  std::string text;  // as printed
  Value value;       // as typed
};

struct ExportRecord {
  std::string band;
  std::vector<SavedValue> values;  // in save order
};

struct Page {
  int64_t number = 0;  // 1-based, over the whole run
  Length width, height;
  std::vector<DrawItem> items;
  std::vector<ExportRecord> records;
};

// One line per item: page, kind, box in inches to 3 decimals, font, text
// (as UTF-8).
std::string DumpPages(const std::vector<Page>& pages);
std::string DumpPage(const Page& page);

// The pages of a run kept for the preview: compact in memory, and past
// `inMemory` pages the older ones go to a temporary file, read back on demand.
class PageStore {
 public:
  explicit PageStore(size_t inMemory = 500);
  ~PageStore();
  PageStore(const PageStore&) = delete;
  PageStore& operator=(const PageStore&) = delete;

  void add(Page page);
  size_t size() const;
  Page page(size_t index) const;
  void clear();
  size_t pagesOnDisk() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
