#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/screens/category_detail_form.h"
#include "data/storage/storage_access.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TQORTestCurrencyEditv3;
class QRadioButton;
class QTableWidget;
class TCustomIniFile;

// The application options of the metadata database that hold [WebSites];
// a test may put its own file in their place (nullptr restores them).
TCustomIniFile& ApplicationOptions();
void SetApplicationOptionsFile(TCustomIniFile* file);

// Fills urls and titles from [WebSites]: keys containing "url" and "title"
// (any case), in the section's order.
void GetCustomWebSites(TStringList& urls, TStringList& titles);

// The desktops' network and proxy settings programs, in the order they are
// looked for.
extern const std::vector<std::vector<std::string>> NetworkSettingsPrograms;

// Where the update check takes its proxy from, for a panel without a
// network settings program: this panel's proxy, else the environment's.
std::string ProxySourceText();

// Where updates come from and how the internet is reached.
class TQorCheckForUpdatesPreferencesPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorCheckForUpdatesPreferencesPanelForm();
  static bool Permits() { return true; }
  void UseProxyServerCheckBoxClick();
  void DefaultButtonClick();
  void UpdatesBrowseButtonClick();
  void TestConnectionButtonClick();
  // Opens the desktop's network and proxy settings; without them, says where
  // the update check takes its proxy from.
  void InternetOptionsActionExecute();
  void ApplyUpdates() override;

  QLineEdit* UpdatesURLEdit;
  QPushButton* DefaultButton;
  QPushButton* InternetOptionsButton;
  QCheckBox* UseProxyServerCheckBox;
  QLineEdit* ProxyServerEdit;
  TQORTestCurrencyEditv3* ProxyPortEdit;
  QWidget* pnlLocalUNC;
  QLabel* lbServerName;
  QLineEdit* UpdatesUNCPath;
  QPushButton* UpdatesBrowseButton;
  QPushButton* TestConnectionButton;

 private:
  std::string FServerName;
};

// What the database layer traces and where to ([InterbaseTrace] of the User file).
class TQorIbxTracePreferencesPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorIbxTracePreferencesPanelForm();
  // Offered only before a connection: the trace takes effect at the next one.
  static bool Permits() { return !TaxDatabaseOpen(); }
  void LoadSQLTrace();
  void SaveSQLTrace();
  void ckbEnableSQLTraceClick();
  void rbOutputtoFileClick();
  void rbOutputtoTraceClick();
  void ApplyUpdates() override { SaveSQLTrace(); }

  QCheckBox* ckbEnableSQLTrace;
  QGroupBox* gbTraceCategories;
  QCheckBox *cbPrepared, *cbExecuted, *cbServerErrors, *cbAllSQL, *cbConnect, *cbTransaction, *cbMisc, *cbBlob,
      *cbFetches, *ckbServices;
  QRadioButton* rbOutputtoTrace;
  QRadioButton* rbOutputtoFile;
  QLabel* lblPathFileName;
  QLineEdit* edtPathFileName;

 protected:
  void FormUpdateUI() override;
  void showEvent(QShowEvent* event) override;
};

// Whether to look for updates when the program starts, and where.
class TQorStartupPreferencesPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorStartupPreferencesPanelForm();
  // Offered only before a connection: the settings take effect at the next one.
  static bool Permits() { return !TaxDatabaseOpen(); }
  void btnUpdateLocationClick();
  void ApplyUpdates() override;

  QGroupBox* gbUpdate;
  QCheckBox* ckbCheckatStartup;
  QLineEdit* edtUpdateLocation;
  QPushButton* btnUpdateLocation;

 protected:
  void FormUpdateUI() override;
  void showEvent(QShowEvent* event) override;
};

// Custom links kept for the whole application ([WebSites]); a row without a
// title takes its URL, a row without a URL is left out but keeps its number.
class TQorWebsiteLinksPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorWebsiteLinksPanelForm();
  static bool Permits() { return true; }
  void LoadWebSites();
  bool SetFocustoFirstControl() override;
  void ApplyUpdates() override;

  QLabel* lblCustomWebsites;
  QTableWidget* cxgWebSites;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void KeepOneEmptyRow();
};
