/*
 * Checks how TJXWebExport reads and writes its configuration, through JX.WEBEXP rows in
 * QV_SYSOPTIONS and through the [WebExp] section of an ini file. The tests store raw text, load it
 * into an engine and compare the parsed members; the round trips then save and compare the text
 * that comes back. The destination folder is part of the configuration and has to exist on disk,
 * so the fixture creates one before any load.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/options/ini_file.h"
#include "web_export_fixture.h"
#include "webexport/rules/jx_web_export.h"

namespace {

// Loading adds the closing slash when the stored path has none, so expected paths are built with
// one.
std::string WithSlash(const std::filesystem::path& path) {
  return path.string() + "/";
}

class WebExportConfigTest : public WebExportDatabaseTest {
 protected:
  void SetUp() override {
    WebExportDatabaseTest::SetUp();
    SetToday(2008, 3, 15);
    destination_ = std::filesystem::path(Folder().Path()) / "web";
    std::filesystem::create_directories(destination_);
  }
  std::filesystem::path destination_;
};

TEST_F(WebExportConfigTest, SystemOptionsRoundTripInTheirStoredForms) {
  // Flags are read loosely and saved strictly: "yes" loads as true and goes back as Y, while "x"
  // loads as false and goes back as N.
  SetOption("JX.WEBEXP.PARCELSYN", "yes");
  SetOption("JX.WEBEXP.LEGALSYN", "N");
  SetOption("JX.WEBEXP.TAXESYN", "Y");
  SetOption("JX.WEBEXP.TAXDETAILYN", "x");
  SetOption("JX.WEBEXP.TAXSINCEYEAR", "-1");
  SetOption("JX.WEBEXP.VALUEYEAR", "2007");
  SetOption("JX.WEBEXP.SETTLEDATE1", "3/1/2008");
  SetOption("JX.WEBEXP.LASTMAINT", "03/05/2008");
  // Text that is no date loads as 0 and is saved as empty text. It does not throw, unlike a bad
  // integer.
  SetOption("JX.WEBEXP.NEXTFULL1", "not a date");
  // The outer slashes may be left out: "01/02" still gives two items and is saved as "/01/02/".
  SetOption("JX.WEBEXP.PERIODSTOEXPORT", "01/02");
  SetOption("JX.WEBEXP.EXCLUDEUNITS", "!/010/");
  // A period has three characters, so "W08X" is cut to "W08".
  SetOption("JX.WEBEXP.LASTTAXPERIOD", "W08X");
  SetOption("JX.WEBEXP.DESTINATIONPATH", destination_.string());

  TJXWebExport engine;
  engine.LoadConfigDB();
  EXPECT_TRUE(engine.Parcels);
  EXPECT_FALSE(engine.Legals);
  EXPECT_TRUE(engine.Taxes);
  EXPECT_FALSE(engine.TaxDetails);
  EXPECT_EQ(engine.TaxSinceYear, -1);
  EXPECT_EQ(engine.ValueYear, 2007);
  EXPECT_EQ(engine.SettleDate1, Day(2008, 3, 1));
  EXPECT_EQ(engine.LastMaint, Day(2008, 3, 5));
  EXPECT_EQ(engine.NextFull1, 0);
  EXPECT_EQ(engine.PeriodsToExport.Count(), 2);
  EXPECT_EQ(engine.LastTaxPeriod, "W08");
  EXPECT_EQ(engine.DestPath, WithSlash(destination_));

  engine.SaveConfigDB();
  // Keys that had no row before, such as SETTLEDATE2 and FORCEFULLALWAYS, are saved too: a zero
  // date as empty text, an empty list as "//".
  const std::map<std::string, std::string> stored = {
      {"PARCELSYN", "Y"},
      {"LEGALSYN", "N"},
      {"TAXESYN", "Y"},
      {"TAXDETAILYN", "N"},
      {"TAXSINCEYEAR", "-1"},
      {"VALUEYEAR", "2007"},
      {"SETTLEDATE1", "03/01/2008"},
      {"SETTLEDATE2", ""},
      {"LASTMAINT", "03/05/2008"},
      {"NEXTFULL1", ""},
      {"FORCEFULLALWAYS", "N"},
      {"PERIODSTOEXPORT", "/01/02/"},
      {"EXCLUDEUNITS", "!/010/"},
      {"EXCLUDECLASSES", "//"},
      {"LASTTAXPERIOD", "W08"},
      {"LASTFULL", ""},
      {"DESTINATIONPATH", WithSlash(destination_)},
  };
  // Option gives nullopt for a missing row, which differs from "", so the empty values here also
  // prove that the row was written.
  for (const auto& [key, value] : stored) EXPECT_EQ(Option("JX.WEBEXP." + key), value) << key;
  // LASTFULL had no row before the save; a row the save creates gets its own option name as
  // description.
  EXPECT_EQ(Lookup("select OPTIONDESCRIPTION from QV_SYSOPTIONS where OPTIONNAME = 'JX.WEBEXP.LASTFULL'"),
            "JX.WEBEXP.LASTFULL");
}

TEST_F(WebExportConfigTest, LoadStopsAtABadIntegerOrAMissingFolder) {
  SetOption("JX.WEBEXP.DESTINATIONPATH", destination_.string());
  // Empty text in an existing row is as bad as "abc" for an integer.
  for (const char* bad : {"abc", ""}) {
    SetOption("JX.WEBEXP.TAXSINCEYEAR", bad);
    TJXWebExport engine;
    EXPECT_THROW(engine.LoadConfigDB(), EConvertError) << bad;
  }
  // The integer has to be valid again, or the load would stop there and not reach the folder.
  SetOption("JX.WEBEXP.TAXSINCEYEAR", "0");
  SetOption("JX.WEBEXP.LEGALSYN", "Y");
  SetOption("JX.WEBEXP.DESTINATIONPATH", destination_.string() + "/gone");
  TJXWebExport engine;
  try {
    engine.LoadConfigDB();
    FAIL() << "a missing folder is refused";
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find directory \"" + destination_.string() + "/gone\"");
  }
  EXPECT_TRUE(engine.Legals) << "every other item is loaded";
  // The refused path is not kept, so the engine has no destination after the exception.
  EXPECT_EQ(engine.DestPath, "");
}

TEST_F(WebExportConfigTest, IniFileInTheCurrentFolderIsReadAndWrittenBack) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(Folder().Path());
  {
    std::ofstream ini("webexp.ini");
    // A quoted item may hold the delimiter: /201/"a/b"/ gives the two items 201 and a/b.
    ini << "[WebExp]\nParcels=Y\nTaxSinceYear=2008\nNextFull=3/15/2008\nLastTaxPeriod=S08\n"
        << "ExcludeClasses=/201/\"a/b\"/\nDestPath=" << destination_.string() << "\n";
  }
  TJXWebExport engine;
  // The blanks around the name are dropped, and the relative name is looked up in the current
  // folder.
  engine.LoadConfigINI("  webexp.ini ");
  // The folder is changed back before SaveConfig runs, so the save reaches the same file only if
  // the engine kept the full path from the load.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(engine.Parcels);
  EXPECT_EQ(engine.TaxSinceYear, 2008);
  EXPECT_EQ(engine.NextFull1, Day(2008, 3, 15));
  EXPECT_EQ(engine.ExcludeClasses.Count(), 2);
  EXPECT_EQ(engine.ExcludeClasses[1], "a/b");
  EXPECT_EQ(engine.LastTaxPeriod, "S08");

  engine.LastMaint = Day(2008, 3, 15);
  engine.SaveConfig();
  TIniFile written(Folder().Path() + "/webexp.ini");
  // The default "?" tells a key that was not written from one written with empty text.
  EXPECT_EQ(written.ReadString("WebExp", "LastMaint", "?"), "03/15/2008");
  EXPECT_EQ(written.ReadString("WebExp", "NextFull", "?"), "03/15/2008");
  EXPECT_EQ(written.ReadString("WebExp", "ForceFullAlways", "?"), "N");
  EXPECT_EQ(written.ReadString("WebExp", "PeriodsToExport", "?"), "//");
  EXPECT_EQ(written.ReadString("WebExp", "DestPath", "?"), WithSlash(destination_));
  EXPECT_EQ(Option("JX.WEBEXP.LASTMAINT"), std::nullopt) << "the system options stay untouched";
}

TEST_F(WebExportConfigTest, MissingIniFileGivesDefaultsThenFailsOnTheEmptyFolder) {
  TJXWebExport engine;
  // Values other than the defaults, so that the checks below show the load resetting them and not
  // merely leaving them alone.
  engine.Parcels = true;
  engine.TaxSinceYear = 5;
  try {
    engine.LoadConfigINI(Folder().Path() + "/none.ini");
    FAIL() << "the empty folder is refused";
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find directory \"\"");
  }
  EXPECT_FALSE(engine.Parcels);
  EXPECT_EQ(engine.TaxSinceYear, 0);
  // Loading a missing file must not create it.
  EXPECT_FALSE(std::filesystem::exists(Folder().Path() + "/none.ini"));

  std::ofstream(Folder().Path() + "/bad.ini") << "[WebExp]\nValueYear=12x\n";
  // This file names no folder either, yet the integer error is the one raised: conversion comes
  // before the folder check.
  EXPECT_THROW(engine.LoadConfigINI(Folder().Path() + "/bad.ini"), EConvertError);
}

}  // namespace
