// Multicast events. Subscribing returns a Connection that unsubscribes when it dies. Handlers run
// in subscription order; a handler may subscribe or unsubscribe anyone (itself included) while the
// event is being raised: one added during a raise first runs on the next raise, one removed during
// a raise does not run after its removal.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, uint64_t id)
      : core_(std::move(core)), id_(id) {}
  Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(o.id_) { o.id_ = 0; }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      core_ = std::move(o.core_);
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  ~Connection() { Disconnect(); }
  void Disconnect() {
    if (id_ == 0) return;
    if (auto c = core_.lock()) c->Disconnect(id_);
    id_ = 0;
    core_.reset();
  }
  bool connected() const { return id_ != 0 && !core_.expired(); }

 private:
  std::weak_ptr<detail::EventCore> core_;
  uint64_t id_ = 0;
};

// A set of connections that all end together (a component's subscriptions).
class Connections {
 public:
  void operator+=(Connection&& c) { list_.push_back(std::move(c)); }
  void Clear() { list_.clear(); }
  size_t size() const { return list_.size(); }

 private:
  std::vector<Connection> list_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Connection Subscribe(Handler h) {
    uint64_t id = ++core_->nextId;
    core_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(h), true}));
    return Connection(core_, id);
  }

  // Runs every handler subscribed before this call began.
  void Raise(Args... args) {
    std::shared_ptr<Core> keep = core_;  // a handler may destroy the event's owner
    Core& c = *keep;
    ++c.raising;
    size_t n = c.slots.size();
    for (size_t i = 0; i < n; ++i) {
      Slot* s = c.slots[i].get();
      if (s->alive) s->fn(args...);
    }
    if (--c.raising == 0 && c.dirty) c.Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  size_t handlerCount() const {
    size_t n = 0;
    for (auto& s : core_->slots) n += s->alive;
    return n;
  }
  void Clear() {
    for (auto& s : core_->slots) s->alive = false;
    core_->dirty = true;
    if (core_->raising == 0) core_->Compact();
  }

 private:
  struct Slot {
    uint64_t id;
    Handler fn;
    bool alive;
  };
  struct Core : detail::EventCore {
    std::vector<std::unique_ptr<Slot>> slots;
    uint64_t nextId = 0;
    int raising = 0;
    bool dirty = false;
    void Disconnect(uint64_t id) override {
      for (auto& s : slots) {
        if (s->id == id && s->alive) {
          s->alive = false;
          dirty = true;
        }
      }
      if (raising == 0 && dirty) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
      dirty = false;
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace eng
