/*
 * Drives the sequence of load steps from one table, which supplies the title and page for a step
 * number. Numbers outside the table are clamped to its ends, so lookups stay within bounds.
 */
#include "importexport/rules/taxroll/load_steps.h"

#include <algorithm>

namespace {

struct TStepRow {
  const char* Title;
  TLoadPage Page;
};

// The index is the step number, and LoadStepAfter relies on rows 2 and 3 being the parsing errors
// and the preview.
constexpr TStepRow Steps[LastLoadStep + 1] = {
    {"Setup", TLoadPage::Setup},
    {"Available Files", TLoadPage::Files},
    {"File Parsing Errors", TLoadPage::Warnings},
    {"Preview Content", TLoadPage::Preview},
    {"Import Configuration Validate", TLoadPage::Warnings},
    {"Import Configuration Result", TLoadPage::Warnings},
    {"Import Validate", TLoadPage::Warnings},
    {"Import Complete; Errors and Warnings to Note:", TLoadPage::Warnings},
};

const TStepRow& Row(int step) {
  return Steps[std::clamp(step, 0, LastLoadStep)];
}

}  // namespace

const char* LoadStepTitle(int step) {
  return Row(step).Title;
}

TLoadPage LoadStepPage(int step) {
  return Row(step).Page;
}

std::string LoadStepCaption(int step) {
  return std::string("County Import - ") + LoadStepTitle(step);
}

std::string LoadStepLabel(int step) {
  return "Step " + std::to_string(std::clamp(step, 0, LastLoadStep) + 1) + " of " + std::to_string(LastLoadStep + 1);
}

int LoadStepAfter(int step, int direction, bool lastParseHadErrors) {
  int next = std::clamp(step + direction, 0, LastLoadStep);
  // Back from step 5 goes to 0, not 4. Back from 3 gives 2, which the next line turns into 1 after
  // a clean parse.
  if (direction < 0 && step > 3) next = 0;
  if (direction < 0 && next == 2 && !lastParseHadErrors) next = 1;
  return next;
}
