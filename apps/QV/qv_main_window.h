#pragma once

#include <QLabel>
#include <QMainWindow>
#include <string>

#include "foundation/values/string_list.h"

// QV's window until the full main window arrives: File Open shows the
// log-in dialog and keeps the connection parameters chosen.
class TQVMainWindow : public QMainWindow {
 public:
  explicit TQVMainWindow(QWidget* parent = nullptr);

  void FileOpen();
  void ShowStatus(const std::string& text);
  const TStringList& ConnectionParameters() const { return FParameters; }

 private:
  QLabel* FStatus;
  TStringList FParameters;
};
