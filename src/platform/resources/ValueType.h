// How one kind of reflected value is read from a template, copied, and asked for
// the scene objects it refers to. The component registry builds one per C++ type.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/resources/AssetError.h"

namespace eng {

class ClassInfo;
class Component;
class Node;
class Object;
class SpriteCatalog;

// How a node path from a template root shows in errors: "(root)" for the root itself.
std::string DisplayNodePath(std::string_view path);

// A component met while resolving a reference. `cls` is null for the node's
// rectangle; `component` is null while a template is only being checked.
struct ComponentSlot {
  const ClassInfo* cls = nullptr;
  Component* component = nullptr;
};

// Where the paths inside a template lead: the parsed template while it is checked,
// the freshly built copy while it is bound. Paths are relative to the template's
// root ("" is the root itself, "Room/Table" a grandchild).
class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  // False with `error` set when the path leads nowhere; `node` stays null while checking.
  virtual bool FindNode(std::string_view path, Node*& node, std::string& error) const = 0;
  // The components of the node at `path` in order, its rectangle first.
  virtual bool FindComponents(std::string_view path, std::vector<ComponentSlot>& out,
                              std::string& error) const = 0;
};

// Everything a value reader needs, and the place the current value sits at, so
// that each error names the file, the node path and the field.
class ReadContext {
 public:
  ReadContext(const SpriteCatalog& sprites, const ReferenceScope& scope,
              std::vector<AssetError>& errors, std::string file);

  const SpriteCatalog& Sprites() const { return m_Sprites; }
  const ReferenceScope& Scope() const { return m_Scope; }
  std::vector<ComponentSlot>& SlotBuffer() { return m_Slots; }

  // The node (its path from the template root) and the "owner.member" (a field
  // "Mission1.m_EraserImage", or "rect.pos") that the next values belong to. The
  // views must outlive the reads; errors are composed only when one happens.
  void At(std::string_view node, std::string_view owner, std::string_view member);

  // Narrows the place ("[2]", ".m_Sprite") while it lives.
  class Nested {
   public:
    Nested(ReadContext& ctx, std::string_view suffix);
    ~Nested();
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    ReadContext& m_Ctx;
    size_t m_Length;
  };
  Nested Index(size_t index);
  Nested Member(std::string_view name);

  // Records an error at the current place. Always false, so a reader can `return ctx.Fail(…)`.
  bool Fail(std::string message);
  size_t ErrorCount() const { return m_Errors.size(); }

 private:
  const SpriteCatalog& m_Sprites;
  const ReferenceScope& m_Scope;
  std::vector<AssetError>& m_Errors;
  std::string m_File;
  std::string_view m_Node;
  std::string_view m_Owner;
  std::string_view m_Member;
  std::string m_Place;  // Nested part below the member: "[2].m_Sprite".
  std::vector<ComponentSlot> m_Slots;
};

// Source objects and their copies while a subtree is copied.
class RemapContext {
 public:
  void Add(const Object* source, Object* copy) { m_Copies[source] = copy; }
  // The copy of `source`, or null when it lies outside the copied subtree.
  Object* Find(const Object* source) const {
    auto it = m_Copies.find(source);
    return it == m_Copies.end() ? nullptr : it->second;
  }
  void Reserve(size_t count) { m_Copies.reserve(count); }

 private:
  std::unordered_map<const Object*, Object*> m_Copies;
};

class ValueType {
 public:
  virtual ~ValueType() = default;

  // "int", "Vec2", "Handle<Image>", "ItemInfo", "Sprite", "int[]": used in errors and docs.
  virtual std::string Name() const = 0;
  // Checks a template value and, when `target` is not null, stores it there.
  virtual bool Read(const nlohmann::json& value, void* target, ReadContext& ctx) const = 0;
  // False for values that only code sets (they are still copied with their object).
  virtual bool SettableInTemplates() const { return true; }
  // Copies one value onto another as it is.
  virtual void Assign(const void* from, void* to) const = 0;
  // True when the value holds references to scene objects, directly or inside.
  virtual bool ReferencesNodes() const { return false; }
  // Points the references in `value` at the copies `map` knows; the others stay.
  virtual void Remap(void* /*value*/, const RemapContext& /*map*/) const {}
  // A list's element type; null for everything else.
  virtual const ValueType* Element() const { return nullptr; }
  // Number of elements of a list; 1 for everything else.
  virtual size_t Length(const void* /*value*/) const { return 1; }
  // The node that element `index` refers to (the node of a component reference);
  // null when it refers to nothing or is not a reference.
  virtual Node* ReferencedNode(const void* /*value*/, size_t /*index*/) const { return nullptr; }
};

}  // namespace eng
