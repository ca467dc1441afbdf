/*
 * Wraps the engine's object interface: process-wide access to its entry points, a status that
 * becomes an EDatabaseError, and a builder for parameter blocks. Master comes first, as the other
 * interfaces and each Status are obtained through it. An engine call fills a status, and Check
 * turns a failure into an exception carrying text, codes and the user exception's name.
 * ParameterBlock checks its own status after every builder call, so a bad parameter raises where
 * it is added.
 */
#include "ground/db/detail/firebird_api.h"

#include <ibase.h>

#include <cstring>
#include <vector>

#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"
#include "ground/db/engine_lock_folder.h"

namespace db::detail {

// The comma expression ties the folder choice to the one-time initialisation of the static, so it
// runs before the interface is requested here and is not repeated by later calls.
Firebird::IMaster* Master() {
  // The lock folder is read when the engine starts.
  static Firebird::IMaster* master = (UseEngineLockFolder(), Firebird::fb_get_master_interface());
  return master;
}

Firebird::IUtil* Util() {
  static Firebird::IUtil* util = Master()->getUtilInterface();
  return util;
}

Firebird::IProvider* Provider() {
  // The dispatcher routes "host:path" to a server and a plain path to the
  // embedded engine. It lives for the whole process.
  static Firebird::IProvider* provider = Master()->getDispatcher();
  return provider;
}

namespace {

std::string FormatStatus(const Firebird::IStatus* status) {
  // A text longer than the buffer is cut to fit; the codes are read from the status vector and do
  // not depend on it.
  std::vector<char> buffer(4096);
  Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), const_cast<Firebird::IStatus*>(status));
  std::string text(buffer.data());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Finds the user exception's name and message: the two texts that follow
// isc_except in the status vector.
void ReadUserException(const intptr_t* vector, EDatabaseError::Details& details) {
  bool inException = false;
  int textsSeen = 0;
  // The vector is read as pairs of kind and value. For the pairs gds isc_except, number 7, gds
  // code, string "E_STOCK", gds code, string "Too few", the numbers and codes are passed over,
  // "E_STOCK" becomes the name and "Too few" the message. With a single text the message stays
  // empty.
  for (const intptr_t* v = vector; *v != isc_arg_end; v += 2) {
    if (v[0] == isc_arg_gds && v[1] == isc_except) {
      inException = true;
      continue;
    }
    if (!inException || v[0] != isc_arg_string) continue;
    const char* text = reinterpret_cast<const char*>(v[1]);
    if (textsSeen == 0) {
      details.exceptionName = text;
    } else {
      details.exceptionMessage = text;
      return;
    }
    ++textsSeen;
  }
}

}  // namespace

// The result points into the caller's table, so it is valid only as long as that table; null means
// no entry has the name. The first match wins, ignoring case.
const NamedTag* FindNamedTag(std::span<const NamedTag> names, std::string_view name) {
  for (const NamedTag& entry : names) {
    if (SameText(entry.name, name)) return &entry;
  }
  return nullptr;
}

Status::Status() : status_(Master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
  status_->dispose();
}

bool Status::Failed() const {
  // A status that holds only warnings does not count as failed.
  return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::Check(std::string_view sql) {
  if (Failed()) Raise(sql);
}

void Status::Raise(std::string_view sql) {
  const intptr_t* vector = wrapper_.getErrors();
  EDatabaseError::Details details;
  details.sqlCode = isc_sqlcode(vector);
  details.gdsCode = (vector[0] == isc_arg_gds) ? vector[1] : 0;
  details.sql = std::string(sql);
  ReadUserException(vector, details);
  std::string text = FormatStatus(&wrapper_);
  // Clears the status so the object can be used again after the throw. It must come after the
  // codes, names and text have been copied out, because they are read from the vector this resets.
  wrapper_.init();
  throw EDatabaseError(text, std::move(details));
}

ParameterBlock::ParameterBlock(unsigned kind, const unsigned char* initial, unsigned length)
    : builder_(Util()->getXpbBuilder(status_.get(), kind, initial, length)) {
  // The builder's initialiser already writes to status_, so that member has to be constructed
  // before builder_.
  status_.Check();
}

ParameterBlock::~ParameterBlock() {
  if (builder_) builder_->dispose();
}

void ParameterBlock::Tag(unsigned char tag) {
  builder_->insertTag(status_.get(), tag);
  status_.Check();
}

void ParameterBlock::Int(unsigned char tag, int value) {
  builder_->insertInt(status_.get(), tag, value);
  status_.Check();
}

void ParameterBlock::String(unsigned char tag, std::string_view value) {
  // The length is passed along, so the value needs no terminating zero.
  builder_->insertBytes(status_.get(), tag, value.data(), static_cast<unsigned>(value.size()));
  status_.Check();
}

void ParameterBlock::Bytes(unsigned char tag, const void* data, unsigned length) {
  builder_->insertBytes(status_.get(), tag, data, length);
  status_.Check();
}

unsigned ParameterBlock::Length() {
  unsigned length = builder_->getBufferLength(status_.get());
  status_.Check();
  return length;
}

// The bytes belong to the builder, so the pointer must not be used after this block is destroyed.
const unsigned char* ParameterBlock::Buffer() {
  const unsigned char* buffer = builder_->getBuffer(status_.get());
  status_.Check();
  return buffer;
}

}  // namespace db::detail
