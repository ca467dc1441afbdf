#pragma once

#include <QString>
#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "ui/widgets/forms/secondary_form.h"

class QFrame;
class QLabel;
class QLineEdit;

// The page the workspace shows when no task is chosen: the maker's links
// (addresses from the App file's [URLs]; a link without one is hidden), the
// custom links of [WebSites] stacked 22 pixels apart, and links to the
// program's manual and reports page when they exist.
class TQOROverviewForm : public TQorSecondaryForm {
 public:
  static constexpr int LinkSpacing = 22;
  explicit TQOROverviewForm(QWidget* parent = nullptr);

  void LoadLinks();
  void LoadALink(const QString& title, const QString& address);
  void FreeLinks();
  void LoadLinkToManual();
  void LoadLinkToReports();
  // The manual's file name: the program's base name and "_manual.pdf".
  static std::string HelpManualNameIs();
  // The reports page: the report files folder, the reports folder name and the page name.
  std::string ReportsPagePath() const;
  int LinkCount() const { return FLinkCount; }

  QFrame* shpMavrelLinks;
  QLabel* lblMavrelLinks;
  QFrame* bvlMavrelLinks;
  QLabel* lblMavrelLink1;
  QLabel* lblMavrelLink2;
  QLabel* lblMavrelLink3;
  QFrame* shpOtherLinks;
  QLabel* lblOtherLinks;
  QFrame* bvlOtherLinks;
  QFrame* shpManual;
  QLabel* lblManual;
  QLabel* lblReports;
  QLabel* imgMavrel;
  TStringList shURLs;
  TStringList shTitles;
  std::string ReportsFolder = "manual";
  std::string ReportsPage = "Mavrel-Reports.html";
  // The report files folder of the report framework; the program sets it.
  // Unset, the shipped report folder beside the program.
  static inline std::function<std::string()> ReportFilesPath;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* MakeLink(const char* name, const QString& caption, const QString& address, int top);

  int FLinkCount = 0;
  int FWidestLink = 231;
  QLineEdit* FWidthReference;
  int FOtherLinksDesignWidth;
};

// The product's overview: the reports of Kentucky installations sit in "kymanual".
class TVNSOverviewForm : public TQOROverviewForm {
 public:
  explicit TVNSOverviewForm(QWidget* parent = nullptr);
  // The state of the user's last opened database ("MI", "KY"); the
  // application sets it from its user options. Empty when unset.
  static inline std::function<std::string()> LastOpenedDatabaseState;
};

// The report files folder (with a trailing "/"): the report framework's
// (TQOROverviewForm::ReportFilesPath) when set, else the shipped report folder
// beside the program.
std::string OverviewReportFilesPath();
