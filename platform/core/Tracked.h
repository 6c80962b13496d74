#pragma once

#include <memory>

namespace mt {

/// Base of engine objects whose lifetime others may watch (game objects, components).
/// A WeakRef to a tracked object turns null once the object is gone.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  /// A token that expires when this object is deleted.
  std::weak_ptr<const bool> LifeToken() const { return life_; }

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

/// A non-owning reference that reads as null once its object has been deleted.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  /// Refers to `object` (or to nothing when null).
  WeakRef(T* object) : object_(object), life_(object ? object->LifeToken() : std::weak_ptr<const bool>{}) {}
  /// Refers to the object an owning pointer holds.
  template <class U>
  WeakRef(const std::unique_ptr<U>& owner) : WeakRef(owner.get()) {}

  /// The object, or null when none was set or it has been deleted.
  T* get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// True when this refers to exactly that (live) object.
  bool Is(const T* other) const { return get() == other && other != nullptr; }
  /// Forgets the object.
  void Reset() { *this = WeakRef(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace mt
