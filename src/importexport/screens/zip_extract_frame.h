#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/screens/ui_frame.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQorSetControlColors;

// Where an import wizard picks the delivered files: a folder of archives or
// plain files narrowed by masks, the files to process, and the extract folder
// whose working subfolder the unpack fills for the importer.
class TVNSZipExtractFrame : public TQORFrame {
 public:
  explicit TVNSZipExtractFrame(QWidget* parent = nullptr);
  // Both folders from the system options; the hosting form calls it once
  // its storage is open.
  void LoadOptionLocations();

  std::string GetZipLocation() const { return FZipLocation; }
  void SetZipLocation(const std::string& folder);
  std::string GetFileMask() const { return FFileMask; }
  // Lists the files of the masks (";" between them; empty: all files) and
  // shows them after the folder.
  void SetFileMask(const std::string& mask);
  std::string GetExtractLocation() const { return FExtractLocation; }
  void SetExtractLocation(const std::string& folder);
  // The folder the importer reads after UnzipFiles.
  std::string GetWorkFolder() const;

  void LoadZipList();
  void RefreshZipList();
  bool GetIsFileSelected() const;
  int GetFileCount() const;
  // The n-th checked file, empty when fewer are checked.
  std::string GetFileName(int n) const;

  // The folder checks; the first failure is shown and its field focused.
  bool Validate();
  // Fills the working subfolder; warnings about skipped entries are shown.
  void UnzipFiles();
  // The colours of the list's rows; without a set of its own the frame
  // takes its hosting form's.
  void SetQorSetControlColors(const TQorSetControlColors* colors) { FColors = colors; }

  // Run whenever the selection changes (the hosting form's update action).
  std::function<void()> OnUpdate;

  // Leaving the two fields.
  void edtZipLocationExit();
  void edtExtractLocationExit();
  void btnBrowseZipClick();
  void btnBrowseExtractClick();
  void cbSelectAllClick(bool checked);

  QLineEdit* edtZipLocation;
  QPushButton* btnBrowseZip;
  QLineEdit* edtExtractLocation;
  QPushButton* btnBrowseExtract;
  QListWidget* lvFiles;
  QCheckBox* cbSelectAll;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunUpdate();
  void ShowFieldError(const std::string& message, QWidget* field);
  std::vector<std::string> CheckedFiles() const;
  const TQorSetControlColors* RowColors() const;

  std::string FZipLocation;
  std::string FFileMask;
  std::string FExtractLocation;
  const TQorSetControlColors* FColors = nullptr;
  bool FLoading = false;
};
