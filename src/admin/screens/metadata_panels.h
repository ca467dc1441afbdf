#pragma once

#include <string>
#include <vector>

#include "framework/screens/category_detail_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// The base of the Metadata pages: they edit the state of the metadata
// services of the alias service's server. Showing a page fills it from the
// services (UpdateView); leaving it, validating and applying take the
// controls back (UpdateModel). Only the security administrator sees them.
class TQorMavrelMetadataPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorMavrelMetadataPanelForm(const char* className, const char* title);

  static bool Permits();

  void SetupAsPreferenceForm() override;
  bool ValidateUpdates() override;
  void ApplyUpdates() override;

  virtual void UpdateModel() = 0;
  virtual void UpdateView() = 0;
  // Shows Message as an error unless Valid; answers Valid.
  static bool CheckIsValid(bool valid, const std::string& message);
  // Whether the server is this computer ("<local>" or this host's name).
  bool LocalMachine() const { return FLocalMachine; }

  QLabel* lblPanelCaption;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  bool FLocalMachine = false;
  bool FSynced = false;
};

// "Folders": the suite's aliases, archives, updates and reports folders.
class TQorMavrelMetadataDbFoldersPanelForm : public TQorMavrelMetadataPanelForm {
 public:
  TQorMavrelMetadataDbFoldersPanelForm();

  void UpdateModel() override;
  void UpdateView() override;
  bool ValidateUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;
  void TestConnectionClick();

  QLineEdit* edtAliases;
  QLineEdit* edtArchives;
  QLineEdit* edtUpdates;
  QLineEdit* edtReports;
  QPushButton* btnBrowseAliases;
  QPushButton* btnBrowseArchives;
  QPushButton* btnBrowseUpdates;
  QPushButton* btnBrowseReports;
  QPushButton* btnDefaultAliases;
  QPushButton* btnDefaultArchives;
  QPushButton* btnDefaultReports;
  QPushButton* btnTestConnection;
};

// "Aliases": the suite's database aliases, kept in the grid until Apply.
class TQorMavrelMetadataDbAliasesPanelForm : public TQorMavrelMetadataPanelForm {
 public:
  static constexpr const char* NewAliasText = "<New Alias>";

  TQorMavrelMetadataDbAliasesPanelForm();

  void UpdateModel() override {}
  void UpdateView() override;
  bool ValidateUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;
  bool SetFocustoFirstControl() override;
  void NewClick();
  void DeleteClick();
  void BrowseClick();
  // The rows with an alias, trimmed; a later row of a name wins.
  std::vector<std::pair<std::string, std::string>> AliasRows() const;
  const std::vector<std::string>& DeletedNames() const { return FDeletedNames; }

  QTableWidget* cxgAliases;
  QPushButton* btnNew;
  QPushButton* btnDelete;
  QPushButton* btnBrowse;

 protected:
  void FormUpdateUI() override;

 private:
  void AddRow(const std::string& alias, const std::string& path);
  void AliasCellChanged(int row, int column);

  std::vector<std::string> FDeletedNames;
  bool FFilling = false;
};

// "Archives": the backups recorded for each alias, read only.
class TQorMavrelMetadataDbArchivesPanelForm : public TQorMavrelMetadataPanelForm {
 public:
  TQorMavrelMetadataDbArchivesPanelForm();

  void UpdateModel() override {}
  void UpdateView() override;
  void AliasChange();
  void ShowArchivePath();

  QComboBox* cbAliases;
  QTreeWidget* lvArchives;
  QLabel* lblArchivePath;
  QPushButton* btnDelete;
};

// "System Database Administrator": a password for the server's
// administrator, kept in the user's own password file. The box starts empty
// and never shows a kept password; left empty, what is kept stays.
class TQorMavrelMetadataSysdbaPanelForm : public TQorMavrelMetadataPanelForm {
 public:
  TQorMavrelMetadataSysdbaPanelForm();

  void UpdateModel() override {}
  void UpdateView() override;
  void ApplyUpdates() override;

  QLineEdit* edtPassword;
  QLabel* lblKept;
};
