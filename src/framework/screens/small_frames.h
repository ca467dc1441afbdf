#pragma once

#include <QString>
#include <string>

#include "framework/screens/ui_frame.h"

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

// A folder typed in or chosen through the folder dialog.
class TQORPathSelectFrame : public TQORFrame {
 public:
  explicit TQORPathSelectFrame(QWidget* parent = nullptr);
  std::string GetPathName() const;
  void SetPathName(const std::string& path);
  bool GetPathWritable() const;
  void btnSelectPathClick();

  QLineEdit* edtPath;
  QPushButton* btnSelectPath;
};

// The process-wide in-line help version path ("vns/1_4_2/"), set by the main window.
std::string& InlineHelpVersionPath();

// The help page of keyword under base: one "/" between them and the first
// ".htm" of the keyword made "Header.htm".
std::string InlineHelpPageAddress(const std::string& base, const std::string& keyword);

// In-line help for the control it sits on: the page named by the nearest
// "helpKeyword" property of the frame or a control around it. A local page
// shows in the frame; a web page is offered as a link to the desktop's browser.
class TQorHtmlInformationFrame : public TQORFrame {
 public:
  explicit TQorHtmlInformationFrame(QWidget* parent = nullptr);
  // The nearest help keyword, empty when none.
  std::string FindHelpKeyword(const QWidget* control) const;
  // Shows the page of the keyword found from this frame; nothing without one.
  void ShowHelp();
  // The address shown; empty when none.
  std::string PageAddress() const { return FAddress; }

  QTextBrowser* wbHint;

 private:
  std::string FAddress;
};
