/*
 * Reads the cells of a workbook's active sheet into a flat list. ReadXlsx finds the sheet through
 * the workbook's relations, loads the shared strings first because cells of type "s" hold only an
 * index into them, then walks rows and cells. Archive errors and XML that does not parse end as
 * ESpreadsheetError, while a cell without a usable value is left out, so the list may have gaps.
 */
#include "platform/spreadsheet/sheet_readers.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "platform/xml/xml_document.h"
#include "platform/zip/zip_archive.h"

namespace spreadsheet_detail {

namespace {

// The name must match exactly. A missing entry and an empty one both give "", which the callers
// take as absent.
std::string Entry(const TZipArchive& archive, const std::string& name) {
  for (size_t i = 0; i < archive.Count(); ++i) {
    if (archive.EntryName(i) == name) return archive.ReadEntry(i);
  }
  return "";
}

void Load(pugi::xml_document& doc, const std::string& text, const std::string& path) {
  if (!doc.load_buffer(text.data(), text.size())) throw ESpreadsheetError("The workbook " + path + " cannot be read.");
}

// A string item: its text, or its runs' texts joined.
std::string ItemText(pugi::xml_node si) {
  if (si.child("t")) return si.child("t").text().get();
  std::string out;
  for (pugi::xml_node r : si.children("r")) out += r.child("t").text().get();
  return out;
}

// The part name of the workbook's active sheet (the tab it was saved on, the
// first when it names none), through the workbook's relations.
std::string ActiveSheetPart(const TZipArchive& archive, const std::string& path) {
  const std::string fallback = "xl/worksheets/sheet1.xml";
  std::string workbook = Entry(archive, "xl/workbook.xml");
  std::string rels = Entry(archive, "xl/_rels/workbook.xml.rels");
  if (workbook.empty() || rels.empty()) return fallback;
  pugi::xml_document wb, rel;
  Load(wb, workbook, path);
  Load(rel, rels, path);
  const int active = wb.child("workbook").child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
  pugi::xml_node sheet = wb.child("workbook").child("sheets").child("sheet");
  // activeTab counts from 0, so 2 steps to the third sheet; a number beyond the end stops at the
  // last sheet.
  for (int i = 0; i < active && sheet.next_sibling("sheet"); ++i) sheet = sheet.next_sibling("sheet");
  std::string id = sheet.attribute("r:id").value();
  for (pugi::xml_node r : rel.child("Relationships").children("Relationship")) {
    if (id != r.attribute("Id").value()) continue;
    std::string target = r.attribute("Target").value();
    // Entry names have no leading slash, so "/xl/worksheets/sheet2.xml" loses it, while
    // "worksheets/sheet2.xml" is relative to xl/ and gets that prefix.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
  }
  return fallback;
}

}  // namespace

std::vector<TSheetCell> ReadXlsx(const std::string& path) {
  std::string sheetText, sharedText;
  try {
    TZipArchive archive(path);
    sheetText = Entry(archive, ActiveSheetPart(archive, path));
    sharedText = Entry(archive, "xl/sharedStrings.xml");
  } catch (const EZipError&) {
    throw ESpreadsheetError("The workbook " + path + " cannot be read.");
  }
  if (sheetText.empty()) throw ESpreadsheetError("The workbook " + path + " has no sheet.");

  std::vector<std::string> strings;
  pugi::xml_document shared;
  if (!sharedText.empty()) {
    Load(shared, sharedText, path);
    // An item without text still takes its place, or the indexes of the later ones would shift.
    for (pugi::xml_node si : shared.child("sst").children("si")) strings.push_back(Utf8ToLatin1(ItemText(si)));
  }
  pugi::xml_document sheet;
  Load(sheet, sheetText, path);
  std::vector<TSheetCell> cells;
  int rowNumber = 0;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    // Rows and cells may leave out their references: they then follow the previous ones.
    rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
    int colNumber = 0;
    for (pugi::xml_node c : row.children("c")) {
      TSheetCell cell;
      cell.ref = c.attribute("r").value();
      // Without a readable reference the cell is placed right of the previous one: after C5 comes
      // column 4, D5.
      if (!SplitCellRef(cell.ref, cell.row, cell.col)) {
        cell.row = rowNumber;
        cell.col = colNumber + 1;
        cell.ref = CellRef(cell.row, cell.col);
      }
      colNumber = cell.col;
      cell.type = c.attribute("t") ? c.attribute("t").value() : "n";
      cell.formula = static_cast<bool>(c.child("f"));
      std::string v = c.child("v").text().get();
      if (cell.type == "s") {
        char* end = nullptr;
        size_t index = std::strtoul(v.c_str(), &end, 10);
        // The whole text must be a number: an empty value or "12x" drops the cell, as does an
        // index past the table.
        if (v.empty() || *end != '\0') continue;
        if (index >= strings.size()) continue;
        cell.text = strings[index];
      } else if (cell.type == "inlineStr") {
        // Inline and "str" texts are passed on as "s", so the caller sees one type for text.
        cell.type = "s";
        cell.text = Utf8ToLatin1(ItemText(c.child("is")));
      } else if (cell.type == "str") {
        cell.type = "s";
        cell.text = Utf8ToLatin1(v);
      } else {
        // Other types keep the raw text of their value; a cell with no value element is skipped.
        if (!c.child("v")) continue;
        cell.text = v;
      }
      if (cell.row < 1 || cell.col < 1) continue;
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace spreadsheet_detail
