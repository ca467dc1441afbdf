#pragma once

#include <memory>
#include <string>
#include <vector>

#include "importexport/rules/importer/child_ascii_importer.h"
#include "platform/xml/xml_document.h"

// A reader of an XML file: the document is loaded whole when the reading
// starts, and each element whose path is the path filter is one "line" of
// the text importer (its own savepoint, its own row errors, its staged rows
// written when it ends). A processed element's content is freed at once. A
// file that is not well-formed is one error naming its line, and no element
// is read.
class TVNSChildXMLImporter : public TVNSChildASCIIImporter {
 public:
  // "XML Data" when the first line holds "<?xml", else the last line trimmed.
  void GetContent(std::string& text) override;
  void ImportStart() override {}
  void ImportLine() override;
  void ImportRow(const std::string& line) override;
  bool FileEOF() override;
  void FileClose() override;
  int64_t FileCurrentPos() override { return static_cast<int64_t>(FNext); }
  void UpdateBytesProcessed() override {}

 protected:
  // Whether the element is one to process: its path equals PathFilter.
  virtual bool TestNodeToProcess(TXmlNode node) const;
  // Stages the rows of one element; `name` is its lower-case name.
  virtual void ProcessNode(TXmlNode node, const std::string& name) = 0;
  // "/vnsdata/taxunit/parcels/parcel" and the like.
  std::string PathFilter;

 private:
  void Load();
  void Collect(TXmlNode node, const std::string& path);

  std::unique_ptr<TXmlDocument> FDocument;
  std::vector<TXmlNode> FNodes;
  size_t FNext = 0;
  bool FLoaded = false;
  TXmlNode FCurrent;
};

// The element's path from the root ("/vnsdata/taxperiod").
std::string XmlNodePath(TXmlNode node);
