#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Starting Label": the row and column of a label sheet that the first
// label prints at. A value out of range is put back in range with a message,
// and the dialog stays open.
class TQorStartingLabelForm : public QDialog {
 public:
  TQorStartingLabelForm(int rows, int columns, QWidget* parent = nullptr);

  int Row() const;
  int Column() const;

  void done(int result) override;

  QLineEdit* edtRowNbr;
  QLineEdit* edtColumnNbr;
  QPushButton* btnOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // False (after the message) when the edit's value had to be replaced.
  bool CheckValue(QLineEdit* edit);

  int FRows;
  int FColumns;
};

// The dialog for a sheet of rows x columns, modal; the row and column entered.
void ShowStartingLabelForm(int rows, int columns, int& row, int& column);
