/*
 * Unpacks two parts of an xlsx package into memory, closes the archive and then walks the parsed
 * sheet XML row by row. Cells marked "s" hold only an index, so the shared strings are listed
 * first, in file order.
 */
#include "xlsx_reader.h"

#include <zip.h>

#include <pugixml.hpp>
#include <stdexcept>

namespace report_testing {

namespace {

// An entry that is not in the archive gives the same empty string as an empty one; the caller
// relies on this for shared strings.
std::string ZipEntry(zip_t* archive, const char* name) {
  zip_file_t* file = zip_fopen(archive, name, 0);
  if (!file) return "";
  std::string out;
  char buffer[8192];
  zip_int64_t n;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  zip_fclose(file);
  return out;
}

}  // namespace

std::vector<SheetCell> ReadFirstSheet(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) throw std::runtime_error("cannot open " + path);
  std::string shared = ZipEntry(archive, "xl/sharedStrings.xml");
  std::string sheet = ZipEntry(archive, "xl/worksheets/sheet1.xml");
  zip_close(archive);

  std::vector<std::string> strings;
  pugi::xml_document sharedDoc;
  // A workbook without text cells may have no shared strings at all, and the list then stays
  // empty.
  if (!shared.empty() && sharedDoc.load_buffer(shared.data(), shared.size())) {
    // Each si adds one string, even an empty one, since the cells refer to strings by position.
    for (pugi::xml_node si : sharedDoc.child("sst").children("si")) strings.push_back(si.child("t").text().get());
  }
  std::vector<SheetCell> cells;
  pugi::xml_document sheetDoc;
  sheetDoc.load_buffer(sheet.data(), sheet.size());
  for (pugi::xml_node row : sheetDoc.child("worksheet").child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) {
      SheetCell cell;
      cell.ref = c.attribute("r").value();
      // The format lets a number cell leave out its type.
      cell.type = c.attribute("t") ? c.attribute("t").value() : "n";
      cell.formula = static_cast<bool>(c.child("f"));
      std::string v = c.child("v").text().get();
      // A "1" here means the second shared string; an index past the list makes at() throw.
      cell.text = cell.type == "s" && !v.empty() ? strings.at(std::stoul(v)) : v;
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace report_testing
