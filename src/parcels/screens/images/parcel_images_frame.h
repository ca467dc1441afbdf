#pragma once

#include <string>

#include "parcels/screens/images/image_frame.h"
#include "platform/images/image_file_changes.h"

class TParcelimages;
class TStorage;

// The pictures and documents of one parcel (PARCELIMAGES rows), on the
// parcel screen's Images page. Files go into the parcel's sub-folder of the
// image folders. An edit runs in the storage's unit of work: UpdateData
// writes the lines into the rows (placing files), ApplyUpdates stores the
// rows and only then deletes the sources moved into the folders;
// CancelUpdates, after a cancel or a failed apply, drops the rows' changes and
// the files the edit placed. Both free the rows the lines hold: the host shows
// the parcel again afterwards.
class TVNSParcelImagesFrame : public TQorImageFrame {
  Q_OBJECT

 public:
  explicit TVNSParcelImagesFrame(QWidget* parent = nullptr);

  // The parcel whose images show; set before DisplayData.
  std::string ParcelNbr;

  // Reads the parcel's rows and shows them.
  void DisplayData();
  // Editing is always allowed: the image folder option falls back to its
  // default folder.
  bool CanEdit() const { return true; }
  // Starts the storage's unit of work, then edits.
  void Edit() override;
  void ApplyUpdates();
  void CancelUpdates();
  // The whole save for a host of its own: UpdateData and ApplyUpdates, the
  // rows shown again; a failure cancels the edit and passes the error on.
  void Save();
  // The whole cancel: Cancel, CancelUpdates, the rows shown again.
  void CancelEdit();

 protected:
  void DoDelete(TCustomModel* object) override;
  TCustomModel* AddNewBO(int line) override;
  std::string GetTitleFromObject(TCustomModel* object) override;
  std::string GetCaptionFromObject(TCustomModel* object) override;
  std::string GetFilenameFromObject(TCustomModel* object) override;
  bool GetIsSecureFromObject(TCustomModel* object) override;
  void SetTitleFromObject(TCustomModel* object, const std::string& title) override;
  void SetCaptionFromObject(TCustomModel* object, const std::string& caption) override;
  void SetFilenameFromObject(TCustomModel* object, const std::string& fileName, bool copy) override;
  void SetIsSecureFromObject(TCustomModel* object, bool secure) override;
  std::string GetDefaultImagePath() override;
  std::string GetDefaultSecuredImagePath() override;
  void RemoveBlankModels() override;
  void ConfigureImageUtils(TQorImageUtils& utils) override;

 private:
  TStorage& Store() const;
  // The parcel's rows as read (the storage's working cache mirrors them).
  TParcelimages& Rows();
  void FileExists(const std::string& fileName);

  TImageFileChanges FFileChanges;
  TParcelimages* FRows = nullptr;
};
