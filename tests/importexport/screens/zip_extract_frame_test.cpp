/*
 * Exercises the ZIP extract frame on real files in a temporary folder: the list and its masks, the
 * check boxes, the row colours, the folder checks, the unpack and its cancellation. SetUp lays out
 * a Zips and an Extract folder, and Locate enters both into the frame through its edits. Message
 * boxes go to the scripted Dialogs of the base fixture, so an answer has to be queued before the
 * call that opens the box. Dialogs also records the messages, and the tests read the result from
 * there and from the disk.
 */
#include "importexport/screens/zip_extract_frame.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "framework/screens/tool_windows.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/rules/zipextract/delivery_unpacker.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/secondary_form.h"

namespace {

namespace fs = std::filesystem;

class ZipExtractFrameTest : public ScriptedDialogsTest {
 protected:
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    // Both paths end in a slash because the tests append file names to them directly.
    Zips = Temp.Path() + "/Zips/";
    Extract = Temp.Path() + "/extract/";
    fs::create_directories(Zips);
    fs::create_directories(Extract);
    // These files hold only "x", so the two with a zip extension are not readable archives. A test
    // that really unzips has to replace them first.
    for (const char* name : {"roll.zip", "notes.txt", "other.dat", "UPPER.ZIP"}) Write(Zips + name, "x");
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Writes a real archive. With the last argument 0, zip_source_buffer neither copies nor frees
  // the text, and libzip reads it only in zip_close, so the entries must live until then. A failed
  // ASSERT leaves this helper only, not the calling test.
  void Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open((Zips + name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, text] : entries)
      ASSERT_GE(zip_file_add(archive, entry.c_str(), zip_source_buffer(archive, text.data(), text.size(), 0),
                             ZIP_FL_ENC_RAW),
                0);
    ASSERT_EQ(zip_close(archive), 0);
  }
  static std::vector<std::string> Names(const QListWidget* list) {
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row) names.push_back(list->item(row)->text().toStdString());
    return names;
  }
  // Setting an edit's text from code raises no editing-finished signal, so the exit handlers are
  // called by hand, each straight after its text is set.
  void Locate(TVNSZipExtractFrame& frame, const std::string& zipText, const std::string& extractText) {
    frame.edtZipLocation->setText(QString::fromStdString(zipText));
    frame.edtZipLocationExit();
    frame.edtExtractLocation->setText(QString::fromStdString(extractText));
    frame.edtExtractLocationExit();
  }
  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  db::testing::TempFolder Temp;
  std::string Zips;
  std::string Extract;
};

TEST_F(ZipExtractFrameTest, MasksNarrowTheListAndChecksFollowSelectAll) {
  TVNSZipExtractFrame frame;
  int updates = 0;
  frame.OnUpdate = [&updates] { ++updates; };
  // One text carries the folder and, after the last slash, the masks separated by semicolons. The
  // frame is expected to split it into the two parts.
  Locate(frame, Zips + "*.zip;*.txt", Extract);
  EXPECT_EQ(frame.GetZipLocation(), Zips);
  EXPECT_EQ(frame.GetFileMask(), "*.zip;*.txt");
  // The mask ignores case, so UPPER.ZIP matches *.zip, while other.dat drops out. Capitals sort
  // before small letters, which puts UPPER.ZIP first.
  EXPECT_EQ(Names(frame.lvFiles), (std::vector<std::string>{"UPPER.ZIP", "notes.txt", "roll.zip"}));
  EXPECT_EQ(frame.GetFileCount(), 3);
  EXPECT_GT(updates, 0);
  frame.resize(480, 320);
  SaveScreenshot(&frame, "zip_extract_frame");

  // With UPPER.ZIP unchecked, the index of GetFileName runs over the checked rows only: 0 is
  // notes.txt, 1 is roll.zip, and 2 is past the end and gives an empty text.
  frame.lvFiles->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(frame.cbSelectAll->isChecked());
  EXPECT_EQ(frame.GetFileName(0), "notes.txt");
  EXPECT_EQ(frame.GetFileName(2), "");
  frame.cbSelectAllClick(false);
  EXPECT_FALSE(frame.GetIsFileSelected());
  frame.cbSelectAllClick(true);
  EXPECT_EQ(frame.GetFileCount(), 3);

  // The folder goes in without its closing slash and without a mask, and other.dat now shows as
  // the fourth file.
  Locate(frame, Zips.substr(0, Zips.size() - 1), Extract);  // a folder alone lists everything
  EXPECT_EQ(frame.lvFiles->count(), 4);
}

// A wizard page hosting the frame, with colours of its own.
class THostForm : public TQorSecondaryForm {
 public:
  // The colours are set before the frame exists. The frame sits on a page inside the form, so it
  // has to find them beyond its direct parent. Qt's parent chain owns the page and the frame.
  THostForm() {
    FormCreate();
    ControlColors()->OddRowColor = QColor(0x11, 0x22, 0x33);
    ControlColors()->EvenRowColor = QColor(0x44, 0x55, 0x66);
    auto* layout = new QVBoxLayout(this);
    auto* page = new QWidget(this);
    layout->addWidget(page);
    Frame = new TVNSZipExtractFrame(page);
  }
  TVNSZipExtractFrame* Frame;
};

TEST_F(ZipExtractFrameTest, ListedFilesTakeTheRowColoursOfTheHostOrTheOnesGiven) {
  // Gives each row's background as "#rrggbb" in small letters, the form in which QColor::name
  // writes it.
  const auto rowColours = [](const QListWidget* list) {
    std::vector<std::string> colours;
    for (int row = 0; row < list->count(); ++row)
      colours.push_back(list->item(row)->background().color().name().toStdString());
    return colours;
  };
  THostForm host;
  Locate(*host.Frame, Zips + "*.zip;*.txt", Extract);
  // Rows count from one for the colours, so the first and third take OddRowColor and the second
  // EvenRowColor.
  EXPECT_EQ(rowColours(host.Frame->lvFiles), (std::vector<std::string>{"#112233", "#445566", "#112233"}));

  TQorSetControlColors own;
  own.OddRowColor = QColor(0xAA, 0xBB, 0xCC);
  own.EvenRowColor = QColor(0xDD, 0xEE, 0xFF);
  // Colours handed to the frame win over those of the host. The list is loaded again before the
  // rows are read.
  host.Frame->SetQorSetControlColors(&own);
  host.Frame->LoadZipList();
  EXPECT_EQ(rowColours(host.Frame->lvFiles), (std::vector<std::string>{"#aabbcc", "#ddeeff", "#aabbcc"}));
}

TEST_F(ZipExtractFrameTest, ValidateNamesTheFirstFailingFolder) {
  struct Case {
    std::string Extract;
    std::string Zip;
    std::string Message;
  };
  // An empty text and a bare "/" both count as no folder. The last case has two good, different
  // folders and expects no message.
  const std::vector<Case> cases = {
      {"", Zips, "An extract folder must be specified"},
      {"/", Zips, "An extract folder must be specified"},
      {Temp.Path() + "/missing/", Zips, "Extract folder does not exist."},
      {Extract, Temp.Path() + "/gone/", "ZIP folder does not exist."},
      {Temp.Path() + "/zips/", Zips, "Zip Files and Extract locations must be different."},
      {Extract, Zips, ""},
  };
  // Where case matters on the disk, this folder must exist, or the case would end at "Extract
  // folder does not exist." before the two locations are compared.
  fs::create_directories(Temp.Path() + "/zips");  // the same folder in another case on a case-blind disk
  for (const Case& c : cases) {
    TVNSZipExtractFrame frame;
    Locate(frame, c.Zip, c.Extract);
    // Dialogs keeps its messages across the cases, so the count taken here tells a new message
    // from one left by an earlier case.
    const std::size_t asked = Dialogs.Messages().size();
    if (!c.Message.empty()) Dialogs.QueueMessageAnswer(mrOk);
    EXPECT_EQ(frame.Validate(), c.Message.empty()) << c.Extract;
    EXPECT_EQ(Dialogs.Messages().size() > asked ? LastMessage() : "", c.Message) << c.Extract;
  }
}

TEST_F(ZipExtractFrameTest, UnpackFillsOnlyTheWorkingFolder) {
  // The two placeholders match *.zip but are no archives, so real ones take their place.
  fs::remove(Zips + "roll.zip");
  fs::remove(Zips + "UPPER.ZIP");
  // TSUMW24.010 comes twice, once below sub/ and once at the top of again.zip. It is expected
  // directly in the working folder, and the closing message has to name it.
  Archive("W24-U010.zip", {{"../evil.txt", "e"}, {"sub/TSUMW24.010", "sum"}});
  Archive("again.zip", {{"TSUMW24.010", "second"}});
  Write(Extract + "keep.me", "clerk's");
  TVNSZipExtractFrame frame;
  Locate(frame, Zips + "*.zip;*.txt", Extract);
  Dialogs.QueueMessageAnswer(mrOk);
  frame.UnzipFiles();

  const std::string work = frame.GetWorkFolder();
  EXPECT_EQ(work, Extract + "delivery/");
  EXPECT_TRUE(fs::exists(work + "TSUMW24.010"));
  EXPECT_TRUE(fs::exists(work + "notes.txt"));  // copied, not unzipped
  EXPECT_TRUE(fs::exists(Extract + "keep.me"));
  EXPECT_FALSE(fs::exists(Temp.Path() + "/evil.txt"));
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_NE(LastMessage().find("TSUMW24.010"), std::string::npos) << LastMessage();
}

TEST_F(ZipExtractFrameTest, CancelInTheProgressWindowStopsTheUnpack) {
  TVNSZipExtractFrame frame;
  Locate(frame, Zips + "*.txt;*.dat", Extract);
  // The timer is set before UnzipFiles because that call does not return until the unpack ends or
  // is cancelled. The click runs once the unpack lets Qt handle events, and it looks for the
  // progress window among the visible top-level windows. The mask takes only notes.txt and
  // other.dat, so no placeholder archive is opened.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* progress = dynamic_cast<TQorProgressForm*>(top); progress != nullptr && progress->isVisible())
        progress->CancelButton->click();
  });
  try {
    frame.UnzipFiles();
    FAIL() << "the unpack went on";
  } catch (const EUnpackCancelled& cancelled) {
    EXPECT_STREQ(cancelled.what(), "Operation cancelled");
  }
}

}  // namespace
