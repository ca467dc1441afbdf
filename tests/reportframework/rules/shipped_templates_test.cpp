/*
 * Compares two ways of reading the same report templates: the quick scans over the plain text and
 * the full report engine. A helper collects the .rtm files from the resource and fixture folders,
 * and the test loads each one with the engine and expects the scans to give the same caption, tag,
 * pass count, data module and columns. A new template in those folders is therefore covered
 * without touching the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "platform/report/report_model.h"
#include "platform/report/template_object.h"
#include "reportframework/rules/template_scans.h"

namespace {

// A folder that does not exist is skipped, because the recursive iterator would throw on it. The
// order of the files is unspecified, which does no harm as each is checked on its own.
std::vector<std::filesystem::path> ShippedTemplates() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {TAX_SOURCE_DIR "/resources/reports", TAX_FIXTURES_DIR "/report"}) {
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // The extension matches in any case, but the one fixture left out is matched by its exact
      // name.
      if (LowerCase(entry.path().extension().string()) == ".rtm" && entry.path().filename() != "receipt_shuffled.rtm")
        files.push_back(entry.path());
    }
  }
  return files;
}

// Every template shipped or kept as a fixture reads through the plain-text
// scans as the engine reads it, and keeps the lines the scans rely on.
TEST(ShippedTemplates, ThePlainTextScansAgreeWithTheEngine) {
  const std::vector<std::filesystem::path> files = ShippedTemplates();
  // Without this the loop below would pass having checked nothing, for instance with a wrong
  // folder.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    const std::string path = file.string();
    auto model = report::ReportModel::loadFile(path);
    const report::TemplateObject& root = model->root();

    std::ifstream in(file, std::ios::binary);
    std::string line1, line2, line3;
    std::getline(in, line1);
    std::getline(in, line2);
    std::getline(in, line3);
    // Searching from position 0 backwards makes this a test of the line's start, so the value and
    // a trailing carriage return do not matter.
    EXPECT_EQ(line2.rfind("  ArchiveFileName = ", 0), 0u) << path;
    EXPECT_EQ(line3.rfind("  Tag = ", 0), 0u) << path;

    const std::string archive = root.text("ArchiveFileName");
    EXPECT_EQ(GetReportCaption(path), archive.empty() ? file.filename().string() : archive) << path;
    EXPECT_EQ(GetReportTag(path), root.integer("Tag")) << path;
    EXPECT_EQ(DoOnePassOnly(path), !model->needsTwoPasses()) << path;
    // The scan returns capitals, so the engine's caption is raised before comparing.
    EXPECT_EQ(GetDataModuleName(path, "RTMDMNAME"), UpperCase(model->bindingCaption("RTMDMNAME"))) << path;

    TStringList scanned;
    GetColumnstoPrint(path, scanned);
    std::vector<std::string> fields;
    // The fields are gathered in the order the engine visits the objects, which has to equal the
    // order of the lines in the file.
    report::ForEachObject(root, [&](const report::TemplateObject& object) {
      if (!object.has("DataField")) return;
      fields.push_back(LowerCase(object.text("DataField")));
      EXPECT_TRUE(object.children.empty()) << path << ": " << object.name << " has DataField and children";
    });
    // Must stop here on a mismatch, since the loop below indexes the scanned list by the engine's
    // count.
    ASSERT_EQ(static_cast<size_t>(scanned.Count()), fields.size()) << path;
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(scanned[static_cast<int>(i)], fields[i]) << path;
  }
}

}  // namespace
