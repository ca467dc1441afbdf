#pragma once

// Private to the database layer: the only header that includes Firebird's.

#include <firebird/Interface.h>

#include <span>
#include <string>
#include <string_view>

namespace db::detail {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// One status vector for a sequence of calls on the calling thread. Check()
// turns a failed call into EDatabaseError carrying the server's text.
class Status {
 public:
  Status();
  ~Status();
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  Firebird::CheckStatusWrapper* operator->() { return &wrapper_; }
  Firebird::CheckStatusWrapper* get() { return &wrapper_; }
  bool Failed() const;
  // Raises when the last call failed; `sql` names the statement, if any.
  void Check(std::string_view sql = {});
  [[noreturn]] void Raise(std::string_view sql = {});

 private:
  Firebird::IStatus* status_;
  Firebird::CheckStatusWrapper wrapper_;
};

// A parameter block item known by name ("user_name", "read_committed").
struct NamedTag {
  const char* name;
  unsigned char tag;
};
// The entry of `names` called `name`, whatever its case; nullptr when none is.
const NamedTag* FindNamedTag(std::span<const NamedTag> names, std::string_view name);

// Builds a parameter block (DPB, TPB, SPB) and raises on failure.
class ParameterBlock {
 public:
  explicit ParameterBlock(unsigned kind, const unsigned char* initial = nullptr, unsigned length = 0);
  ~ParameterBlock();
  ParameterBlock(const ParameterBlock&) = delete;
  ParameterBlock& operator=(const ParameterBlock&) = delete;

  void Tag(unsigned char tag);
  void Int(unsigned char tag, int value);
  void String(unsigned char tag, std::string_view value);
  void Bytes(unsigned char tag, const void* data, unsigned length);
  unsigned Length();
  const unsigned char* Buffer();

 private:
  Status status_;
  Firebird::IXpbBuilder* builder_;
};

}  // namespace db::detail
