/*
 * Drives the report template editor over a real template file: the tests edit its text, wait out
 * the delayed render, and then read back the laid-out pages, the problem list or the saved file.
 * The fixture supplies what the editor needs, two tables published as pipelines plus the function,
 * device and dialog services, and shows the widget at a fixed size. Rendering hangs on a timer, so
 * a test that edits must run the event loop before it looks at the pages.
 */
#include "ui/report/template_editor.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "support/layout/layout_faults.h"
#include "support/platform/report/report_fixture.h"
#include "ui/report/code_editor.h"
#include "ui/report/data_panel.h"

namespace {

using report_testing::ReportFixture;

// The sample template copied to a folder of its own, over the sample's data.
struct EditorFixture {
  // Members are destroyed in reverse order, so the editor goes first and these tables last. Keep
  // that order: the pipelines are given the tables' addresses, and the editor is built from the
  // pipelines and services declared above it.
  report::Table parcels = report_testing::LoadRows(ReportFixture("sample_receipt/parcels.rows"));
  report::Table options = report_testing::LoadRows(ReportFixture("sample_receipt/sys_options.rows"));
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  TScriptedDialogService dialogs;
  std::string folder = report_testing::TestFolder("editor");
  std::string path = folder + "/sample.rtm";
  // A pointer, because the editor can be built only once the constructor body has filled the
  // pipelines and copied the template to its path.
  std::unique_ptr<report::TemplateEditor> editor;

  explicit EditorFixture(bool saveAllowed = true) {
    pipelines.add("ppDBParcels", "Parcels", &parcels);
    pipelines.add("ppDBSysOptions", "SysOptions", &options);
    report::AddBuiltinFunctions(functions);
    // Saving writes to this copy, so the shared sample stays unchanged for other tests.
    std::filesystem::copy_file(ReportFixture("sample_receipt/sample_receipt.rtm"), path);
    editor = std::make_unique<report::TemplateEditor>(path, pipelines, functions, devices, dialogs,
                                                      report::ReportRunOptions{}, saveAllowed);
    editor->resize(1200, 800);
    editor->show();
  }
  ~EditorFixture() { std::filesystem::remove_all(folder); }

  // Changes every occurrence, and sets the whole text again even when nothing matched. The
  // searched text must therefore carry the template's exact spacing and line ends.
  void replace(const QString& from, const QString& to) {
    QString text = editor->editor()->toPlainText();
    text.replace(from, to);
    editor->editor()->setPlainText(text);
  }
  // Needs at least one laid-out page, as it asks for page 0 without checking.
  std::string firstPage() const { return report::DumpPage(editor->pages().page(0)); }
};

TEST(TemplateEditor, EditsRenderAfterTheDebounceAndABadLineShowsWhere) {
  EditorFixture f;
  // The pages are there with no wait, so the opening render does not go through the delay that
  // edits do.
  ASSERT_EQ(f.editor->pages().size(), 3u);
  // The first margin comes out as the second number of the dumped position, so 0.5 to 1 turns
  // "0.500 0.500 7.500" into "0.500 1.000 7.500".
  f.replace("  Margins = [0.5, 0.5, 0.5, 0.5]", "  Margins = [1, 0.5, 0.5, 0.5]");
  EXPECT_NE(f.firstPage().find("0.500 0.500 7.500"), std::string::npos) << "rendered before the pause";
  // qWait runs the event loop, which lets the render timer fire; the extra 200 ms leaves time for
  // the render itself.
  QTest::qWait(report::TemplateEditor::RenderDelayMs + 200);
  EXPECT_NE(f.firstPage().find("0.500 1.000 7.500"), std::string::npos) << f.firstPage();

  // The second equals sign is what the parser trips on: four spaces, six letters, a space, the
  // first sign at column 12, a space, then column 14, as the message below reports.
  f.replace("    Height = 0.2\n", "    Height = = 0.2\n");
  QTest::qWait(report::TemplateEditor::RenderDelayMs + 200);
  ASSERT_EQ(f.editor->problems()->count(), 1);
  QString problem = f.editor->problems()->item(0)->text();
  EXPECT_TRUE(problem.startsWith("38:14: value expected")) << problem.toStdString();
  EXPECT_EQ(f.editor->pages().size(), 3u) << "the last good pages stay";
  f.editor->problems()->setCurrentRow(0);
  emit f.editor->problems()->itemClicked(f.editor->problems()->item(0));
  EXPECT_EQ(f.editor->editor()->textCursor().blockNumber() + 1, 38);
}

TEST(TemplateEditor, SaveKeepsTheLinesTheFrameworkReads) {
  EditorFixture f;
  // Tag moved below the paper: saving puts it back on line 3, and says so.
  f.replace("  Tag = 0\n", "");
  // The old line has to go first: removing it after this insertion would take out both copies.
  f.replace("  PaperName = 'Letter'\n", "  PaperName = 'Letter'\n  Tag = 0\n");
  // Queued before the save, which runs its message through the scripted service and returns only
  // once that is answered.
  f.dialogs.QueueMessageAnswer(mrOk);
  ASSERT_TRUE(f.editor->save());
  // Reads the file on disk, not the editor's text, since the order of lines in the file is what
  // matters here.
  std::ifstream in(f.path);
  std::string line1, line2, line3;
  std::getline(in, line1);
  std::getline(in, line2);
  std::getline(in, line3);
  EXPECT_EQ(line2, "  ArchiveFileName = 'Sample Receipt'");
  EXPECT_EQ(line3, "  Tag = 0");
  EXPECT_EQ(f.dialogs.Messages().size(), 1u);
}

TEST(TemplateEditor, SaveIsOfferedOnlyWhenTheCallerAllowsIt) {
  EditorFixture allowed(true);
  EditorFixture refused(false);
  // isVisible also requires the window itself to be showing, so this relies on the fixture having
  // called show().
  EXPECT_TRUE(allowed.editor->saveButton()->isVisible());
  EXPECT_FALSE(refused.editor->saveButton()->isVisible());
}

// The editor as it opens (its picture saved beside the others): nothing
// clipped, off the window or over another control; the template's text, its
// first page laid out, no fault listed, the data and Save shown.
TEST(TemplateEditor, OpensWithTheTemplateItsFirstPageAndItsData) {
  EditorFixture f;
  QApplication::processEvents();
  ASSERT_TRUE(f.editor->grab().save(
      QString::fromStdString(std::filesystem::temp_directory_path().string() + "/template_editor.png")));
  // Compared with an empty list rather than tested for emptiness, so that a failure prints the
  // faults found.
  EXPECT_EQ(LayoutFaults(f.editor.get()), std::vector<std::string>{});
  EXPECT_TRUE(f.editor->editor()->toPlainText().startsWith("object SampleReceipt: Report"));
  EXPECT_EQ(f.editor->problems()->count(), 0);
  ASSERT_GT(f.editor->pages().size(), 0u);
  for (const char* shown : {"Sample County", "R-0001", "SMITH, ANN", "Change $19.70"})
    EXPECT_NE(f.firstPage().find(shown), std::string::npos) << shown;
  QTreeWidget* data = f.editor->dataPanel()->dataTree();
  ASSERT_TRUE(data->isVisible());
  // One top-level item for each pipeline the fixture adds, with Parcels, added first, on top.
  ASSERT_EQ(data->topLevelItemCount(), 2);
  EXPECT_TRUE(data->topLevelItem(0)->text(0).startsWith("Parcels"));
  EXPECT_TRUE(f.editor->saveButton()->isVisible());
}

}  // namespace
