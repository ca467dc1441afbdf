#pragma once

#include "framework/screens/category_detail_form.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class TQorComboEdit;

// How files attached to parcels are kept: images and documents each copied
// and renamed into the network folder, moved there or left where they are,
// and the folders of the common and the secured images.
class TQorImagesPrefsPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorImagesPrefsPanelForm();

  static bool Permits() { return true; }

  void SetupAsPreferenceForm() override;
  bool SetFocustoFirstControl() override;

  QRadioButton* rbImageCopy;
  QRadioButton* rbImageMove;
  QRadioButton* rbImageLeave;
  QRadioButton* rbDocumentCopy;
  QRadioButton* rbDocumentMove;
  QRadioButton* rbDocumentLeave;
  TQorComboEdit* edtCommonPath;
  QPushButton* btnBrowseCommon;
  QPushButton* btnTestCommon;
  TQorComboEdit* edtSecuredPath;
  QPushButton* btnBrowseSecured;
  QPushButton* btnTestSecured;

 protected:
  // Options to controls; here images copy and documents move.
  virtual void LoadData();
  // Controls to the edited object; nothing here.
  virtual void UpdateBRFromUI() {}
  bool Loaded() const { return FLoaded; }

 private:
  // Browse, leave and Test Connection of one path edit; a blank path becomes
  // the folder defaultName under the updates folder.
  void ConnectPath(TQorComboEdit* edit, QPushButton* browse, QPushButton* test, const char* browseTitle,
                   const char* defaultName);

  bool FLoaded = false;
};

// The image page of the tax program, over the four image options.
class TJXImagePrefsPanelForm : public TQorImagesPrefsPanelForm {
 public:
  TJXImagePrefsPanelForm();

  // The storage is open and the user does not hold "sy_admin_auth".
  static bool Permits();

  bool ValidateUpdates() override;
  void ApplyUpdates() override;

 protected:
  void LoadData() override;

 private:
  TSysOption FOptions;
};
