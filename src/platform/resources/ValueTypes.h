// The value types behind reflected fields, one template per kind of C++ type.
// Included by ComponentRegistry.h; game code never names these directly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/resources/ValueType.h"
#include "platform/scene/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace eng {

class ComponentRegistry;
template <class R>
class RecordBuilder;
template <class E>
class EnumBuilder;

namespace detail {

// The C++ name of a type without its namespaces ("PlayType", "AspectRatioFitter::Mode").
std::string ReadableTypeName(std::type_index type);

// Depends on X so that a static_assert on it fires only when the template around it is
// instantiated for a type, not as soon as it is parsed.
template <class X>
inline constexpr bool kAlwaysFalse = false;

// Tells handles from other types at compile time. Only the specialisation has Target, so code must
// test kIsHandle, for instance with if constexpr, before it names Target.
template <class X>
struct HandleTraits {
  static constexpr bool kIsHandle = false;
};
template <class T>
struct HandleTraits<Handle<T>> {
  static constexpr bool kIsHandle = true;
  using Target = T;
};

// Works like HandleTraits, for vectors with whatever allocator; Element exists only where
// kIsVector is true.
template <class X>
struct VectorTraits {
  static constexpr bool kIsVector = false;
};
template <class E, class A>
struct VectorTraits<std::vector<E, A>> {
  static constexpr bool kIsVector = true;
  using Element = E;
};

// Readers of the basic kinds; `out` is null while a template is only checked.
bool ReadBool(const nlohmann::json& value, bool* out, ReadContext& ctx);
bool ReadInt(const nlohmann::json& value, int* out, ReadContext& ctx);
bool ReadFloat(const nlohmann::json& value, float* out, ReadContext& ctx);
bool ReadString(const nlohmann::json& value, std::string* out, ReadContext& ctx);
bool ReadVec2(const nlohmann::json& value, Vec2* out, ReadContext& ctx);
bool ReadVec3(const nlohmann::json& value, Vec3* out, ReadContext& ctx);
bool ReadColor(const nlohmann::json& value, Color* out, ReadContext& ctx);
bool ReadSprite(const nlohmann::json& value, const Sprite** out, ReadContext& ctx);
bool ReadNodeRef(const nlohmann::json& value, Handle<Node>* out, ReadContext& ctx);
bool ReadHandlerBinding(const nlohmann::json& value, BoundHandler* out, ReadContext& ctx);

// What a component reference accepts: the first component that is a `type`.
struct ComponentQuery {
  // Compared with the classes of a node's components, while typeName serves only the texts shown
  // to people.
  std::type_index type;
  std::string typeName;
  bool acceptsRect = false;  // RectTransform itself, or Component.
};
bool ReadComponentRef(const nlohmann::json& value, const ComponentQuery& query,
                      Handle<Component>* out, ReadContext& ctx);

// Pairs a name with its number as long long, so that ReadEnum can be one plain function for enums
// of different types.
struct EnumName {
  std::string name;
  long long value = 0;
};
bool ReadEnum(const nlohmann::json& value, const std::string& typeName,
              const std::vector<EnumName>& names, long long* out, ReadContext& ctx);

using ResizeFn = void (*)(void* list, size_t count);
using ElementFn = void* (*)(void* list, size_t index);
// Handles vectors of different element types without being a template: list is an untyped pointer,
// and only resize and at know the real type. With a null list neither is called, and the elements
// are just checked.
bool ReadList(const nlohmann::json& value, const ValueType& element, void* list, ResizeFn resize,
              ElementFn at, ReadContext& ctx);

struct RecordField {
  std::string name;
  const ValueType* type = nullptr;
  // Gives the address of this field inside the given record. It needs a real record, so ReadRecord
  // does not call it when it only checks.
  std::function<void*(void* record)> address;
};
bool ReadRecord(const nlohmann::json& value, const std::string& typeName,
                const std::vector<RecordField>& fields, void* target, ReadContext& ctx);

// Adapts a plain reader function to ValueType. Untyped pointers passed to it must point to an X,
// because the casts are not checked; a null target stays null through the cast and makes the
// reader check only.
template <class X>
class BasicType : public ValueType {
 public:
  using Reader = bool (*)(const nlohmann::json&, X*, ReadContext&);
  BasicType(std::string name, Reader read) : m_Name(std::move(name)), m_Read(read) {}

  std::string Name() const override { return m_Name; }
  bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const override {
    return m_Read(value, static_cast<X*>(target), ctx);
  }
  void Assign(const void* from, void* to) const override {
    *static_cast<X*>(to) = *static_cast<const X*>(from);
  }

 private:
  std::string m_Name;
  Reader m_Read;
};

class NodeRefType final : public BasicType<Handle<Node>> {
 public:
  NodeRefType() : BasicType("Handle<Node>", &ReadNodeRef) {}
  bool ReferencesNodes() const override { return true; }
  // Used on a copied value that still points at the original node. If the map has a copy of that
  // node, the handle moves over to it; a node outside the copied set is not found, and the handle
  // keeps pointing at it.
  void Remap(void* value, const RemapContext& map) const override {
    auto& handle = *static_cast<Handle<Node>*>(value);
    if (Object* copy = map.Find(handle.Get())) handle = Handle<Node>(static_cast<Node*>(copy));
  }
  // A single handle holds one reference, so only index 0 can give a node.
  Node* ReferencedNode(const void* value, size_t index) const override {
    return index == 0 ? static_cast<const Handle<Node>*>(value)->Get() : nullptr;
  }
};

// Reads through an untyped Handle<Component>, which lets the search live in one ordinary function,
// then converts the result to T.
template <class T>
class ComponentRefType final : public ValueType {
 public:
  // is_base_of_v<T, RectTransform> holds for RectTransform itself and for its bases, Component
  // among them, so those handles also accept the slot without a class. For an unrelated component
  // type it is false.
  explicit ComponentRefType(std::string typeName)
      : m_Query{typeid(T), std::move(typeName), std::is_base_of_v<T, RectTransform>} {}

  std::string Name() const override { return "Handle<" + m_Query.typeName + ">"; }
  bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const override {
    Handle<Component> found;
    if (!ReadComponentRef(value, m_Query, target != nullptr ? &found : nullptr, ctx)) return false;
    if (target == nullptr) return true;
    Component* component = found.Get();
    T* typed = dynamic_cast<T*>(component);
    // A null component comes from JSON null and passes, which stores an empty handle. Only a
    // component that exists but is not a T is an error, and the target is left unchanged then.
    if (component != nullptr && typed == nullptr) {
      return ctx.Fail(std::string(component->ClassName()) + " is not a " + m_Query.typeName);
    }
    *static_cast<Handle<T>*>(target) = Handle<T>(typed);
    return true;
  }
  void Assign(const void* from, void* to) const override {
    *static_cast<Handle<T>*>(to) = *static_cast<const Handle<T>*>(from);
  }
  bool ReferencesNodes() const override { return true; }
  void Remap(void* value, const RemapContext& map) const override {
    auto& handle = *static_cast<Handle<T>*>(value);
    if (Object* copy = map.Find(handle.Get())) handle = Handle<T>(static_cast<T*>(copy));
  }
  Node* ReferencedNode(const void* value, size_t index) const override {
    // Fetched once and tested before use, because an empty handle has no component to ask for its
    // node.
    T* component = static_cast<const Handle<T>*>(value)->Get();
    return index == 0 && component != nullptr ? &component->GetNode() : nullptr;
  }

 private:
  ComponentQuery m_Query;
};

// Counts as a reference because of its target component. Remap changes that target alone: name,
// argument and call stay valid for a copy, which is of the same class.
class HandlerBindingType final : public BasicType<BoundHandler> {
 public:
  HandlerBindingType() : BasicType("Handler", &ReadHandlerBinding) {}
  bool ReferencesNodes() const override { return true; }
  void Remap(void* value, const RemapContext& map) const override {
    auto& binding = *static_cast<BoundHandler*>(value);
    if (Object* copy = map.Find(binding.target.Get())) {
      binding.target = Handle<Component>(static_cast<Component*>(copy));
    }
  }
  Node* ReferencedNode(const void* value, size_t index) const override {
    Component* target = static_cast<const BoundHandler*>(value)->target.Get();
    return index == 0 && target != nullptr ? &target->GetNode() : nullptr;
  }
};

template <class E>
class ListType final : public ValueType {
  // std::vector<bool> packs its values as bits, so At could not return the address of an element.
  static_assert(!std::is_same_v<E, bool>,
                "std::vector<bool> cannot be reflected; use std::vector<int>");

 public:
  // Keeps a reference, not a copy, so the element type must outlive this object.
  explicit ListType(const ValueType& element) : m_Element(element) {}

  std::string Name() const override { return m_Element.Name() + "[]"; }
  bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const override {
    return ReadList(value, m_Element, target, &Resize, &At, ctx);
  }
  void Assign(const void* from, void* to) const override {
    *static_cast<std::vector<E>*>(to) = *static_cast<const std::vector<E>*>(from);
  }
  bool ReferencesNodes() const override { return m_Element.ReferencesNodes(); }
  void Remap(void* value, const RemapContext& map) const override {
    // Elements are taken by reference; a loop by value would remap temporaries and leave the list
    // pointing at the originals.
    for (E& element : *static_cast<std::vector<E>*>(value)) m_Element.Remap(&element, map);
  }
  const ValueType* Element() const override { return &m_Element; }
  size_t Length(const void* value) const override {
    return static_cast<const std::vector<E>*>(value)->size();
  }
  Node* ReferencedNode(const void* value, size_t index) const override {
    const auto& list = *static_cast<const std::vector<E>*>(value);
    // Takes one reference per element, hence the fixed 0: index 2 asks the third element for its
    // first node. An index past the end gives null.
    return index < list.size() ? m_Element.ReferencedNode(&list[index], 0) : nullptr;
  }

 private:
  // Static because ReadList takes plain function pointers; this and At carry the knowledge of E
  // that the untyped list pointer lost.
  static void Resize(void* list, size_t count) {
    static_cast<std::vector<E>*>(list)->resize(count);
  }
  static void* At(void* list, size_t index) {
    return &(*static_cast<std::vector<E>*>(list))[index];
  }

  const ValueType& m_Element;
};

template <class E>
class EnumType final : public ValueType {
 public:
  EnumType(std::string name, std::vector<EnumName> names)
      : m_Name(std::move(name)), m_Names(std::move(names)) {}

  std::string Name() const override { return m_Name; }
  bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const override {
    // Read into a long long first, since E may be a narrower type: ReadEnum writing straight
    // through a pointer to E would overrun it. The cast to E follows only after a match in
    // m_Names.
    long long number = 0;
    if (!ReadEnum(value, m_Name, m_Names, &number, ctx)) return false;
    if (target != nullptr) *static_cast<E*>(target) = static_cast<E>(number);
    return true;
  }
  void Assign(const void* from, void* to) const override {
    *static_cast<E*>(to) = *static_cast<const E*>(from);
  }
  const std::vector<EnumName>& Names() const { return m_Names; }

 private:
  std::string m_Name;
  std::vector<EnumName> m_Names;
};

// Describes a struct field by field. Read touches only the described fields, and Remap walks the
// same list.
template <class R>
class RecordType final : public ValueType {
 public:
  explicit RecordType(std::string name) : m_Name(std::move(name)) {}

  std::string Name() const override { return m_Name; }
  bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const override {
    return ReadRecord(value, m_Name, m_Fields, target, ctx);
  }
  // Copies the whole record, members it does not describe included.
  void Assign(const void* from, void* to) const override {
    *static_cast<R*>(to) = *static_cast<const R*>(from);
  }
  bool ReferencesNodes() const override { return m_ReferencesNodes; }
  void Remap(void* value, const RemapContext& map) const override {
    for (const RecordField& field : m_Fields) {
      // Skips fields without references, such as plain numbers, before working out their address.
      if (field.type->ReferencesNodes()) {
        field.type->Remap(field.address(value), map);
      }
    }
  }
  const std::vector<RecordField>& Fields() const { return m_Fields; }

 private:
  // Lets the builder reach the private field list and m_ReferencesNodes, for which this class has
  // no setters.
  friend class RecordBuilder<R>;
  std::string m_Name;
  std::vector<RecordField> m_Fields;
  bool m_ReferencesNodes = false;
};

// A member copied with its object but never set from a template (a texture made in code).
template <class X>
class RuntimeType final : public ValueType {
 public:
  std::string Name() const override { return ReadableTypeName(typeid(X)) + " (set in code)"; }
  // Fails whatever the value is, JSON null included, so naming such a field in a template gives an
  // error instead of being ignored.
  bool Read(const nlohmann::json&, void*, ReadContext& ctx) const override {
    return ctx.Fail("this field is set in code, not in templates");
  }
  bool SettableInTemplates() const override { return false; }
  void Assign(const void* from, void* to) const override {
    *static_cast<X*>(to) = *static_cast<const X*>(from);
  }
};

}  // namespace detail
}  // namespace eng
