#pragma once

#include "framework/screens/child_form.h"
#include "framework/screens/ui_frame.h"

class QLineEdit;
class QPushButton;
class TQORListView;
class TQORMaskEdit;
class TQVParcelValuePanel;
class TVNSTaxpayerHeaderframe;

// The plain parcel list and its value panel.
class TQVMasterFileListViewFrame : public TQORFrame {
 public:
  explicit TQVMasterFileListViewFrame(QWidget* parent = nullptr);

  TQORListView* lvMasterFileList;
  TQVParcelValuePanel* pnlValues;
};

// The older parcel list form an installation may name: the plain list with
// a "Goto :" box that moves the hosting task form to the typed key.
class TQVMasterFileListViewForm : public TQORChildForm {
  Q_OBJECT

 public:
  explicit TQVMasterFileListViewForm(QWidget* owner = nullptr);

  void btnGotoClick();

  TVNSTaxpayerHeaderframe* frameTaxPayerHeader;
  TQVMasterFileListViewFrame* frameList;
  TQORMaskEdit* edtGoto;
  QPushButton* btnGo;
};
