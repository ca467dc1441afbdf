/*
 * Stands in for real dialogs by replaying answers queued in advance. One queue holds answers of
 * four kinds, so they must be queued in the exact order the questions will come. Each Show method
 * records its request, then takes the front answer through TakeAnswer; the message and input boxes
 * also check that the dialog could have given it. A mismatch raises EUnexpectedDialog.
 */
#include "foundation/services/dialogs/scripted_dialog_service.h"

namespace {

bool IsButtonResult(TMsgDlgButtons buttons, TModalResult result) {
  for (int b = 0; b < MsgDlgBtnCount; ++b) {
    const auto button = static_cast<TMsgDlgBtn>(b);
    // Help is left out because it maps to mrNone; otherwise a queued mrNone would pass on a dialog
    // with a Help button.
    if (button != mbHelp && buttons.Contains(button) && ModalResultOfButton(button) == result) return true;
  }
  return false;
}

}  // namespace

void TScriptedDialogService::QueueMessageAnswer(TModalResult result, bool doNotShowAgain) {
  FAnswers.emplace_back(TMessageDialogAnswer{result, doNotShowAgain});
}

void TScriptedDialogService::QueueInputBoxAnswer(TModalResult result, const std::string& text) {
  FAnswers.emplace_back(TInputBoxAnswer{result, text});
}

void TScriptedDialogService::QueueInputQueryAnswer(bool accepted, const std::string& value) {
  FAnswers.emplace_back(TInputQueryAnswer{accepted, value});
}

void TScriptedDialogService::QueueFolderAnswer(const std::string& folder) {
  FAnswers.emplace_back(TFolderAnswer{folder});
}

template <typename T>
T TScriptedDialogService::TakeAnswer(const std::string& question) {
  if (FAnswers.empty()) throw EUnexpectedDialog("No answer queued for " + question);
  // The front answer must be of the kind asked for; a mismatch throws before the pop, so that
  // answer stays queued.
  const T* answer = std::get_if<T>(&FAnswers.front());
  if (answer == nullptr) throw EUnexpectedDialog("The next queued answer is not for " + question);
  // Copied before pop_front, which destroys the element that answer points to.
  T taken = *answer;
  FAnswers.pop_front();
  return taken;
}

TMessageDialogAnswer TScriptedDialogService::ShowMessageDialog(const TMessageDialogRequest& request) {
  // Recorded before the answer is taken, so a question that throws still shows in Messages().
  FMessages.push_back(request);
  const std::string question = "the message \"" + request.Message + "\"";
  const auto answer = TakeAnswer<TMessageDialogAnswer>(question);
  // The answer has already left the queue here, so a rejected one is not offered to the next
  // question.
  if (!IsButtonResult(request.Buttons, answer.Result))
    throw EUnexpectedDialog("The queued result " + std::to_string(answer.Result) + " is not a button of " + question);
  if (answer.DoNotShowAgain && !request.WithDoNotShowAgain)
    throw EUnexpectedDialog("There is no \"Do not show this message again\" check box on " + question);
  return answer;
}

TInputBoxAnswer TScriptedDialogService::ShowInputBox(const TInputBoxRequest& request) {
  FInputBoxes.push_back(request);
  const std::string question = "the input box \"" + request.Caption + "\"";
  const auto answer = TakeAnswer<TInputBoxAnswer>(question);
  // The close box gives Cancel whatever the buttons.
  if (answer.Result != mrCancel && !IsButtonResult(request.Buttons, answer.Result))
    throw EUnexpectedDialog("The queued result " + std::to_string(answer.Result) + " is not a button of " + question);
  return answer;
}

TInputQueryAnswer TScriptedDialogService::ShowInputQuery(const TInputQueryRequest& request) {
  FInputQueries.push_back(request);
  return TakeAnswer<TInputQueryAnswer>("the input query \"" + request.Caption + "\"");
}

std::string TScriptedDialogService::ShowFolderBrowser(const TFolderBrowserRequest& request) {
  FFolderBrowsers.push_back(request);
  return TakeAnswer<TFolderAnswer>("the folder browser \"" + request.Title + "\"").Folder;
}
