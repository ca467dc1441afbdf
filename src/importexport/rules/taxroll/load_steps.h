#pragma once

#include <string>

// The steps of loading a tax roll: setup, the files, the parse's findings,
// the preview, the configuration's validation and import, the trial run and
// the data import.
enum class TLoadPage { Setup, Files, Warnings, Preview };

inline constexpr int LastLoadStep = 7;

// The step's title ("Setup" ... "Import Complete; Errors and Warnings to
// Note:") and the page that shows it.
const char* LoadStepTitle(int step);
TLoadPage LoadStepPage(int step);
// "County Import - " and the step's title.
std::string LoadStepCaption(int step);
// The step number as the button bar shows it, counted from 1: "Step 1 of 8".
std::string LoadStepLabel(int step);

// Where Next (+1) or Back (-1) leads from a step: within 0..7; back from
// beyond the preview starts over at the setup; back to the parse's findings
// after a parse without errors goes to the files.
int LoadStepAfter(int step, int direction, bool lastParseHadErrors);
