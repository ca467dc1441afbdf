#include <freexl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/spreadsheet/sheet_readers.h"
#include "platform/xml/xml_document.h"

namespace spreadsheet_detail {

namespace {

// Closes the workbook however the reading ends.
struct TFreeXl {
  const void* handle = nullptr;
  ~TFreeXl() {
    if (handle) freexl_close(handle);
  }
};

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
  char buffer[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// A compound file or workbook stream that is not as its format says.
struct TMalformed {};

uint16_t U16(std::string_view bytes, size_t at) {
  if (at + 2 > bytes.size()) throw TMalformed();
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t U32(std::string_view bytes, size_t at) {
  return U16(bytes, at) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}

// Sector numbers from 0xFFFFFFFA up mark the end of a chain or a free sector.
constexpr uint32_t LastSectorNumber = 0xFFFFFFF9;

// The sectors of a chain, joined and cut to the `declared` size: `sector`
// gives one sector's bytes, `next` the sector after each. A chain that visits
// a sector twice, leaves the table, or runs on past the declared size is
// malformed; so the bytes never outgrow the sectors the file holds.
template <class TSector>
std::string ReadChain(uint32_t first, const std::vector<uint32_t>& next, size_t declared, TSector sector) {
  std::vector<bool> seen(next.size());
  std::string bytes;
  while (first <= LastSectorNumber) {
    if (first >= next.size() || seen[first] || bytes.size() >= declared) throw TMalformed();
    seen[first] = true;
    bytes.append(sector(first));
    first = next[first];
  }
  if (declared == SIZE_MAX) return bytes;
  if (bytes.size() < declared) throw TMalformed();
  bytes.resize(declared);
  return bytes;
}

std::vector<uint32_t> Numbers(std::string_view bytes) {
  std::vector<uint32_t> numbers;
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) numbers.push_back(U32(bytes, at));
  return numbers;
}

// The workbook stream ("Workbook", or "Book" of older files) of an .xls
// compound file.
std::string WorkbookStream(const std::string& file) {
  if (file.size() < 512 || file.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0) throw TMalformed();
  const uint16_t sectorShift = U16(file, 0x1E);
  const uint16_t miniShift = U16(file, 0x20);
  if (sectorShift < 7 || sectorShift > 16 || miniShift > sectorShift) throw TMalformed();
  const size_t sectorSize = size_t{1} << sectorShift;
  const size_t miniSize = size_t{1} << miniShift;
  // The sectors after the header; a last one cut short still counts.
  const size_t sectorCount = file.size() <= sectorSize ? 0 : (file.size() - 1) / sectorSize;
  auto sector = [&](uint32_t number) {
    if (number >= sectorCount) throw TMalformed();
    return std::string_view(file).substr((size_t{number} + 1) * sectorSize, sectorSize);
  };

  // The sectors of the allocation table: 109 listed in the header, the rest
  // in a chain of list sectors each ending with the next one's number. Each
  // sector of the file is named once at most.
  std::vector<bool> named(sectorCount);
  auto nameOnce = [&](uint32_t number) {
    if (number >= sectorCount || named[number]) throw TMalformed();
    named[number] = true;
    return number;
  };
  const uint32_t tableSectors = U32(file, 0x2C);
  if (tableSectors > sectorCount) throw TMalformed();
  std::vector<uint32_t> tableList;
  for (size_t i = 0; i < 109 && tableList.size() < tableSectors; ++i)
    tableList.push_back(nameOnce(U32(file, 0x4C + 4 * i)));
  for (uint32_t list = U32(file, 0x44); tableList.size() < tableSectors;) {
    const std::string_view listed = sector(nameOnce(list));
    for (size_t at = 0; at + 4 < sectorSize && tableList.size() < tableSectors; at += 4)
      tableList.push_back(nameOnce(U32(listed, at)));
    list = U32(listed, sectorSize - 4);
  }
  // Entries past the file's last sector can only lead out of it.
  std::vector<uint32_t> next;
  for (const uint32_t number : tableList) {
    const std::vector<uint32_t> part = Numbers(sector(number));
    next.insert(next.end(), part.begin(), part.end());
    if (next.size() >= sectorCount) break;
  }
  if (next.size() > sectorCount) next.resize(sectorCount);

  const std::string directory = ReadChain(U32(file, 0x30), next, SIZE_MAX, sector);
  std::string_view root, workbook;
  for (size_t at = 0; at + 128 <= directory.size(); at += 128) {
    const std::string_view entry = std::string_view(directory).substr(at, 128);
    const size_t nameBytes = std::min<size_t>(U16(entry, 0x40), 64);
    std::string name;
    // The name's length counts its closing null.
    for (size_t i = 0; i + 2 < nameBytes; i += 2) {
      const uint16_t code = U16(entry, i);
      name += code < 128 ? static_cast<char>(std::tolower(code)) : '?';
    }
    if (entry[0x42] == 5 && root.empty()) root = entry;
    if (entry[0x42] == 2 && workbook.empty() && (name == "workbook" || name == "book")) workbook = entry;
  }
  if (root.empty() || workbook.empty()) throw TMalformed();
  const uint32_t size = U32(workbook, 0x78);
  if (size >= U32(file, 0x38)) return ReadChain(U32(workbook, 0x74), next, size, sector);
  // A small stream lies in the mini stream, in mini sectors of its own table.
  const std::string miniStream = ReadChain(U32(root, 0x74), next, U32(root, 0x78), sector);
  const std::vector<uint32_t> miniNext =
      Numbers(ReadChain(U32(file, 0x3C), next, size_t{U32(file, 0x40)} * sectorSize, sector));
  return ReadChain(U32(workbook, 0x74), miniNext, size, [&](uint32_t number) {
    const size_t at = size_t{number} * miniSize;
    if (at >= miniStream.size()) throw TMalformed();
    return std::string_view(miniStream).substr(at, miniSize);
  });
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string utf8;
  for (const char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 0x80) {
      utf8 += ch;
    } else {
      utf8 += static_cast<char>(0xC0 | code >> 6);
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::string Utf16ToUtf8(std::string_view bytes) {
  std::string utf8;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const uint16_t code = U16(bytes, at);
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | code >> 6);
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | code >> 12);
      utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

// The name (UTF-8) of the tab the workbook was saved on: the sheet that the
// workbook window record's current tab (itabCur) counts to among the sheet
// records of the workbook globals. Empty when the file does not say.
std::string SavedActiveSheetName(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string stream = WorkbookStream(file);
    const std::string_view records(stream);
    std::vector<std::string> sheets;
    int activeTab = 0;
    bool biff8 = false;
    for (size_t at = 0; at + 4 <= records.size();) {
      const uint16_t type = U16(records, at);
      const uint16_t length = U16(records, at + 2);
      const std::string_view body = records.substr(at + 4, length);
      if (body.size() < length) throw TMalformed();
      at += 4 + length;
      if (type == 0x0809 && sheets.empty()) {  // BOF: the globals' version
        biff8 = U16(body, 0) == 0x0600;
      } else if (type == 0x002F) {  // FILEPASS: the rest is encrypted
        return {};
      } else if (type == 0x003D) {  // WINDOW1
        activeTab = U16(body, 10);
      } else if (type == 0x0085) {  // BOUNDSHEET
        const size_t characters = static_cast<unsigned char>(U16(body, 6) & 0xFF);
        if (!biff8) {
          sheets.push_back(Latin1ToUtf8(body.substr(7, characters)));
        } else if (U16(body, 6) >> 8 & 1) {
          sheets.push_back(Utf16ToUtf8(body.substr(8, 2 * characters)));
        } else {
          sheets.push_back(Latin1ToUtf8(body.substr(8, characters)));
        }
      } else if (type == 0x000A) {  // EOF of the globals
        break;
      }
    }
    return activeTab < static_cast<int>(sheets.size()) ? sheets[activeTab] : std::string();
  } catch (const TMalformed&) {
    return {};
  } catch (const std::exception&) {
    return {};
  }
}

// The worksheet index of the tab the workbook was saved on; the first sheet
// when the file names none, or names one that holds no cells (a chart).
unsigned short ActiveWorksheet(const void* handle, const std::string& path) {
  const std::string active = SavedActiveSheetName(path);
  unsigned int count = 0;
  if (active.empty() || freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return 0;
  for (unsigned int index = 0; index < count; ++index) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(index), &name) == FREEXL_OK && name &&
        active == name)
      return static_cast<unsigned short>(index);
  }
  return 0;
}

}  // namespace

std::vector<TSheetCell> ReadXls(const std::string& path) {
  TFreeXl book;
  if (freexl_open(path.c_str(), &book.handle) != FREEXL_OK ||
      freexl_select_active_worksheet(book.handle, ActiveWorksheet(book.handle, path)) != FREEXL_OK)
    throw ESpreadsheetError("The workbook " + path + " cannot be read.");
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
    throw ESpreadsheetError("The workbook " + path + " cannot be read.");
  std::vector<TSheetCell> cells;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(book.handle, r, c, &value) != FREEXL_OK) continue;
      TSheetCell cell;
      cell.row = static_cast<int>(r) + 1;
      cell.col = c + 1;
      cell.ref = CellRef(cell.row, cell.col);
      switch (value.type) {
        case FREEXL_CELL_INT:
          cell.type = "n";
          cell.text = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          cell.type = "n";
          cell.text = NumberText(value.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          cell.type = "s";
          cell.text = Utf8ToLatin1(value.value.text_value ? value.value.text_value : "");
          break;
        default:
          continue;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace spreadsheet_detail
