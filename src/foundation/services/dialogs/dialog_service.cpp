/*
 * Holds the one dialog service that the program's questions go through, with a fallback that
 * throws. A question asked before a service is installed therefore fails loudly instead of getting
 * a made-up answer.
 */
#include "foundation/services/dialogs/dialog_service.h"

#include "foundation/services/dialogs/scripted_dialog_service.h"

namespace {

// In place until a service is installed: no question has an answer.
class TNoDialogService : public IDialogService {
 public:
  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override {
    // The text goes into the exception so that the failing question can be recognised.
    throw EUnexpectedDialog("No dialog service to show the message \"" + request.Message + "\"");
  }
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest& request) override {
    throw EUnexpectedDialog("No dialog service to show the input box \"" + request.Caption + "\"");
  }
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest& request) override {
    throw EUnexpectedDialog("No dialog service to show the input query \"" + request.Caption + "\"");
  }
  std::string ShowFolderBrowser(const TFolderBrowserRequest& request) override {
    throw EUnexpectedDialog("No dialog service to show the folder browser \"" + request.Title + "\"");
  }
};

TNoDialogService gNoDialogs;
// Not owned: whoever installs a service must put the previous one back before destroying it, or
// DialogService would return a dangling reference.
IDialogService* gInstalledDialogService = nullptr;

}  // namespace

IDialogService& DialogService() {
  return gInstalledDialogService != nullptr ? *gInstalledDialogService : gNoDialogs;
}

IDialogService* SetDialogService(IDialogService* service) {
  // Null when the fallback was active; passing that null back in restores the fallback.
  IDialogService* previous = gInstalledDialogService;
  gInstalledDialogService = service;
  return previous;
}
