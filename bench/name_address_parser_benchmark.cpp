// Parses 100,000 generated names and two-line addresses with the word lists
// shipped in resources/nameaddr.ini and prints lines per second, with the
// ratio to splitting the same lines at blanks only.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "taxrules/rules/names/address_parser.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "bench_support.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int RecordCount = 100000;

// A fixed pseudo-random sequence, so that every run parses the same lines.
class TSequence {
 public:
  // A linear congruential step that relies on unsigned wraparound. The low bits of such a
  // generator repeat quickly, so the result is taken from bit 16 up. With a 32-bit unsigned that
  // leaves 0 to 65535 before the remainder, so range must be above zero and no more than 65536.
  // From the starting state the first step yields 20779, and Next(10) returns 9.
  unsigned Next(unsigned range) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) % range;
  }
  // The list must not be empty, since its size becomes the divisor in Next.
  const char* Pick(const std::vector<const char*>& words) { return words[Next(static_cast<unsigned>(words.size()))]; }

 private:
  unsigned state_ = 20261213u;
};

struct TRecord {
  std::string Name;
  std::string Street;
  std::string City;
};

std::vector<TRecord> GenerateRecords() {
  // Repeated empty entries act as weights: three of the six titles are blank, so about half of the
  // names that draw a title get none.
  const std::vector<const char*> titles = {"", "", "", "MR", "MRS", "DR"};
  const std::vector<const char*> firsts = {"JOHN", "MARY", "ROBERT", "LINDA", "JAMES", "PATRICIA", "MICHAEL", "ANN"};
  const std::vector<const char*> middles = {"", "Q", "A", "LEE", "MARIE"};
  const std::vector<const char*> lasts = {"SMITH", "JOHNSON", "VAN DYKE", "MCDONALD", "O'NEIL", "KOWALSKI", "NGUYEN"};
  const std::vector<const char*> suffixes = {"", "", "", "JR", "SR", "III"};
  const std::vector<const char*> businesses = {"ACME TOOL INC", "LAKESIDE PROPERTIES LLC", "FIRST BAPTIST CHURCH"};
  const std::vector<const char*> directions = {"", "", "N", "S", "E", "W", "NE"};
  const std::vector<const char*> streets = {"MAIN", "OAK", "GRAND RIVER", "MICHIGAN", "PENNSYLVANIA", "CEDAR LAKE"};
  const std::vector<const char*> types = {"ST", "AVE", "AVENUE", "RD", "DRIVE", "CT", "HWY"};
  const std::vector<const char*> units = {"", "", "", "APT 4", "STE 200", "LOT 12", "#5"};
  const std::vector<const char*> cities = {"LANSING MI 48906", "EAST LANSING MI 48823-1234", "GRAND RAPIDS MI 49503",
                                           "OKEMOS, MI 48864", "WINDSOR ON N9A 1A1"};
  // Local to the call, so each call starts again from the same state.
  TSequence sequence;
  std::vector<TRecord> records;
  records.reserve(RecordCount);
  for (int i = 0; i < RecordCount; ++i) {
    TRecord record;
    // Of the ten values, 0 gives a business, 1 to 3 give "last, first middle", and 4 to 9 give the
    // name in natural order with title and suffix. Empty picks leave leading, doubled or trailing
    // blanks in the line.
    const unsigned form = sequence.Next(10);
    if (form == 0) {
      record.Name = sequence.Pick(businesses);
    } else if (form <= 3) {
      record.Name = std::string(sequence.Pick(lasts)) + ", " + sequence.Pick(firsts) + " " + sequence.Pick(middles);
    } else {
      record.Name = std::string(sequence.Pick(titles)) + " " + sequence.Pick(firsts) + " " + sequence.Pick(middles) +
                    " " + sequence.Pick(lasts) + " " + sequence.Pick(suffixes);
    }
    // About one street in eight is a post office box, numbered 1 to 9000; the others get house
    // numbers 1 to 9999.
    if (sequence.Next(8) == 0) {
      record.Street = "PO BOX " + std::to_string(sequence.Next(9000) + 1);
    } else {
      record.Street = std::to_string(sequence.Next(9999) + 1) + " " + sequence.Pick(directions) + " " +
                      sequence.Pick(streets) + " " + sequence.Pick(types) + " " + sequence.Pick(units);
    }
    record.City = sequence.Pick(cities);
    records.push_back(std::move(record));
  }
  return records;
}

// The baseline: the words of a line at blanks, nothing more.
size_t SplitAtBlanksOnly(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t start = 0;
  while (start < line.size()) {
    const size_t blank = line.find(' ', start);
    const size_t end = blank == std::string::npos ? line.size() : blank;
    // A run of blanks adds no empty words. For "A  B" with two blanks, start goes 0, 2, 3: the
    // first pass adds A, the second finds a blank at once and adds nothing, and the third finds no
    // blank and takes B up to the end.
    if (end > start) words.emplace_back(line, start, end - start);
    start = end + 1;
  }
  return words.size();
}

}  // namespace

int main() {
  const std::vector<TRecord> records = GenerateRecords();
  // Constructed before the clock starts, and declared ahead of the two parsers that are built on
  // it, so it is destroyed after them.
  const TParserINICache cache(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
  TFullNameParser names(cache);
  TAddressParser addresses(cache);
  const int lineCount = 3 * RecordCount;

  auto start = Clock::now();
  size_t parts = 0;
  TStringList parsed;
  TStringList addressLines;
  for (const TRecord& record : records) {
    names.SplitFullName(record.Name, parsed);
    // Counted at once, because the address call below writes to the same list.
    parts += static_cast<size_t>(parsed.Count());
    // Without this the second record would hand over four lines instead of its own two.
    addressLines.Clear();
    addressLines.Add(record.Street);
    addressLines.Add(record.City);
    addresses.SplitStrings(addressLines, parsed);
    parts += static_cast<size_t>(parsed.Count());
  }
  const double parseSeconds = Seconds(start);

  // The second pass covers the same records in the same order, so both rates are over the same
  // 300,000 lines.
  start = Clock::now();
  size_t words = 0;
  std::vector<std::string> split;
  for (const TRecord& record : records) {
    words += SplitAtBlanksOnly(record.Name, split);
    words += SplitAtBlanksOnly(record.Street, split);
    words += SplitAtBlanksOnly(record.City, split);
  }
  const double splitSeconds = Seconds(start);

  const double parseRate = lineCount / parseSeconds;
  const double splitRate = lineCount / splitSeconds;
  std::printf("parsers: %d lines (%d names, %d address lines) into %zu parts, %.0f lines/s\n", lineCount, RecordCount,
              2 * RecordCount, parts, parseRate);
  std::printf("split at blanks only: %zu words, %.0f lines/s\n", words, splitRate);
  // The line count cancels out, leaving parse time over split time: 2.0 s against 0.1 s is 150,000
  // against 3,000,000 lines/s, printed as 20.0.
  std::printf("parsing takes %.1f times as long as splitting at blanks\n", splitRate / parseRate);
  // The ratio is only reported; no limit is applied to it, so a slow run still returns 0.
  return 0;
}
