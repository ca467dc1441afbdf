/*
 * Writes each page as an XHTML document of its own, in which text, lines and shapes become
 * absolutely placed div elements. begin() only keeps the name; page() numbers it, builds the whole
 * document as a string and puts it in a staged output. On the way lengths become inches and
 * ISO-8859-1 text becomes UTF-8.
 */
#include "platform/report/devices/html_device.h"

#include <cstdio>

#include "platform/report/devices/staged_output.h"
#include "platform/report/display_format.h"

namespace report {

namespace {

// The cast makes the division a floating-point one, so a length of one and a half inches gives
// "1.500in".
std::string HtmlInches(Length value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3fin", static_cast<double>(value.raw) / Length::PerInch);
  return buffer;
}

// ISO-8859-1 text as escaped UTF-8; line breaks become <br/>.
std::string HtmlEscapeLatin1(const std::string& text) {
  // One pass over the bytes, so the ampersands of inserted entities are not escaped again: "a<b &
  // c" becomes "a&lt;b &amp; c".
  std::string out;
  for (unsigned char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\n':
        out += "<br/>";
        break;
      default:
        out += static_cast<char>(c);
    }
  }
  // Converting last is fine for the inserted markup, which is ASCII and reads the same in both
  // encodings.
  return Latin1ToUtf8(out);
}

}  // namespace

std::string PageAsHtml(const Page& page) {
  // The outer div is positioned relative so that the items' left and top count from the corner of
  // the page box.
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n<title>Page " +
      std::to_string(page.number) +
      "</title>\n</head>\n<body>\n<div style=\"position:relative;width:" + HtmlInches(page.width) +
      ";height:" + HtmlInches(page.height) + "\">\n";
  for (const DrawItem& item : page.items) {
    std::string box = "position:absolute;left:" + HtmlInches(item.left) + ";top:" + HtmlInches(item.top) +
                      ";width:" + HtmlInches(item.width) + ";height:" + HtmlInches(item.height);
    if (item.kind == ItemKind::Text) {
      // The cast drops any fraction of the point size.
      std::string font = ";font-family:'" + HtmlEscapeLatin1(item.font.name) +
                         "';font-size:" + std::to_string(static_cast<int>(item.font.size)) + "pt";
      if (item.font.bold) font += ";font-weight:bold";
      if (item.font.italic) font += ";font-style:italic";
      const char* align = item.align == TextAlign::Right    ? "right"
                          : item.align == TextAlign::Center ? "center"
                                                            : "left";
      out += "<div style=\"" + box + font + ";text-align:" + align + "\">" + HtmlEscapeLatin1(item.text) + "</div>\n";
    } else if (item.kind == ItemKind::Line || (item.kind == ItemKind::Shape && item.text != "Region")) {
      // The text of these items is not printed. For a line it names the edge of the box to draw,
      // with the top for anything but Bottom, Left or Right; a shape gets all four edges, except a
      // "Region", which leaves no mark.
      std::string side = item.kind == ItemKind::Shape ? "border"
                                                      : "border-" + std::string(item.text == "Bottom"  ? "bottom"
                                                                                : item.text == "Left"  ? "left"
                                                                                : item.text == "Right" ? "right"
                                                                                                       : "top");
      out += "<div style=\"" + box + ";" + side + ":1px solid black\"></div>\n";
    }
  }
  out += "</div>\n</body>\n</html>\n";
  return out;
}

void HtmlDevice::begin(const DeviceJob& job) {
  // An empty name has to be refused here: numbering would turn it into "0001", which stage()
  // accepts.
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
}

void HtmlDevice::page(const Page& page) {
  StagedOutput& out = open(NumberedFileName(fileName_, page.number));
  out.put(PageAsHtml(page));
  // Closed page by page, while the object stays in the base class's list, where publish() checks
  // it for a failure.
  out.close();
}

}  // namespace report
