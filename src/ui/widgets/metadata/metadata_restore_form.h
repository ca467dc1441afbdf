#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "ui/widgets/metadata/archive_form.h"

// "Restore": picks a server, one of the suite's aliases there and one of
// its recorded backups, and restores it over the alias's database on a
// worker thread.
class TQorMavrelMetadataRestoreForm : public TQorArchiveForm {
 public:
  explicit TQorMavrelMetadataRestoreForm(QWidget* parent = nullptr);

  // Reloads the alias and archive lists when the server text changed or Forced.
  void RefreshListBox(bool forced);

 protected:
  void FormUpdateUI() override;
  void ThreadTerminate(TQorArchiveThread& thread) override;

 private:
  std::string ServerText() const;
  std::string SelectedAlias() const;
  // Reloads the lists for the server chosen; an error is shown, not raised
  // into the event loop.
  void ReloadListsShowingErrors();
  void ServerBrowseButtonClick();
  void ServersComboBoxExit();
  void IbGdbListBoxClick();
  void FillArchives();
  void ShowComment();
  void OKButtonClick();

  QLabel* ServerLabel;
  QComboBox* ServersComboBox;
  QPushButton* ServerBrowseButton;
  QLabel* Label1;
  QListWidget* IbGdbListBox;
  QLabel* Label2;
  QListWidget* IbArchivesListBox;
  QLabel* CommentLabel;
  QLabel* Label3;
};

inline constexpr const char* RestoreFinishedMessage = "Your restore for the selected database has been finished.";
