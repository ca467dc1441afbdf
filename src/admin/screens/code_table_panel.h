#pragma once

#include <functional>
#include <memory>

#include "framework/screens/code_banded_grid.h"
#include "admin/screens/code_list_grid.h"
#include "admin/rules/code_table_rules.h"
#include "framework/screens/category_detail_form.h"

class QWidget;
class TQorSetControlEditMode;
class TQORTestGridListViewv3;

// Asks the code tables' delete warning (Yes and No); true for Yes.
bool ConfirmCodeTableDelete();

// Runs save in one procedure work (committed whole, or rolled back at once
// and the error raised again with the dialog still open), then writes the
// storage's pending table changes.
void ApplyCodeTableWork(bool clearModels, const std::function<void()>& save);

// Escape in a grid of a code table: the hosting dialog's Cancel, asked first
// when a panel holds unsaved changes.
void CancelHostDialog(TQorCategoryDetailPanelForm& panel);

// The base of the grid code-table pages: an edit-mode setter, the standard
// colours at each showing, and the Tab step between the in-row combos of a
// list-view grid. Each page loads and saves its own table.
class TQVCategoryDetailPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQVCategoryDetailPanelForm();
  ~TQVCategoryDetailPanelForm() override;

  // Right QV_Setup.
  static bool Permits();

  void SetupAsPreferenceForm() override;

  // When the focus is in an in-row combo of grid, moves it to the next in-row
  // editor that can take it; false when there is none.
  bool CanSetFocusToNextGridControl(TQORTestGridListViewv3* grid) const;

  TQorSetControlEditMode& EditModeSetter() const { return *FEditModeSetter; }

 private:
  std::unique_ptr<TQorSetControlEditMode> FEditModeSetter;
};

// A code-table page in a banded grid: loads when first set up (read-only
// without a database), marks a deleted row with the page's marker in its
// code cell, checks a code against the other rows' codes (exactly) when the
// focus moves between the columns of a row, and applies its deletions and
// rows in one procedure work.
class TQVBandedCodePanel : public TQVCategoryDetailPanelForm {
 public:
  // An empty duplicateNoun: the page has no duplicate check.
  TQVBandedCodePanel(const char* className, const char* caption, const char* viewName,
                     std::vector<TCodeGridColumn> columns, const char* marker, const char* duplicateNoun);

  void SetupAsPreferenceForm() override;
  void ApplyUpdates() override;
  // A cell, a row or a deletion differs from what was loaded.
  bool HasUnsavedChanges() const override;

  // Asks the delete warning, keeps the focused row's key as deleted and marks the row.
  void btnDeleteClick();
  // Empties, reads the table into the grid and the keys, and sets the grid's mode.
  void Load();

  TQVCodeBandedGrid* Grid;
  TCodeTableKeys Keys;

 protected:
  // Puts the table's rows into the grid, each key into Keys.
  virtual void LoadRows() = 0;
  // Runs the table's procedures: the deletions, then the rows.
  virtual void SaveRows() = 0;
  virtual bool ClearsModelHeap() const { return false; }
  // The column holding a row's key, kept as deleted: the code by default.
  virtual int DeletedKeyColumn() const { return 0; }
  // Runs SaveRows applied whole: one procedure work by default.
  virtual void ApplyRows();
  // The focus moved between the columns of a row: the duplicate check.
  virtual void FocusedItemChanged(int row);
  // The row's code already stands in another row: it is emptied and focused
  // and the duplicate message raised.
  void CheckDuplicateCode(int row);
  // The code of each row to store, with its row: neither blank nor the marker.
  std::vector<int> StoredRows() const;
  // The hosting dialog's OK takes the focus after a blank last row.
  void TabToOkButton();
  // Runs a grid event's handler; an error goes to the program's handler.
  static void Handled(const std::function<void()>& handler);

 private:
  std::string FDuplicateMessage;
  bool FLoaded = false;
};

// A code-table page in a list-view edit grid, on the base TBase: loads when
// first set up, one blank row in an empty grid at each showing, and its
// deletions and rows applied in one procedure work.
template <class TBase>
class TQVListCodePanel : public TBase {
 public:
  TQVListCodePanel(const char* className, const char* caption, const char* gridName,
                   std::vector<TCodeGridColumn> columns, const char* marker, const char* duplicateNoun,
                   bool ignoreCase);

  static bool Permits();
  void SetupAsPreferenceForm() override;
  void ApplyUpdates() override;
  void Load();

  TQVCodeListGrid* Grid;

 protected:
  virtual void LoadRows() = 0;
  virtual void SaveRows() = 0;

 private:
  bool FLoaded = false;
};

// The page's bold caption over its grid, the grid filling the rest.
void LayOutCodePage(QWidget* page, const char* caption, QWidget* grid);
