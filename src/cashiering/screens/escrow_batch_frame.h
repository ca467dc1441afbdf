#pragma once

#include <cstdint>
#include <string>

#include <QWidget>

class QPushButton;
class QTreeWidget;
class TQORTestCustomComboBox;

// The imported batches of one tax period and collection agent, newest
// first, filtered by status; "&Delete" removes a batch with its payments.
class TQVEscrowBatchFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TQVEscrowBatchFrame(QWidget* parent = nullptr);

  // Refills the list for the frame's period, agent and filter; the first
  // batch is selected.
  void LoadBatch();
  // -1 when nothing is selected or the caption is no number.
  int32_t GetBatchnbr() const;
  // 0 posted, 1 awaiting posting, 2 nothing selected.
  int GetBatchHasBeenPosted() const;
  void SetFocusToListView();
  // The selected batch's import date; 0 without a selection.
  double SelectedDateImported() const;
  // Asks, then deletes the selected batch and its payments in one
  // transaction.
  void btnDeleteClick();
  void UpdateButtons();
  // Leaving the filter blank or with a text not in its list sets "All".
  void ViewTypesExit();

  std::string TaxPeriod;
  std::string AgentCode;

  TQORTestCustomComboBox* cbViewTypes;
  QTreeWidget* lvBatches;
  QPushButton* btnNewImport;
  QPushButton* btnDelete;

 signals:
  void BatchChanged();

 private:
  // Each column as wide as its caption and cells, the list as wide as they need.
  void FitColumns();
};
