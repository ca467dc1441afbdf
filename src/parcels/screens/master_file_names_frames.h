#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "parcels/rules/parcel_names_texts.h"
#include "framework/screens/ui_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TParcel;
class TQORListView;

// The "Current Names" page: the parcel's names, one row per name, with the
// label, phone, fax and e-mail of the selected one, a category filter, and
// the buttons that edit a name, link it to the owner's, transfer the
// one-name categories or remove a list name. Every change ends with the
// host reading the screen again (OnChanging before, OnChanged after).
class TQVMasterFileAssocNamesFrame : public TQORFrame {
 public:
  explicit TQVMasterFileAssocNamesFrame(QWidget* parent = nullptr);

  // Lists the parcel's names under the filter; the row index asked for (else
  // the first) is selected.
  void LoadParcelContacts(TParcel& parcel);
  const std::vector<TCurrentNameRow>& Rows() const { return FRows; }
  const TCurrentNameRow* SelectedRow() const;
  void SelectRow(int index);

  void btnEditClick();
  void btnDeleteClick();
  void btnSameAsOwnerClick();
  void btnAddClick();

  std::function<void()> OnChanging;
  std::function<void()> OnChanged;

  TQORListView* lvMasterFileList;
  QPlainTextEdit* memMailingLabel;
  QLabel* lblCategory;
  QLabel* lblPhone;
  QLabel* lblFax;
  QLabel* lblEmail;
  QCheckBox* ckbPrivate;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnSameAsOwner;
  QPushButton* btnAdd;
  QComboBox* cbViewTypes;

 protected:
  // A click on the e-mail value opens a message to it (a plain address only).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRow();
  // True (after the message) for a denial name.
  bool RefusedAsDenialName() const;
  void Changed(int selectIndex);
  void Transfer(const TCurrentNameRow* row);

  std::vector<TCurrentNameRow> FRows;
  std::string FParcelNbr;
  std::string FTaxUnit;
  std::string FVillageCode;
  int32_t FOwnerContactID = -1;
  int FSelectAfterLoad = 0;
  TStringList FContactData;
};

// The "Historic Names" page: the parcel's earlier names with their
// effective and through dates, read-only, sorted by a column (effective
// date, newest first, at the start; a second click reverses).
class TQVMasterFileNamesHistFrame : public TQORFrame {
 public:
  explicit TQVMasterFileNamesHistFrame(QWidget* parent = nullptr);

  void LoadParcelContactsHist(const std::string& parcelNbr);
  void SortBy(int column);

  TQORListView* lvParcelContactsHistList;
  QPlainTextEdit* memHMailingLabel;
  QLabel* lblHCategory;
  QComboBox* cbViewHTypes;
  // History is read-only: these stay hidden and disabled.
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnAdd;

 private:
  void Fill();

  std::vector<THistoricNameRow> FRows;
  std::string FParcelNbr;
  int FSortColumn = 2;
  bool FDescending = true;
};
