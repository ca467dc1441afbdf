/*
 * Decides whether an ORDER BY text already sorts by the key, splitting both texts at commas and
 * comparing the items without regard to case.
 */
#include "data/storage/dao_utils.h"

#include <string>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"

namespace {

// The item begins with the key item as a whole word.
bool BeginsWithKeyItem(std::string_view item, std::string_view keyItem) {
  if (item.size() < keyItem.size()) return false;
  if (!SameText(item.substr(0, keyItem.size()), keyItem)) return false;
  // For the key item T.ID, "T.ID desc" passes and "T.ID2" does not.
  return item.size() == keyItem.size() || IsBlankOrControl(item[keyItem.size()]);
}

}  // namespace

bool TDAOUtils::SortingByPK(std::string_view orderBy, std::string_view keyOrder) {
  TStringList orderItems;
  TStringList keyItems;
  Split(orderBy, ",", orderItems);
  Split(keyOrder, ",", keyItems);
  // The whole key text is compared here, so a single caller item does not match a key of several
  // columns.
  if (orderItems.Count() == 1) return BeginsWithKeyItem(orderBy, Trim(keyOrder));
  if (orderItems.Count() != keyItems.Count()) return false;
  bool sorted = true;
  for (int i = 0; i < orderItems.Count(); ++i) {
    if (!BeginsWithKeyItem(Trim(orderItems[i]), Trim(keyItems[i]))) sorted = false;
  }
  return sorted;
}
