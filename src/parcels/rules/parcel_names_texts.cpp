/*
 * Turns the procedure rows of a parcel's names into the rows of the current and historic lists,
 * and works out which buttons a selected current name allows. CurrentNameRows also hands back the
 * owner's contact, which NameButtons needs to recognise a name that is already the owner's. Both
 * list functions collect categories before they filter, so choosing one category does not remove
 * the others from the choice. Nothing is kept between calls.
 */
#include "parcels/rules/parcel_names_texts.h"

#include <algorithm>

#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"

namespace {

// The comparison is exact; both callers trim the category and the filter first.
bool Listed(const std::string& category, const std::string& filter) {
  return filter.empty() || filter == "ALL" || category == filter;
}

void AddCategory(std::vector<std::string>& categories, const std::string& category) {
  // The binary search needs a sorted list. That holds because the callers start from an empty one
  // and add only through here.
  const auto at = std::lower_bound(categories.begin(), categories.end(), category);
  if (at == categories.end() || *at != category) categories.insert(at, category);
}

std::string JoinLines(const std::vector<std::string>& lines, const char* separator) {
  std::string text;
  for (const std::string& line : lines) {
    // Empty pieces take their separator with them: "12", "", "Main" joined by a blank give "12
    // Main".
    if (line.empty()) continue;
    text += (text.empty() ? "" : separator) + line;
  }
  return text;
}

// The label lines as they stand, blank ones in between kept; blank lines at
// the end show nothing and are dropped.
std::string LabelText(const std::vector<std::string>& lines) {
  std::string text;
  // Lines "A", "", "B", "" are joined to "A\n\nB\n", and the loop below cuts that to "A\n\nB".
  for (size_t index = 0; index < lines.size(); ++index) text += (index == 0 ? "" : "\n") + lines[index];
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::vector<TCurrentNameRow> CurrentNameRows(const std::vector<const TQvNameGetparcelnamesResult*>& rows,
                                             const std::string& filter, std::vector<std::string>& categories,
                                             int32_t& ownerContactID) {
  std::vector<TCurrentNameRow> listed;
  categories.clear();
  ownerContactID = -1;
  const std::string wanted = Trim(filter);
  for (const TQvNameGetparcelnamesResult* row : rows) {
    const std::string category = Trim(row->CATEGORYCODE);
    const bool fromOwner = row->FROMOWNERYN == "Y";
    // Skipped before its category is added, so a category met only in such copies is not offered
    // as a filter.
    if (fromOwner && category != "TBILL") continue;
    AddCategory(categories, category);
    bool ownersName = false;
    // The owner's contact is known only from this row on, so the OWNER row has to come before the
    // rows to be compared with it.
    if (category == "OWNER")
      ownerContactID = row->CONTACTID;
    else
      ownersName = fromOwner || row->CONTACTID == ownerContactID;
    // Filtering waits until here so that a filter such as "TBILL" still yields the owner's contact
    // and the full category list.
    if (!Listed(category, wanted)) continue;
    TCurrentNameRow name;
    name.Category = category;
    if (ownersName) {
      name.Name = name.Label = SameAsOwnerText;
    } else if (category == "ADDR") {
      name.Label = LabelText({row->LABELLINE2, row->LABELLINE3, row->LABELLINE4, row->LABELLINE5, row->LABELLINE6});
    } else {
      name.Name = row->LABELLINE1;
      name.Label = LabelText(
          {row->LABELLINE1, row->LABELLINE2, row->LABELLINE3, row->LABELLINE4, row->LABELLINE5, row->LABELLINE6});
    }
    name.Secure = row->ISSECUREYN;
    name.RecordID = row->RECORDID;
    name.FromOwner = fromOwner;
    name.ContactID = row->CONTACTID;
    name.Phone = row->PHONENUMBER;
    name.Fax = row->FAXNUMBER;
    name.Email = row->EMAIL;
    listed.push_back(std::move(name));
  }
  return listed;
}

TNameButtons NameButtons(const TCurrentNameRow* row, int32_t ownerContactID, bool namesRight, bool addressRight,
                         bool pa123Right) {
  TNameButtons buttons;
  // With no row selected, Add is the one button that can be enabled.
  buttons.AddEnabled = namesRight || pa123Right;
  if (!row) return buttons;
  const std::string& category = row->Category;
  // Leaving here keeps Delete and Same hidden for the property address, which has a right of its
  // own.
  if (category == "ADDR") {
    buttons.AddEnabled = addressRight;
    buttons.EditEnabled = addressRight;
    return buttons;
  }
  const bool right = category == "PA123" ? pa123Right : namesRight;
  buttons.EditEnabled = right;
  buttons.DeleteVisible = true;
  buttons.DeleteEnabled = right;
  // The owner returns before the Same button is shown, since it cannot be the same as itself.
  if (category == "OWNER") {
    buttons.DeleteCaption = "Ow&nership Change";
    return buttons;
  }
  if (category == "TBILL") buttons.DeleteCaption = "Re-assig&n Taxbill Payer";
  if (category == "ANOTE") buttons.DeleteCaption = "Re-assig&n Notice Recipient";
  buttons.SameVisible = true;
  buttons.SameEnabled = right;
  // If the owner's contact is 57 and the TBILL row also has 57, there is nothing separate to edit
  // or equate; Delete keeps its state.
  if (row->ContactID == ownerContactID) buttons.EditEnabled = buttons.SameEnabled = false;
  return buttons;
}

std::string HistoricNameLabel(const TVnsGetparcelownerhistoryResult& row) {
  // The suite is trimmed because a value of blanks alone would not count as empty and would leave
  // blanks at the end of the street line.
  const std::string street = JoinLines({row.STREETNUMBER, row.FRACTIONAL, row.STREETDIRECTION, row.STREETNAME,
                                        row.STREETTYPE, row.QUADRANT, Trim(row.SUITEUNIT)},
                                       " ");
  const std::string city = JoinLines({row.CITY, row.STATE, row.ZIPCODE}, " ");
  return JoinLines({row.FULLNAME, row.NAMELINE2, row.NAMELINE3, street, city}, "\n");
}

std::vector<THistoricNameRow> HistoricNameRows(const std::vector<const TVnsGetparcelownerhistoryResult*>& rows,
                                               const std::string& filter, std::vector<std::string>& categories) {
  std::vector<THistoricNameRow> listed;
  categories.clear();
  const std::string wanted = Trim(filter);
  for (const TVnsGetparcelownerhistoryResult* row : rows) {
    const std::string category = Trim(row->CATEGORYCODE);
    AddCategory(categories, category);
    // A current row is not listed, yet its category has already been collected above.
    if (row->CURRENTYN == "Y" || !Listed(category, wanted)) continue;
    THistoricNameRow name;
    name.Category = category;
    // ADDR rows leave the name column empty, though the label still carries the full name.
    if (category != "ADDR") name.Name = row->FULLNAME;
    name.Effective = row->EFFECTIVEDATE;
    name.EffectiveText = FormatShortDate(row->EFFECTIVEDATE);
    name.ThroughText = FormatShortDate(row->ASOFDATE);
    name.Label = HistoricNameLabel(*row);
    listed.push_back(std::move(name));
  }
  return listed;
}

// A strict "less", as std::sort requires: equal rows give false in both directions. Any column
// number other than 0 to 2 compares the through text.
bool HistoricNameLess(const THistoricNameRow& a, const THistoricNameRow& b, int column) {
  switch (column) {
    case 0:
      return a.Category < b.Category;
    case 1:
      return a.Name < b.Name;
    case 2:
      return a.Effective < b.Effective;
    default:
      return a.ThroughText < b.ThroughText;
  }
}
