#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

class TCustomModel;

// Column domains of the metadata database. They have no NULL sentinels:
// every value, the empty text included, is written as a quoted literal.
namespace mmd {

// What a domain accepts.
enum class TDomainRule {
  Required,    // some character left once blanks and control characters are trimmed
  LowerYesNo,  // exactly "n" or "y"
  AcceptsEverything,
};

// One domain described as data: the kind of value, its width and its rule.
struct TMetadataDomain {
  bool IsDateTime;
  int Width;  // characters; 0 for the date-time domain
  TDomainRule Rule;
};

// A domain's value, whatever its kind: text, or a date-time kept exactly.
struct TMetadataValue {
  std::string Text;
  TDateTime Stamp = 0;
  bool operator==(const TMetadataValue& other) const { return Text == other.Text && Stamp == other.Stamp; }
};

// The checks and literals shared by every domain. Validation clears
// `messages` (when given) and adds at most one line carrying `row`.
bool ValidateDomainValue(const TMetadataDomain& domain, const TMetadataValue& value, const std::string& caption,
                         TStringList* messages, const TCustomModel* row);
std::string DomainValueAsSqlString(const TMetadataDomain& domain, const TMetadataValue& value);
// A text cut to the domain's width.
std::string CutToWidth(const TMetadataDomain& domain, std::string text);

// The domains, each with its validator IsValid_<Domain> and its renderer
// <Domain>_AsSqlString.
#define MMD_DECLARE_DOMAIN(Name, ValueType)                                                           \
  using Name = ValueType;                                                                             \
  extern const TMetadataDomain Name##Info;                                                            \
  bool IsValid_##Name(const Name& value, const std::string& caption, TStringList* messages = nullptr, \
                      const TCustomModel* row = nullptr);                                             \
  std::string Name##_AsSqlString(const Name& value);

MMD_DECLARE_DOMAIN(TSyAppSuiteDomain, std::string)
MMD_DECLARE_DOMAIN(TSyAppCodeDomain, std::string)
MMD_DECLARE_DOMAIN(TSyUserNameDomain, std::string)
MMD_DECLARE_DOMAIN(TOptSectionNameDomain, std::string)
MMD_DECLARE_DOMAIN(TOptIdentNameDomain, std::string)
MMD_DECLARE_DOMAIN(TOptValueStringDomain, std::string)
MMD_DECLARE_DOMAIN(TDbAliasNameDomain, std::string)
MMD_DECLARE_DOMAIN(TDbAliasPathDomain, std::string)
MMD_DECLARE_DOMAIN(TSyDtStampDomain, TDateTime)
MMD_DECLARE_DOMAIN(TOsFolderPathDomain, std::string)
MMD_DECLARE_DOMAIN(TSyAppCommentDomain, std::string)
MMD_DECLARE_DOMAIN(TOsPathSeparatorDomain, std::string)
MMD_DECLARE_DOMAIN(TOsFolderSeparatorDomain, std::string)
MMD_DECLARE_DOMAIN(TOsEolUsesCrDomain, std::string)
MMD_DECLARE_DOMAIN(TOsEolUsesLfDomain, std::string)
MMD_DECLARE_DOMAIN(TFbPasswordDomain, std::string)
MMD_DECLARE_DOMAIN(TOsTagPropertyDomain, std::string)

#undef MMD_DECLARE_DOMAIN

}  // namespace mmd
