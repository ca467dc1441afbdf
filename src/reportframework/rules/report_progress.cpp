/*
 * Tracks the position, texts and cancel state of a report run, and calls Refresh after changes so
 * that a derived window can follow.
 */
#include "reportframework/rules/report_progress.h"

#include <algorithm>

void TReportProgress::SetNbrofRecords(int count) {
  labelsVisible_ = true;
  nbrofRecords_ = count;
  if (count == -1) {
    labelsVisible_ = false;
    nbrofRecords_ = 100;
  } else if (count == -2 || count == -3) {
    recordLabel_ = count == -2 ? CalculatingText : PreparingText;
    countLabel_.clear();
    nbrofRecords_ = 0;
  } else {
    recordLabel_ = RecordText;
  }
  maximum_ = std::max(nbrofRecords_, 0);
  position_ = 0;
  // This step builds the first counter text and refreshes; the position then returns to 0. With 50
  // records and a step of 1, both this call and the first real step show "1 of 50".
  IncrementBar();
  position_ = 0;
}

void TReportProgress::IncrementBar() {
  StepTo(position_ + step_);
}

void TReportProgress::StepTo(int position) {
  if (nbrofRecords_ > 0) {
    position_ = std::clamp(position, 0, maximum_);
    countLabel_ = std::to_string(position_) + " of " + std::to_string(maximum_);
  }
  Refresh();
}

void TReportProgress::SetDisableCancel(bool disable) {
  disableCancel_ = disable;
  Refresh();
}

void TReportProgress::CancelButtonClick() {
  if (!disableCancel_) cancelState_ = Cancelled;
}

void TReportProgress::SetLabelCaption(const std::string& heading) {
  heading_ = heading;
  Refresh();
}

void TReportProgress::SetCaption(const std::string& caption) {
  caption_ = caption;
  Refresh();
}
