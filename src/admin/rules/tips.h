#pragma once

#include <string>

class TCustomIniFile;

// The tip of the day's rules over App [Tips] "1", "2", ... and User [Tips]
// ShowTips and LastTip.

struct TTip {
  int Number = 1;
  std::string Text;  // as shown
};

// The tip after LastTip; after the last one, tip 1. Without any tip the text
// names the App file: "TODO: Unable to find [Tips] section in <file>".
TTip NextTip(TCustomIniFile& appOptions, int lastTip);

// A tip that begins with "text:", "file:" or "http:" is shown without those
// five characters and the blanks after them.
std::string TipDisplayText(const std::string& tip);

// User [Tips] ShowTips (true when absent): whether a tip shows at start-up.
bool ShowQorTipAtStartup();
