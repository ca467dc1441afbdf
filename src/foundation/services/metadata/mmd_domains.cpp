/*
 * Checks metadata values against the domain of their column and writes them as SQL text. A domain
 * is a record of kind, width and rule; the macro below gives each one a typed validator and SQL
 * converter, which wrap the value and hand it to the shared functions. Checking and cutting are
 * separate steps: validation does not look at the width, so an overlong text passes it unless
 * CutToWidth has shortened it first.
 */
#include "foundation/services/metadata/mmd_domains.h"

#include <any>

#include "ground/values/qor_strings_sql.h"
#include "ground/values/text_basics.h"

namespace mmd {

namespace {

// The overloads let the macro wrap either kind of value with the same call; the member that does
// not apply stays empty or 0.
TMetadataValue AsValue(const std::string& text) {
  return TMetadataValue{text, 0};
}

TMetadataValue AsValue(TDateTime stamp) {
  return TMetadataValue{{}, stamp};
}

}  // namespace

bool ValidateDomainValue(const TMetadataDomain& domain, const TMetadataValue& value, const std::string& caption,
                         TStringList* messages, const TCustomModel* row) {
  // Cleared even when the value turns out valid, so the list tells of this check alone and not of
  // earlier ones.
  if (messages) messages->Clear();
  std::string line;
  switch (domain.Rule) {
    case TDomainRule::AcceptsEverything:
      return true;
    case TDomainRule::Required:
      // Trimming serves the test only: a text of blanks is refused, but blanks around other text
      // stay in the value.
      if (!Trim(value.Text).empty()) return true;
      line = caption + " value required.";
      break;
    case TDomainRule::LowerYesNo:
      // The match is exact, so "Y" and the empty text are both refused.
      if (value.Text == "n" || value.Text == "y") return true;
      line = "'" + value.Text + "' is not in the list of allowed " + caption + " values.";
      break;
  }
  // The row travels as a plain pointer that the list does not own. Reading it back takes an
  // any_cast to const TCustomModel*, the exact type stored.
  if (messages) messages->AddObject(line, std::any(row));
  return false;
}

std::string DomainValueAsSqlString(const TMetadataDomain& domain, const TMetadataValue& value) {
  // The domain, not the value, decides which member is read, so a stamp must come with a date-time
  // domain.
  return domain.IsDateTime ? ToSqlTimeStampString(value.Stamp) : ToSqlString(value.Text);
}

std::string CutToWidth(const TMetadataDomain& domain, std::string text) {
  // Width counts bytes, and 0 means no limit: with width 3, "abcd" becomes "abc".
  if (domain.Width > 0 && text.size() > static_cast<size_t>(domain.Width)) text.resize(domain.Width);
  return text;
}

// For TSyAppSuiteDomain this makes TSyAppSuiteDomainInfo, IsValid_TSyAppSuiteDomain and
// TSyAppSuiteDomain_AsSqlString.
#define MMD_DEFINE_DOMAIN(Name, IsDateTime, Width, Rule)                                                               \
  const TMetadataDomain Name##Info{IsDateTime, Width, Rule};                                                           \
  bool IsValid_##Name(const Name& value, const std::string& caption, TStringList* messages, const TCustomModel* row) { \
    return ValidateDomainValue(Name##Info, AsValue(value), caption, messages, row);                                    \
  }                                                                                                                    \
  std::string Name##_AsSqlString(const Name& value) {                                                                  \
    return DomainValueAsSqlString(Name##Info, AsValue(value));                                                         \
  }

// The second argument must agree with the type, since the type picks the AsValue overload and the
// flag picks the member read. TSyDtStampDomain is the one date-time domain here, and its width of
// 0 turns cutting off.
MMD_DEFINE_DOMAIN(TSyAppSuiteDomain, false, 3, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TSyAppCodeDomain, false, 2, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TSyUserNameDomain, false, 31, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOptSectionNameDomain, false, 128, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOptIdentNameDomain, false, 128, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOptValueStringDomain, false, 128, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TDbAliasNameDomain, false, 30, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TDbAliasPathDomain, false, 255, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TSyDtStampDomain, true, 0, TDomainRule::AcceptsEverything)
MMD_DEFINE_DOMAIN(TOsFolderPathDomain, false, 255, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TSyAppCommentDomain, false, 255, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOsPathSeparatorDomain, false, 1, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOsFolderSeparatorDomain, false, 1, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOsEolUsesCrDomain, false, 1, TDomainRule::LowerYesNo)
MMD_DEFINE_DOMAIN(TOsEolUsesLfDomain, false, 1, TDomainRule::LowerYesNo)
MMD_DEFINE_DOMAIN(TFbPasswordDomain, false, 8, TDomainRule::Required)
MMD_DEFINE_DOMAIN(TOsTagPropertyDomain, false, 25, TDomainRule::Required)

#undef MMD_DEFINE_DOMAIN

}  // namespace mmd
