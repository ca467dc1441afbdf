/*
 * Picks the tip to show from the App options and strips its kind prefix for display.
 */
#include "admin/rules/tips.h"

#include "foundation/services/options/option_files.h"

namespace {

constexpr const char* TipsSection = "Tips";

}  // namespace

TTip NextTip(TCustomIniFile& appOptions, int lastTip) {
  TTip tip{lastTip + 1, appOptions.ReadString(TipsSection, std::to_string(lastTip + 1), "")};
  // With tips 1 to 3 and lastTip 3, key "4" reads empty and tip 1 is taken. A gap in the numbers
  // wraps the same way.
  if (tip.Text.empty()) tip = {1, appOptions.ReadString(TipsSection, "1", "")};
  if (tip.Text.empty()) {
    tip.Text = "TODO: Unable to find [Tips] section in " + appOptions.FileName();
    return tip;
  }
  tip.Text = TipDisplayText(tip.Text);
  return tip;
}

std::string TipDisplayText(const std::string& tip) {
  for (const char* prefix : {"text:", "file:", "http:"}) {
    if (tip.starts_with(prefix)) {
      // "text:  Hello" gives "Hello"; a prefix with only blanks after it gives an empty text.
      const size_t start = tip.find_first_not_of(' ', 5);
      return start == std::string::npos ? std::string() : tip.substr(start);
    }
  }
  return tip;
}

bool ShowQorTipAtStartup() {
  return !UserOptionsFile || UserOptionsFile->ReadBool(TipsSection, "ShowTips", true);
}
