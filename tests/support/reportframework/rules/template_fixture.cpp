/*
 * Points the program's global file name and App options at a temporary folder and puts both back
 * afterwards. The constructor saves the old values before replacing them. Write takes a path
 * relative to the folder, while Read expects a full name such as Write returns.
 */
#include "template_fixture.h"

#include <fstream>
#include <sstream>

#include "foundation/services/files/program_info.h"
#include "foundation/services/options/option_files.h"

TTestProgramFolder::TTestProgramFolder() {
  previousProgram_ = ProgramFileName();
  SetProgramFileName(Root() + "QV");
  previousOptions_ = std::move(AppOptionsFile);
  AppOptionsFile = std::make_unique<TMavrelIniFile>(Root() + "App.ini", "App");
}

TTestProgramFolder::~TTestProgramFolder() {
  // This destroys the test's option file while its folder still exists, since folder_ is destroyed
  // after this body has run.
  AppOptionsFile = std::move(previousOptions_);
  SetProgramFileName(previousProgram_);
}

std::string TTestProgramFolder::Write(const std::string& relative, const std::string& text) {
  const std::filesystem::path path = Root() + relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string TTestProgramFolder::Read(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void TTestProgramFolder::SetOption(const std::string& section, const std::string& key, const std::string& value) {
  AppOptionsFile->WriteString(section, key, value);
}

std::string TemplateFilesTest::Template(const std::string& captionLine, const std::string& tag) {
  return "object R: Report\n" + (captionLine.empty() ? "" : captionLine + "\n") + "  Tag = " + tag + "\nend\n";
}
