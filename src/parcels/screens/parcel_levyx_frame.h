#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"

class QToolButton;
class TQorBandedTableView;
class TQorDevExGridUtils;
class TTblParcelLevyxs;
class TVNSParcelLevyXGridDelegate;
class TVNSParcelLevyXGridModel;

// A parcel's levy exemptions in an always-editing grid bound to the parcel
// rules' Levyxs: code, start year, final year and the code's description,
// with a new-item row and the navigator's insert, delete, edit, post and
// cancel buttons. Switching the screen between view and edit leaves the
// grid alone.
class TVNSParcelLevyXframe : public TQORUIFrame {
 public:
  explicit TVNSParcelLevyXframe(QWidget* parent = nullptr);
  ~TVNSParcelLevyXframe() override;

  // Every levy-exemption code (XNPHP ones included) in code order, with its
  // description, for the code column's list.
  void LoadComboBoxes();
  // Only parcel rules.
  bool SupportsBR(TQORCustomBusinessRules* rules) const override;
  // Another record (not rowIndex; negative for none) with a non-blank code
  // equal to `code` clears `code` and raises "Duplicate LevyX code not allowed".
  void CheckForDuplicateForCode(std::string& code, int rowIndex) const;

  // The navigator's commands. Insert places a new record before the focused
  // one (after the last when there is none) and edits its code.
  void InsertRecord();
  void AppendRecord();
  void DeleteRecord();
  void EditRecord();
  void PostEdit();
  // Drops the open edit; a record added here that has no code goes away.
  void CancelEdit();
  // The grid shows nothing more: the rows bound are about to be freed.
  void DetachRows();
  // Shows the rules' levy exemptions (after DetachRows too).
  void BindRows(TQORCustomBindableBusinessRules* rules);
  // Outside edit mode the grid and its navigator are read-only.
  void SetEditMode(bool editing);

  TVNSParcelLevyXGridModel* GridModel() const { return FModel; }
  const TStringList& LevyXCodes() const { return shLevyXCodes; }
  const TStringList& LevyXDescriptions() const { return shLevyXDescriptions; }

  static constexpr const char* NewItemRowText = "Click here to add a new parcel renzone";
  static constexpr const char* DuplicateCodeMessage = "Duplicate LevyX code not allowed";

  TQorBandedTableView* cxgLevyxs;
  QToolButton* nbInsert;
  QToolButton* nbDelete;
  QToolButton* nbEdit;
  QToolButton* nbPost;
  QToolButton* nbCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartNewRecord(int index);
  void SpanNewItemRow();
  // The open cell editor of the grid; nullptr when none is open.
  QWidget* OpenEditor() const;

  TStringList shLevyXDescriptions;
  TStringList shLevyXCodes;
  std::unique_ptr<TQorDevExGridUtils> FGridUtils;
  // The row class for the grid's columns until parcel rules are bound.
  std::unique_ptr<TTblParcelLevyxs> FPrototypeRows;
  TVNSParcelLevyXGridModel* FModel;
  TVNSParcelLevyXGridDelegate* FDelegate;
};
