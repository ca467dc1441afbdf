#pragma once

#include <functional>
#include <string>

#include "ui/controls/inc_combo.h"
#include "ui/controls/currency_edits.h"
#include "ground/values/string_list.h"

class QObject;
class QWidget;

// What an edit grid lets the user do: enter new rows below the existing
// ones, edit every row, or only look.
enum TMode { mNew, mEdit, mReadOnly };

// The editor of a grid column (the first-generation grid has no mask edit).
enum TColumnTypev3 { ctAmount, ctButton, ctCombo, ctDate, ctEdit, ctMaskEdit };

// opAllowNewRow: rows may be appended.
enum TQORTestGridListViewOptionv3 { opAllowNewRow = 1 };
using TQORTestGridListViewOptionsv3 = int;

using TQORTestGridListViewDataChangeEvent = std::function<void(QObject* sender, int index)>;
using TQOROnColumn = std::function<void(QObject* sender, int columnNbr)>;
using TQOROnValidRow = std::function<void(QObject* sender, bool& canLeaveRow)>;
using TQorOnIsAllBlank = std::function<void(QObject* sender, bool& isAllBlank)>;
using TQorNotifyEvent = std::function<void(QObject* sender)>;
// May choose another control than the next form control for a blank last row.
using TQorNextControlQuery = std::function<void(QObject* sender, QWidget*& nextFormControl)>;

// The editor definition of one grid column.
struct TQORTestListColumnv3 {
  TColumnTypev3 ColumnType = ctEdit;
  std::string DefaultValue;
  TStringList PickList;
  bool SortPickList = true;
  bool AutoSize = true;
  int MaxWidth = 0;
  int Width = 0;
  std::string Caption;
  std::string ColumnHint;
  bool ReadOnly = false;
  std::string EditMask;
  TQorListBoxOptions DropDownOptions;
  TQorCurrencyOptions CurrencyOptions;

  // Copies every property but EditMask.
  void Assign(const TQORTestListColumnv3& source);
};
