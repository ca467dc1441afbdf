/*
 * Feeds matching XML elements to the text importer as if they were lines. The first FileEOF call
 * loads the document and collects the elements; ImportLine then takes the next one and ImportRow
 * processes and empties it. FileClose resets this state so that another file can be loaded.
 */
#include "importexport/rules/xml/child_xml_importer.h"

#include <stdexcept>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

std::string XmlNodePath(TXmlNode node) {
  std::string path;
  for (TXmlNode step = node; step; step = step.Parent()) path = "/" + step.Name() + path;
  return path;
}

void TVNSChildXMLImporter::GetContent(std::string& text) {
  const std::string first = GetFirstRawLine();
  text = first.find("<?xml") != std::string::npos ? std::string("XML Data") : Trim(GetLastRawLine());
}

bool TVNSChildXMLImporter::TestNodeToProcess(TXmlNode node) const {
  return XmlNodePath(node) == PathFilter;
}

void TVNSChildXMLImporter::Collect(TXmlNode node, const std::string& path) {
  for (TXmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    const std::string childPath = path + "/" + child.Name();
    // An override of TestNodeToProcess can only narrow the choice, as the path must match as well.
    if (childPath == PathFilter && TestNodeToProcess(child)) {
      FNodes.push_back(child);
    } else if (PathFilter.compare(0, childPath.size() + 1, childPath + "/") == 0) {
      Collect(child, childPath);
    }
  }
}

void TVNSChildXMLImporter::Load() {
  FDocument = std::make_unique<TXmlDocument>();
  try {
    FDocument->LoadFromFile(FileName);
  } catch (const EXmlError& error) {
    FDocument.reset();
    // The node list stays empty, so FileEOF reports the end right after this error.
    HandleRowError(error.what(), false);
    return;
  }
  const TXmlNode root = FDocument->Root();
  if (root) Collect(root, "/" + root.Name());
}

bool TVNSChildXMLImporter::FileEOF() {
  if (!FLoaded) {
    // Set before loading so that a failed file is not tried again.
    FLoaded = true;
    Load();
  }
  return FNext >= FNodes.size();
}

void TVNSChildXMLImporter::ImportLine() {
  FCurrent = FNodes.at(FNext++);
  SetCurrentLine({});
}

void TVNSChildXMLImporter::ImportRow(const std::string&) {
  // A text the database cannot hold refuses the element, never stored as "?".
  if (const std::string refusal = FCurrent.TextRefusal(); !refusal.empty()) throw std::runtime_error(refusal);
  ProcessNode(FCurrent, LowerCase(FCurrent.Name()));
  // Matches share one path and so never nest; emptying one cannot remove another still waiting.
  FCurrent.RemoveChildren();
  CountImportedRow();
}

void TVNSChildXMLImporter::FileClose() {
  FNodes.clear();
  FDocument.reset();
  FNext = 0;
  FLoaded = false;
  TVNSChildASCIIImporter::FileClose();
}
