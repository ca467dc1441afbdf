#pragma once

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "ground/db/detail/detached_standard_input.h"
#include "ground/db/detail/firebird_api.h"
#include "ground/db/service_login.h"

namespace db::detail {

int ReadInt16(const unsigned char* p);
int ReadInt32(const unsigned char* p);

// One answer to a query for the service's output (`isc_info_svc_line` or
// `isc_info_svc_to_eof`): the text it carries and whether more may follow.
// An empty text ends the output only when the engine says nothing of data
// not ready yet, a timeout or a truncated answer: a busy engine answers a
// running service's query with no text and `isc_info_data_not_ready`.
struct ServiceOutputReply {
  std::string text;
  bool more = false;
};
ServiceOutputReply ParseServiceOutput(const std::vector<unsigned char>& buffer, unsigned char item);

// One attachment to a service manager ("service_mgr" of the embedded engine
// or "server:service_mgr"), detached when it goes. A service of the embedded
// engine never reads the process's standard input. Its calls on a database
// of the embedded engine are watched as the database's own calls are (a
// program stopped or ended uncollected that holds the database ends the
// wait in words).
class ServiceSession {
 public:
  ServiceSession(const ServiceLogin& login, const std::string& server, const std::string& database = {});
  ~ServiceSession();
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;

  void Start(ParameterBlock& request);

  // Asks for `items` (sending `send` first) and answers the response buffer.
  std::vector<unsigned char> Query(std::initializer_list<unsigned char> items,
                                   const std::vector<unsigned char>& send = {});
  std::vector<unsigned char> Query(unsigned char item) { return Query({item}); }

  // Reads the service's output line by line until it ends; this is also how
  // a caller waits for the service to finish and learns of its failure.
  void ReadLines(const ServiceOutput& output);
  // Copies the service's standard output (a backup to "stdout") to `out`.
  void ReadOutput(std::ostream& out);
  // Feeds the service's standard input (a restore from "stdin") from `in`
  // as the service asks for it, until it ends.
  void WriteInput(std::istream& in);

 private:
  std::unique_ptr<DetachedStandardInput> detachedInput_;
  std::shared_ptr<const std::string> watched_;
  Status status_;
  Firebird::IService* service_ = nullptr;
};

}  // namespace db::detail
