/*
 * Turns list boxes, combo boxes, menus and typed dates into plain text values and back. List rows
 * are joined into one quoted, separated string, and combo entries are filled from two named
 * properties of each model row. A typed date is first rewritten so that a named month becomes a
 * number, then parsed, and the parsed date is formatted back to text.
 */
#include "platform/ui/framework/control_routines.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <array>
#include <vector>

#include "foundation/model/custom_model.h"
#include "foundation/model/custom_models.h"
#include "foundation/values/date_texts.h"
#include "foundation/values/qor_typinfo.h"
#include "foundation/values/string_list.h"
#include "foundation/values/text_basics.h"
#include "platform/ui/framework/combo_routines.h"
#include "platform/ui/latin1_text.h"

namespace {

std::string DoubledQuotes(const std::string& item, const std::string& quote) {
  // An empty quote would match at every position without moving on, so the loop would never end.
  // With ' as the quote, O'Neil becomes O''Neil.
  if (quote.empty()) return item;
  std::string result;
  for (size_t at = 0; at < item.size();) {
    if (item.compare(at, quote.size(), quote) == 0) {
      result += quote + quote;
      at += quote.size();
    } else {
      result += item[at++];
    }
  }
  return result;
}

constexpr std::array<const char*, 12> MonthAbbreviations = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool ReadDatePartNumber(const std::string& part, int& number) {
  // Nine digits always fit an int, so stoi cannot overflow. On false the number keeps its old
  // value.
  if (part.empty() || part.size() > 9) return false;
  for (char ch : part)
    if (!IsAsciiDigit(ch)) return false;
  number = std::stoi(part);
  return true;
}

// The typed date rewritten as month/day/year when a month is named; the text
// with its separators made "/" otherwise.
std::string MonthDayYearText(const std::string& input) {
  std::string text = UpperCase(Trim(input));
  for (char& ch : text)
    if (ch == '-' || ch == ',' || ch == ' ' || ch == '.' || ch == '*' || ch == '+') ch = '/';
  int month = 0;
  int day = 0;
  std::string year;
  std::vector<std::string> parts;
  for (size_t start = 0; start <= text.size();) {
    const size_t slash = std::min(text.find('/', start), text.size());
    if (slash > start) parts.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  for (const std::string& part : parts) {
    int number = 0;
    if (month == 0) {
      for (size_t i = 0; i < MonthAbbreviations.size() && month == 0; ++i)
        if (part.find(MonthAbbreviations[i]) != std::string::npos) month = static_cast<int>(i) + 1;
      if (month != 0) continue;
    }
    // 5-Mar-2021 gives 3/5/2021: 5 becomes the day, MAR the month, and 2021 is left for the year.
    // A number above 31 cannot be a day, so 2021 Mar 5 gives the same result.
    if (day == 0 && ReadDatePartNumber(part, number) && number >= 1 && number <= 31) {
      day = number;
    } else {
      year = ReadDatePartNumber(part, number) ? part : "0";
    }
  }
  if (month == 0 || day == 0 || year.empty()) return text;
  if (year.size() == 1) year = "0" + year;
  return std::to_string(month) + "/" + std::to_string(day) + "/" + year;
}

}  // namespace

void UnSelectListBox(QListWidget* listBox) {
  if (listBox->selectionMode() == QAbstractItemView::MultiSelection ||
      listBox->selectionMode() == QAbstractItemView::ExtendedSelection)
    listBox->clearSelection();
}

// Row i takes its value from entry i of keys when keys is given, so keys must run parallel to the
// rows. Rows A and O'Neil, with a comma as separator and ' as quote, give 'A','O''Neil' and a
// count of 2.
void GetListBoxItems(const QListWidget* listBox, const std::string& separator, const std::string& quote,
                     std::string& text, int& count, const TStringList* keys, bool all) {
  text.clear();
  count = 0;
  for (int i = 0; i < listBox->count(); ++i) {
    const QListWidgetItem* item = listBox->item(i);
    if (!all && !item->isSelected()) continue;
    const std::string value = keys != nullptr ? keys->Strings(i) : ToLatin1(item->text());
    text += quote + DoubledQuotes(value, quote) + quote + separator;
    ++count;
  }
  text = Trim(text);
  if (!separator.empty() && text.size() >= separator.size() &&
      text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
    text.erase(text.size() - separator.size());
}

bool ControlWithin(const QWidget* control, const QWidget* container) {
  // Nesting may be of any depth, but a container does not count as within itself.
  return control != nullptr && container != nullptr && container->isAncestorOf(control) && control != container;
}

void LoadComboFromCollection(QComboBox* combo, const TCustomModels& models, const std::string& textProp,
                             const std::string& keyProp) {
  combo->clear();
  for (int i = 0; i < models.Count(); ++i) {
    const TCustomModel* row = models.GetItem(i);
    AddItemValuePair(combo, GetPropAsString(row, GetPropInfo(*row, textProp), false),
                     GetPropAsString(row, GetPropInfo(*row, keyProp), false));
  }
}

QAction* ActionBarMenuItemIs(const QMenuBar* menuBar, const std::string& caption) {
  QAction* found = nullptr;
  // The ampersand is taken out of a copy of the menu text only, so the caption must come without
  // one. The loop runs on after a match, so the last of several equal captions wins.
  for (QAction* item : menuBar->actions())
    if (SameText(ToLatin1(item->text().remove('&')), caption)) found = item;
  return found;
}

bool IsValidDate(const std::string& input, std::string& output, std::string& errorMessage) {
  // On failure the caller gets the typed text back unchanged; on success it is replaced by the
  // formatted date.
  output = input;
  errorMessage.clear();
  TDateTime date = 0;
  if (TryStrToDate(MonthDayYearText(input), date)) {
    output = DateToString(date);
    return true;
  }
  errorMessage = input +
                 " is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, mm-dd-yy, mm/dd, mm.dd, "
                 "mm-dd, m.d, m/d or m-d format.";
  return false;
}
