#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/optional_message_store.h"
#include "ui/widgets/qt_cursor_display.h"
#include "ui/widgets/qt_dialog_service.h"

// The push button named objectName inside dialog (fails the test when missing).
QAbstractButton* ButtonNamed(QWidget* dialog, const char* objectName);

// Answers the modal dialogs that open while it lives, one action per dialog
// in order. A modal dialog that opens when no action is left fails the test
// and is closed.
class TModalAnswerer {
 public:
  using TAction = std::function<void(QWidget* dialog)>;

  explicit TModalAnswerer(std::deque<TAction> actions);
  ~TModalAnswerer();

  bool Done() const { return FActions->empty(); }

 private:
  std::shared_ptr<std::deque<TAction>> FActions;
  std::unique_ptr<QTimer> FTimer;
};

// The Qt dialog service, the Qt cursor display and a fresh optional-message
// store, installed for one test.
class QtUiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TQtDialogService Dialogs;
  TQtCursorDisplay Cursor;
  TMemoryOptionalMessageStore Store;

 private:
  IDialogService* FPreviousService = nullptr;
  ICursorDisplay* FPreviousCursor = nullptr;
  IOptionalMessageStore* FPreviousStore = nullptr;
};
