/*
 * Exercises the parcel image frame end to end: listing, preview, zoom, import, paste, scanning,
 * saving, moving files and printing. The fixtures seed image rows, real files in a temporary
 * folder and options, then replace file choice, message boxes and scanner with controllable ones.
 * Edits live in the frame's lines until Save stores the rows and settles the files, or Cancel
 * discards both, so tests compare the database with the folders. Handlers for dialogs and queued
 * answers must be in place before the action that needs them, since a modal dialog blocks until it
 * closes.
 */
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/list_view.h"
#include "parcels/rules/parcel_image.h"
#include "parcels/screens/images/image_print.h"
#include "parcels/screens/images/image_zoom.h"
#include "parcels/screens/images/parcel_images_frame.h"
#include "parcels/screens/images/scanner_options.h"
#include "parcels/screens/images/scanner_settings_dialog.h"
#include "platform/report/page.h"
#include "platform/scanning/sane_scanner.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/report/preview_window.h"

namespace {

namespace fs = std::filesystem;
using Frame = TQorImageFrame;

// Parcel "12/34" with a map (1.jpg), a row titled "n/a" and a secure row
// whose file (7.jpg) is missing; image folders in a temporary folder.
class ParcelImagesFrameTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    RegisterParcelImageRowClass(Store());
    // The folder of parcel 12/34 is 1234: the slash is left out, as it would otherwise split the
    // folder in two.
    fs::create_directories(Public() + "parcels/1234");
    fs::create_directories(Secured());
    fs::create_directories(Incoming());
    Option("SYS.IMAGE_PATH", Public());
    Option("SYS.SECURED.IMAGE.PATH", Secured());
    Option("SYS.IMAGE_COPYMODE", "C");
    Option("SYS.DOC_COPYMODE", "C");
    Picture(120, 80, Qt::darkCyan).save(QString::fromStdString(Public() + "parcels/1234/1.jpg"));
    // The file name is stored with backslashes, while the file lies under forward slashes, so
    // showing it depends on the frame's conversion.
    AddImage(1, "Map", "North half", "parcels\\1234\\1.jpg", "N");
    AddImage(2, "n/a", "", "n/a", "N");
    AddImage(3, "Secret", "Deed", "parcels/1234/7.jpg", "Y");
    // New rows draw their keys from 100 on and cannot collide with the seeded keys 1 to 3.
    Commit("alter sequence jx_parcelimages_id restart with 100");
  }
  // The frame goes first, while the database, the dialogs and the temporary folder it uses still
  // exist.
  void TearDown() override {
    FFrame.reset();
    SetDialogService(FPreviousDialogs);
    ParcelRulesTest::TearDown();
  }

  // Writes the option whether or not it has a row yet, then tells the cached options table, which
  // would otherwise go on answering with the old value.
  void Option(const std::string& name, const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + name + "', '" + value +
           "') matching (OPTIONNAME)");
    gCachedSysOptionsTable.SysOptionsTableChanged();
  }
  void AddImage(int id, const std::string& title, const std::string& caption, const std::string& file,
                const std::string& secure) {
    Commit(
        "insert into PARCELIMAGES (PARCELIMAGEID, PARCELNBR, IMAGETITLE, IMAGECAPTION, IMAGEFILENAME,"
        " LASTEDITDATE, LASTEDITUSER, ISSECUREYN) values (" +
        std::to_string(id) + ", '12/34', '" + title + "', '" + caption + "', '" + file +
        "', current_timestamp, 'U', '" + secure + "')");
  }
  static QImage Picture(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
  }
  std::string Public() const { return FFolder / "public/"; }
  std::string Secured() const { return FFolder / "secured/"; }
  std::string Incoming() const { return FFolder / "incoming/"; }
  // Writes a small JPEG when the name counts as an image and plain text otherwise, and returns the
  // full path, ready to be used as the import choice.
  std::string IncomingFile(const std::string& name) const {
    const std::string fileName = Incoming() + name;
    if (TQorImageUtils::IsImage(name)) {
      Picture(40, 30, Qt::yellow).save(QString::fromStdString(fileName), "JPEG");
    } else {
      WriteTextFile(fileName, "text of " + name);
    }
    return fileName;
  }

  // The frame on parcel 12/34, shown; the import dialog answers the file given.
  TVNSParcelImagesFrame& Shown(bool canViewSecured = true) {
    FFrame = std::make_unique<TVNSParcelImagesFrame>();
    FFrame->resize(700, 500);
    FFrame->SetCanViewSecuredImages(canViewSecured);
    FFrame->ParcelNbr = "12/34";
    FFrame->OnChooseImportFile = [this] { return FImportFile; };
    FFrame->show();
    FFrame->DisplayData();
    QApplication::processEvents();
    return *FFrame;
  }
  // Empty when the row does not exist, which lets a test tell a deleted row from a blank column.
  std::optional<std::string> Stored(int id, const std::string& column) {
    return Lookup("select " + column + " from PARCELIMAGES where PARCELIMAGEID = " + std::to_string(id));
  }
  int Rows() { return std::stoi(*Lookup("select count(*) from PARCELIMAGES")); }
  // The line titled Title; -1 when none.
  static int LineTitled(const Frame& frame, const std::string& title) {
    for (int line = 0; line < frame.LineCount(); ++line)
      if (frame.Cell(line, Frame::colTitle) == title) return line;
    return -1;
  }
  // Lists image files only, as paths relative to the folder. They are sorted because a directory
  // is walked in no particular order.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && TQorImageUtils::IsImage(entry.path().string()))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The dialogs and the folder are declared before the frame, so they outlive it even if it is
  // left to the destructor.
  TScriptedDialogService Dialogs;
  TempFolder FFolder;
  std::unique_ptr<TVNSParcelImagesFrame> FFrame;
  std::string FImportFile;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};

TEST_F(ParcelImagesFrameTest, ShowsTheRowsARowTitledNaAsAnEmptyLineAndHidesTheSecuredFolder) {
  Frame& frame = Shown();
  ASSERT_EQ(frame.LineCount(), 3);
  // The first line's map shows at full size, "\" read as "/".
  EXPECT_EQ(frame.Cell(0, Frame::colFileName), Public() + "parcels/1234/1.jpg");
  EXPECT_EQ(frame.PreviewPicture().size(), QSize(120, 80));
  EXPECT_EQ(frame.Preview()->Zoom(), 100);
  EXPECT_FALSE(frame.memoMessage->isVisible());
  SaveScreenshot(&frame, "parcel_images_view");
  // "n/a": an empty line without a row, nothing loaded, no message.
  const int empty = 1;
  EXPECT_EQ(frame.Cell(empty, Frame::colTitle), "");
  EXPECT_EQ(frame.LineObject(empty), nullptr);
  frame.FocusLine(empty);
  EXPECT_TRUE(frame.PreviewPicture().isNull());
  EXPECT_FALSE(frame.memoMessage->isVisible());
  // A missing secure image names its file without the secured folder.
  frame.FocusLine(LineTitled(frame, "Secret"));
  EXPECT_TRUE(frame.memoMessage->isVisible());
  EXPECT_EQ(frame.memoMessage->toPlainText().toStdString(),
            "Cannot open file 7.jpg.  The system cannot find the file specified\n\n"
            "Please use Import Image, Acquire Image, or Paste button to change the file name for this map.");

  // Properties and Open in explorer name the focused line's file.
  std::vector<std::string> folders;
  frame.OnOpenFolder = [&](const std::string& folder) { folders.push_back(folder); };
  frame.FocusLine(0);
  Dialogs.QueueMessageAnswer(mrOk);
  frame.ShowProperties();
  EXPECT_EQ(Dialogs.Messages().back().Message, "File Name: " + Public() + "parcels/1234/1.jpg");
  frame.OpenInExplorer();
  // The folder is handed over with its trailing slash and without the file name.
  EXPECT_EQ(folders, std::vector<std::string>{Public() + "parcels/1234/"});
  frame.FocusLine(LineTitled(frame, "Secret"));
  Dialogs.QueueMessageAnswer(mrOk);
  frame.OpenInExplorer();
  EXPECT_EQ(Dialogs.Messages().back().Message, "File '" + Secured() + "parcels/1234/7.jpg' was not found.");
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtError);
  // Still the one folder from the first line: a missing file brings the error and opens nothing.
  EXPECT_EQ(folders.size(), 1u);
  // The parcel number reaches the query as a value, whatever it holds.
  FFrame->ParcelNbr = "12/34' or '1' = '1";
  FFrame->DisplayData();
  EXPECT_EQ(frame.LineCount(), 0);

  // Without the right, only public rows show and Secure cannot be ticked.
  Frame& limited = Shown(false);
  EXPECT_EQ(limited.LineCount(), 2);
  EXPECT_EQ(LineTitled(limited, "Secret"), -1);
  // The flags are read in edit mode, so that an untickable Secure box is due to the missing right
  // and not to the frame being read only. The title next to it is editable.
  limited.Edit();
  const QAbstractItemModel* model = limited.cxgvImages->model();
  EXPECT_FALSE(model->flags(model->index(0, Frame::colIsSecure)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(model->flags(model->index(0, Frame::colTitle)) & Qt::ItemIsEditable);
  limited.Cancel();
}

TEST_F(ParcelImagesFrameTest, ZoomStepsByTwentyFromTheCurrentZoomAndStopsAtTen) {
  Frame& frame = Shown();
  frame.actZoomIn->trigger();
  EXPECT_EQ(frame.Preview()->Zoom(), 120);
  frame.actBestFit->trigger();
  // The fitted zoom depends on the size of the preview area, so it is read and not assumed; the
  // steps below are measured from it.
  const int fitted = frame.Preview()->Zoom();
  EXPECT_NE(fitted, 120);
  frame.actZoomIn->trigger();
  EXPECT_EQ(frame.Preview()->Zoom(), fitted + 20);
  frame.actZoomOut->trigger();
  EXPECT_EQ(frame.Preview()->Zoom(), fitted);
  // Forty steps would take off 800 in total, far more than is there, so the zoom ends at its lower
  // limit of 10.
  for (int i = 0; i < 40; ++i) frame.actZoomOut->trigger();
  EXPECT_EQ(frame.Preview()->Zoom(), 10);
  frame.actFullSize->trigger();
  EXPECT_EQ(frame.Preview()->Zoom(), 100);
}

TEST_F(ParcelImagesFrameTest, ImportTellsPicturesFromDocumentsAndRefusesPrograms) {
  Frame& frame = Shown();
  frame.Edit();
  struct Case {
    const char* file;
    bool picture;
  };
  // The ending decides: .jpg is a picture with preview and zoom, while .jpeg is handled as an
  // attached document just like .txt.
  const Case accepted[] = {{"notes.txt", false}, {"photo.jpeg", false}, {"plan.jpg", true}};
  for (const Case& c : accepted) {
    FImportFile = IncomingFile(c.file);
    frame.Import();
    // Called directly so that the enabled states and hints match the newly imported line before
    // they are read.
    frame.UpdateActions();
    const int line = frame.FocusedLine();
    EXPECT_EQ(frame.Cell(line, Frame::colFileName), FImportFile) << c.file;
    EXPECT_EQ(frame.Cell(line, Frame::colTitle), c.file) << c.file;
    EXPECT_EQ(frame.Cell(line, Frame::colIsNew), "y") << c.file;
    EXPECT_EQ(!frame.PreviewPicture().isNull(), c.picture) << c.file;
    EXPECT_EQ(frame.actZoomIn->isEnabled(), c.picture) << c.file;
    EXPECT_EQ(frame.actBestFit->isEnabled(), c.picture) << c.file;
    EXPECT_EQ(frame.actFullScreen->toolTip().toStdString(), c.picture ? "Show Image Full Screen" : "Open Attachment");
    EXPECT_EQ(frame.actImageDelete->toolTip().toStdString(), c.picture ? "Delete Image" : "Remove Attachment");
    if (!c.picture) SaveScreenshot(&frame, "parcel_images_attachment");
  }
  // A document opens with its program; a program never does.
  std::vector<std::string> opened;
  frame.OnOpenDocument = [&](const std::string& document) { opened.push_back(document); };
  frame.FocusLine(LineTitled(frame, "photo.jpeg"));
  // For a document, full screen means handing the path to OnOpenDocument; the hook records it here
  // in place of starting a program.
  frame.FullScreen();
  EXPECT_EQ(opened, std::vector<std::string>{Incoming() + "photo.jpeg"});

  const int lines = frame.LineCount();
  // This file has no ending, so only the execute permission set below marks it as a program. The
  // other two are told by their endings.
  const std::string tool = IncomingFile("tool");
  chmod(tool.c_str(), 0755);
  for (const std::string& refused : {IncomingFile("run.sh"), IncomingFile("start.desktop"), tool}) {
    FImportFile = refused;
    try {
      frame.Import();
      ADD_FAILURE() << refused << " was attached";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "For security reasons, executable files may not be attached") << refused;
    }
    // New ran first; the line it made is left without a file and reused.
    EXPECT_EQ(frame.LineCount(), lines + 1) << refused;
    EXPECT_EQ(frame.Cell(frame.FocusedLine(), Frame::colFileName), "") << refused;
  }
  // A linked row may name a program: Full Screen refuses it.
  frame.SetCell(frame.FocusedLine(), Frame::colFileName, tool);
  EXPECT_THROW(frame.FullScreen(), std::exception);
  EXPECT_EQ(opened.size(), 1u);
  frame.Cancel();
}

TEST_F(ParcelImagesFrameTest, SaveStoresNewLinesDropsBlankOnesAndDeletesOnlyRowsThatExisted) {
  Frame& frame = Shown();
  frame.Edit();
  // A line made in this edit and deleted again: no DoDelete, no row.
  frame.ImageNew();
  const int made = frame.FocusedLine();
  EXPECT_EQ(made, 3);
  frame.ImageNew();
  EXPECT_EQ(frame.FocusedLine(), made) << "New reuses a trailing line without a file";
  // The caption is given so that the question can name it; the line still has no file.
  frame.SetCell(made, Frame::colCaption, "gone");
  Dialogs.QueueMessageAnswer(mrYes);
  frame.Delete();
  EXPECT_EQ(Dialogs.Messages().back().Message, "Delete image gone?");
  // An old line with a title but neither caption nor file goes at Save.
  const int map = LineTitled(frame, "Map");
  // A caption of spaces counts as none, so together with the empty file name the line is blank
  // even though its title Map remains.
  frame.SetCell(map, Frame::colCaption, " ");
  frame.SetCell(map, Frame::colFileName, "");
  // An imported picture is copied as the parcel's next number.
  FImportFile = IncomingFile("survey.jpg");
  frame.Import();
  const int survey = frame.FocusedLine();
  frame.SetCell(survey, Frame::colCaption, "Survey 1990");
  FFrame->Save();
  EXPECT_FALSE(frame.EditMode());
  EXPECT_FALSE(Stored(1, "IMAGETITLE").has_value()) << "the blank map row is deleted";
  // Three seeded rows, less the blank map, plus the survey make three. The line made and deleted
  // in the same edit never reached the table.
  EXPECT_EQ(Rows(), 3);
  // The folder holds 1.jpg, so the copy becomes 2.jpg. The original name lives on as the title,
  // and the path is stored relative to the public folder.
  EXPECT_EQ(Lookup("select IMAGEFILENAME || '|' || IMAGECAPTION || '|' || ISSECUREYN from PARCELIMAGES"
                   " where IMAGETITLE = 'survey.jpg'"),
            "parcels/1234/2.jpg|Survey 1990|N");
  EXPECT_TRUE(fs::exists(FFolder / "incoming/survey.jpg")) << "a copy keeps its source";
  // The n/a row was never touched.
  EXPECT_EQ(Stored(2, "IMAGEFILENAME"), "n/a");
}

TEST_F(ParcelImagesFrameTest, AcquiredAndPastedPicturesAreStoredWithoutASecondCopyAndGoWithCancel) {
  Frame& frame = Shown();
  const std::vector<std::string> before = FilesBelow(Public());
  // Cancel: the scan and the paste leave nothing behind.
  frame.Edit();
  frame.ImageNew();
  // Feeds a picture in as if it came from the scanner. The file is written at once, before any
  // Save, which is why Cancel has to remove it again.
  frame.AcquiredImage(Picture(64, 48, Qt::green));
  EXPECT_EQ(frame.Cell(frame.FocusedLine(), Frame::colIsScan), "y");
  EXPECT_EQ(frame.Cell(frame.FocusedLine(), Frame::colFileName), Public() + "parcels/1234/2.jpg");
  frame.ImageNew();
  QApplication::clipboard()->setImage(Picture(20, 20, Qt::magenta));
  frame.Paste();
  // A pasted picture is stored as a bitmap, and numbers are counted per ending: 1.jpg and 2.jpg
  // exist, yet the first bitmap is 1.bmp.
  EXPECT_EQ(frame.Cell(frame.FocusedLine(), Frame::colFileName), Public() + "parcels/1234/1.bmp");
  EXPECT_EQ(frame.Cell(frame.FocusedLine(), Frame::colIsScan), "y");
  SaveScreenshot(&frame, "parcel_images_edit");
  FFrame->CancelEdit();
  // Not only the rows but also the two files written during the edit must be gone.
  EXPECT_EQ(FilesBelow(Public()), before);
  EXPECT_EQ(Rows(), 3);

  // Save: a public scan and a paste are stored relative, as they are; a
  // secure scan is placed in the secured folder.
  frame.Edit();
  frame.ImageNew();
  frame.AcquiredImage(Picture(64, 48, Qt::green));
  frame.SetCell(frame.FocusedLine(), Frame::colTitle, "Public scan");
  frame.ImageNew();
  frame.AcquiredImage(Picture(64, 48, Qt::blue));
  frame.SetCell(frame.FocusedLine(), Frame::colTitle, "Secure scan");
  frame.SetCell(frame.FocusedLine(), Frame::colIsSecure, "True");
  frame.ImageNew();
  // The clipboard still holds the picture set before the cancelled edit.
  frame.Paste();
  frame.SetCell(frame.FocusedLine(), Frame::colTitle, "Pasted");
  frame.SetCell(frame.FocusedLine(), Frame::colCaption, "from the clipboard");
  FFrame->Save();
  auto stored = [&](const std::string& title) {
    return Lookup("select IMAGEFILENAME || '|' || ISSECUREYN from PARCELIMAGES where IMAGETITLE = '" + title + "'");
  };
  EXPECT_EQ(stored("Public scan"), "parcels/1234/2.jpg|N");
  // The secured folder counts for itself, so its first file is 1.jpg although the public folder
  // already has that number.
  EXPECT_EQ(stored("Secure scan"), "parcels/1234/1.jpg|Y");
  EXPECT_EQ(stored("Pasted"), "parcels/1234/1.bmp|N");
  // The secure scan must not stay behind here: only the seeded map, the public scan and the bitmap
  // are left.
  EXPECT_EQ(FilesBelow(Public()),
            (std::vector<std::string>{"parcels/1234/1.bmp", "parcels/1234/1.jpg", "parcels/1234/2.jpg"}));
  EXPECT_EQ(FilesBelow(Secured()), std::vector<std::string>{"parcels/1234/1.jpg"});
}

TEST_F(ParcelImagesFrameTest, AMoveDeletesItsSourceOnlyOnceTheRowsAreStored) {
  // M makes Save remove the imported source after storing, where the fixture's C keeps it.
  Option("SYS.IMAGE_COPYMODE", "M");
  Frame& frame = Shown();
  // A failed save (the new row's key taken meanwhile) keeps the source and leaves no copy.
  frame.Edit();
  FImportFile = IncomingFile("moved.jpg");
  frame.Import();
  frame.SetCell(frame.FocusedLine(), Frame::colCaption, "moved");
  auto* row = dynamic_cast<TTblParcelImage*>(frame.LineObject(frame.FocusedLine()));
  ASSERT_NE(row, nullptr);
  // The imported line already has its key, so a row stored under the same key makes the insert in
  // Save fail.
  AddImage(row->GetParcelimageid(), "Taken", "meanwhile", "x.jpg", "N");
  EXPECT_ANY_THROW(FFrame->Save());
  // A failed Save also ends the edit, so the next attempt has to start with Edit and import the
  // file again.
  EXPECT_FALSE(frame.EditMode());
  EXPECT_TRUE(fs::exists(FImportFile));
  EXPECT_FALSE(fs::exists(Public() + "parcels/1234/moved.jpg"));
  EXPECT_EQ(Lookup("select count(*) from PARCELIMAGES where IMAGECAPTION = 'moved'"), "0");

  // Saved: the file is in the parcel's folder under its own name, the source gone.
  frame.Edit();
  // FImportFile still names moved.jpg, which can be imported a second time only because the failed
  // save left it in place.
  frame.Import();
  frame.SetCell(frame.FocusedLine(), Frame::colCaption, "moved");
  FFrame->Save();
  EXPECT_EQ(Lookup("select IMAGEFILENAME from PARCELIMAGES where IMAGECAPTION = 'moved'"), "parcels/1234/moved.jpg");
  EXPECT_FALSE(fs::exists(FImportFile));
  EXPECT_TRUE(fs::exists(Public() + "parcels/1234/moved.jpg"));

  // The same name again: the information box, the log, and the next number.
  frame.Edit();
  // The move took the source away, so the file is written anew before it is imported under the
  // same name.
  FImportFile = IncomingFile("moved.jpg");
  frame.Import();
  frame.SetCell(frame.FocusedLine(), Frame::colCaption, "again");
  Dialogs.QueueMessageAnswer(mrOk);
  FFrame->Save();
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "The image file moved.jpg already exists in the image directory.  The file will not be copied again.");
  // The file moved.jpg carries no number, so after 1.jpg the next free one is 2.jpg.
  EXPECT_EQ(Lookup("select IMAGEFILENAME from PARCELIMAGES where IMAGECAPTION = 'again'"), "parcels/1234/2.jpg");
}

TEST_F(ParcelImagesFrameTest, PrintShowsOnePageWithThePictureAndItsCaption) {
  Frame& frame = Shown();
  std::vector<std::string> printed;
  // Records what would be printed, so the choices made in the dialog can be compared without a
  // preview opening.
  frame.OnPrintImage = [&](const QImage& picture, const std::string& mapName, bool stretch) {
    printed.push_back(mapName + (stretch ? " stretched " : " ") + std::to_string(picture.width()) + "x" +
                      std::to_string(picture.height()));
  };
  EXPECT_TRUE(frame.actPrintImage->isEnabled()) << "printing works outside edit mode";
  OnNextModalOf<TQorImagePrintDialogForm>([](TQorImagePrintDialogForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Image Print Options");
    dialog->reject();
  });
  frame.PrintImage();
  EXPECT_TRUE(printed.empty());
  OnNextModalOf<TQorImagePrintDialogForm>([](TQorImagePrintDialogForm* dialog) {
    EXPECT_TRUE(dialog->chkStretch->isChecked());
    dialog->rbLandscape->setChecked(true);
    dialog->accept();
  });
  frame.PrintImage();
  // The preview is 120 by 80. Landscape hands it on turned by a quarter, as 80 by 120.
  EXPECT_EQ(printed, std::vector<std::string>{"North half stretched 80x120"});

  const std::vector<report::Page> pages = ImagePrintPages(frame.PreviewPicture(), "North half", true);
  ASSERT_EQ(pages.size(), 1u);
  int images = 0;
  bool caption = false;
  // Adds one for each image item and notes whether some item carries the caption, whatever order
  // the page draws them in.
  for (const report::DrawItem& item : pages[0].items) {
    images += item.kind == report::ItemKind::Image;
    caption = caption || item.text == "North half";
  }
  EXPECT_EQ(images, 1);
  EXPECT_TRUE(caption);
  // The print itself goes to the report preview.
  bool previewed = false;
  OnNextModal([&](QWidget* dialog) {
    auto* preview = qobject_cast<report::PreviewWindow*>(dialog);
    ASSERT_NE(preview, nullptr);
    previewed = true;
    EXPECT_EQ(preview->pages().size(), 1u);
    preview->resize(640, 800);
    preview->setZoomMode(report::PreviewWindow::ZoomMode::WholePage);
    QApplication::processEvents();
    SaveScreenshot(preview, "parcel_image_print_preview");
    preview->close();
  });
  PrintImageReport(frame.PreviewPicture(), "North half", true);
  EXPECT_TRUE(previewed);
  // The picture keeps its proportions, centred in its box.
  const QImage placed = ImagePrintPicture(Picture(300, 100, Qt::black), true);
  EXPECT_EQ(placed.pixel(placed.width() / 2, placed.height() / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(placed.pixel(placed.width() / 2, 5) & 0xFFFFFF, 0xFFFFFFu);

  TQorImagePrintDialogForm dialog;
  // An index beyond the known orientations is taken without complaint here; the error comes when
  // Landscape has to translate it.
  dialog.SetOrientationIndex(2);
  try {
    (void)dialog.Landscape();
    ADD_FAILURE() << "an unknown orientation was taken";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Unknown orientation item index 2");
  }
}

}  // namespace

namespace {

// SANE's test backend with two devices, through a configuration folder of
// the test's own; the App option file in the temporary folder.
class ParcelImagesScannerTest : public ParcelImagesFrameTest {
 protected:
  // SANE reads its configuration folder from the environment, so the files and the variable must
  // be there before the library is first used. dll.conf names the test backend alone, which keeps
  // scanners attached to the machine out of the list.
  void SetUp() override {
    ParcelImagesFrameTest::SetUp();
    const std::string config = FFolder / "sane/";
    fs::create_directories(config);
    WriteTextFile(config + "dll.conf", "test\n");
    WriteTextFile(config + "test.conf", "number_of_devices 2\n");
    setenv("SANE_CONFIG_DIR", config.c_str(), 1);
    // LibraryName gives access to a shared setting that one of the tests changes, so its value is
    // kept for TearDown.
    FPreviousLibrary = TSaneLibrary::LibraryName();
    AppOptionsFile = std::make_unique<TMavrelIniFile>(FFolder / "QV.INI", "App");
  }
  // The frame is destroyed before the option file it reads its scanner choice from, and the shared
  // library name and environment are put back for later tests.
  void TearDown() override {
    FFrame.reset();
    AppOptionsFile.reset();
    TSaneLibrary::LibraryName() = FPreviousLibrary;
    unsetenv("SANE_CONFIG_DIR");
    ParcelImagesFrameTest::TearDown();
  }
  std::string Stored(const std::string& key) { return AppOptionsFile->ReadString("SCANNER OPTIONS", key, "<none>"); }

  std::string FPreviousLibrary;
};

TEST_F(ParcelImagesScannerTest, TheOptionsListTheTestScannersAndKeepTheChoice) {
  // Only two scanners exist, so position 5 points past the end of the list.
  AppOptionsFile->WriteInteger("SCANNER OPTIONS", "SOURCE ID", 5);
  OnNextModalOf<TQorScannerOptionsDialogForm>([](TQorScannerOptionsDialogForm* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Scanner Options");
    EXPECT_EQ(dialog->cmbScannerNames->count(), 2);
    EXPECT_EQ(dialog->cmbScannerNames->currentIndex(), 0) << "a position beyond the list selects the first";
    dialog->cmbScannerNames->setCurrentIndex(1);
    dialog->chkShowUI->setChecked(true);
    SaveScreenshot(dialog, "scanner_options");
    dialog->accept();
  });
  Frame& frame = Shown();
  frame.Edit();
  EXPECT_TRUE(frame.SelectScanner());
  EXPECT_EQ(Stored("SOURCE ID"), "1");
  EXPECT_EQ(Stored("SOURCE NAME"), "test:1");
  EXPECT_EQ(Stored("SHOW UI"), "1");
  // The modal box was not touched in the dialog, and its off state is written out all the same.
  EXPECT_EQ(Stored("SHOW MODAL"), "0");
  EXPECT_EQ(frame.ScannerSourceId(), 1);
  // A stored name still listed wins over the position.
  AppOptionsFile->WriteInteger("SCANNER OPTIONS", "SOURCE ID", 0);
  TQorScannerOptionsDialogForm dialog;
  EXPECT_EQ(dialog.cmbScannerNames->currentIndex(), 1);
  EXPECT_TRUE(Dialogs.Messages().empty());
  frame.Cancel();
}

TEST_F(ParcelImagesScannerTest, AcquireChoosesAScannerFirstAndSavesThePageAsTheNextNumberedJpeg) {
  Frame& frame = Shown();
  frame.Edit();
  // No scanner chosen: the options open first; Cancel ends it quietly.
  OnNextModalOf<TQorScannerOptionsDialogForm>([](TQorScannerOptionsDialogForm* dialog) { dialog->reject(); });
  frame.Acquire();
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(FilesBelow(Public()), std::vector<std::string>{"parcels/1234/1.jpg"});

  // Accepting without a change takes the first scanner, which is why the page is compared with one
  // from test:0 below.
  OnNextModalOf<TQorScannerOptionsDialogForm>([](TQorScannerOptionsDialogForm* dialog) { dialog->accept(); });
  frame.Acquire();
  EXPECT_TRUE(Dialogs.Messages().empty()) << (Dialogs.Messages().empty() ? "" : Dialogs.Messages()[0].Message);
  const int line = frame.FocusedLine();
  ASSERT_GE(line, 0);
  EXPECT_EQ(frame.Cell(line, Frame::colFileName), Public() + "parcels/1234/2.jpg");
  EXPECT_EQ(frame.Cell(line, Frame::colIsScan), "y");
  // The page as the backend delivers it.
  TSaneLibrary library;
  ASSERT_TRUE(library.LoadLibrary());
  const QImage page = library.AcquirePage("test:0");
  library.UnloadLibrary();
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(QImage(QString::fromStdString(Public() + "parcels/1234/2.jpg")).size(), page.size());
  EXPECT_EQ(frame.PreviewPicture().size(), page.size());
  // Gives up the edit, so the scanned file does not stay in the folder.
  FFrame->CancelEdit();
}

// Runs Action on the scanner's settings dialog as soon as it shows, modal or
// not; counts the dialogs seen while it lives.
class TSettingsDialogWatch {
 public:
  // Polls every 10 milliseconds, because a settings dialog that is not modal would never be the
  // active modal widget. The timer fires from whichever event loop is running, including the one
  // Acquire waits in.
  explicit TSettingsDialogWatch(std::function<void(TQorScannerSettingsDialog*)> action) : FAction(std::move(action)) {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TQorScannerSettingsDialog*>(window);
        // Skips windows of other kinds, hidden ones and the dialog already handled, so each dialog
        // gets the action once and not at each tick.
        if (!dialog || !dialog->isVisible() || dialog == FLast) continue;
        // Noted before the action runs, since the action may process events and let the timer fire
        // again in the middle of it.
        FLast = dialog;
        ++Seen;
        FAction(dialog);
      }
    });
    FTimer.start();
  }
  int Seen = 0;

 private:
  std::function<void(TQorScannerSettingsDialog*)> FAction;
  QTimer FTimer;
  // Serves only for comparison and is never followed, as the dialog may be gone by the next tick.
  TQorScannerSettingsDialog* FLast = nullptr;
};

// The options the way the frame reads them: SHOW UI and SHOW MODAL as given.
void StoreScannerChoice(bool showUI, bool showModal) {
  // With a scanner position stored, Acquire goes straight to the scan and does not open the
  // options dialog first.
  AppOptionsFile->WriteInteger("SCANNER OPTIONS", "SOURCE ID", 0);
  AppOptionsFile->WriteBool("SCANNER OPTIONS", "SHOW UI", showUI);
  AppOptionsFile->WriteBool("SCANNER OPTIONS", "SHOW MODAL", showModal);
}

TEST_F(ParcelImagesScannerTest, TheSettingsDialogShowsTheScannersOptionsAndItsResolutionReachesThePage) {
  StoreScannerChoice(true, true);
  Frame& frame = Shown();
  frame.Edit();
  bool wasModal = false;
  // The watch has to exist before Acquire, which returns only when the dialog is finished. The
  // findings are passed out through captured variables.
  TSettingsDialogWatch watch([&](TQorScannerSettingsDialog* dialog) {
    wasModal = QApplication::activeModalWidget() == dialog;
    auto* mode = qobject_cast<QComboBox*>(dialog->Control("mode"));
    // A failed ASSERT leaves just the action, with the dialog still open and waiting.
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->currentText(), "Gray");
    EXPECT_GE(mode->findText("Color"), 0);
    auto* resolution = qobject_cast<QDoubleSpinBox*>(dialog->Control("resolution"));
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->minimum(), 1.0);
    EXPECT_EQ(resolution->maximum(), 1200.0);
    EXPECT_EQ(resolution->suffix(), " dpi");
    EXPECT_TRUE(resolution->isEnabled());
    // Inactive while the mode is gray.
    ASSERT_NE(dialog->Control("three-pass"), nullptr);
    EXPECT_FALSE(dialog->Control("three-pass")->isEnabled());
    // The test options turn active; one that only the scanner itself sets stays grey.
    auto* testOptions = qobject_cast<QCheckBox*>(dialog->Control("enable-test-options"));
    ASSERT_NE(testOptions, nullptr);
    ASSERT_NE(dialog->Control("bool-soft-select-soft-detect"), nullptr);
    EXPECT_FALSE(dialog->Control("bool-soft-select-soft-detect")->isEnabled());
    testOptions->setFocus();
    // The space bar ticks the box the way a user would, so the dialog passes the change on and
    // refreshes which options are active.
    QTest::keyClick(testOptions, Qt::Key_Space);
    EXPECT_TRUE(testOptions->isChecked());
    EXPECT_TRUE(dialog->Control("bool-soft-select-soft-detect")->isEnabled());
    ASSERT_NE(dialog->Control("bool-hard-select-soft-detect"), nullptr);
    EXPECT_FALSE(dialog->Control("bool-hard-select-soft-detect")->isEnabled());
    SaveScreenshot(dialog, "scanner_settings");
    // 100 dpi typed and Enter: the setting goes to the scanner and the scan starts.
    resolution->setFocus();
    // Selecting the old value first makes the typed digits replace it; otherwise they would be
    // added to it.
    resolution->selectAll();
    QTest::keyClicks(resolution, "100");
    QTest::keyClick(resolution, Qt::Key_Return);
  });
  frame.Acquire();
  EXPECT_EQ(watch.Seen, 1);
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(Dialogs.Messages().empty()) << (Dialogs.Messages().empty() ? "" : Dialogs.Messages()[0].Message);
  const QImage stored(QString::fromStdString(Public() + "parcels/1234/2.jpg"));
  ASSERT_FALSE(stored.isNull());
  // The test scanner's page is 80 x 100 mm.
  EXPECT_EQ(stored.size(), QSize(314, 393));
  FFrame->CancelEdit();
}

TEST_F(ParcelImagesScannerTest, TheSettingsShowOnlyWhenChosenAndModalOnlyWhenChosen) {
  struct TCase {
    bool ShowUI;
    bool ShowModal;
    bool Scan;  // Scan or Cancel in the dialog
    int DialogsSeen;
    std::vector<std::string> Files;
  };
  // The first case asks for a modal dialog but has the settings turned off, so none appears and
  // the scan runs at once. The others show a dialog that is not modal, once cancelled and once
  // confirmed.
  const TCase cases[] = {
      {false, true, true, 0, {"parcels/1234/1.jpg", "parcels/1234/2.jpg"}},
      {true, false, false, 1, {"parcels/1234/1.jpg"}},
      {true, false, true, 1, {"parcels/1234/1.jpg", "parcels/1234/2.jpg"}},
  };
  for (const TCase& test : cases) {
    // Marks a failure with the three flags as digits, for example 011 for the first case.
    SCOPED_TRACE(std::to_string(test.ShowUI) + std::to_string(test.ShowModal) + std::to_string(test.Scan));
    StoreScannerChoice(test.ShowUI, test.ShowModal);
    Frame& frame = Shown();
    frame.Edit();
    bool modalSeen = false;
    TSettingsDialogWatch watch([&](TQorScannerSettingsDialog* dialog) {
      // Looks at the dialog's own flag and at the application, so a modal window of another kind
      // would be noticed too.
      modalSeen = dialog->isModal() || QApplication::activeModalWidget() != nullptr;
      if (test.Scan) {
        QTest::mouseClick(dialog->ScanButton, Qt::LeftButton);
      } else {
        dialog->reject();
      }
    });
    frame.Acquire();
    EXPECT_EQ(watch.Seen, test.DialogsSeen);
    EXPECT_EQ(modalSeen, test.ShowModal && test.DialogsSeen > 0);
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(FilesBelow(Public()), test.Files);
    FFrame->CancelEdit();
    // Each round must start with the map alone, or the next scan would get number 3 and not 2.
    // Removing a file that is already gone does nothing.
    for (const std::string& file : test.Files)
      if (file != "parcels/1234/1.jpg") fs::remove(Public() + file);
  }
}

TEST_F(ParcelImagesScannerTest, WithoutTheLibraryTheDialogAndAcquireSayOnlyThat) {
  // The path leads into the temporary folder, where no such file exists, so loading the library
  // fails on any machine.
  TSaneLibrary::LibraryName() = FFolder / "missing/libsane.so.1";
  Frame& frame = Shown();
  frame.Edit();
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModalOf<TQorScannerOptionsDialogForm>([](TQorScannerOptionsDialogForm* dialog) {
    EXPECT_EQ(dialog->cmbScannerNames->count(), 0);
    dialog->accept();
  });
  // An empty list can still be confirmed with OK, so the call reports true.
  EXPECT_TRUE(frame.SelectScanner());
  // Stores a scanner position and has the frame take it over, so that Acquire gets past the choice
  // of a scanner and meets the missing library itself.
  AppOptionsFile->WriteInteger("SCANNER OPTIONS", "SOURCE ID", 0);
  frame.SetScannerDefaults();
  Dialogs.QueueMessageAnswer(mrOk);
  frame.Acquire();
  // One message comes from the options dialog and one from Acquire; a third would mean the same
  // failure was reported twice.
  ASSERT_EQ(Dialogs.Messages().size(), 2u);
  for (const TMessageDialogRequest& message : Dialogs.Messages()) {
    EXPECT_EQ(message.Message,
              "TWAIN_32.DLL Library not found, please check the install of your scanner and scanner drivers.");
    EXPECT_EQ(message.DialogType, mtInformation);
  }
  EXPECT_EQ(FilesBelow(Public()), std::vector<std::string>{"parcels/1234/1.jpg"});
  frame.Cancel();
}

}  // namespace

namespace {

// Closing the window that holds the frame while the scanner's settings wait
// beside it cancels the settings; the window closes only after the scan has
// given up, so that nothing the window holds (the open database) goes from
// under it.
TEST_F(ParcelImagesScannerTest, ClosingTheOwnersWindowBesideTheSettingsCancelsThemAndClosesAfterTheScan) {
  // The settings must not be modal here, as a modal dialog would keep the user from closing the
  // window beside it.
  StoreScannerChoice(true, false);
  Frame& frame = Shown();
  frame.Edit();
  bool closedAtOnce = true;
  TSettingsDialogWatch watch([&](TQorScannerSettingsDialog* dialog) {
    // The close is asked for from inside the running scan. It returns false because the window
    // puts it off, while the settings dialog is hidden straight away.
    closedAtOnce = frame.window()->close();
    EXPECT_FALSE(dialog->isVisible()) << "the settings close with the window";
  });
  frame.Acquire();
  EXPECT_EQ(watch.Seen, 1);
  EXPECT_FALSE(closedAtOnce);
  EXPECT_TRUE(frame.isVisible()) << "the window is still there while the scan gives up";
  EXPECT_EQ(FilesBelow(Public()), std::vector<std::string>{"parcels/1234/1.jpg"}) << "no page is taken";
  // The postponed close is waiting in the event queue and takes effect only when events are
  // processed after Acquire has returned.
  QApplication::processEvents();
  EXPECT_FALSE(frame.isVisible()) << "then it closes";
  EXPECT_TRUE(Dialogs.Messages().empty());
  FFrame->CancelEdit();
}

}  // namespace
