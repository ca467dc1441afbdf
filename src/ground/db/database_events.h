#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Database;
namespace detail {
struct EventsImpl;
}

// Interest in named database events (POST_EVENT in triggers and procedures).
// The engine reports them on a thread of its own; the notifications are
// queued on the connection's dispatcher and the handler runs on the main
// thread, once per event name with the number of posts since the last call.
// Registration ends with Unregister(), the connection's disconnect or
// destruction.
class DatabaseEvents {
 public:
  using Handler = std::function<void(const std::string& name, int count)>;

  explicit DatabaseEvents(Database& database);
  ~DatabaseEvents();
  DatabaseEvents(const DatabaseEvents&) = delete;
  DatabaseEvents& operator=(const DatabaseEvents&) = delete;

  void SetEvents(std::vector<std::string> names);
  void SetHandler(Handler handler);

  void Register();
  void Unregister();
  bool Registered() const;

 private:
  std::unique_ptr<detail::EventsImpl> impl_;
};

}  // namespace db
