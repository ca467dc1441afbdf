#pragma once

#include <QFrame>
#include <QPointer>
#include <QThread>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/combo_edit.h"
#include "ui/controls/edit_grid_types.h"

class TQORTestGridListViewv3;

// A key an editor of the panel received.
struct TQORTestKeyPressObject {
  QWidget* Sender = nullptr;
  Qt::KeyboardModifiers Shift;
  int Key = 0;
};

// The panel of live editors laid over the selected row of an edit grid, one
// editor per grid column from the left. It is cut to the shape of its visible
// editors, so the list's own text shows through elsewhere (under read-only
// columns). It handles the editors' navigation keys, entry and exit.
class TQORTestEditGridComponentPanelv3 : public QFrame {
  Q_OBJECT

 public:
  explicit TQORTestEditGridComponentPanelv3(QWidget* parent = nullptr);

  void SetGrid(TQORTestGridListViewv3* grid) { FGrid = grid; }
  TQORTestGridListViewv3* Grid() const { return FGrid; }

  // Adds the editor of a column; maxLength 0 leaves the editor's own limit.
  void AddColumn(const TQORTestListColumnv3& column, int maxLength);
  // Frees every editor.
  void Clear();
  int EditorCount() const { return static_cast<int>(FEditors.size()); }
  // The highest editor index (the editor count less one).
  int GetCount() const { return EditorCount() - 1; }
  // The editor of a column; an index past the end gives the last.
  QWidget* Column(int index) const;
  // The editor's text by its kind: button and mask editors give "".
  virtual std::string GetItem(int index) const;
  void SetItem(int index, const std::string& value);
  // The text written back into the list: as GetItem, but a mask editor gives
  // its text; nothing for a button, whose cell keeps its own text.
  std::optional<std::string> GetSavedItem(int index) const;
  TColumnTypev3 ColumnType(int index) const { return FTypes[index]; }

  void ResizeComponents(int width);
  // Cuts the panel to its visible editors.
  void SetRegions();

  void SetFocustoFirstControl();
  void SetFocustoLastControl();
  bool CanFocustoFirstControl() const;
  virtual void FocusControl(QWidget* editor);
  static bool CanTakeFocus(const QWidget* control);

  void IsRowValid(bool& valid) const;
  bool IsRowValid() const;
  virtual bool IsAllBlank() const;
  void ClearRowValues();
  // The tab order of the current editor, 0 when there is none.
  int GetCurrentColumnNbr() const;

  // Handles a navigation key of an editor; sets the key to 0 when the row
  // moved and the first editor should take the focus.
  virtual void EditConrolKeyDown(TQORTestKeyPressObject& keyPress);
  void DoOnColumnCloseUp();

  // The row the panel was last drawn over; -1 before the first.
  int ShownRow() const { return FShownRow; }
  void SetShownRow(int row) { FShownRow = row; }
  // Right button pressed over the grid: entry and exit leave the rows alone.
  void SetRightClick(bool value) { FRightClick = value; }

  QWidget* NextFormControl = nullptr;
  QWidget* PriorFormControl = nullptr;
  TQorNextControlQuery OnNextControl;
  bool ShowCalcButton = false;
  bool AutoSizeColumns = true;
  bool DoCloseupTestOnComboBox = true;
  TQORAlignment DisableAlignment = taRight;
  int RequiredColumnNbr = 0;
  TQOROnValidRow OnIsRowValid;
  TQorOnIsAllBlank OnIsAllBlank;
  TQorNotifyEvent OnNewRow;
  TQorNotifyEvent OnAfterNewRow;
  TQOROnColumn OnColumnEnter;
  TQOROnColumn OnColumnExit;
  TQOROnColumn OnColumnClick;
  TQOROnColumn OnColumnChange;
  TQOROnColumn OnColumnCloseUp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Whether an editor leaves Tab to the form's tab order.
  virtual bool PassesTab(const QWidget*) const { return false; }
  // Whether the key is one the panel walks with.
  static bool IsNavigationKey(int key);
  // Runs the key through the handler; true when the editor's own handling
  // is to be skipped.
  virtual bool ExecuteKey(QWidget* editor, QKeyEvent* event);
  virtual QWidget* CreateEditor(TColumnTypev3 type);
  void FocusEditorNow(QWidget* editor);
  void FocusPrior();
  void FocusNext();
  int TabOrderOf(const QWidget* editor) const;
  bool ComboDroppedDown(const QWidget* editor) const;

  void EditGridColumnOnEnter(QWidget* editor);
  virtual void EditGridColumnOnExit(QWidget* editor);
  void EditGridColumnOnChange(QWidget* editor);

  std::vector<QPointer<QWidget>> FEditors;
  std::vector<TColumnTypev3> FTypes;
  std::vector<int> FDesignWidths;
  std::vector<int> FEditable;
  int FTotalWidth = 0;
  QWidget* FCurrent = nullptr;
  TQORTestGridListViewv3* FGrid = nullptr;
  int FRememberedRow = -1;
  bool FBusy = false;
  bool FClosingByKey = false;
  bool FRightClick = false;
  int FShownRow = -1;
};

// A short-lived thread that sleeps delay milliseconds and, as it ends, gives
// the focus to control on the main thread (selecting its text), after the
// messages of the current key have been handled. It frees itself; a control
// gone or unable to take the focus by then is left alone.
class TFocusThread : public QThread {
  Q_OBJECT

 public:
  // Starts the thread at once, at the lowest priority.
  static TFocusThread* Create(QWidget* control, int delay);

  int Delay() const { return FDelay; }
  QWidget* Control() const { return FControl; }

 protected:
  void run() override { Execute(); }

 private:
  TFocusThread(QWidget* control, int delay);
  void Execute();
  // Main thread.
  void DoFocus();

  QPointer<QWidget> FControl;
  int FDelay;
};

// The first generation's panel: a shorter key walk, a blank test over every
// editor but the last without events, amounts read back as money text with
// two decimals, and the focus handed to an editor 100 ms later.
class TQORTestEditGridComponentPanel : public TQORTestEditGridComponentPanelv3 {
  Q_OBJECT

 public:
  using TQORTestEditGridComponentPanelv3::TQORTestEditGridComponentPanelv3;

  static constexpr int FocusDelayMs = 100;

  std::string GetItem(int index) const override;
  void FocusControl(QWidget* editor) override;
  bool IsAllBlank() const override;
  void EditConrolKeyDown(TQORTestKeyPressObject& keyPress) override;

 protected:
  bool ExecuteKey(QWidget* editor, QKeyEvent* event) override;
  QWidget* CreateEditor(TColumnTypev3 type) override;
  // Leaving an editor always saves the editors into the selected row.
  void EditGridColumnOnExit(QWidget* editor) override;
  // The combo does not ask for Tab.
  bool PassesTab(const QWidget* editor) const override;
};
