/*
 * Connects the general image frame to the image rows of one parcel. DisplayData reads the rows and
 * hands them to the base frame, which reaches their titles, captions, file names and secure marks
 * through the overrides here. During an edit two records run side by side, the storage's unit of
 * work for rows and FFileChanges for files, and they are started, applied and cancelled together.
 * Save and CancelEdit wrap these steps and finish by reading the rows again.
 */
#include "parcels/screens/images/parcel_images_frame.h"

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/permits.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "data/dictionary/domain_renderers.h"
#include "parcels/rules/parcel_image.h"
#include "ui/widgets/screen_lock.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// A null object fails the cast too and throws, so the getters test for null before calling this;
// the setters need a row.
TTblParcelImage& ParcelImage(TCustomModel* object) {
  auto* row = dynamic_cast<TTblParcelImage*>(object);
  if (!row) throw std::logic_error("The parcel images frame holds a row that is no parcel image.");
  return *row;
}

}  // namespace

TVNSParcelImagesFrame::TVNSParcelImagesFrame(QWidget* parent) : TQorImageFrame(parent) {
  setObjectName(QStringLiteral("VNSParcelImagesFrame"));
  PrintInViewMode = true;
  pcImage->tabBar()->hide();
  // Must be settled before DisplayData, which builds its filter from it.
  SetCanViewSecuredImages(Permits_View_Secured_Images());
}

TStorage& TVNSParcelImagesFrame::Store() const { return *Storage(); }

void TVNSParcelImagesFrame::DisplayData() {
  std::string filter = "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(ParcelNbr);
  // Secured rows are left out of the query itself, so without the permit FRows does not hold them
  // and no later step here can touch them.
  if (!CanViewSecuredImages()) filter += " and IsSecureYn = 'N'";
  FRows = Store().TParcelimages_ByCreateFilter(filter);
  FRows->SyncCache = true;
  TQorImageFrame::DisplayData(FRows);
}

void TVNSParcelImagesFrame::Edit() {
  Store().StartUpdates();
  // Drops whatever an earlier edit left pending, so that this edit's record starts empty.
  FFileChanges.Cancel();
  TQorImageFrame::Edit();
}

void TVNSParcelImagesFrame::ApplyUpdates() {
  Store().ApplyUpdates();
  // Reached only when the rows were stored: if ApplyUpdates throws, the file changes are still
  // pending and can be cancelled.
  FFileChanges.Apply();
}

void TVNSParcelImagesFrame::CancelUpdates() {
  Store().CancelUpdates();
  FFileChanges.Cancel();
}

void TVNSParcelImagesFrame::Save() {
  try {
    UpdateData();
    ApplyUpdates();
  } catch (...) {
    // The edit is undone and the rows are read again first; the bare throw then passes on the
    // original error.
    CancelEdit();
    throw;
  }
  // The unit of work has freed the rows the lines held.
  DisplayData();
}

void TVNSParcelImagesFrame::CancelEdit() {
  // The base frame leaves its edit while the rows its lines point to still exist; the next call
  // frees them, and the last one supplies new ones.
  Cancel();
  CancelUpdates();
  DisplayData();
}

TParcelimages& TVNSParcelImagesFrame::Rows() {
  // Before the first DisplayData there is no list, so an empty one is made. The storage's model
  // heap owns it, and FRows only points to it.
  if (!FRows) {
    FRows = Store().ModelHeap().Keep(std::make_unique<TParcelimages>(Store().ParcelimageClass));
    FRows->SyncCache = true;
  }
  return *FRows;
}

void TVNSParcelImagesFrame::DoDelete(TCustomModel* object) { Rows().DeletePK(ParcelImage(object)); }

TCustomModel* TVNSParcelImagesFrame::AddNewBO(int) {
  auto& row = ParcelImage(Rows().Add());
  // A key of its own, so that two new rows of one edit never share one.
  row.SetParcelimageid(Store().GenID("jx_parcelimages_id", 1));
  // Ties the row to the parcel on show, so that the filter in DisplayData finds it once it is
  // stored.
  row.SetParcelnbr(ParcelNbr);
  row.SetIsSecureYnBool(false);
  return &row;
}

std::string TVNSParcelImagesFrame::GetTitleFromObject(TCustomModel* object) {
  return object ? ParcelImage(object).GetImagetitle() : "";
}

std::string TVNSParcelImagesFrame::GetCaptionFromObject(TCustomModel* object) {
  return object ? ParcelImage(object).GetImagecaption() : "";
}

std::string TVNSParcelImagesFrame::GetFilenameFromObject(TCustomModel* object) {
  return object ? StoredImageName(ParcelImage(object).GetImagefilename()) : "";
}

bool TVNSParcelImagesFrame::GetIsSecureFromObject(TCustomModel* object) {
  return object && ParcelImage(object).GetIsSecureYnBool();
}

void TVNSParcelImagesFrame::SetTitleFromObject(TCustomModel* object, const std::string& title) {
  ParcelImage(object).SetImagetitle(title);
}

void TVNSParcelImagesFrame::SetCaptionFromObject(TCustomModel* object, const std::string& caption) {
  ParcelImage(object).SetImagecaption(caption);
}

void TVNSParcelImagesFrame::SetIsSecureFromObject(TCustomModel* object, bool secure) {
  ParcelImage(object).SetIsSecureYnBool(secure);
}

// Lends the row the frame's message handler and file record for this one call. Both are taken back
// on success and on failure, since the handler captures this frame and the row should not hold on
// to either.
void TVNSParcelImagesFrame::SetFilenameFromObject(TCustomModel* object, const std::string& fileName, bool copy) {
  TTblParcelImage& row = ParcelImage(object);
  row.OnFileExists = [this](TQorImageUtils&, const std::string& existing) { FileExists(existing); };
  row.FileChanges = &FFileChanges;
  // Set before the file is placed, because files go into the parcel's own sub-folder.
  row.SetParcelnbr(ParcelNbr);
  try {
    if (copy) {
      row.AssignImageFile(fileName);
    } else {
      row.SetImageFile(fileName);
    }
  } catch (...) {
    row.OnFileExists = nullptr;
    row.FileChanges = nullptr;
    throw;
  }
  row.OnFileExists = nullptr;
  row.FileChanges = nullptr;
}

std::string TVNSParcelImagesFrame::GetDefaultImagePath() { return TCachedSysOption().GetSysImagePath(); }

std::string TVNSParcelImagesFrame::GetDefaultSecuredImagePath() { return TCachedSysOption().GetSysSecuredImagePath(); }

void TVNSParcelImagesFrame::RemoveBlankModels() {
  TParcelimages& rows = Rows();
  // Runs from the end so that removing a row does not shift the ones still to be checked. Only
  // title and caption count, trimmed: a row with a title of two spaces and no caption goes, even
  // if it names a file.
  for (int i = rows.Count() - 1; i >= 0; --i) {
    const TCustomParcelimage& row = *rows.GetItem(i);
    if (Trim(row.GetImagetitle()).empty() && Trim(row.GetImagecaption()).empty()) rows.DeletePK(row);
  }
}

void TVNSParcelImagesFrame::ConfigureImageUtils(TQorImageUtils& utils) {
  ConfigureParcelImageUtils(utils, ParcelNbr);
  // The same record that SetFilenameFromObject uses, so files placed either way are applied or
  // cancelled together.
  utils.DeferredChanges = &FFileChanges;
}

void TVNSParcelImagesFrame::FileExists(const std::string& fileName) {
  const std::string message = FormatStringMessage(
      "The image file %1 already exists in the image directory.  The file will not be copied again.",
      {ExtractFileName(fileName)});
  Log(message);
  // Every unlock needs its relock, so the failure path below relocks as well before passing the
  // error on.
  ScreenLock().UnlockForDialog();
  try {
    MsgDlg(message, mtInformation, TMsgDlgButtons{mbOK}, 0);
  } catch (...) {
    ScreenLock().RelockAfterDialog();
    throw;
  }
  ScreenLock().RelockAfterDialog();
}
