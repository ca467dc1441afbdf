/*
 * Writes pages as readable text and stores the pages of a run. The dump functions give one line
 * per item, with positions in inches. PageStore keeps the newest pages in memory and moves older
 * ones to a temporary file, encoding each as a flat run of bytes with EncodePage and rebuilding it
 * with DecodePage when it is asked for. Both functions must go through the fields in the same
 * order, as the bytes carry no field names.
 */
#include "platform/report/page.h"

#include "platform/report/display_format.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace report {

namespace {

const char* ItemKindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Text:
      return "Text";
    case ItemKind::Line:
      return "Line";
    case ItemKind::Shape:
      return "Shape";
    case ItemKind::Image:
      return "Image";
    case ItemKind::RichText:
      return "RichText";
  }
  return "?";
}

std::string DumpInches(Length value) {
  // Thousandths of an inch, rounded half away from zero.
  int64_t raw = value.raw;
  int64_t per = Length::PerInch / 1000;
  // With per = 100, a raw value of -250 becomes (-250 - 50) / 100 = -3 and prints as "-0.003". The
  // sign is written separately because -3 / 1000 is 0 and would lose it.
  int64_t thousandths = (raw >= 0 ? raw + per / 2 : raw - per / 2) / per;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%03lld", thousandths < 0 ? "-" : "",
                static_cast<long long>(std::llabs(thousandths) / 1000),
                static_cast<long long>(std::llabs(thousandths) % 1000));
  return buffer;
}

// UTF-8 on one line: line breaks show as \n.
std::string DumpLatin1AsUtf8(const std::string& text) {
  std::string out;
  for (char c : Latin1ToUtf8(text)) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string DumpFont(const FontStyle& font) {
  std::ostringstream out;
  // A bold italic font reads "Arial 10 BI"; a plain one ends after the size.
  out << font.name << ' ' << font.size;
  std::string style;
  if (font.bold) style += 'B';
  if (font.italic) style += 'I';
  if (font.underline) style += 'U';
  if (font.strikeOut) style += 'S';
  if (!style.empty()) out << ' ' << style;
  return out.str();
}

// --- the spill file's record format ---

void PagePutInt(std::string& out, int64_t v) {
  // The number's bytes go out in the machine's own order, which is enough because the temporary
  // file is read back by the program that wrote it.
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PagePutDouble(std::string& out, double v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PagePutText(std::string& out, const std::string& s) {
  // The length comes first, so the text may hold any byte, including zero and line breaks.
  PagePutInt(out, static_cast<int64_t>(s.size()));
  out += s;
}

// A cursor over encoded bytes. It only refers to the string, which must outlive it. Each read
// checks the remaining length first and then moves `at` forward, so calls must follow the order of
// writing.
struct PageReader {
  const std::string& in;
  size_t at = 0;
  int64_t Int() {
    int64_t v;
    Need(sizeof v);
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
  }
  double Double() {
    double v;
    Need(sizeof v);
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
  }
  std::string Text() {
    size_t n = static_cast<size_t>(Int());
    Need(n);
    std::string s = in.substr(at, n);
    at += n;
    return s;
  }
  void Need(size_t n) const {
    if (at + n > in.size()) throw std::runtime_error("The page file is damaged");
  }
};

// Writes the type as a tag and then the content in the form that type needs. Money goes out as its
// raw integer, so nothing is rounded. PageReadValue must handle the same types in the same way, or
// every field after the value is read from the wrong place.
void PagePutValue(std::string& out, const Value& v) {
  PagePutInt(out, static_cast<int64_t>(v.Type()));
  switch (v.Type()) {
    case ValueType::Text:
      PagePutText(out, v.AsText());
      break;
    case ValueType::Integer:
      PagePutInt(out, v.AsInteger());
      break;
    case ValueType::Money:
      PagePutInt(out, v.AsMoney().Raw());
      break;
    case ValueType::Float:
      PagePutDouble(out, v.AsFloat());
      break;
    case ValueType::Date:
      PagePutDouble(out, v.AsDate());
      break;
    case ValueType::Boolean:
      PagePutInt(out, v.AsBoolean() ? 1 : 0);
      break;
    default:
      break;  // Null; records are never saved
  }
}

Value PageReadValue(PageReader& r) {
  switch (static_cast<ValueType>(r.Int())) {
    case ValueType::Text:
      return Value::Text(r.Text());
    case ValueType::Integer:
      return Value::Integer(r.Int());
    case ValueType::Money:
      return Value::Money(Currency::FromRaw(r.Int()));
    case ValueType::Float:
      return Value::Float(r.Double());
    case ValueType::Date:
      return Value::Date(r.Double());
    case ValueType::Boolean:
      return Value::Boolean(r.Int() != 0);
    // Only the tag was written for these, so nothing more may be read.
    default:
      return Value();
  }
}

// Each list is preceded by its count. A field added to DrawItem, ExportRecord or SavedValue has to
// be added here and in DecodePage, or it is lost once its page goes to disk.
std::string EncodePage(const Page& page) {
  std::string out;
  PagePutInt(out, page.number);
  PagePutInt(out, page.width.raw);
  PagePutInt(out, page.height.raw);
  PagePutInt(out, static_cast<int64_t>(page.items.size()));
  for (const DrawItem& item : page.items) {
    PagePutInt(out, static_cast<int64_t>(item.kind));
    PagePutInt(out, item.left.raw);
    PagePutInt(out, item.top.raw);
    PagePutInt(out, item.width.raw);
    PagePutInt(out, item.height.raw);
    PagePutText(out, item.font.name);
    PagePutDouble(out, item.font.size);
    // The five switches share one integer: bold, underline and word wrap give 1 + 4 + 16 = 21.
    // DecodePage tests the same bits.
    PagePutInt(out, (item.font.bold ? 1 : 0) | (item.font.italic ? 2 : 0) | (item.font.underline ? 4 : 0) |
                        (item.font.strikeOut ? 8 : 0) | (item.wordWrap ? 16 : 0));
    PagePutInt(out, static_cast<int64_t>(item.align));
    PagePutText(out, item.text);
    PagePutText(out, item.data);
    PagePutDouble(out, item.weight);
    PagePutText(out, item.link);
    PagePutInt(out, item.band);
    PagePutValue(out, item.value);
  }
  PagePutInt(out, static_cast<int64_t>(page.records.size()));
  for (const ExportRecord& record : page.records) {
    PagePutText(out, record.band);
    PagePutInt(out, static_cast<int64_t>(record.values.size()));
    for (const SavedValue& v : record.values) {
      PagePutInt(out, v.order);
      PagePutInt(out, v.length);
      PagePutInt(out, static_cast<int64_t>(v.align));
      PagePutText(out, v.text);
      PagePutValue(out, v.value);
    }
  }
  return out;
}

Page DecodePage(const std::string& bytes) {
  PageReader r{bytes};
  Page page;
  page.number = r.Int();
  page.width = Length::FromRaw(r.Int());
  page.height = Length::FromRaw(r.Int());
  // The items are created first and then filled in place, in the order they were written.
  page.items.resize(static_cast<size_t>(r.Int()));
  for (DrawItem& item : page.items) {
    item.kind = static_cast<ItemKind>(r.Int());
    item.left = Length::FromRaw(r.Int());
    item.top = Length::FromRaw(r.Int());
    item.width = Length::FromRaw(r.Int());
    item.height = Length::FromRaw(r.Int());
    item.font.name = r.Text();
    item.font.size = r.Double();
    int64_t flags = r.Int();
    item.font.bold = flags & 1;
    item.font.italic = flags & 2;
    item.font.underline = flags & 4;
    item.font.strikeOut = flags & 8;
    item.wordWrap = flags & 16;
    item.align = static_cast<TextAlign>(r.Int());
    item.text = r.Text();
    item.data = r.Text();
    item.weight = r.Double();
    item.link = r.Text();
    item.band = static_cast<uint32_t>(r.Int());
    item.value = PageReadValue(r);
  }
  page.records.resize(static_cast<size_t>(r.Int()));
  for (ExportRecord& record : page.records) {
    record.band = r.Text();
    record.values.resize(static_cast<size_t>(r.Int()));
    for (SavedValue& v : record.values) {
      v.order = r.Int();
      v.length = r.Int();
      v.align = static_cast<TextAlign>(r.Int());
      v.text = r.Text();
      v.value = PageReadValue(r);
    }
  }
  return page;
}

}  // namespace

std::string DumpPage(const Page& page) {
  std::string out;
  for (const DrawItem& item : page.items) {
    out += std::to_string(page.number) + ' ' + ItemKindName(item.kind) + ' ' + DumpInches(item.left) + ' ' +
           DumpInches(item.top) + ' ' + DumpInches(item.width) + ' ' + DumpInches(item.height);
    if (item.kind == ItemKind::Text || item.kind == ItemKind::RichText) out += " [" + DumpFont(item.font) + ']';
    // A picture shows only its size, as its bytes would make the line unreadable.
    if (item.kind == ItemKind::Image) {
      out += " (" + std::to_string(item.data.size()) + " bytes)";
    } else {
      out += " \"" + DumpLatin1AsUtf8(item.text) + '"';
    }
    out += '\n';
  }
  return out;
}

std::string DumpPages(const std::vector<Page>& pages) {
  std::string out;
  for (const Page& page : pages) out += DumpPage(page);
  return out;
}

// `pages` and `spilled` run in parallel, one entry per page. Pages leave memory oldest first, and
// firstInMemory is the next one to go.
struct PageStore::Impl {
  size_t inMemory;
  std::vector<std::unique_ptr<Page>> pages;  // nullptr: on disk
  // Offset and length of the page's bytes in the file; it means something only once the entry in
  // `pages` is null.
  std::vector<std::pair<std::streamoff, size_t>> spilled;
  std::FILE* file = nullptr;
  size_t onDisk = 0;
  size_t firstInMemory = 0;

  ~Impl() {
    if (file) std::fclose(file);
  }
  void Spill(size_t index) {
    if (!file) {
      // The file is made at the first spill, so a short report never creates one.
      file = std::tmpfile();  // deleted when closed
      if (!file) throw std::runtime_error("Cannot create a temporary file for the report's pages");
    }
    std::string bytes = EncodePage(*pages[index]);
    // Reading a page back moves the file position, so each write has to find the end again.
    std::fseek(file, 0, SEEK_END);
    std::streamoff at = std::ftell(file);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
      throw std::runtime_error("Cannot write the report's pages to a temporary file");
    spilled[index] = {at, bytes.size()};
    // The page in memory is released only after its bytes are written and their place is noted.
    pages[index].reset();
    ++onDisk;
  }
};

PageStore::PageStore(size_t inMemory) : impl_(std::make_unique<Impl>()) {
  impl_->inMemory = inMemory;
}
// Defined here because Impl is complete only in this file, and unique_ptr needs the whole type to
// delete it.
PageStore::~PageStore() = default;

// Pages past the limit are spilled at once: with a limit of 2, adding the third page sends page 0
// to disk. With a limit of 0 each page goes to disk as it is added.
void PageStore::add(Page page) {
  impl_->pages.push_back(std::make_unique<Page>(std::move(page)));
  impl_->spilled.emplace_back(0, 0);
  while (impl_->pages.size() - impl_->firstInMemory > impl_->inMemory) impl_->Spill(impl_->firstInMemory++);
}

size_t PageStore::size() const {
  return impl_->pages.size();
}

// Returns a copy. A page read from disk is decoded anew on each call and does not return to
// memory, so the limit holds while the preview browses.
Page PageStore::page(size_t index) const {
  if (index >= impl_->pages.size()) throw std::out_of_range("No such page");
  if (impl_->pages[index]) return *impl_->pages[index];
  auto [at, size] = impl_->spilled[index];
  std::string bytes(size, '\0');
  std::fseek(impl_->file, static_cast<long>(at), SEEK_SET);
  if (std::fread(bytes.data(), 1, size, impl_->file) != size)
    throw std::runtime_error("Cannot read the report's pages back from the temporary file");
  return DecodePage(bytes);
}

void PageStore::clear() {
  size_t keep = impl_->inMemory;
  // Replacing the Impl closes the old temporary file, which also deletes it; only the memory limit
  // is carried over.
  impl_ = std::make_unique<Impl>();
  impl_->inMemory = keep;
}

size_t PageStore::pagesOnDisk() const {
  return impl_->onDisk;
}

}  // namespace report
