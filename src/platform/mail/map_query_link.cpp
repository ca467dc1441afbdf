/*
 * Builds a map search address from the parts of a postal address and opens it in the browser. The
 * base comes from the options file when one is loaded and its entry is not blank, otherwise from
 * DefaultMapQuery.
 */
#include "platform/mail/map_query_link.h"

#include "foundation/services/options/option_files.h"
#include "ground/values/text_basics.h"
#include "platform/mail/mail_hand_off.h"

std::string MapQueryBase() {
  const std::string base = AppOptionsFile ? Trim(AppOptionsFile->ReadString("URLs", "MapQuery", "")) : std::string();
  return base.empty() ? DefaultMapQuery : base;
}

std::string QueryPartEncode(const std::string& part) {
  const std::string encoded = MailLinkEncode(part);
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Only a blank can give "%20" here, since a "%" in the part has already become "%25".
    if (encoded.compare(i, 3, "%20") == 0) {
      out += '+';
      i += 2;
    } else {
      out += encoded[i];
    }
  }
  return out;
}

std::string MapQueryLink(const std::string& base, const std::vector<std::string>& parts) {
  std::string query;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Blank parts add no comma: "1 Main St", "" and "NY 10001" give "1+Main+St,NY+10001".
    if (Trim(parts[i]).empty()) continue;
    if (!query.empty()) query += ",";
    // The street and the city are trimmed; "state zip" keeps its outer blanks.
    query += QueryPartEncode(i < 2 ? Trim(parts[i]) : parts[i]);
  }
  return base + query;
}

void BrowseToGoogleMap(const std::vector<std::string>& parts) { BrowseToAddress(MapQueryLink(MapQueryBase(), parts)); }
