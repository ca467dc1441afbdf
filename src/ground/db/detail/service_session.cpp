/*
 * Runs a Firebird service through one attachment to a service manager. A session is attached on
 * construction, given a request through Start, and then polled through Query until the service has
 * nothing more to report. ReadLines and ReadOutput drain the service's text in this way, with
 * ParseServiceOutput deciding after each answer whether to ask again. WriteInput works the other
 * way round, sending data as the engine requests it. An empty server name selects the embedded
 * engine, the one case that detaches standard input and may watch a database file.
 */
#include "ground/db/detail/service_session.h"

#include <ibase.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

#include "ground/db/engine_watch.h"

namespace db::detail {

namespace {

// The engine answers at most 65535 bytes per query.
constexpr size_t QueryBufferSize = 32 * 1024;
// WriteInput sends a chunk's length in two bytes, so this must not exceed 65535.
constexpr int InputChunk = 32000;

}  // namespace

int ReadInt16(const unsigned char* p) {
  return isc_portable_integer(p, 2);
}

int ReadInt32(const unsigned char* p) {
  return isc_portable_integer(p, 4);
}

// An answer is the item byte, a two-byte length, the text and then a status byte: for "abc" the
// length is 3 and the status byte sits at index 6. A buffer that is too short or starts with
// another item gives an empty reply with `more` false, which ends the caller's loop.
ServiceOutputReply ParseServiceOutput(const std::vector<unsigned char>& buffer, unsigned char item) {
  ServiceOutputReply reply;
  if (buffer.size() < 3 || buffer[0] != item) return reply;
  // The stated length is capped by the bytes present after the three-byte header, so the copy
  // cannot run past the buffer.
  size_t length = std::min(static_cast<size_t>(ReadInt16(&buffer[1])), buffer.size() - 3);
  reply.text.assign(reinterpret_cast<const char*>(&buffer[3]), length);
  // An answer with text always asks again: the next one tells whether the
  // service has finished.
  reply.more = length > 0;
  size_t flag = 3 + length;
  if (flag < buffer.size()) {
    unsigned char next = buffer[flag];
    reply.more = reply.more || next == isc_info_data_not_ready || next == isc_info_svc_timeout ||
                 next == isc_info_truncated;
  }
  return reply;
}

ServiceSession::ServiceSession(const ServiceLogin& login, const std::string& server, const std::string& database) {
  // Must precede the attach below. The member is declared first in the class, so it is destroyed
  // last, after the destructor has detached the service.
  if (server.empty()) detachedInput_ = std::make_unique<DetachedStandardInput>();
  if (server.empty() && !database.empty()) watched_ = WatchedFile(database);
  ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
  spb.String(isc_spb_user_name, login.user);
  if (!login.password.empty()) spb.String(isc_spb_password, login.password);
  if (!login.role.empty()) spb.String(isc_spb_sql_role_name, login.role);
  std::string manager = server.empty() ? "service_mgr" : server + ":service_mgr";
  service_ = Provider()->attachServiceManager(status_.get(), manager.c_str(), spb.Length(), spb.Buffer());
  status_.Check();
}

ServiceSession::~ServiceSession() {
  if (!service_) return;
  Status status;
  service_->detach(status.get());
  // A successful detach gives up the interface itself; after a failed one the reference is still
  // held and has to be released here.
  if (status.Failed()) service_->release();
}

void ServiceSession::Start(ParameterBlock& request) {
  const EngineCall call(watched_);
  service_->start(status_.get(), request.Length(), request.Buffer());
  status_.Check();
}

std::vector<unsigned char> ServiceSession::Query(std::initializer_list<unsigned char> items,
                                                 const std::vector<unsigned char>& send) {
  std::vector<unsigned char> wanted(items);
  std::vector<unsigned char> buffer(QueryBufferSize);
  const EngineCall call(watched_);
  // The returned buffer keeps its full 32768 bytes, zeros after the answer, so callers must find
  // the end from its contents.
  service_->query(status_.get(), static_cast<unsigned>(send.size()), send.empty() ? nullptr : send.data(),
                  static_cast<unsigned>(wanted.size()), wanted.data(), static_cast<unsigned>(buffer.size()),
                  buffer.data());
  status_.Check();
  return buffer;
}

void ServiceSession::ReadLines(const ServiceOutput& output) {
  for (;;) {
    ServiceOutputReply reply = ParseServiceOutput(Query(isc_info_svc_line), isc_info_svc_line);
    // Without an `output` the text is dropped, but the loop still waits for the service to end.
    if (!reply.text.empty() && output) output(reply.text);
    if (!reply.more) return;
  }
}

void ServiceSession::ReadOutput(std::ostream& out) {
  for (;;) {
    ServiceOutputReply reply = ParseServiceOutput(Query(isc_info_svc_to_eof), isc_info_svc_to_eof);
    out.write(reply.text.data(), static_cast<std::streamsize>(reply.text.size()));
    if (!reply.more) return;
  }
}

void ServiceSession::WriteInput(std::istream& in) {
  std::vector<unsigned char> send;
  for (;;) {
    std::vector<unsigned char> buffer = Query({isc_info_svc_stdin, isc_info_svc_line}, send);
    // Cleared so that a chunk goes out once; a later round that only polls sends nothing.
    send.clear();
    int wanted = 0;
    bool busy = false;  // the service still has output or more to do
    for (size_t p = 0; p < buffer.size() && buffer[p] != isc_info_end;) {
      unsigned char item = buffer[p++];
      if (item == isc_info_svc_stdin) {
        wanted = ReadInt32(&buffer[p]);
        p += 4;
      } else if (item == isc_info_svc_line) {
        int length = ReadInt16(&buffer[p]);
        // The text itself is skipped: its length alone shows that the service is still talking.
        busy = busy || length > 0;
        p += 2 + static_cast<size_t>(length);
      } else if (item == isc_info_truncated || item == isc_info_svc_timeout) {
        busy = true;
      } else {
        break;
      }
    }
    if (wanted > 0) {
      std::vector<char> chunk(static_cast<size_t>(std::min(wanted, InputChunk)));
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      size_t got = static_cast<size_t>(in.gcount());
      // The length goes low byte first: 32000 is sent as 0x00, 0x7d. At the end of `in`, `got` is
      // 0 and a line of length zero is sent.
      send = {isc_info_svc_line, static_cast<unsigned char>(got & 0xff), static_cast<unsigned char>(got >> 8)};
      send.insert(send.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
      continue;
    }
    if (!busy) return;
  }
}

}  // namespace db::detail
