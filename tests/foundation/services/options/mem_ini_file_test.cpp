/*
 * Checks the in-memory option file through a small subclass that fills two sections from
 * constants, so no disk file is involved. Create hands back an object whose LoadValues has already
 * run. Reads and writes then work on memory until UpdateFile, which the subclass merely counts,
 * and another LoadValues discards the edits.
 */
#include "foundation/services/options/mem_ini_file.h"

#include <gtest/gtest.h>
#include "ini_lists.h"

namespace {

// Loads two fixed sections; counts its stores.
class FixedMemIniFile : public TQORMemIniFile {
 public:
  // Case handling is set in the constructor so that it is in place before LoadValues can fill the
  // sections.
  explicit FixedMemIniFile(bool caseSensitive) { SetCaseSensitive(caseSensitive); }
  void LoadValues() override {
    // Without this, a second load would add to the edited sections instead of restoring the fixed
    // ones.
    Clear();
    auto& mail = AddSection("Mail");
    mail.Add("Host=smtp.example.org");
    mail.Add("Password=");
    AddSection("Reports").Add("Last=Tax Bills");
  }
  void UpdateFile() override { ++stores; }
  int stores = 0;
};

TEST(MemIniFile, ReadsWhatLoadValuesFilledIn) {
  auto ini = TQORMemIniFile::Create<FixedMemIniFile>(false);
  EXPECT_EQ(ini->ReadString("mail", "HOST", ""), "smtp.example.org");
  EXPECT_EQ(ini->ReadString("Mail", "Password", "default"), "");  // nothing after "=": empty, not the default
  EXPECT_EQ(ini->ReadString("Mail", "Port", "25"), "25");
  EXPECT_EQ(SectionsOf(*ini), (std::vector<std::string>{"Mail", "Reports"}));
  EXPECT_EQ(KeysOf(*ini, "Mail"), (std::vector<std::string>{"Host", "Password"}));
  EXPECT_FALSE(ini->GetCaseSensitive());
}

TEST(MemIniFile, WritesChangeMemoryUntilUpdateFile) {
  auto ini = TQORMemIniFile::Create<FixedMemIniFile>(false);
  ini->WriteString("MAIL", "host", "mail.county.gov");
  ini->WriteString("Mail", "Port", "587");
  ini->WriteString("New Section", "Key", "Value");
  // The match ignores case, yet the line takes the caller's spelling: Host= becomes host= and
  // stays first, while the new Port goes last.
  EXPECT_EQ(ValuesOf(*ini, "Mail"), (std::vector<std::string>{"host=mail.county.gov", "Password=", "Port=587"}));
  ini->DeleteKey("Mail", "password");
  ini->EraseSection("reports");
  EXPECT_EQ(SectionsOf(*ini), (std::vector<std::string>{"Mail", "New Section"}));
  EXPECT_EQ(ini->stores, 0);
  ini->LoadValues();
  EXPECT_EQ(ini->ReadString("Mail", "Host", ""), "smtp.example.org");
}

TEST(MemIniFile, CaseSensitiveSubclass) {
  auto ini = TQORMemIniFile::Create<FixedMemIniFile>(true);
  EXPECT_TRUE(ini->GetCaseSensitive());
  EXPECT_EQ(ini->ReadString("mail", "Host", "none"), "none");
  EXPECT_EQ(ini->ReadString("Mail", "host", "none"), "none");
  // With case counting, host is a new key beside Host, not a change of it.
  ini->WriteString("Mail", "host", "b");
  EXPECT_EQ(KeysOf(*ini, "Mail"), (std::vector<std::string>{"Host", "Password", "host"}));
}

}  // namespace
