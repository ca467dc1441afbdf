#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "foundation/services/dialogs/dialog_service.h"

// Raised when a dialog is asked for that nobody expected: no answer queued,
// an answer of another kind, or an answer the dialog cannot give.
class EUnexpectedDialog : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A dialog service that shows nothing: each question takes the next answer
// queued in advance, in order, and every question is recorded.
class TScriptedDialogService : public IDialogService {
 public:
  void QueueMessageAnswer(TModalResult result, bool doNotShowAgain = false);
  void QueueInputBoxAnswer(TModalResult result, const std::string& text = {});
  void QueueInputQueryAnswer(bool accepted, const std::string& value = {});
  void QueueFolderAnswer(const std::string& folder);

  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override;
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest& request) override;
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest& request) override;
  std::string ShowFolderBrowser(const TFolderBrowserRequest& request) override;

  // The questions asked so far, in order.
  const std::vector<TMessageDialogRequest>& Messages() const { return FMessages; }
  const std::vector<TInputBoxRequest>& InputBoxes() const { return FInputBoxes; }
  const std::vector<TInputQueryRequest>& InputQueries() const { return FInputQueries; }
  const std::vector<TFolderBrowserRequest>& FolderBrowsers() const { return FFolderBrowsers; }

  // Answers queued but not yet taken.
  std::size_t PendingAnswers() const { return FAnswers.size(); }

 private:
  struct TFolderAnswer {
    std::string Folder;
  };
  using TAnswer = std::variant<TMessageDialogAnswer, TInputBoxAnswer, TInputQueryAnswer, TFolderAnswer>;

  template <typename T>
  T TakeAnswer(const std::string& question);

  std::deque<TAnswer> FAnswers;
  std::vector<TMessageDialogRequest> FMessages;
  std::vector<TInputBoxRequest> FInputBoxes;
  std::vector<TInputQueryRequest> FInputQueries;
  std::vector<TFolderBrowserRequest> FFolderBrowsers;
};
