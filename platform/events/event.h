// Event<Args...>: a multicast list of listeners.
//
// Use:
//   Event<int> onDamage;
//   EventToken t = onDamage.Add([](int amount) { ... });
//   onDamage.Add(*this, [this](int amount) { ... });  // owned by this object
//   onDamage(12);                                     // or Invoke(12)
//   onDamage.Remove(t);
// Listeners run in the order they were added. Changing the list while it is
// being invoked is safe: a listener added during an invoke runs from the next
// invoke on; one removed before its turn is not called; a listener may remove
// itself or others, Clear() the list, or invoke the event again (a nested
// invoke sees the list as it is at that moment).
// A listener added with an owner (a scene object or component) is skipped and
// dropped once the owner has been destroyed, so a component need not remove
// its listeners in OnDestroy.
// Does not: run on other threads, return values from listeners, or survive
// being destroyed or moved by one of its own listeners. Adding allocates;
// invoking does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace platform {

/// Names one listener of one event. Empty (0) when default-constructed.
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
// Tokens are unique across events, so removing a token from the wrong event
// removes nothing.
inline std::uint64_t NextEventTokenId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace detail

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  /// Adds a listener; it runs from the next invoke on.
  template <typename F>
  EventToken Add(F&& listener) {
    return AddEntry(ObjectId{}, Listener(std::forward<F>(listener)));
  }
  /// Adds a listener that lives only as long as `owner`.
  template <typename F>
  EventToken Add(const Object& owner, F&& listener) {
    return AddEntry(owner.Id(), Listener(std::forward<F>(listener)));
  }

  /// Removes the listener; false if it is not (or no longer) in this event.
  bool Remove(EventToken token) {
    if (!token) return false;
    for (auto& entry : entries_) {
      if (entry->id == token.id && entry->live) {
        Drop(*entry);
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }

  /// Removes every listener.
  void Clear() {
    for (auto& entry : entries_)
      if (entry->live) Drop(*entry);
    if (depth_ == 0) Compact();
  }

  /// Listeners that would run now (owned ones whose owner is alive).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : entries_)
      if (entry->live && (!entry->owner || Object::Lookup(entry->owner))) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  /// Calls every listener in the order added.
  void Invoke(Args... args) {
    const std::size_t n = entries_.size();
    ++depth_;
    // Entries are only erased here, at the outermost level, so pointers to
    // them and their callables stay valid while any invoke is running.
    struct Leave {
      Event& event;
      ~Leave() {
        if (--event.depth_ == 0 && event.dirty_) event.Compact();
      }
    } leave{*this};
    for (std::size_t i = 0; i < n; ++i) {
      Entry& entry = *entries_[i];
      if (!entry.live) continue;
      if (entry.owner && !Object::Lookup(entry.owner)) {
        Drop(entry);
        continue;
      }
      entry.listener(args...);
    }
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    std::uint64_t id;
    ObjectId owner;
    Listener listener;
    bool live = true;
  };

  EventToken AddEntry(ObjectId owner, Listener listener) {
    if (!listener) return {};
    const std::uint64_t id = detail::NextEventTokenId();
    entries_.push_back(std::make_unique<Entry>(Entry{id, owner, std::move(listener)}));
    return EventToken{id};
  }

  void Drop(Entry& entry) {
    entry.live = false;
    dirty_ = true;
  }

  // Erases dropped entries. Their callables are destroyed only after the list
  // is consistent again, since a captured object's destructor may use it.
  void Compact() {
    dirty_ = false;
    std::vector<std::unique_ptr<Entry>> dropped;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i]->live) dropped.push_back(std::move(entries_[i]));
      else if (kept++ != i) entries_[kept - 1] = std::move(entries_[i]);
    }
    entries_.resize(kept);
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int depth_ = 0;      // invokes running on this event
  bool dirty_ = false; // dropped entries wait for erasing
};

}  // namespace platform
