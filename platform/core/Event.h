#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mt {

/// Names one listener of an event, for removal.
struct ListenerHandle {
  std::uint64_t id = 0;
  /// True when it names a listener that was added.
  bool valid() const { return id != 0; }
  bool operator==(const ListenerHandle&) const = default;
};

/// An ordered list of synchronous listeners. Raising calls them in the order they
/// were added. Adding or removing listeners while the event is being raised is safe:
/// a listener removed during a raise is not called afterwards, one added during a
/// raise is first called by the next raise. Raising with no listeners does nothing.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a listener at the end of the list; returns its handle.
  ListenerHandle AddListener(Listener listener) {
    ListenerHandle handle{state_->nextId++};
    state_->entries.push_back({handle.id, std::make_shared<Listener>(std::move(listener))});
    return handle;
  }

  /// Removes the listener with that handle; an unknown handle is ignored.
  void RemoveListener(ListenerHandle handle) {
    for (auto& entry : state_->entries) {
      if (entry.id == handle.id) entry.listener.reset();
    }
    if (state_->raising == 0) Compact();
  }

  /// Removes every listener.
  void RemoveAllListeners() {
    for (auto& entry : state_->entries) entry.listener.reset();
    if (state_->raising == 0) Compact();
  }

  /// Calls every listener, in order, with the arguments.
  void Invoke(Args... args) {
    std::shared_ptr<State> state = state_;  // the event may be destroyed by a listener
    std::size_t count = state->entries.size();
    ++state->raising;
    for (std::size_t i = 0; i < count && i < state->entries.size(); ++i) {
      std::shared_ptr<Listener> listener = state->entries[i].listener;
      if (listener) (*listener)(args...);
    }
    if (--state->raising == 0) CompactState(*state);
  }

  /// Number of listeners attached.
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& entry : state_->entries) n += entry.listener ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> listener;
  };
  struct State {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int raising = 0;
  };

  static void CompactState(State& state) {
    std::erase_if(state.entries, [](const Entry& e) { return !e.listener; });
  }
  void Compact() { CompactState(*state_); }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// The game's event with one bool argument.
using BoolEvent = Event<bool>;
/// The game's event with one string argument.
using StringEvent = Event<const std::string&>;

}  // namespace mt
