/*
 * Shows a record's images and attachments as grid lines with a preview, and carries edits back to
 * the host's model objects. DisplayData fills the lines, and hidden columns hold each line's full
 * path, new and scan marks and object pointer. While editing, import, scan and paste change only
 * the cells and the preview, and in some cases write picture files; UpdateData later validates the
 * lines and copies them into the objects through overridable hooks. FFilling silences the grid's
 * handlers during changes made by code, so such code must refresh the preview itself. Commands run
 * through NewAction, which refreshes the enabled states afterwards.
 */
#include "parcels/screens/images/image_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/model/custom_models.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/grid_utils.h"
#include "ground/values/text_basics.h"
#include "parcels/rules/bitmap_rotation.h"
#include "parcels/screens/images/image_print.h"
#include "parcels/screens/images/image_zoom.h"
#include "parcels/screens/images/scanner_options.h"
#include "platform/images/image_utils.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr const char* kChangeFileHint =
    "Please use Import Image, Acquire Image, or Paste button to change the file name for this map.";
constexpr const char* kImportFilter =
    "Images (*.jpg, *.bmp) (*.jpg *.jpeg *.bmp);;Word Documents (*.doc) (*.doc);;Excel Documents (*.xls) (*.xls);;"
    "Adobe Acrobat Document (*.pdf) (*.pdf);;Comma Separated Value (*.csv) (*.csv);;Rich Text File (*.rtf) (*.rtf);;"
    "Text File (*.txt) (*.txt);;All Files (*)";
constexpr const char* kAllFilesFilter = "All Files (*)";
constexpr const char* kExportFilter = "Bitmaps (*.bmp) (*.bmp)";
constexpr int kZoomStep = 20;
// Zoom Out stops here: a zoom of 0 or below shows nothing.
constexpr int kLowestZoom = 10;

// The secure column's check mark travels through Cell and SetCell as these texts; comparisons
// elsewhere rely on the exact spelling.
constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";

bool IsFile(const std::string& fileName) {
  // With an error code the test does not throw: a missing file, a folder or an unreachable path
  // simply gives false.
  std::error_code error;
  return std::filesystem::is_regular_file(fileName, error);
}

// CR and LF show as blanks in the grid.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// The lines' model: the texts edit only in edit mode, the secure check only
// when the user may view secured images.
class TImageLinesModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  // Both functions must be set before a view uses the model, since calling an empty one throws.
  // CreateGrid sets them ahead of setModel.
  std::function<bool()> Editing;
  std::function<bool()> SecureEditable;

  // These flags limit only what the user can do in the view. SetCell changes items directly and
  // works in view mode too.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid() || !Editing()) return flags;
    if (index.column() == TQorImageFrame::colIsSecure) return SecureEditable() ? flags | Qt::ItemIsUserCheckable : flags;
    return flags | Qt::ItemIsEditable;
  }
};

}  // namespace

QVariant CustomModelToVariant(TCustomModel* model) {
  // The pointer is stored as a plain number, so the item neither owns the object nor notices its
  // end. Null becomes an invalid variant, which reads back as null.
  return model ? QVariant::fromValue(reinterpret_cast<quintptr>(model)) : QVariant();
}

TCustomModel* VariantToCustomModel(const QVariant& value) {
  // The exact type is required, so a variant holding text or another kind of number is not taken
  // for a pointer.
  if (!value.isValid() || value.typeId() != QMetaType::fromType<quintptr>().id()) return nullptr;
  return reinterpret_cast<TCustomModel*>(value.value<quintptr>());
}

// The order matters: CreateActions adds to the grid menu that CreateGrid makes, the image page
// needs the tool bar that CreateActions makes, and EnableControls at the end needs both the grid
// helper and the actions.
TQorImageFrame::TQorImageFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("QorImageFrame"));
  CreateGrid();
  CreateActions();

  pcImage = new QTabWidget(this);
  pcImage->setObjectName(QStringLiteral("pcImage"));
  tsImage = new QWidget(pcImage);
  tsImage->setObjectName(QStringLiteral("tsImage"));
  pcImage->addTab(tsImage, QStringLiteral("Image"));
  auto* previewPane = new QWidget(tsImage);
  previewPane->setObjectName(QStringLiteral("pnlPreview"));
  previewPane->setAccessibleName(QStringLiteral("Preview Pane"));
  FPreview = new TImageZoom(previewPane);
  FPreview->SetScrollBar(true);
  memoMessage = new QPlainTextEdit(previewPane);
  memoMessage->setObjectName(QStringLiteral("memoMessage"));
  memoMessage->setReadOnly(true);
  memoMessage->hide();
  auto* previewLayout = new QGridLayout(previewPane);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(FPreview, 0, 0);
  // The memo shares the preview's grid cell and covers it when shown; ShowMessage raises it and
  // ClearPreview hides it again.
  previewLayout->addWidget(memoMessage, 0, 0);
  auto* imageLayout = new QVBoxLayout(tsImage);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->addWidget(tbImage);
  imageLayout->addWidget(previewPane, 1);
  CreateUserDefinedFields();

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(cxgvImages);
  splitter->addWidget(pcImage);
  splitter->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  // Dialogs, document opening and printing go through replaceable handlers, so a host can supply
  // its own. The callers test for an empty handler, and an empty file name means that the user
  // cancelled.
  OnChooseImportFile = [this] {
    // Preselects "All Files" in the dialog, although the image filter stands first in the list.
    QString filter = QString::fromLatin1(kAllFilesFilter);
    return ToLatin1(QFileDialog::getOpenFileName(this, QString(), QString(), QString::fromLatin1(kImportFilter), &filter));
  };
  OnChooseExportFile = [this] {
    return ToLatin1(QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromLatin1(kExportFilter)));
  };
  OnOpenDocument = [](const std::string& document) { TQorShellExecute::Open(document); };
  OnOpenFolder = [](const std::string& folder) { TQorShellExecute::Open(folder); };
  OnShowFullScreen = [this](const QImage& picture) {
    TQorImageFullScreenForm form(this);
    form.SetImageToDisplay(picture);
    form.exec();
  };
  OnPrintImage = [this](const QImage& picture, const std::string& mapName, bool stretch) {
    PrintImageReport(picture, mapName, stretch);
  };
  SetScannerDefaults();
  EnableControls(false);
}

TQorImageFrame::~TQorImageFrame() = default;

void TQorImageFrame::CreateGrid() {
  auto* model = new TImageLinesModel(0, ColumnCount, this);
  model->Editing = [this] { return FEditMode; };
  model->SecureEditable = [this] { return FEditMode && FCanViewSecuredImages; };
  FModel = model;
  const char* captions[ColumnCount] = {"Title", "Caption", "Secure", "FileName", "IsNew", "IsScan", "Data"};
  for (int column = 0; column < ColumnCount; ++column)
    FModel->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(captions[column]));
  cxgvImages = new TQorBandedTableView(this);
  cxgvImages->setObjectName(QStringLiteral("cxgvImages"));
  cxgvImages->setModel(FModel);
  cxgvImages->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgvImages->setSelectionMode(QAbstractItemView::SingleSelection);
  cxgvImages->verticalHeader()->hide();
  cxgvImages->horizontalHeader()->setStretchLastSection(false);
  cxgvImages->horizontalHeader()->setSectionResizeMode(colCaption, QHeaderView::Stretch);
  cxgvImages->setColumnWidth(colTitle, 200);
  cxgvImages->setColumnWidth(colIsSecure, 60);
  // The columns from the file name onward are the line's working data and are not shown to the
  // user.
  for (int column = colFileName; column < ColumnCount; ++column) cxgvImages->setColumnHidden(column, true);
  cxgvImages->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
  FGridUtils = std::make_unique<TQorDevExGridUtils>();
  FGridUtils->SetBandedTableView(cxgvImages);
  connect(cxgvImages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // While lines are filled or moved by code, the current row changes in passing; loading
            // a picture for each such step would be wasted or would show the wrong line.
            if (FFilling) return;
            RunHandlingErrors([&] { DisplayImageForItem(current.row()); });
            UpdateActions();
          });
  connect(FModel, &QStandardItemModel::itemChanged, this, [this] {
    if (!FFilling) UpdateActions();
  });
  connect(cxgvImages, &QAbstractItemView::doubleClicked, this, [this] {
    // In edit mode a double click opens the cell editor instead, so the picture is opened only in
    // view mode.
    if (!FEditMode) RunHandlingErrors([this] { DisplayImageOrAttachment(); });
  });
  pmGrid = new QMenu(this);
  cxgvImages->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxgvImages, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGrid->popup(cxgvImages->viewport()->mapToGlobal(at)); });
}

// The action is a child of the frame, which is how AcquireFromScanner finds it among the frame's
// children. Its command runs inside RunHandlingErrors, and the enabled states are worked out anew
// afterwards, as a command may change the focused line or its file.
QAction* TQorImageFrame::NewAction(const char* name, const char* caption, const char* hint,
                                   std::function<void()> run) {
  auto* action = new QAction(QString::fromLatin1(caption), this);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(QString::fromLatin1(hint));
  action->setStatusTip(QString::fromLatin1(hint));
  connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
    RunHandlingErrors(run);
    UpdateActions();
  });
  return action;
}

void TQorImageFrame::CreateActions() {
  actZoomIn = NewAction("actZoomIn", "Zoom In", "Zoom In", [this] { ZoomBy(kZoomStep); });
  actZoomOut = NewAction("actZoomOut", "Zoom Out", "Zoom Out", [this] { ZoomBy(-kZoomStep); });
  actBestFit = NewAction("actBestFit", "Best Fit", "Best Fit", [this] { BestFit(); });
  actFullSize = NewAction("actFullSize", "Full Size", "Full Size", [this] { FullSize(); });
  actCopy = NewAction("actCopy", "Copy", "Copy to clipboard", [this] { Copy(); });
  actPaste = NewAction("actPaste", "Paste", "Paste from clipboard", [this] { Paste(); });
  actImport = NewAction("actImport", "Import", "Import from file", [this] { Import(); });
  actExport = NewAction("actExport", "Export", "Export to file", [this] { Export(); });
  actImageNew = NewAction("actImageNew", "New", "New Image", [this] { ImageNew(); });
  actImageDelete = NewAction("actImageDelete", "Delete", "Delete Image", [this] { Delete(); });
  actAcquireImage = NewAction("actAcquireImage", "Acquire Image", "Acquire image from scanner", [this] { Acquire(); });
  actRotateClockwise = NewAction("actRotateClockwise", "Rotate Clockwise", "Rotate Clockwise", [this] { Rotate(true); });
  actRotateCounterClockwise = NewAction("actRotateCounterClockwise", "Rotate Counter Clockwise",
                                        "Rotate Counter Clockwise", [this] { Rotate(false); });
  actSelectScanner = NewAction("actSelectScanner", "Select Scanner", "Select Scanner", [this] { (void)SelectScanner(); });
  actFullScreen = NewAction("actFullScreen", "Full Screen", "Show Image Full Screen", [this] { FullScreen(); });
  actPrintImage = NewAction("actPrintImage", "Print Image", "Print Image", [this] { PrintImage(); });
  actProperties = NewAction("actProperties", "Properties", "Properties", [this] { ShowProperties(); });
  actOpenInExplorer = NewAction("actOpenInExplorer", "Open in explorer", "Open in explorer", [this] { OpenInExplorer(); });
  pmGrid->addAction(actProperties);
  pmGrid->addAction(actOpenInExplorer);

  // The tool bar in two rows, so that every command in words shows.
  tbImage = new QWidget(this);
  tbImage->setObjectName(QStringLiteral("tbImage"));
  auto* rows = new QVBoxLayout(tbImage);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto newRow = [&] {
    auto* row = new QToolBar(tbImage);
    row->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rows->addWidget(row);
    return row;
  };
  QToolBar* row = newRow();
  row->addAction(actImport);
  row->widgetForAction(actImport)->setToolTip(QStringLiteral("Open from file"));
  row->addAction(actExport);
  row->widgetForAction(actExport)->setToolTip(QStringLiteral("Save to file"));
  row->addAction(actImageDelete);
  row->addSeparator();
  for (QAction* action : {actZoomIn, actZoomOut, actBestFit, actFullSize}) row->addAction(action);
  row->addSeparator();
  row->addAction(actCopy);
  row->addAction(actPaste);
  row = newRow();
  row->addAction(actAcquireImage);
  row->addAction(actSelectScanner);
  row->addSeparator();
  row->addAction(actRotateClockwise);
  row->addAction(actRotateCounterClockwise);
  row->addSeparator();
  row->addAction(actPrintImage);
  row->addAction(actFullScreen);
}

void TQorImageFrame::CreateUserDefinedFields() {
  tsUserDefinedFields = new QWidget(pcImage);
  tsUserDefinedFields->setObjectName(QStringLiteral("tsUserDefinedFields"));
  pcImage->addTab(tsUserDefinedFields, QStringLiteral("User Defined Fields"));
  auto* layout = new QGridLayout(tsUserDefinedFields);
  const char* kinds[] = {"Alpha", "Numeric", "Date"};
  // Builds twelve fields in three column pairs, four rows each. Kind 0 with i = 3 gives the label
  // "Alpha #4:" and the editor cbUserAlpha4 in columns 0 and 1; kind 2 with i = 0 gives "Date #1:"
  // and edtUserDate1 in columns 4 and 5.
  for (int kind = 0; kind < 3; ++kind) {
    for (int i = 0; i < 4; ++i) {
      auto* label = new QLabel(QStringLiteral("%1 #%2:").arg(QString::fromLatin1(kinds[kind])).arg(i + 1),
                               tsUserDefinedFields);
      QWidget* editor = kind == 2 ? static_cast<QWidget*>(new TQORCalendarEdit(tsUserDefinedFields))
                                  : static_cast<QWidget*>(new QComboBox(tsUserDefinedFields));
      editor->setObjectName(QStringLiteral("%1%2%3")
                                .arg(kind == 2 ? QStringLiteral("edtUser") : QStringLiteral("cbUser"))
                                .arg(QString::fromLatin1(kinds[kind]))
                                .arg(i + 1));
      label->setBuddy(editor);
      layout->addWidget(label, i, kind * 2);
      layout->addWidget(editor, i, kind * 2 + 1);
    }
  }
  // The row below the four fields takes the spare height, so the fields stay together at the top.
  layout->setRowStretch(4, 1);
}

// --- lines -------------------------------------------------------------------

int TQorImageFrame::LineCount() const { return FModel->rowCount(); }

// Gives -1 when no line is current; callers test for that before they use the number.
int TQorImageFrame::FocusedLine() const {
  const QModelIndex current = cxgvImages->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TQorImageFrame::FocusLine(int line) {
  if (line < 0 || line >= LineCount()) return;
  cxgvImages->setCurrentIndex(FModel->index(line, colTitle));
}

// A missing item reads as empty text. The secure column is read from its check state, and an item
// that has had no state set gives "" rather than "False".
std::string TQorImageFrame::Cell(int line, int column) const {
  const QStandardItem* item = FModel->item(line, column);
  if (!item) return "";
  if (column == colIsSecure) {
    const QVariant state = item->data(Qt::CheckStateRole);
    return state.isValid() ? (state.toInt() == Qt::Checked ? kTrue : kFalse) : "";
  }
  return ToLatin1(item->text());
}

void TQorImageFrame::SetCell(int line, int column, const std::string& value) {
  QStandardItem* item = FModel->item(line, column);
  if (!item) {
    item = new QStandardItem;
    FModel->setItem(line, column, item);
  }
  if (column == colIsSecure) {
    // Any value other than "True" clears the check mark.
    item->setData(value == kTrue ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    return;
  }
  item->setText(ToQString(value));
}

// Gives null for a line without an object, such as a row titled "n/a". The grid does not own the
// object.
TCustomModel* TQorImageFrame::LineObject(int line) const {
  const QStandardItem* item = FModel->item(line, colData);
  return item ? VariantToCustomModel(item->data(Qt::UserRole)) : nullptr;
}

void TQorImageFrame::SetLineObject(int line, TCustomModel* object) {
  // Makes sure that the item exists, as the next line uses it without a test.
  SetCell(line, colData, "");
  FModel->item(line, colData)->setData(CustomModelToVariant(object), Qt::UserRole);
}

int TQorImageFrame::AppendLine() {
  QList<QStandardItem*> items;
  // Each column gets an item at once, so the new line can be read and written like a filled one.
  for (int column = 0; column < ColumnCount; ++column) items << new QStandardItem;
  FModel->appendRow(items);
  return LineCount() - 1;
}

void TQorImageFrame::FillLine(int line, TCustomModel* object) {
  // A row titled "n/a" is an empty line: it names no file to show.
  if (GetTitleFromObject(object) == "n/a") return;
  SetCell(line, colTitle, OneLine(GetTitleFromObject(object)));
  SetCell(line, colCaption, OneLine(GetCaptionFromObject(object)));
  const bool secure = GetIsSecureFromObject(object);
  // The cell holds the full path, while the object may hold a relative one. UpdateData expands the
  // object's name in the same way before it compares the two.
  SetCell(line, colFileName, GetFullPathForImageFileName(GetFilenameFromObject(object), secure));
  // "y" and "n" are the marks: the first tells whether the line was added in this edit, the second
  // whether its file was saved from a scan or a paste.
  SetCell(line, colIsNew, "n");
  SetCell(line, colIsScan, "n");
  SetLineObject(line, object);
  SetCell(line, colIsSecure, secure ? kTrue : kFalse);
}

const QImage& TQorImageFrame::PreviewPicture() const { return FPreview->Picture(); }

bool TQorImageFrame::EditMode() const { return FEditMode; }

bool TQorImageFrame::FocusedLineIsImage() const {
  const int line = FocusedLine();
  return line >= 0 && TQorImageUtils::IsImage(Trim(Cell(line, colFileName)));
}

// --- host --------------------------------------------------------------------

void TQorImageFrame::DisplayData(TCustomModels* objects) {
  // Null leaves the lines and the preview as they are; an empty list clears them.
  if (!objects) return;
  FFilling = true;
  FModel->setRowCount(0);
  for (int i = 0; i < objects->Count(); ++i) FillLine(AppendLine(), objects->GetItem(i));
  RestorePositionAfterSave();
  if (LineCount() > 0 && FocusedLine() < 0) FocusLine(0);
  FFilling = false;
  if (LineCount() == 0) {
    ClearPreview();
  } else {
    // The focus moved silently under FFilling, so the picture and the user defined fields are
    // loaded here, once for the final line.
    DisplayImageForItem(FocusedLine());
    DisplayUDFsForItem(FocusedLine());
  }
  UpdateActions();
}

void TQorImageFrame::New() {
  FModel->setRowCount(0);
  EnableControls(true);
  ClearPreview();
}

void TQorImageFrame::Edit() {
  EnableControls(true);
  // From now on the preview follows the cells instead of the stored objects, so the line is shown
  // again after the mode has changed.
  DisplayImageForItem(FocusedLine());
}

void TQorImageFrame::Cancel() {
  // Keeps the line number for the next DisplayData. The lines themselves are not reset here; they
  // show the stored values again once the host fills them anew.
  SavePosition();
  EnableControls(false);
}

void TQorImageFrame::FocusFirstControl() {
  if (cxgvImages->isVisible() && cxgvImages->isEnabled()) cxgvImages->setFocus();
}

void TQorImageFrame::SetCanViewSecuredImages(bool allowed) { FCanViewSecuredImages = allowed; }

bool TQorImageFrame::GetSelectedFileName(std::string& path) const {
  const int line = FocusedLine();
  if (line < 0) return false;
  // The path and name hooks are not const, though this query is; the cast lets it call them.
  auto* self = const_cast<TQorImageFrame*>(this);
  TCustomModel* object = LineObject(line);
  // A line with an object reports the stored file, not one newly chosen in this edit; only a line
  // without an object reports its cell. The answer is true for any focused line, even if the path
  // is empty.
  path = object ? self->GetFullPathForImageFileName(self->GetFilenameFromObject(object),
                                                    self->GetIsSecureFromObject(object))
                : Trim(Cell(line, colFileName));
  return true;
}

void TQorImageFrame::EnableControls(bool editing) {
  FEditMode = editing;
  FGridUtils->SetEditMode(editing);
  UpdateActions();
}

void TQorImageFrame::SavePosition() { FSavedLine = FocusedLine(); }

void TQorImageFrame::RestorePositionAfterSave() {
  if (FSavedLine >= 0 && FSavedLine < LineCount()) FocusLine(FSavedLine);
}

void TQorImageFrame::NewRecord() {
  const int line = AppendLine();
  // The object is attached before the line gets the focus, so the line is complete when it becomes
  // current. The preview handler is silenced, as the line has no file yet.
  CreateNewImageBOForItem(line);
  FFilling = true;
  FocusLine(line);
  FFilling = false;
  ClearPreview();
}

void TQorImageFrame::CreateNewImageBOForItem(int line) {
  if (line < 0) return;
  // The host's override must return an object for the line; it is checked before any mark is set.
  TCustomModel* object = AddNewBO(line);
  if (!object) throw std::logic_error("must override AddNewBO and create a business object to return");
  SetCell(line, colIsNew, "y");
  SetCell(line, colIsSecure, kFalse);
  SetLineObject(line, object);
}

std::string TQorImageFrame::GetFullPathForImageFileName(const std::string& fileName, bool secure) {
  // An empty or absolute name comes back unchanged. A relative one is appended directly, so the
  // folder must end in a separator: "C:\Maps\" and "a.jpg" give "C:\Maps\a.jpg".
  if (fileName.empty() || !TQorImageUtils::IsRelativePath(fileName)) return fileName;
  return (secure ? GetDefaultSecuredImagePath() : GetDefaultImagePath()) + fileName;
}

std::unique_ptr<TQorImageUtils> TQorImageFrame::NewImageUtils() {
  auto utils = std::make_unique<TQorImageUtils>(GetDefaultImagePath(), GetDefaultSecuredImagePath());
  ConfigureImageUtils(*utils);
  return utils;
}

// --- preview -----------------------------------------------------------------

void TQorImageFrame::ClearPreview() {
  FPreview->SetPicture(QImage());
  memoMessage->clear();
  memoMessage->hide();
  memoMessage->lower();
}

void TQorImageFrame::ShowMessage(const std::string& text) {
  memoMessage->clear();
  memoMessage->setPlainText(ToQString(text));
  memoMessage->show();
  memoMessage->raise();
}

void TQorImageFrame::DisplayImageForItem(int line) {
  ClearPreview();
  if (line < 0 || line >= LineCount()) return;
  std::string path;
  bool secure = false;
  // While editing, the cells count, since an imported or scanned file is not yet known to the
  // object. In view mode the object's stored name and secure flag count.
  if (FEditMode) {
    path = Cell(line, colFileName);
    secure = Cell(line, colIsSecure) == kTrue;
  } else {
    // An empty line (a row titled "n/a") shows nothing.
    TCustomModel* object = LineObject(line);
    if (!object) return;
    secure = GetIsSecureFromObject(object);
    path = GetFullPathForImageFileName(GetFilenameFromObject(object), secure);
  }
  path = Trim(path);
  // Attachments such as a PDF leave the preview empty; they are opened through
  // DisplayImageOrAttachment.
  if (path.empty() || ExtractFileName(path) == "n/a" || !TQorImageUtils::IsImage(path)) return;
  try {
    LoadImageFromFile(path, secure);
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

// A failed load does not reach the caller as an exception: its text appears in the preview area
// with a hint on how to choose another file.
void TQorImageFrame::LoadImageFromFile(const std::string& fileName, bool secure) {
  try {
    // Upper-casing makes "map.jpg" and "MAP.Jpg" count alike as JPEG.
    const std::string extension = UpperCase(ExtractFileExt(fileName));
    const bool jpeg = extension == ".JPG" || extension == ".JPEG";
    if (!IsFile(fileName)) throw EQorFileError("Cannot open file \"" + fileName + "\". No such file or directory");
    // An empty format leaves it to the reader to find out the type.
    QImageReader reader(ToQString(fileName), jpeg ? QByteArray("jpeg") : QByteArray());
    QImage picture = reader.read();
    if (picture.isNull()) throw EQorFileError(ToLatin1(reader.errorString()));
    FPreview->SetPicture(picture);
    FullSize();
    memoMessage->hide();
    memoMessage->lower();
  } catch (const std::exception& error) {
    std::string text = error.what();
    const std::string upper = UpperCase(text);
    if (upper.find("JPEG ERROR #53") != std::string::npos) {
      text = "Not enough memory to load this image.";
    } else if (secure && upper.find("CANNOT OPEN FILE") != std::string::npos) {
      // The secured folder is not shown.
      text = "Cannot open file " + ExtractFileName(fileName) + ".  The system cannot find the file specified";
    }
    ShowMessage(text + "\n\n" + kChangeFileHint);
  }
}

// --- actions -----------------------------------------------------------------

void TQorImageFrame::UpdateActions() {
  const bool editing = FEditMode;
  // Editing and the kind of the focused line together decide the states: adding, removing and
  // scanning need edit mode, zooming needs an image line, and copying, exporting, pasting and
  // rotating need both. Printing needs an image and, unless PrintInViewMode is set, edit mode as
  // well.
  const bool imageLine = FocusedLineIsImage();
  for (QAction* action : {actImageNew, actImageDelete, actImport}) action->setEnabled(editing);
  for (QAction* action : {actAcquireImage, actSelectScanner}) action->setEnabled(editing);
  for (QAction* action : {actZoomIn, actZoomOut, actBestFit, actFullSize}) action->setEnabled(imageLine);
  for (QAction* action : {actCopy, actExport, actPaste, actRotateClockwise, actRotateCounterClockwise})
    action->setEnabled(editing && imageLine);
  actPrintImage->setEnabled(imageLine && (PrintInViewMode || editing));
  // The same button shows a picture full screen or opens an attachment, so its hint follows the
  // focused line.
  actFullScreen->setToolTip(QString::fromLatin1(imageLine ? "Show Image Full Screen" : "Open Attachment"));
  actImageDelete->setToolTip(QString::fromLatin1(imageLine ? "Delete Image" : "Remove Attachment"));
}

void TQorImageFrame::ZoomBy(int step) {
  // From 100 one step out gives 80. From 20 the sum would be 0 and the limit makes it 10; the next
  // step in then gives 30.
  FPreview->SetZoom(std::max(kLowestZoom, FPreview->Zoom() + step));
}

void TQorImageFrame::BestFit() {
  if (!PreviewPicture().isNull()) FPreview->Fit();
}

void TQorImageFrame::FullSize() {
  FPreview->SetAutoFit(false);
  FPreview->SetZoom(100);
}

void TQorImageFrame::ImageNew() {
  const int last = LineCount() - 1;
  // A last line without a file name is used again, so repeated calls do not pile up blank lines.
  if (last >= 0 && Trim(Cell(last, colFileName)).empty()) {
    FocusLine(last);
    return;
  }
  NewRecord();
}

void TQorImageFrame::Import() {
  // The line exists before the file is chosen. If the dialog is cancelled it stays blank, and
  // RemoveBlanks takes it out on saving.
  ImageNew();
  const std::string fileName = OnChooseImportFile ? OnChooseImportFile() : std::string();
  if (fileName.empty()) return;
  // Checked before the preview and the cells change, so an exception for a refused type leaves the
  // line as it was.
  TQorImageUtils::ValidateAttachmentType(fileName);
  if (TQorImageUtils::IsImage(fileName)) LoadImageFromFile(fileName, false);
  AssignImageFileName(fileName);
}

// Points the focused line at the file, adding a line if none has the focus. The line keeps its
// object and its new mark, but its caption is emptied and its secure and scan marks are reset.
void TQorImageFrame::AssignImageFileName(const std::string& fileName) {
  int line = FocusedLine();
  if (line < 0) {
    NewRecord();
    line = FocusedLine();
  }
  if (line < 0) throw std::logic_error("Focused Row Index is less than zero");
  FFilling = true;
  // Read before the row may be removed, because the pointer is stored in one of the row's items
  // and would be lost with them.
  TCustomModel* object = LineObject(line);
  if (Trim(Cell(line, colTitle)).empty()) {
    // The line moves to the end, keeping its new mark.
    const std::string isNew = Cell(line, colIsNew);
    FModel->removeRow(line);
    line = AppendLine();
    SetCell(line, colIsNew, isNew);
  }
  SetCell(line, colTitle, ExtractFileName(fileName));
  SetCell(line, colCaption, "");
  SetCell(line, colIsSecure, kFalse);
  // The full path is kept here; UpdateData decides whether the object gets it whole or relative to
  // the image folder.
  SetCell(line, colFileName, fileName);
  SetCell(line, colIsScan, "n");
  SetLineObject(line, object);
  FocusLine(line);
  FFilling = false;
}

void TQorImageFrame::SetScannerDefaults() { FScanner = TQorScannerOptionsDialogForm::GetScannerChoice(); }

void TQorImageFrame::Acquire() {
  ImageNew();
  // A source number below 0 means that no scanner is chosen. An accepted dialog can still leave it
  // so, which is why it is tested again before scanning.
  if (FScanner.SourceId < 0 && !SelectScanner()) return;
  if (FScanner.SourceId < 0) return;
  QImage picture;
  TQorScanner::TResult result = AcquireFromScanner(picture);
  // The stored scanner is no longer listed: it is chosen again first.
  if (result == TQorScanner::NoSuchSource) {
    if (!SelectScanner() || FScanner.SourceId < 0) return;
    // Tried once more only; if the newly chosen scanner is not found either, no picture is taken
    // over.
    result = AcquireFromScanner(picture);
  }
  // The screen may have left edit mode beside a scanner dialog that is not modal.
  if (result == TQorScanner::Acquired && FEditMode) AcquiredImage(picture);
}

TQorScanner::TResult TQorImageFrame::AcquireFromScanner(QImage& picture) {
  // The page is read with events processed: no command may start meanwhile.
  for (QAction* command : findChildren<QAction*>()) command->setEnabled(false);
  const TQorScanner::TResult result = TQorScanner().Acquire(FScanner, picture, this);
  UpdateActions();
  return result;
}

bool TQorImageFrame::SelectScanner() {
  TQorScannerOptionsDialogForm dialog(this);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The dialog's choice is not read from the dialog object but loaded again from the scanner
  // options.
  SetScannerDefaults();
  return true;
}

void TQorImageFrame::AcquiredImage(const QImage& picture) {
  FPreview->SetPicture(picture);
  std::unique_ptr<TQorImageUtils> utils = NewImageUtils();
  std::string relative;
  try {
    // The picture is written to a file at once, before the line is touched. If that fails, the
    // preview is cleared, the error goes on and the line keeps its former file.
    utils->AutosaveImage(picture, false, relative);
  } catch (...) {
    ClearPreview();
    throw;
  }
  AssignImageFileName(utils->LastSavedFile());
  // Has to come after AssignImageFileName, which sets the scan mark to "n" and may move the line
  // to the end.
  SetCell(FocusedLine(), colIsScan, "y");
}

void TQorImageFrame::Paste() {
  const int line = FocusedLine();
  if (line < 0) return;
  const QImage picture = QApplication::clipboard()->image();
  if (picture.isNull()) return;
  // The preview takes the picture first, because SaveImageToFile writes what the preview holds.
  FPreview->SetPicture(picture);
  const std::string fileName = Trim(Cell(line, colFileName));
  if (!fileName.empty()) {
    // A line that already names a file has that file overwritten at once, not on UpdateData, and
    // its cells stay as they are.
    SaveImageToFile(fileName);
    return;
  }
  // The saved file is named by its full path and counts as acquired: Save
  // stores it relative to the image folder without copying it again.
  std::unique_ptr<TQorImageUtils> utils = NewImageUtils();
  std::string relative;
  utils->AutosaveImage(picture, true, relative);
  SetCell(line, colFileName, utils->LastSavedFile());
  SetCell(line, colIsScan, "y");
}

void TQorImageFrame::Copy() {
  if (!PreviewPicture().isNull()) QApplication::clipboard()->setImage(PreviewPicture());
}

void TQorImageFrame::Export() {
  const std::string fileName = OnChooseExportFile ? OnChooseExportFile() : std::string();
  if (!fileName.empty()) SaveImageToFile(fileName);
}

void TQorImageFrame::SaveImageToFile(const std::string& fileName) {
  const std::string extension = ExtractFileExt(fileName);
  const bool jpeg = extension == ".jpg" || extension == ".jpeg";
  QImageWriter writer(ToQString(fileName), jpeg ? QByteArray("jpeg") : QByteArray("bmp"));
  // Writes the picture in the preview, not a copy of the line's file, so a rotation made before is
  // included.
  if (!writer.write(PreviewPicture()))
    throw EQorFileError("Unable to save the picture as \"" + fileName + "\". " + ToLatin1(writer.errorString()));
}

void TQorImageFrame::Rotate(bool clockwise) {
  if (PreviewPicture().isNull()) return;
  // Turns a copy and gives it to the preview; the line's file is not written here. Copy, Export,
  // full screen and printing then use the turned picture.
  QImage turned = PreviewPicture();
  if (clockwise) {
    RotateBitmap90DegreesClockwise(turned);
  } else {
    RotateBitmap90DegreesCounterClockwise(turned);
  }
  FPreview->SetPicture(turned);
}

void TQorImageFrame::Delete() {
  const int line = FocusedLine();
  TCustomModel* object = line >= 0 ? LineObject(line) : nullptr;
  // A line without an object, such as a row titled "n/a", cannot be deleted here.
  if (!object) return;
  // Called ahead of the question, so an exception from the hook stops the deletion before the user
  // is asked.
  BeforeDelete(object);
  if (MsgDlg("Delete image " + Cell(line, colCaption) + "?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  // A line of this edit leaves its row to RemoveBlankModels.
  if (Cell(line, colIsNew) != "y") DoDelete(object);
  FFilling = true;
  FModel->removeRow(line);
  FocusLine(0);
  FFilling = false;
  if (LineCount() == 0) {
    ClearPreview();
  } else {
    DisplayImageForItem(0);
  }
}

void TQorImageFrame::FullScreen() { DisplayImageOrAttachment(); }

// Serves both the full screen command and a double click in view mode. An image line hands over
// the preview picture, including a rotation; any other line has its file opened as a document.
void TQorImageFrame::DisplayImageOrAttachment() {
  const int line = FocusedLine();
  if (line < 0) return;
  if (FocusedLineIsImage()) {
    if (OnShowFullScreen) OnShowFullScreen(PreviewPicture());
    return;
  }
  const std::string fileName = Trim(Cell(line, colFileName));
  if (fileName.empty()) return;
  // A linked row may name a program: it is never started.
  TQorImageUtils::ValidateAttachmentType(fileName);
  if (OnOpenDocument) OnOpenDocument(fileName);
}

void TQorImageFrame::ShowProperties() {
  std::string fileName;
  if (!GetSelectedFileName(fileName)) return;
  MsgDlg("File Name: " + fileName, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void TQorImageFrame::OpenInExplorer() {
  std::string fileName;
  if (!GetSelectedFileName(fileName)) return;
  // Checked first, so a missing file gives a message instead of opening a folder without it.
  if (!IsFile(fileName)) {
    MsgDlg("File '" + fileName + "' was not found.", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  if (OnOpenFolder) OnOpenFolder(ExtractFilePath(fileName));
}

void TQorImageFrame::PrintImage() {
  if (PreviewPicture().isNull()) return;
  QImage picture = PreviewPicture();
  TQorImagePrintDialogForm dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only the local copy is turned for landscape; the preview keeps its position.
  if (dialog.Landscape()) RotateBitmap90DegreesCounterClockwise(picture);
  const int line = FocusedLine();
  if (OnPrintImage) OnPrintImage(picture, line >= 0 ? Cell(line, colCaption) : std::string(), dialog.Stretch());
}

// --- save --------------------------------------------------------------------

void TQorImageFrame::RemoveBlanks() {
  for (int line = LineCount() - 1; line >= 0; --line) {
    // Caption and file name decide; a line with only a title still counts as blank. A row titled
    // "n/a" has no object, so only its grid line goes and its record is kept.
    if (!Trim(Cell(line, colCaption)).empty() || !Trim(Cell(line, colFileName)).empty()) continue;
    if (TCustomModel* object = LineObject(line)) DoDelete(object);
    FModel->removeRow(line);
  }
}

void TQorImageFrame::DetermineFileName(const std::string& fileName, bool acquired, bool, bool secure,
                                       std::string& name) {
  name = fileName;
  // Only a scanned or pasted file that is not secured is made relative to the image folder. An
  // imported or secured one keeps the name from the cell.
  if (secure || !acquired) return;
  TQorImageUtils utils(GetDefaultImagePath(), GetDefaultSecuredImagePath());
  name = utils.FileNameWithoutDefaultImagePath(fileName);
}

bool TQorImageFrame::ShouldCopyToNetwork(bool acquired, bool isNew, bool secure) {
  // The condition reads as (not acquired or secure) ? isNew : false. An acquired open file gives
  // false, as it is already in the image folder; an acquired secured file gives true only on a new
  // line.
  return !acquired || secure ? isNew : false;
}

void TQorImageFrame::UpdateData() {
  // The order counts: the open cell is committed, blank lines go, the rows are validated, and only
  // then are the cells copied into the objects. An exception on the way leaves the frame in edit
  // mode, as EnableControls comes last.
  BeforeSave();
  // A cell still being typed in counts: its editor commits as it loses the focus.
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != cxgvImages && cxgvImages->isAncestorOf(focus)) cxgvImages->setFocus();
  FFilling = true;
  RemoveBlanks();
  FFilling = false;
  ValidateRows();
  SavePosition();
  // Done after the blank lines are gone, so the focused line is one that is being saved.
  if (FocusedLine() >= 0) UpdateUDFFromObject(LineObject(FocusedLine()));
  for (int line = 0; line < LineCount(); ++line) {
    ValidateRow(line);
    TCustomModel* object = LineObject(line);
    if (!object) {
      SetCell(line, colIsNew, "y");
      object = AddNewBO(line);
      if (!object) throw std::logic_error("must override AddNewBO and create a business object to return");
      SetLineObject(line, object);
    }
    const bool acquired = Cell(line, colIsScan) == "y";
    const bool secure = Cell(line, colIsSecure) == kTrue;
    const bool isNew = Cell(line, colIsNew) == "y";
    const std::string fileName = Cell(line, colFileName);
    // Read before SetIsSecureFromObject overwrites it, since the old flag is needed both to detect
    // a change and to expand the stored name with the right folder.
    const bool storedSecure = GetIsSecureFromObject(object);
    // With the folder "C:\Maps\", a stored "a.jpg" and a cell "C:\Maps\a.jpg" are the same file,
    // so the name is not set again. Changing the secure mark counts as a change even if the path
    // is the same.
    const bool changed = isNew || storedSecure != secure ||
                         GetFullPathForImageFileName(GetFilenameFromObject(object), storedSecure) != fileName;
    SetTitleFromObject(object, Cell(line, colTitle));
    SetCaptionFromObject(object, Cell(line, colCaption));
    SetIsSecureFromObject(object, secure);
    std::string name;
    DetermineFileName(fileName, acquired, isNew, secure, name);
    // For a file that was not acquired the last argument is true, also on an existing line:
    // reaching this point means that its file or secure mark changed. ShouldCopyToNetwork would
    // answer false there, so it is asked only for acquired files.
    if (changed) SetFilenameFromObject(object, name, acquired ? ShouldCopyToNetwork(acquired, isNew, secure) : true);
  }
  // Follows the loop, as lines added and deleted within this edit have left their objects behind
  // for this step.
  RemoveBlankModels();
  EnableControls(false);
}
