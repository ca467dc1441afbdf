#pragma once

#include <cstdint>
#include <string>

#include "framework/screens/child_form.h"

class IParcelKeyLists;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TQORComboBox;

// "Print by File": the parcels of a report read from a text file, each line
// holding a parcel number at a fixed place (beginning and length); the first
// lines that name parcels are shown as a sample. Up and Down step the
// beginning (1 to 200) and the length (12 to 30).
class TVNSPrintByFileForm : public TVNSSecondaryForm {
 public:
  explicit TVNSPrintByFileForm(IParcelKeyLists* lists, QWidget* parent = nullptr);

  // The number in the edit, fallback when it is none.
  int Beginning() const;
  int Length() const;
  // Shows the sample lines of the file as now set.
  void RefreshSampleLines();
  // After each line of the load: "Record:  <read> of <lines>" and the bar.
  void LoadProgress(int64_t linesRead, int64_t linesInFile);
  // Loads the file list; without a key closes only when the clerk declines
  // to change the set-up.
  void OKClick();
  void BrowseClick();

  QLabel* lblFileName;
  QLineEdit* edtFileName;
  QPushButton* btnBrowse;
  QLabel* lblPosition;
  QLabel* lblBegin;
  QLineEdit* edtBeg;
  QLabel* lblLength;
  QLineEdit* edtEnd;
  QLabel* lbData;
  TQORComboBox* cbData;
  QLabel* lblRecord;
  QProgressBar* prbRecord;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableSetUp(bool enabled);

  IParcelKeyLists* FLists;
};

// Shows the dialog for the file list of the key lists with the settings,
// which take the dialog's values back however it closes (a beginning or
// length that is no number gives 1 or 18). Answers whether it closed with OK.
bool ShowParcelPrintByFileForm(IParcelKeyLists& lists, std::string& fileName, int& beginning, int& length);
