// Base of everything that lives in the scene, and the handle that outlives it.
#pragma once

#include <memory>

namespace eng {

class Object;

// Shared between an object and its handles; cleared when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
};

class Object {
 public:
  Object() : m_Life(std::make_shared<ObjectLife>(ObjectLife{this})) {}
  virtual ~Object() { m_Life->object = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectLife>& Life() const { return m_Life; }
  // True once Destroy was called, even while the memory is still held until frame end.
  bool IsDestroyed() const { return m_Life->object == nullptr; }

 protected:
  void MarkDestroyed() { m_Life->object = nullptr; }

 private:
  std::shared_ptr<ObjectLife> m_Life;
};

// A reference that detects a destroyed target: Get() is null from the moment the
// target is destroyed. Delayed tasks, tweens and mission fields all hold these.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* object) {        // NOLINT(google-explicit-constructor)
    if (object != nullptr) m_Life = static_cast<const Object*>(object)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const {
    if (!m_Life || m_Life->object == nullptr) return nullptr;
    return static_cast<T*>(m_Life->object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when the handle once pointed at an object that is now destroyed.
  bool WasDestroyed() const { return m_Life && m_Life->object == nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator!=(const Handle& o) const { return Get() != o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator!=(const T* p) const { return Get() != p; }
  void Reset() { m_Life.reset(); }

 private:
  std::shared_ptr<ObjectLife> m_Life;
};

}  // namespace eng
