#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/report_run_ui.h"

namespace {

using TZoom = TQorReportBuilderDataModule::TZoomSetting;

// A template of one detail band; with a zoom caption when one is given.
std::string WriteTemplate(const std::string& name, const std::string& zoomCaption) {
  // The process ID in the name keeps test programs running at the same time from overwriting each
  // other's template. Within one process, the same name gives the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".rtm");
  std::ofstream file(path, std::ios::binary);
  file << "object Plain: Report\n  ArchiveFileName = 'Plain'\n  Tag = 0\n";
  if (!zoomCaption.empty())
    file << "  object Zoom: Label\n    UserName = 'ZOOMSETTING'\n    Caption = '" << zoomCaption << "'\n  end\n";
  // The label has no saved field settings, which is the condition the CSV test relies on.
  file << "  object Detail: DetailBand\n    Height = 0.2\n    object Name: Label\n"
          "      Caption = 'Name'\n      Bounds = [0, 0, 2, 0.2]\n    end\n  end\nend\n";
  return path.string();
}

// Headless, but counts the file names it is asked for.
class TCountingRunUi : public IReportRunUi {
 public:
  std::unique_ptr<TReportProgress> CreateProgress() override { return std::make_unique<TReportProgress>(); }
  void ProcessMessages() override {}
  void RepaintActiveForm() override {}
  void LockWindowUpdates() override {}
  void UnlockWindowUpdates() override {}
  void DesignReport(const std::string&, report::PipelineSet&, const report::ReportRunOptions&, bool,
                    const std::string&) override {}
  std::optional<std::string> AskOutputFileName(const std::string&, const std::string&) override {
    ++Asked;
    return std::string();  // cancelled
  }
  // Public so that a test can read the count after the print.
  int Asked = 0;
};

TEST(ReportBuilderDataModule, TheTemplatesZoomCaptionSetsThePreviewZoom) {
  struct Case {
    const char* caption;
    TZoom expected;
  };
  // Captions are trimmed and compared without regard to case. An unknown one such as ZS75PERCENT
  // is no error and gives Unchanged, as does a template without the label.
  const Case cases[] = {{"ZSPAGEWIDTH", TZoom::PageWidth},
                        {" zswholepage ", TZoom::WholePage},
                        {"ZS100PERCENT", TZoom::Percent100},
                        {"ZS75PERCENT", TZoom::Unchanged},
                        {"", TZoom::Unchanged}};
  for (const Case& c : cases) {
    const std::string path = WriteTemplate("zoom", c.caption);
    TQorReportBuilderDataModule module;
    module.SetFileName(path);
    TZoom zoom = TZoom::Unchanged;
    module.SetReportZoomSetting(zoom);
    // Removed after the zoom has been read but before the check, so a failing expectation leaves
    // no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(zoom, c.expected) << "caption \"" << c.caption << "\"";
  }
  TQorReportBuilderDataModule unsaved;
  // Starts at WholePage and not at Unchanged, because only then does it show that the variable was
  // left alone.
  TZoom zoom = TZoom::WholePage;
  unsaved.SetReportZoomSetting(zoom);
  EXPECT_EQ(zoom, TZoom::WholePage) << "no template file: the zoom stays";
}

TEST(ReportBuilderDataModule, OnlyLaterSearchRequestsWithAutoSearchResetTheReport) {
  TQorReportBuilderDataModule module;
  module.SetEnableAutoSearch(true);
  // The module remembers that it has had its first event. The order of these calls is therefore
  // part of the test: the same call gives false first and true next, with auto search on both
  // times.
  EXPECT_FALSE(module.ppReportBeforeAutoSearchDialogCreate()) << "the first event after creation";
  EXPECT_TRUE(module.ppReportBeforeAutoSearchDialogCreate());
  module.SetEnableAutoSearch(false);
  EXPECT_FALSE(module.ppReportBeforeAutoSearchDialogCreate());
}

TEST(ReportBuilderDataModule, CsvWithoutSavedFieldsIsRefusedBeforeAFileNameIsAsked) {
  const std::string path = WriteTemplate("nosave", "");
  TQorReportBuilderDataModule module;
  module.SetFileName(path);
  module.LoadFromFile();
  std::filesystem::remove(path);
  // The same template is accepted for the PDF device, which shows that the refusal below depends
  // on the CSV device and not on the template being unusable.
  EXPECT_NO_THROW(module.ppReportFileDeviceCreate(report::PdfDeviceName));

  TCountingRunUi ui;
  // The interface object lives on this test's stack, so the previous one has to be put back before
  // the test ends. Otherwise later tests would call a destroyed object.
  IReportRunUi* previous = SetReportRunUi(&ui);
  try {
    module.PrintReport(report::CsvDeviceName);
    // Records the failure without leaving the test, so the previous interface is still restored
    // below.
    ADD_FAILURE() << "the CSV print was not refused";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Report is not setup to print to a csv file.");
  }
  SetReportRunUi(previous);
  EXPECT_EQ(ui.Asked, 0);
  // A refused print must not leave the module marked as complete.
  EXPECT_FALSE(module.PrintingComplete);
}

}  // namespace
