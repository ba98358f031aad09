#pragma once
// Static events: a list of subscribers called in subscription order.
//
// Subscribers that are objects (components) are held by id: once the object is destroyed it is
// never called again and its entry is dropped, so "subscribe and never unsubscribe" is safe.
// Subscribing or unsubscribing during an invocation is allowed: removed entries are skipped at
// once, added ones are first called by the next invocation.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

/// Token returned by the function form of Subscribe.
struct Subscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  /// Plain function or lambda; lives until Unsubscribe(token) or Clear().
  Subscription Subscribe(Function fn) { return Add(std::move(fn), 0, nullptr, {}, false); }

  /// A lambda bound to an object's lifetime: dropped when `owner` is destroyed.
  Subscription Subscribe(const Object* owner, Function fn) {
    return Add(std::move(fn), owner ? owner->GetInstanceID() : 0, owner, {}, false);
  }

  /// A member function; Unsubscribe with the same object and member removes it.
  template <class C>
  Subscription Subscribe(C* owner, void (C::*method)(Args...)) {
    Key key = MakeKey(method);
    Function fn = [owner, method](Args... a) { (owner->*method)(std::forward<Args>(a)...); };
    if constexpr (std::is_base_of_v<Object, C>) {
      return Add(std::move(fn), static_cast<const Object*>(owner)->GetInstanceID(), owner, key, true);
    } else {
      return Add(std::move(fn), 0, owner, key, true);
    }
  }

  template <class C>
  void Unsubscribe(C* owner, void (C::*method)(Args...)) {
    const Key key = MakeKey(method);
    // The latest matching subscription goes first, as with multicast delegates. Found through the
    // owner's own entries: a world's objects leaving one by one must not each walk the whole list.
    Entry* latest = nullptr;
    const auto [from, to] = byTarget_.equal_range(owner);
    for (auto it = from; it != to; ++it) {
      Entry* e = it->second;
      if (e->alive && e->hasKey && e->key == key && (!latest || e->token > latest->token)) latest = e;
    }
    if (latest) Kill(*latest);
  }

  void Unsubscribe(Subscription s) {
    // Entries stay in token order (added at the end, compaction keeps the order).
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), s.id,
                         [](const std::unique_ptr<Entry>& e, std::uint64_t id) { return e->token < id; });
    if (it != entries_.end() && (*it)->token == s.id && (*it)->alive) Kill(**it);
  }

  /// Every subscription of one owner (function and member forms).
  void UnsubscribeAll(const void* owner) {
    // Kill takes each entry out of the index.
    for (auto it = byTarget_.find(owner); it != byTarget_.end(); it = byTarget_.find(owner))
      Kill(*it->second);
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Entries live on the heap and are only erased at depth 0, so `e` survives a callee that
      // subscribes (growing the vector) or unsubscribes itself.
      Entry& e = *entries_[i];
      if (!e.alive) continue;
      if (e.ownerId && !Object::Find(e.ownerId)) {
        Kill(e);
        continue;
      }
      e.fn(args...);
    }
    if (--depth_ == 0 && dead_ > 0) Compact();
  }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    byTarget_.clear();
    dead_ = entries_.size();
    if (depth_ == 0) Compact();
  }

  std::size_t subscriberCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += (e->alive && (!e->ownerId || Object::Find(e->ownerId))) ? 1 : 0;
    return n;
  }

 private:
  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  };
  struct Entry {
    Function fn;
    std::uint64_t token = 0;
    InstanceId ownerId = 0;
    const void* target = nullptr;
    Key key;
    bool hasKey = false;
    bool alive = true;
  };

  template <class M>
  static Key MakeKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes), "member pointer too large");
    Key k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }

  Subscription Add(Function fn, InstanceId ownerId, const void* target, const Key& key, bool hasKey) {
    auto e = std::make_unique<Entry>();
    e->fn = std::move(fn);
    e->token = nextToken_++;
    e->ownerId = ownerId;
    e->target = target;
    e->key = key;
    e->hasKey = hasKey;
    if (target) byTarget_.emplace(target, e.get());
    entries_.push_back(std::move(e));
    return {entries_.back()->token};
  }

  void Kill(Entry& e) {
    e.alive = false;
    ++dead_;
    if (e.target) {
      const auto [from, to] = byTarget_.equal_range(e.target);
      for (auto it = from; it != to; ++it) {
        if (it->second == &e) {
          byTarget_.erase(it);
          break;
        }
      }
    }
    if (depth_ > 0) return;  // the entry may be the one running
    e.fn = nullptr;          // what it captured goes now, as if it were erased
    // Dead entries are dropped once they are half the list, so n removals cost O(n) in all.
    if (dead_ * 2 >= entries_.size()) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    dead_ = 0;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  // Alive entries that have a target, by target.
  std::unordered_multimap<const void*, Entry*> byTarget_;
  std::uint64_t nextToken_ = 1;
  int depth_ = 0;
  std::size_t dead_ = 0;
};

}  // namespace engine
