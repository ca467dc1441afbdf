/*
 * Checks that the results list of an export turns into a file list and a mail body that name the
 * same files. Each case passes its results through TaxRollMailFiles and hands that outcome to
 * TaxRollMailBody, so an error in the first step shows up in the second check too.
 */
#include "importexport/rules/rollexport/tax_roll_mail.h"

#include <gtest/gtest.h>

#include "importexport/rules/exporter/ascii_exporter.h"

namespace {

constexpr const char* Head =
    "INSTRUCTIONS BEFORE SENDING: %0d%0a1. Copy this path and file name(s) to the clip board (select text, "
    "right-click, select copy):";

// The results list of two exports and the mail that names their files.
TEST(TaxRollMailTest, TheMailNamesEveryFileTheExportWrote) {
  struct Case {
    const char* name;
    bool zipped;
    std::vector<std::string> results;
    std::vector<std::string> files;
    // Archive names are joined by the encoded line break; for plain files a break also stands
    // before the first name. Empty results drop out, and so do the indented lines below an
    // archive.
    std::string named;
  };
  const Case cases[] = {
      {"two archives",
       true,
       {"/out/W24-U010.zip", " TSUMW24.010", " TDETW24.010", "", "/out/W24-U020.zip", " TSUMW24.020", ""},
       {"/out/W24-U010.zip", "/out/W24-U020.zip"},
       "/out/W24-U010.zip%0d%0a/out/W24-U020.zip"},
      {"one archive", true, {"/out/ROLL-W24.zip", " TAXROLL.W24", ""}, {"/out/ROLL-W24.zip"}, "/out/ROLL-W24.zip"},
      {"plain files",
       false,
       {"/out/W24/010/TSUMW24.010", "/out/W24/010/TDETW24.010", "", "/out/W24/020/TSUMW24.020", ""},
       {"/out/W24/010/TSUMW24.010", "/out/W24/010/TDETW24.010", "/out/W24/020/TSUMW24.020"},
       "%0d%0a/out/W24/010/TSUMW24.010%0d%0a/out/W24/010/TDETW24.010%0d%0a/out/W24/020/TSUMW24.020"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> files = TaxRollMailFiles(c.results, c.zipped);
    EXPECT_EQ(files, c.files) << c.name;
    EXPECT_EQ(TaxRollMailBody(files, c.zipped), std::string(Head) + c.named + "%0d%0a" + AttachStepsText()) << c.name;
  }
}

}  // namespace
