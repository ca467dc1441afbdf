/*
 * Builds a worksheet file in memory and writes it in one piece at the end of the print. Pages only
 * add to the gathered cells, because the range record near the start of the file needs the last
 * row and column of them all. The file is a run of records, each an opcode, a body length and a
 * body, with numbers stored low byte first. The type of a cell's value decides whether it becomes
 * a formatted number, a short integer or a label.
 */
#include "platform/report/devices/lotus_device.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/report/devices/staged_output.h"

namespace report {

namespace {

enum Opcode : uint16_t { Bof = 0x00, Eof = 0x01, Range = 0x06, Integer = 0x0D, Number = 0x0E, Label = 0x0F };

constexpr uint16_t Wk1Version = 0x0406;
constexpr uint16_t Wq1Version = 0x5120;
// These are counts while cells are numbered from zero, so the last row is 8191 and the last column
// 255.
constexpr uint32_t MaxRows = 8192;
constexpr uint32_t MaxColumns = 256;
constexpr size_t MaxLabel = 240;  // the label's bytes with its alignment mark and closing zero

// Cell formats: protected (as the programs write them), then the kind.
constexpr uint8_t DefaultFormat = 0xFF;
constexpr uint8_t CurrencyTwoPlaces = 0xA2;
constexpr uint8_t DateMonthDayYear = 0xF9;

// Low byte first whatever the machine: 0x0406 is written as 06 04.
void PutWord(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutRecord(std::string& out, Opcode opcode, const std::string& body) {
  PutWord(out, opcode);
  // The length field has 16 bits, which is ample: the longest body made here is a full Quattro
  // label of 245 bytes, five of them the cell head.
  PutWord(out, static_cast<uint16_t>(body.size()));
  out += body;
}

// The five bytes that start every cell record, with the column before the row. The casts lose
// nothing, because LotusWorksheet checks the limits before it writes a cell.
std::string CellHead(uint8_t format, const SheetCell& cell) {
  std::string head(1, static_cast<char>(format));
  PutWord(head, static_cast<uint16_t>(cell.column));
  PutWord(head, static_cast<uint16_t>(cell.row));
  return head;
}

std::string NumberCell(uint8_t format, const SheetCell& cell, double value) {
  static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);
  uint64_t bits = 0;
  // The bits are copied to an integer and shifted out, so the byte order does not depend on the
  // machine; 1.0 ends in F0 3F.
  std::memcpy(&bits, &value, sizeof bits);
  std::string body = CellHead(format, cell);
  for (int i = 0; i < 8; ++i) body += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return body;
}

// ISO-8859-1 as the DOS code page 850 the programs' readers take labels in:
// every printable character has its place; control characters become blanks.
std::string DosText(std::string_view latin1) {
  static constexpr uint8_t FromA0[96] = {
      0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,
      0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,
      0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
      0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,
      0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
      0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
  };
  std::string dos;
  // The bytes must be unsigned: as signed values those from 0xA0 up would be negative and miss the
  // table.
  for (unsigned char c : latin1) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = ' ';
    dos += static_cast<char>(c >= 0xA0 ? FromA0[c - 0xA0] : c);
  }
  return dos;
}

// A left-aligned label, its text closed by a zero; Quattro's has its length
// after the alignment mark.
std::string LabelCell(const SheetCell& cell, LotusFormat format) {
  // 240 less the alignment mark, the length byte and the closing zero leaves 237, which also fits
  // in the one length byte. DosText gives one byte for each it takes, so cutting first is enough.
  const std::string text = DosText(std::string_view(cell.text).substr(0, MaxLabel - 3));
  std::string label = "'";
  if (format == LotusFormat::Wq1) label += static_cast<char>(text.size());
  // The zero is added as a character; the literal "\0" would add nothing.
  return CellHead(DefaultFormat, cell) + label + text + '\0';
}

}  // namespace

std::string LotusWorksheet(const std::vector<SheetCell>& cells, LotusFormat format) {
  // Without cells both stay 0, and the range covers the first cell alone.
  uint32_t lastRow = 0, lastColumn = 0;
  for (const SheetCell& cell : cells) {
    lastRow = std::max(lastRow, cell.row);
    lastColumn = std::max(lastColumn, cell.column);
  }
  if (lastRow >= MaxRows) throw DeviceError("The report has more rows than a worksheet file holds (8192)");
  if (lastColumn >= MaxColumns) throw DeviceError("The report has more columns than a worksheet file holds (256)");
  std::string out;
  std::string version;
  PutWord(version, format == LotusFormat::Wk1 ? Wk1Version : Wq1Version);
  PutRecord(out, Bof, version);
  std::string range;
  // First column, first row, last column, last row.
  for (uint32_t edge : {0u, 0u, lastColumn, lastRow}) PutWord(range, static_cast<uint16_t>(edge));
  PutRecord(out, Range, range);
  for (const SheetCell& cell : cells) {
    switch (cell.value.Type()) {
      case ValueType::Money:
        PutRecord(out, Number, NumberCell(CurrencyTwoPlaces, cell, cell.value.AsMoney().ToDouble()));
        break;
      case ValueType::Date:
        PutRecord(out, Number, NumberCell(DateMonthDayYear, cell, cell.value.AsDate()));
        break;
      case ValueType::Integer: {
        const int64_t value = cell.value.AsInteger();
        // An integer record holds 16 bits: 32767 still fits, while 32768 is written as a
        // floating-point number.
        if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
          PutRecord(out, Number, NumberCell(DefaultFormat, cell, static_cast<double>(value)));
        } else {
          std::string body = CellHead(DefaultFormat, cell);
          PutWord(body, static_cast<uint16_t>(static_cast<int16_t>(value)));
          PutRecord(out, Integer, body);
        }
        break;
      }
      default:
        // A cell with an empty text gets no record.
        if (!cell.text.empty()) PutRecord(out, Label, LabelCell(cell, format));
    }
  }
  PutRecord(out, Eof, {});
  return out;
}

void LotusDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
  // Drops cells left from an earlier print by this device.
  cells_ = SheetCells();
}

void LotusDevice::page(const Page& page) {
  cells_.add(page);
}

void LotusDevice::end() {
  // Built before the file is opened, so a sheet over the limits fails before anything is staged.
  const std::string sheet = LotusWorksheet(cells_.take(), format_);
  open(fileName_).put(sheet);
}

}  // namespace report
