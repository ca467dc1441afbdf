#include "ground/db/database_events.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/database_impl.h"
#include "ground/db/event_dispatcher.h"

namespace db {

namespace detail {

namespace {

// The engine's event parameter block holds at most this many names.
constexpr size_t NamesPerBlock = 15;
constexpr unsigned char EventBlockVersion = 1;

std::vector<unsigned char> MakeEventBlock(const std::vector<std::string>& names) {
  std::vector<unsigned char> block{EventBlockVersion};
  for (const std::string& name : names) {
    if (name.empty() || name.size() > 255) throw EDatabaseError("Invalid event name \"" + name + "\"");
    block.push_back(static_cast<unsigned char>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
    block.insert(block.end(), 4, 0);
  }
  return block;
}

// The counts of each name in an event block, in order.
std::vector<uint32_t> ReadCounts(const std::vector<unsigned char>& block) {
  std::vector<uint32_t> counts;
  for (size_t p = 1; p < block.size();) {
    size_t length = block[p];
    p += 1 + length;
    if (p + 4 > block.size()) break;
    counts.push_back(block[p] | (block[p + 1] << 8) | (block[p + 2] << 16) |
                     (static_cast<uint32_t>(block[p + 3]) << 24));
    p += 4;
  }
  return counts;
}

}  // namespace

class EventCallback;
struct EventsImpl;

// One queued request for up to NamesPerBlock names.
struct EventBlock {
  EventsImpl* owner = nullptr;
  std::vector<std::string> names;
  std::vector<unsigned char> counted;  // the counts delivered so far
  bool firstDelivery = true;
  EventCallback* callback = nullptr;
  Firebird::IEvents* request = nullptr;

  std::mutex mutex;  // guards `received`, written on the engine's thread
  std::condition_variable arrived;
  std::vector<unsigned char> received;
};

// Called by the engine on its own thread: keeps the new counts and hands
// the rest to the main thread.
class EventCallback final : public Firebird::IEventCallbackImpl<EventCallback, Firebird::CheckStatusWrapper> {
 public:
  EventCallback(std::weak_ptr<EventBlock> block, EventDispatcher& dispatcher)
      : block_(std::move(block)), dispatcher_(dispatcher) {}

  void addRef() override { ++references_; }
  int release() override {
    if (--references_ == 0) {
      delete this;
      return 0;
    }
    return 1;
  }

  void eventCallbackFunction(unsigned length, const unsigned char* events) override {
    std::shared_ptr<EventBlock> block = block_.lock();
    if (!block || length == 0) return;
    {
      std::lock_guard lock(block->mutex);
      block->received.assign(events, events + length);
    }
    block->arrived.notify_all();
    std::weak_ptr<EventBlock> weak = block;
    dispatcher_.Post([weak] {
      if (std::shared_ptr<EventBlock> alive = weak.lock()) Deliver(alive);
    });
  }

 private:
  static void Deliver(const std::shared_ptr<EventBlock>& block);

  std::weak_ptr<EventBlock> block_;
  EventDispatcher& dispatcher_;
  std::atomic<int> references_{1};
};

struct EventsImpl final : ConnectionUser {
  explicit EventsImpl(DatabaseImpl& database) : database(&database) { database.events.insert(this); }
  ~EventsImpl() {
    Unregister();
    if (database) database->events.erase(this);
  }

  DatabaseImpl& Database() const {
    if (!database) throw EDatabaseError("The events' database no longer exists");
    return *database;
  }

  void Register() {
    Unregister();
    if (names.empty()) throw EDatabaseError("No events to register");
    try {
      for (size_t first = 0; first < names.size(); first += NamesPerBlock) {
        auto block = std::make_shared<EventBlock>();
        block->owner = this;
        size_t last = std::min(names.size(), first + NamesPerBlock);
        block->names.assign(names.begin() + static_cast<std::ptrdiff_t>(first),
                            names.begin() + static_cast<std::ptrdiff_t>(last));
        block->counted = MakeEventBlock(block->names);
        block->callback = new EventCallback(block, Database().dispatcher);
        blocks.push_back(block);
        Queue(*block);
        TakeBaseline(*block);
      }
    } catch (...) {
      Unregister();
      throw;
    }
    Database().Trace(TraceFlag::Misc, "Events registered: " + std::to_string(names.size()));
  }

  // Asks the engine to call back when a count moves past the counted ones.
  void Queue(EventBlock& block) {
    if (block.request) block.request->release();
    block.request = nullptr;
    Status status;
    Firebird::IEvents* request = Database().Attachment()->queEvents(
        status.get(), block.callback, static_cast<unsigned>(block.counted.size()), block.counted.data());
    Database().CheckStatus(status);
    block.request = request;
  }

  // The engine answers a new request at once with the current counts. They are
  // taken here as the baseline, so an event posted as soon as Register returns
  // is reported instead of being absorbed into that first answer. Should the
  // answer be late, the first delivery on the main thread sets the baseline.
  void TakeBaseline(EventBlock& block) {
    std::vector<unsigned char> received;
    {
      std::unique_lock lock(block.mutex);
      block.arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !block.received.empty(); });
      received.swap(block.received);
    }
    if (received.size() != block.counted.size()) return;
    block.counted = received;
    block.firstDelivery = false;
    Queue(block);
  }

  void Unregister() {
    for (const std::shared_ptr<EventBlock>& block : blocks) {
      if (block->request) {
        Status status;
        block->request->cancel(status.get());
        if (status.Failed()) block->request->release();  // released by cancel() otherwise
        block->request = nullptr;
      }
      block->callback->release();
    }
    blocks.clear();
  }

  void OnDisconnect() override { Unregister(); }
  void OnDatabaseDestroyed() override {
    Unregister();
    database = nullptr;
  }

  DatabaseImpl* database;
  std::vector<std::string> names;
  DatabaseEvents::Handler handler;
  std::vector<std::shared_ptr<EventBlock>> blocks;
};

// Main thread: reports the counts that moved and queues the block again.
void EventCallback::Deliver(const std::shared_ptr<EventBlock>& block) {
  std::vector<unsigned char> received;
  {
    std::lock_guard lock(block->mutex);
    received.swap(block->received);
  }
  if (received.size() != block->counted.size()) return;
  std::vector<uint32_t> before = ReadCounts(block->counted);
  std::vector<uint32_t> after = ReadCounts(received);
  const bool report = !block->firstDelivery;  // the engine answers the first request at once
  block->firstDelivery = false;
  block->counted = received;
  EventsImpl& owner = *block->owner;
  if (report && owner.handler) {
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
      if (after[i] != before[i]) owner.handler(block->names[i], static_cast<int>(after[i] - before[i]));
    }
  }
  // The handler may have unregistered (the block is then gone from the owner).
  bool stillRegistered = false;
  for (const auto& mine : owner.blocks) stillRegistered = stillRegistered || mine == block;
  if (stillRegistered && owner.database && owner.database->attachment) owner.Queue(*block);
}

}  // namespace detail

DatabaseEvents::DatabaseEvents(Database& database) : impl_(std::make_unique<detail::EventsImpl>(database.Impl())) {}

DatabaseEvents::~DatabaseEvents() = default;

void DatabaseEvents::SetEvents(std::vector<std::string> names) {
  impl_->names = std::move(names);
}

void DatabaseEvents::SetHandler(Handler handler) {
  impl_->handler = std::move(handler);
}

void DatabaseEvents::Register() {
  impl_->Register();
}

void DatabaseEvents::Unregister() {
  impl_->Unregister();
}

bool DatabaseEvents::Registered() const {
  return !impl_->blocks.empty();
}

}  // namespace db
