/*
 * Searches the source text of the screen folders for the names of Qt's UTF-8 string conversions
 * and fails with a list of the places found. Utf8ConversionsIn walks the folders below the source
 * root, reads the .cpp and .h files line by line and returns the hits, which the one test prints.
 * The search is plain text, so a name in a comment or a string counts as much as a call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The program's text is Latin-1: every screen crosses to Qt through
// ToQString/ToLatin1. A UTF-8 conversion left in a screen turns "Café" into
// "Caf\uFFFD" on its way back, so none may come back.

namespace fs = std::filesystem;

namespace {

const char* const ScreenFolders[] = {"apps",           "src/ui/controls", "src/ui/widgets", "src/framework/screens",
                                     "src/cashiering", "src/program",     "src/parcels",    "src/admin"};
const char* const Utf8Conversions[] = {"toStdString", "fromStdString", "toUtf8", "fromUtf8"};
const char* const TheOneConversion = "src/ui/widgets/latin1_text.h";

bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".cpp" || ext == ".h";
}

std::vector<std::string> Utf8ConversionsIn(const fs::path& root) {
  std::vector<std::string> found;
  // The iterator throws on a folder that does not exist, so a folder moved without changing
  // ScreenFolders fails the test instead of going unsearched.
  for (const char* folder : ScreenFolders)
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // Relative and with forward slashes, so that it can equal TheOneConversion.
      const std::string name = fs::relative(entry.path(), root).generic_string();
      if (name == TheOneConversion) continue;
      std::ifstream in(entry.path());
      std::string line;
      // Lines count from 1, as editors do. A line naming two conversions gives two hits.
      for (int number = 1; std::getline(in, line); ++number)
        for (const char* conversion : Utf8Conversions)
          if (line.find(conversion) != std::string::npos)
            found.push_back(name + ":" + std::to_string(number) + ": " + conversion);
    }
  return found;
}

}  // namespace

TEST(QtTextBoundaryTest, ScreensConvertTextOnlyThroughTheLatin1Pair) {
  const std::vector<std::string> found = Utf8ConversionsIn(TAX_SOURCE_DIR);
  std::ostringstream list;
  for (const auto& hit : found) list << hit << "\n";
  EXPECT_TRUE(found.empty()) << "use ToQString/ToLatin1 instead:\n" << list.str();
}
