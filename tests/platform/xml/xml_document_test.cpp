/*
 * Checks that texts survive the way from the program's Latin-1 strings to UTF-8 XML and back. The
 * tests cover the bare conversions, a document saved and loaded again, carriage returns, and the
 * error for a broken file. Written output is compared byte by byte as well as read back, since a
 * fault shared by writer and reader would cancel out in a round trip alone.
 */
#include "platform/xml/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/dbtesting/temp_folder.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(XmlText, Latin1AndUtf8ConvertAtTheBoundary) {
  struct Case {
    std::string latin1;
    std::string utf8;
  };
  // Latin-1 characters from 0x80 up take two bytes in UTF-8: 0xC9 becomes C3 89 and 0xFF becomes
  // C3 BF. ASCII stays as it is.
  const Case cases[] = {
      {"PLAIN", "PLAIN"},
      {"CAF\xC9 \xFF", "CAF\xC3\x89 \xC3\xBF"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8);
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1);
  }
  // One question mark stands for the whole character, not one for each of its three bytes.
  EXPECT_EQ(Utf8ToLatin1("\xE2\x82\xAC 5"), "? 5");  // the euro sign has no Latin-1 form
  EXPECT_EQ(Utf8ToLatin1("A\xC3"), "A?");            // a cut sequence
}

TEST(XmlDocument, WritesUtf8WithLineFeedsAndReadsTheSameTextsBack) {
  db::testing::TempFolder folder;
  TXmlDocument document;
  TXmlNode root = document.CreateRoot("vnsdata");
  root.SetAttribute("period", "W24");
  TXmlNode parcel = root.AddChild("parcel");
  // Covers escaping and conversion in one text: & < > must be written as entities, the apostrophe
  // stays plain, and \xC9 is a Latin-1 byte that becomes two bytes in the file.
  parcel.AddChild("name", "O'BRIEN & SONS <LLC> \xC9");
  parcel.AddChild("name", "SECOND");
  const std::string file = folder.File("out.xml");
  document.SaveToFile(file);

  const std::string bytes = ReadBytes(file);
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<vnsdata period=\"W24\">\n"
            "  <parcel>\n"
            "    <name>O'BRIEN &amp; SONS &lt;LLC&gt; \xC3\x89</name>\n"
            "    <name>SECOND</name>\n"
            "  </parcel>\n"
            "</vnsdata>\n");

  TXmlDocument read;
  read.LoadFromFile(file);
  EXPECT_EQ(read.Root().Name(), "vnsdata");
  EXPECT_EQ(read.Root().Attribute("period"), "W24");
  const std::vector<TXmlNode> names = read.Root().FirstChild("parcel").Children("name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].Value(), "O'BRIEN & SONS <LLC> \xC9");
  // A child that does not exist reads as an empty text or a null node, not as an exception.
  EXPECT_EQ(read.Root().FirstChild("parcel").ChildValue("missing"), "");
  EXPECT_TRUE(read.Root().FirstChild("missing").IsNull());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // no temporary left
}

TEST(XmlDocument, ACarriageReturnInATextComesBackUnchanged) {
  TXmlDocument document;
  TXmlNode root = document.CreateRoot("legal");
  // An XML parser turns a bare CR or a CR LF into a single LF, and in an attribute into a space.
  // The writer therefore has to put each CR out as &#13; while the LF stays a plain line feed.
  root.AddChild("text", "LOT 4\r\nMILL PLAT\r");
  root.SetAttribute("note", "A\rB");
  const std::string text = document.Text();
  EXPECT_NE(text.find("<text>LOT 4&#13;\nMILL PLAT&#13;</text>"), std::string::npos) << text;
  // Also covers the attribute, whose written form is not checked by itself.
  EXPECT_EQ(text.find('\r'), std::string::npos);
  TXmlDocument read;
  read.LoadFromText(text);
  EXPECT_EQ(read.Root().ChildValue("text"), "LOT 4\r\nMILL PLAT\r");
  EXPECT_EQ(read.Root().Attribute("note"), "A\rB");
}

TEST(XmlDocument, ALoadErrorNamesItsLine) {
  db::testing::TempFolder folder;
  const std::string file = folder.File("broken.xml");
  // The closing tag that does not match, </nam>, stands on the third line, which is the number the
  // message must give.
  std::ofstream(file, std::ios::binary) << "<vnsdata>\n  <parcel>\n    <name>A</nam>\n</vnsdata>\n";
  TXmlDocument document;
  try {
    document.LoadFromFile(file);
    FAIL() << "no error";
  } catch (const EXmlError& error) {
    EXPECT_NE(std::string(error.what()).find("Unable to read " + file + ", line 3:"), std::string::npos)
        << error.what();
  }
  // A failed load leaves no half-read tree behind.
  EXPECT_TRUE(document.Root().IsNull());
  EXPECT_THROW(document.LoadFromFile(folder.File("missing.xml")), EXmlError);
}

}  // namespace
