#pragma once

#include <memory>
#include <string>

#include "platform/report/page.h"

class QIODevice;
class QPainter;
class QPdfWriter;

namespace report {

// Pages painted into one PDF document with embedded fonts, written to an
// open device; the creator is the one given and the title, author, subject
// and keywords stay empty.
class PdfPages {
 public:
  PdfPages(QIODevice& out, const std::string& creator);
  ~PdfPages();
  void add(const Page& page);
  // Ends the document; a document without pages gets one empty page.
  // False when the painter could not start or end.
  bool finish();
  int count() const { return count_; }

 private:
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int count_ = 0;
};

}  // namespace report
