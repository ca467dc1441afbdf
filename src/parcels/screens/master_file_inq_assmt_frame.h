#pragma once

#include <functional>
#include <string>

#include "framework/screens/ui_frame.h"
#include "ui/controls/currency_edits.h"

class QCheckBox;
class QLineEdit;
class TParcel;
class TQORListView;
class TQorListViewSync;
struct TAssessmentHistory;

// The parcel's board-of-review and tax values year by year, newest first:
// the latest year in one list, the earlier ones as columns of a second list
// scrolled with it. Tentative values the user may not view show "****".
class TQVMasterFileInqAssmtFrame : public TQORFrame {
 public:
  explicit TQVMasterFileInqAssmtFrame(QWidget* parent = nullptr);
  ~TQVMasterFileInqAssmtFrame() override;

  // Fills both lists; `tentativeDisabled` is set when a tentative year's
  // values were hidden.
  void DisplayData(TParcel* parcel, bool& tentativeDisabled);
  // True while the parcel screen runs a quick search: the Start Year box
  // then refreshes nothing.
  bool InFilter = false;
  // Called after a refresh from the Start Year box with the new flag.
  std::function<void(bool tentativeDisabled)> OnRefreshed;

  TQORTestCurrencyEditv3* Edit1;
  QCheckBox* ckbMBOR;
  QCheckBox* ckbCurrent;
  QCheckBox* ckbChangeHist;
  TQORListView* lvCurrentYear;
  TQORListView* lvPrevious;

 private:
  void StartYearDone();
  void ShowHistory(const TAssessmentHistory& history);

  TQorListViewSync* FSync;
  TParcel* FParcel = nullptr;
};
