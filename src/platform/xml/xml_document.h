#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
}  // namespace pugi

// A document that cannot be read or written; the message is for the user.
class EXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 of the program's Latin-1 text, and back (a character outside Latin-1,
// or a byte that is not UTF-8, becomes "?").
std::string Latin1ToUtf8(const std::string& text);
std::string Utf8ToLatin1(const std::string& text);

// One element of a document. Names are ASCII; values and attributes are the
// program's Latin-1 text. A null node (a child that was not found) answers
// empty texts and no children.
class TXmlNode {
 public:
  TXmlNode() = default;
  explicit TXmlNode(pugi::xml_node_struct* node) : node_(node) {}

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  std::string Name() const;
  // The element's own text (its first text or CDATA child).
  std::string Value() const;
  void SetValue(const std::string& value);
  std::string Attribute(const std::string& name) const;
  void SetAttribute(const std::string& name, const std::string& value);

  TXmlNode AddChild(const std::string& name);
  // A new child element holding Value as its text.
  TXmlNode AddChild(const std::string& name, const std::string& value);
  // The first child element of that name (any when empty), or a null node.
  TXmlNode FirstChild(const std::string& name = {}) const;
  // The next sibling element of that name (any when empty), or a null node.
  TXmlNode NextSibling(const std::string& name = {}) const;
  std::vector<TXmlNode> Children(const std::string& name = {}) const;
  // The element holding this one, or a null node.
  TXmlNode Parent() const;
  // The text of the child element Name, empty when there is none.
  std::string ChildValue(const std::string& name) const;
  // Why a text of the element or of an element inside it (an attribute's
  // too) cannot be the program's Latin-1 text: "<element>: " and the
  // refusal of text_encoding.h; empty when every text can.
  std::string TextRefusal() const;
  void RemoveChildren();

 private:
  pugi::xml_node Node() const;
  pugi::xml_node_struct* node_ = nullptr;
};

// An XML document: read from a file or a text, written as UTF-8 with line
// feeds and two-blank indentation under a temporary name that replaces the
// file only when complete.
class TXmlDocument {
 public:
  TXmlDocument();
  ~TXmlDocument();
  TXmlDocument(const TXmlDocument&) = delete;
  TXmlDocument& operator=(const TXmlDocument&) = delete;

  // Raise EXmlError with the file's name, the line number and the parser's reason.
  void LoadFromFile(const std::string& fileName);
  void LoadFromText(const std::string& utf8Text);
  void SaveToFile(const std::string& fileName) const;
  // The whole document as UTF-8 text.
  std::string Text() const;

  // The document's element (a null node when empty).
  TXmlNode Root() const;
  // Starts a new document (with the XML declaration) whose element is Name.
  TXmlNode CreateRoot(const std::string& name);
  void Clear();

 private:
  void LoadParsed(const std::string& text, const std::string& origin);
  std::unique_ptr<pugi::xml_document> document_;
};
