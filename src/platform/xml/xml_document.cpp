/*
 * Reads, edits and writes XML through pugixml while callers see only Latin-1 text: values are
 * converted to UTF-8 on the way in and back on the way out. TXmlDocument owns the tree, and
 * TXmlNode is a bare pointer into it, cheap to copy but unusable once its node or document is
 * gone. Loading goes through LoadParsed, which turns a parser failure into EXmlError; saving goes
 * through Text and a staged file.
 */
#include "platform/xml/xml_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/services/files/staged_file.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_encoding.h"

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 0x80) {
      out += ch;
    } else {
      // A Latin-1 code is also its Unicode code point, so two bytes are enough: the top two bits
      // go into the lead byte and the low six into the second. For 0xE9 that gives 0xC3 and 0xA9.
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // Only one byte is skipped, so reading picks up again at the next possible lead byte. A text
    // cut off after 0xE2 0x82 therefore yields two question marks.
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For 0xC3 0xA9 the code is 3 shifted left by six, plus 0x29, which is 0xE9. A valid character
    // above 0xFF, such as 0xE2 0x82 0xAC, becomes a single question mark.
    unsigned code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    i += length;
  }
  return out;
}

pugi::xml_node TXmlNode::Node() const {
  return pugi::xml_node(node_);
}

std::string TXmlNode::Name() const {
  return Node().name();
}

std::string TXmlNode::Value() const {
  return Utf8ToLatin1(Node().text().get());
}

void TXmlNode::SetValue(const std::string& value) {
  Node().text().set(Latin1ToUtf8(value).c_str());
}

std::string TXmlNode::Attribute(const std::string& name) const {
  return Utf8ToLatin1(Node().attribute(name.c_str()).value());
}

// An existing attribute is overwritten in place, so a name is not added twice. On a null node
// pugixml ignores both calls.
void TXmlNode::SetAttribute(const std::string& name, const std::string& value) {
  pugi::xml_attribute attribute = Node().attribute(name.c_str());
  if (!attribute) attribute = Node().append_attribute(name.c_str());
  attribute.set_value(Latin1ToUtf8(value).c_str());
}

TXmlNode TXmlNode::AddChild(const std::string& name) {
  return TXmlNode(Node().append_child(name.c_str()).internal_object());
}

TXmlNode TXmlNode::AddChild(const std::string& name, const std::string& value) {
  TXmlNode child = AddChild(name);
  child.SetValue(value);
  return child;
}

// With an empty name the first child may be a text node, so the loop moves on until it meets an
// element or runs out of siblings.
TXmlNode TXmlNode::FirstChild(const std::string& name) const {
  pugi::xml_node child = name.empty() ? Node().first_child() : Node().child(name.c_str());
  while (child && child.type() != pugi::node_element) child = child.next_sibling();
  return TXmlNode(child.internal_object());
}

TXmlNode TXmlNode::NextSibling(const std::string& name) const {
  pugi::xml_node sibling = name.empty() ? Node().next_sibling() : Node().next_sibling(name.c_str());
  while (sibling && sibling.type() != pugi::node_element) sibling = sibling.next_sibling();
  return TXmlNode(sibling.internal_object());
}

std::vector<TXmlNode> TXmlNode::Children(const std::string& name) const {
  std::vector<TXmlNode> children;
  for (TXmlNode child = FirstChild(name); child; child = child.NextSibling(name)) children.push_back(child);
  return children;
}

// The parent of the top element is the document node, which is not an element, so the answer there
// is a null node.
TXmlNode TXmlNode::Parent() const {
  pugi::xml_node parent = Node().parent();
  return TXmlNode(parent.type() == pugi::node_element ? parent.internal_object() : nullptr);
}

std::string TXmlNode::ChildValue(const std::string& name) const {
  return FirstChild(name).Value();
}

// Value and Attribute quietly put "?" for what Latin-1 cannot hold; this finds such texts
// beforehand. It checks the element's attributes, then its children in document order, descending
// into each element, and stops at the first refusal.
std::string TXmlNode::TextRefusal() const {
  const pugi::xml_node node = Node();
  if (!node) return {};
  auto refusal = [](const char* owner, const char* text) {
    const TLatin1Text latin1 = Utf8ToLatin1Text(text);
    return latin1.Whole() ? std::string() : std::string(owner) + ": " + latin1.Refusal();
  };
  for (const pugi::xml_attribute attribute : node.attributes())
    if (std::string found = refusal(attribute.name(), attribute.value()); !found.empty()) return found;
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      if (std::string found = refusal(node.name(), child.value()); !found.empty()) return found;
    } else if (child.type() == pugi::node_element) {
      if (std::string found = TXmlNode(child.internal_object()).TextRefusal(); !found.empty()) return found;
    }
  }
  return {};
}

// Removes text as well as elements, while attributes stay. Nodes obtained earlier for the removed
// children must not be used again.
void TXmlNode::RemoveChildren() {
  Node().remove_children();
}

TXmlDocument::TXmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}
// Defined here because the header only declares pugi::xml_document, and unique_ptr needs the
// complete type to delete it.
TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::LoadParsed(const std::string& text, const std::string& origin) {
  const pugi::xml_parse_result result =
      document_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (result) return;
  const auto offset = static_cast<size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
  const auto line =
      1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n');
  // A failed parse can leave a partial tree; after the reset, Root() answers a null node.
  document_->reset();
  throw EXmlError(
      FormatStringMessage("Unable to read %1, line %2: %3", {origin, std::to_string(line), result.description()}));
}

void TXmlDocument::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EXmlError(FormatStringMessage("Unable to open %1", {fileName}));
  std::stringstream text;
  text << in.rdbuf();
  LoadParsed(text.str(), fileName);
}

void TXmlDocument::LoadFromText(const std::string& utf8Text) {
  LoadParsed(utf8Text, "the XML text");
}

std::string TXmlDocument::Text() const {
  std::ostringstream out;
  document_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  // Line ends are line feeds, so a carriage return is content: written raw,
  // a reader would turn it into a line feed.
  std::string text = out.str();
  // The reference is five characters long, so the search goes on at + 5, just behind it.
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 5)) text.replace(at, 1, "&#13;");
  return text;
}

void TXmlDocument::SaveToFile(const std::string& fileName) const {
  TStagedFile file(fileName);
  file.Stream() << Text();
  file.CheckWritten();
  file.Commit();
}

TXmlNode TXmlDocument::Root() const {
  return TXmlNode(document_->document_element().internal_object());
}

// Discards the whole earlier tree, so nodes taken from it become invalid. The declaration is
// appended first because it has to precede the element.
TXmlNode TXmlDocument::CreateRoot(const std::string& name) {
  document_->reset();
  pugi::xml_node declaration = document_->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  return TXmlNode(document_->append_child(name.c_str()).internal_object());
}

void TXmlDocument::Clear() {
  document_->reset();
}
