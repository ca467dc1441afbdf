#pragma once

#include <QImage>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

#include "parcels/screens/images/scanner_options.h"
#include "framework/screens/ui_frame.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class QToolBar;
class TCustomModel;
class TCustomModels;
class TImageZoom;
class TQorBandedTableView;
class TQorDevExGridUtils;
class TQorImageUtils;

// A row model kept in a grid cell, and read back (none for an empty cell).
QVariant CustomModelToVariant(TCustomModel* model);
TCustomModel* VariantToCustomModel(const QVariant& value);

// The pictures and attached documents of one owner: an unbound grid of lines
// (title, caption, secure, and hidden: file name, new, scanned, row), a
// preview of the focused picture, and the commands to import, paste, copy,
// export, turn, zoom, print, show full screen or open a document. The grid is
// written back into the rows only by UpdateData; a subclass names the rows,
// their fields and the two image folders.
class TQorImageFrame : public TQORFrame {
  Q_OBJECT

 public:
  enum TColumn { colTitle, colCaption, colIsSecure, colFileName, colIsNew, colIsScan, colData, ColumnCount };

  explicit TQorImageFrame(QWidget* parent = nullptr);
  ~TQorImageFrame() override;

  // One line per row of Objects; nothing happens without them.
  virtual void DisplayData(TCustomModels* objects);
  virtual void New();
  virtual void Edit();
  virtual void Cancel();
  // Writes the grid into the rows (inside the host's transaction).
  virtual void UpdateData();
  void FocusFirstControl();
  void SetCanViewSecuredImages(bool allowed);
  bool CanViewSecuredImages() const { return FCanViewSecuredImages; }
  // The focused line's file name, the secured or the image folder in front
  // of a relative one; false without a focused line.
  bool GetSelectedFileName(std::string& path) const;
  bool EditMode() const;
  // Printing outside edit mode.
  bool PrintInViewMode = false;

  // The grid's lines.
  int LineCount() const;
  int FocusedLine() const;
  void FocusLine(int line);
  std::string Cell(int line, int column) const;
  void SetCell(int line, int column, const std::string& value);
  TCustomModel* LineObject(int line) const;
  // The preview's picture; null when none shows.
  const QImage& PreviewPicture() const;
  TImageZoom* Preview() const { return FPreview; }
  QPlainTextEdit* memoMessage = nullptr;

  // Sets the actions' availability and hints from the mode and the focused line.
  void UpdateActions();

  // The command bodies (the actions run them).
  void ImageNew();
  void Import();
  void Export();
  void Paste();
  void Copy();
  void Delete();
  void ZoomBy(int step);
  void BestFit();
  void FullSize();
  void Rotate(bool clockwise);
  void FullScreen();
  void ShowProperties();
  void OpenInExplorer();
  void PrintImage();
  // New, then a picture from the scanner (chosen first when none is), saved
  // as the next numbered JPEG of the owner and assigned to the focused line.
  void Acquire();
  // The scanner options; true when they were stored.
  bool SelectScanner();
  // The scanner's picture: shown, saved and assigned as a scan.
  void AcquiredImage(const QImage& picture);
  // Assigns FileName to the focused line (a new line when none is focused).
  void AssignImageFileName(const std::string& fileName);

  // What the desktop is asked for; tests replace them. The file dialogs
  // answer the empty text when cancelled.
  std::function<std::string()> OnChooseImportFile;
  std::function<std::string()> OnChooseExportFile;
  std::function<void(const std::string& document)> OnOpenDocument;
  std::function<void(const std::string& folder)> OnOpenFolder;
  std::function<void(const QImage& picture)> OnShowFullScreen;
  // The print of a picture with its map name; Stretch fits it to the page.
  std::function<void(const QImage& picture, const std::string& mapName, bool stretch)> OnPrintImage;
  // Reads the scanner choice from the App option file.
  void SetScannerDefaults();
  int ScannerSourceId() const { return FScanner.SourceId; }

  QTabWidget* pcImage;
  QWidget* tsImage;
  QWidget* tsUserDefinedFields;
  TQorBandedTableView* cxgvImages;
  QWidget* tbImage;
  QMenu* pmGrid;
  QAction* actZoomIn;
  QAction* actZoomOut;
  QAction* actBestFit;
  QAction* actFullSize;
  QAction* actCopy;
  QAction* actPaste;
  QAction* actImport;
  QAction* actExport;
  QAction* actImageNew;
  QAction* actImageDelete;
  QAction* actAcquireImage;
  QAction* actRotateClockwise;
  QAction* actRotateCounterClockwise;
  QAction* actSelectScanner;
  QAction* actFullScreen;
  QAction* actPrintImage;
  QAction* actProperties;
  QAction* actOpenInExplorer;

 protected:
  virtual void SavePosition();
  virtual void RestorePositionAfterSave();
  virtual void ValidateRows() {}
  virtual void ValidateRow(int) {}
  virtual void BeforeDelete(TCustomModel*) {}
  virtual void DoDelete(TCustomModel* object) = 0;
  virtual TCustomModel* AddNewBO(int) { return nullptr; }
  virtual void UpdateUDFFromObject(TCustomModel*) {}
  virtual void DisplayUDFsForItem(int) {}
  virtual std::string GetTitleFromObject(TCustomModel* object) = 0;
  virtual std::string GetCaptionFromObject(TCustomModel* object) = 0;
  virtual std::string GetFilenameFromObject(TCustomModel* object) = 0;
  virtual bool GetIsSecureFromObject(TCustomModel* object) = 0;
  virtual void SetTitleFromObject(TCustomModel* object, const std::string& title) = 0;
  virtual void SetCaptionFromObject(TCustomModel* object, const std::string& caption) = 0;
  virtual void SetFilenameFromObject(TCustomModel* object, const std::string& fileName, bool copy) = 0;
  virtual void SetIsSecureFromObject(TCustomModel* object, bool secure) = 0;
  virtual std::string GetDefaultImagePath() = 0;
  virtual std::string GetDefaultSecuredImagePath() = 0;
  virtual void NewRecord();
  virtual bool DetemineIfEditing() const { return EditMode(); }
  virtual void RemoveBlankModels() = 0;
  virtual void DetermineFileName(const std::string& fileName, bool acquired, bool isNew, bool secure,
                                 std::string& name);
  virtual bool ShouldCopyToNetwork(bool acquired, bool isNew, bool secure);
  // Subclasses install their folder generators and edit bookkeeping here.
  virtual void ConfigureImageUtils(TQorImageUtils&) {}
  virtual void EnableControls(bool editing);
  virtual void BeforeSave() {}

  // A name with a full path as it is; otherwise the secured folder (for a
  // secure line) or the image folder in front.
  std::string GetFullPathForImageFileName(const std::string& fileName, bool secure);
  // An image utility for the frame's two folders, configured.
  std::unique_ptr<TQorImageUtils> NewImageUtils();
  // The preview emptied; the memo hidden.
  void ClearPreview();
  // Shows the line's picture, or nothing for a document or an empty line.
  void DisplayImageForItem(int line);

 private:
  void CreateGrid();
  void CreateActions();
  void CreateUserDefinedFields();
  QAction* NewAction(const char* name, const char* caption, const char* hint, std::function<void()> run);
  int AppendLine();
  void SetLineObject(int line, TCustomModel* object);
  void CreateNewImageBOForItem(int line);
  void LoadImageFromFile(const std::string& fileName, bool secure);
  void ShowMessage(const std::string& text);
  void RemoveBlanks();
  void SaveImageToFile(const std::string& fileName);
  bool FocusedLineIsImage() const;
  // The line's texts as one grid line shows them.
  void FillLine(int line, TCustomModel* object);
  void DisplayImageOrAttachment();
  TQorScanner::TResult AcquireFromScanner(QImage& picture);

  QStandardItemModel* FModel;
  TImageZoom* FPreview;
  std::unique_ptr<TQorDevExGridUtils> FGridUtils;
  bool FEditMode = false;
  bool FCanViewSecuredImages = false;
  bool FFilling = false;
  int FSavedLine = -1;
  TScannerChoice FScanner;
};
