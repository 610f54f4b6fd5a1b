// The component registry: the component classes templates may create, and the
// fields and handlers each class describes about itself.
//
// Registration is explicit (the app and the tests call it), so nothing depends on
// static initialisers that a static library would drop:
//
//   class Mission1 : public MissionBase {
//    public:
//     static void Reflect(ClassBuilder<Mission1>& c) {
//       c.Base<MissionBase>();
//       c.Field("m_EraserImage", &Mission1::m_EraserImage);
//       c.Handler("Btn_OpenTable", &Mission1::Btn_OpenTable);
//     }
//   };
//   registry.Register<Mission1>("Mission1", &Mission1::Reflect);
//
// Records (plain structs inside fields) describe themselves with
// `static void Reflect(RecordBuilder<ItemInfo>&)`; an enum describes its names once
// with a free function `void Reflect(EnumBuilder<PlayType>&)` beside it.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/resources/ValueTypes.h"

namespace eng {

template <class T>
class ClassBuilder;

// A handler a button in a template may call: `Btn_OpenTable`, `Btn_MissionClick(int)`.
struct HandlerInfo {
  std::string name;
  HandlerArg::Kind argKind = HandlerArg::Kind::None;
  // Calls the handler; a target of another class is logged and left alone.
  std::function<void(Component&, const HandlerArg&)> invoke;
  // True when `target` is of the class that has the handler.
  bool (*accepts)(const Component& target) = nullptr;

  // False (and logged) when the target is of another class or `arg` is of another
  // kind than the handler takes.
  bool Invoke(Component& target, const HandlerArg& arg) const;
};

// "no argument", "an int", "a string".
const char* ArgKindText(HandlerArg::Kind kind);

// A reflected data member of a component class.
class FieldInfo {
 public:
  using Accessor = std::function<void*(Component&)>;
  FieldInfo(std::string name, const ValueType& type, Accessor accessor)
      : m_Name(std::move(name)), m_Type(&type), m_Accessor(std::move(accessor)) {}

  const std::string& Name() const { return m_Name; }
  const ValueType& Type() const { return *m_Type; }
  bool ReferencesNodes() const { return m_Type->ReferencesNodes(); }
  bool IsArray() const { return m_Type->Element() != nullptr; }

  // The member inside `component`; null when the component is not of the field's class.
  void* Address(Component& component) const { return m_Accessor(component); }
  const void* Address(const Component& component) const {
    return m_Accessor(const_cast<Component&>(component));
  }
  // Elements of an array field; 1 for other fields, 0 for a component of another class.
  size_t Length(const Component& component) const;
  // The node that element `index` points at (`@m_Field[i]` in scenario scripts); null
  // when it points at nothing, is out of range or the field holds no references.
  Node* ReferencedNode(const Component& component, size_t index) const;

 private:
  std::string m_Name;
  const ValueType* m_Type;
  Accessor m_Accessor;
};

class ClassInfo {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  ClassInfo(std::string name, std::type_index type, Factory factory)
      : m_Name(std::move(name)), m_Type(type), m_Factory(factory) {}

  const std::string& Name() const { return m_Name; }
  std::type_index Type() const { return m_Type; }
  bool IsAbstract() const { return m_Factory == nullptr; }
  // A new component of this class, not yet on a node; null for abstract classes.
  std::unique_ptr<Component> Create() const { return m_Factory ? m_Factory() : nullptr; }
  // True for the class itself and every base it took over with Base<B>().
  bool IsA(std::type_index type) const;
  bool IsA(std::string_view className) const;

  // Own and inherited fields, bases first.
  const std::vector<FieldInfo>& Fields() const { return m_Fields; }
  const FieldInfo* FindField(std::string_view name) const;
  // Own and inherited handlers; a class's own handler replaces its base's of that name.
  const std::vector<HandlerInfo>& Handlers() const { return m_Handlers; }
  const HandlerInfo* FindHandler(std::string_view name) const;

 private:
  template <class T>
  friend class ClassBuilder;
  friend class ComponentRegistry;

  std::string m_Name;
  std::type_index m_Type;
  Factory m_Factory;
  std::vector<std::type_index> m_Bases;
  std::vector<std::string> m_BaseNames;
  std::vector<FieldInfo> m_Fields;
  std::vector<HandlerInfo> m_Handlers;
  // Runs the class's description onto a class (itself, or one deriving from it).
  std::function<void(ComponentRegistry&, ClassInfo&)> m_Describe;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Registers T under `name` (the name templates use; it must equal T's ClassName()).
  // `reflect` is called with a ClassBuilder<T>&. Null (and an error) on a repeated
  // name or type. Abstract classes are allowed: they cannot be created, but
  // derived classes can take them over with Base<T>().
  template <class T, class Reflect>
  const ClassInfo* Register(std::string name, Reflect&& reflect);
  template <class T>
  const ClassInfo* Register(std::string name) {
    return Register<T>(std::move(name), [](ClassBuilder<T>& c) { T::Reflect(c); });
  }

  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* Find(std::type_index type) const;
  // The class of a component by its C++ type.
  const ClassInfo* Find(const Component& component) const { return Find(typeid(component)); }
  const HandlerInfo* FindHandler(std::string_view className, std::string_view handler) const;
  const FieldInfo* FindField(std::string_view className, std::string_view field) const;
  // Every registered class, by name.
  std::vector<const ClassInfo*> Classes() const;

  // Problems found while classes described themselves (also logged).
  const std::vector<std::string>& Errors() const { return m_Errors; }

  // The value type of a C++ type; built on first use.
  template <class X>
  const ValueType& TypeOf();
  // The registered class name of a type, else its C++ name.
  std::string TypeName(std::type_index type) const;

  // Used by the builders.
  void ReportError(std::string message);
  void AddField(ClassInfo& info, FieldInfo field);
  void AddHandler(ClassInfo& info, HandlerInfo handler);
  void AddBase(ClassInfo& info, std::type_index base);
  // Runs a registered base class's description onto `info`.
  void DescribeBase(ClassInfo& info, std::type_index base);
  const ValueType& AddRuntimeType(std::unique_ptr<ValueType> type);

 private:
  ClassInfo* AddClass(std::string name, std::type_index type, ClassInfo::Factory factory);
  const ValueType* FindType(std::type_index type) const;
  const ValueType& AddType(std::type_index type, std::unique_ptr<ValueType> valueType);

  std::vector<std::unique_ptr<ClassInfo>> m_Classes;
  std::map<std::string, ClassInfo*, std::less<>> m_ByName;
  std::unordered_map<std::type_index, ClassInfo*> m_ByType;
  std::unordered_map<std::type_index, std::unique_ptr<ValueType>> m_Types;
  std::vector<std::unique_ptr<ValueType>> m_RuntimeTypes;
  std::vector<std::string> m_Errors;
};

// Builds a component class's description; `T` is the class whose members are
// named (a base class while Base<B>() runs, the class itself otherwise).
template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ComponentRegistry& registry, ClassInfo& info) : m_Registry(registry), m_Info(info) {}

  // Takes over B's fields and handlers: B's own static Reflect when it has one,
  // else the description B was registered with.
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                  "Base<B>() needs a base class of T");
    if constexpr (requires(ClassBuilder<B> & b) { B::Reflect(b); }) {
      Base<B>([](ClassBuilder<B>& b) { B::Reflect(b); });
    } else {
      m_Registry.DescribeBase(m_Info, typeid(B));
    }
  }
  template <class B, class Reflect>
  void Base(Reflect&& reflect) {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                  "Base<B>() needs a base class of T");
    m_Registry.AddBase(m_Info, typeid(B));
    ClassBuilder<B> base(m_Registry, m_Info);
    reflect(base);
  }

  template <class M, class U>
  void Field(std::string name, M U::*member) {
    static_assert(std::is_base_of_v<U, T>, "the member must belong to the class or a base");
    m_Registry.AddField(m_Info,
                        FieldInfo(std::move(name), m_Registry.TypeOf<M>(), Accessor(member)));
  }
  // A member copied with its object but never set from a template.
  template <class M, class U>
  void RuntimeField(std::string name, M U::*member) {
    static_assert(std::is_base_of_v<U, T>, "the member must belong to the class or a base");
    const ValueType& type = m_Registry.AddRuntimeType(std::make_unique<detail::RuntimeType<M>>());
    m_Registry.AddField(m_Info, FieldInfo(std::move(name), type, Accessor(member)));
  }

  template <class U>
  void Handler(std::string name, void (U::*fn)()) {
    static_assert(std::is_base_of_v<U, T>, "the handler must belong to the class or a base");
    Add(std::move(name), HandlerArg::Kind::None, [fn](Component& c, const HandlerArg&) {
      if (T* target = Cast(c)) (target->*fn)();
    });
  }
  template <class U>
  void Handler(std::string name, void (U::*fn)(int)) {
    static_assert(std::is_base_of_v<U, T>, "the handler must belong to the class or a base");
    Add(std::move(name), HandlerArg::Kind::Int, [fn](Component& c, const HandlerArg& arg) {
      if (T* target = Cast(c)) (target->*fn)(arg.intValue);
    });
  }
  template <class U>
  void Handler(std::string name, void (U::*fn)(const std::string&)) {
    static_assert(std::is_base_of_v<U, T>, "the handler must belong to the class or a base");
    Add(std::move(name), HandlerArg::Kind::String, [fn](Component& c, const HandlerArg& arg) {
      if (T* target = Cast(c)) (target->*fn)(arg.stringValue);
    });
  }

  ComponentRegistry& Registry() { return m_Registry; }

 private:
  template <class M, class U>
  static FieldInfo::Accessor Accessor(M U::*member) {
    return [member](Component& c) -> void* {
      T* object = dynamic_cast<T*>(&c);
      return object != nullptr ? static_cast<void*>(&(object->*member)) : nullptr;
    };
  }
  static T* Cast(Component& c);
  void Add(std::string name, HandlerArg::Kind kind,
           std::function<void(Component&, const HandlerArg&)> invoke) {
    auto accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    m_Registry.AddHandler(m_Info, HandlerInfo{std::move(name), kind, std::move(invoke), accepts});
  }

  ComponentRegistry& m_Registry;
  ClassInfo& m_Info;
};

namespace detail {
// A bound handler reached a component of another class.
void LogWrongHandlerTarget(const Component& target);
}  // namespace detail

template <class T>
T* ClassBuilder<T>::Cast(Component& c) {
  T* target = dynamic_cast<T*>(&c);
  if (target == nullptr) detail::LogWrongHandlerTarget(c);
  return target;
}

// Builds the description of a record (a plain struct held in fields).
template <class R>
class RecordBuilder {
 public:
  RecordBuilder(ComponentRegistry& registry, detail::RecordType<R>& type)
      : m_Registry(registry), m_Type(type) {}

  template <class M, class U>
  void Field(std::string name, M U::*member) {
    static_assert(std::is_base_of_v<U, R>, "the member must belong to the record");
    for (const auto& existing : m_Type.m_Fields) {
      if (existing.name == name) {
        m_Registry.ReportError(m_Type.m_Name + ": field " + name + " described twice");
        return;
      }
    }
    const ValueType& type = m_Registry.TypeOf<M>();
    m_Type.m_Fields.push_back({std::move(name), &type, [member](void* record) -> void* {
                                 return &(static_cast<R*>(record)->*member);
                               }});
    if (type.ReferencesNodes()) m_Type.m_ReferencesNodes = true;
  }

 private:
  ComponentRegistry& m_Registry;
  detail::RecordType<R>& m_Type;
};

// Collects an enum's names: `void Reflect(EnumBuilder<PlayType>& e) { e.Value("Once",
// PlayType::Once); … }`.
template <class E>
class EnumBuilder {
 public:
  void Value(std::string name, E value) {
    m_Names.push_back({std::move(name), static_cast<long long>(value)});
  }
  std::vector<detail::EnumName> TakeNames() { return std::move(m_Names); }

 private:
  std::vector<detail::EnumName> m_Names;
};

template <class R>
concept DescribedRecord = std::is_class_v<R> && requires(RecordBuilder<R>& b) {
  R::Reflect(b);
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(EnumBuilder<E>& b) {
  Reflect(b);
};

namespace detail {

template <class X>
std::unique_ptr<ValueType> MakeValueType(ComponentRegistry& registry) {
  if constexpr (std::is_same_v<X, bool>) {
    return std::make_unique<BasicType<bool>>("bool", &ReadBool);
  } else if constexpr (std::is_same_v<X, int>) {
    return std::make_unique<BasicType<int>>("int", &ReadInt);
  } else if constexpr (std::is_same_v<X, float>) {
    return std::make_unique<BasicType<float>>("float", &ReadFloat);
  } else if constexpr (std::is_same_v<X, std::string>) {
    return std::make_unique<BasicType<std::string>>("string", &ReadString);
  } else if constexpr (std::is_same_v<X, Vec2>) {
    return std::make_unique<BasicType<Vec2>>("Vec2", &ReadVec2);
  } else if constexpr (std::is_same_v<X, Vec3>) {
    return std::make_unique<BasicType<Vec3>>("Vec3", &ReadVec3);
  } else if constexpr (std::is_same_v<X, Color>) {
    return std::make_unique<BasicType<Color>>("Color", &ReadColor);
  } else if constexpr (std::is_same_v<X, const Sprite*>) {
    return std::make_unique<BasicType<const Sprite*>>("Sprite", &ReadSprite);
  } else if constexpr (std::is_same_v<X, Handle<Node>>) {
    return std::make_unique<NodeRefType>();
  } else if constexpr (HandleTraits<X>::kIsHandle) {
    using T = typename HandleTraits<X>::Target;
    static_assert(std::is_base_of_v<Component, T>,
                  "Handle<T> fields need T to be Node or a component");
    return std::make_unique<ComponentRefType<T>>(registry.TypeName(typeid(T)));
  } else if constexpr (VectorTraits<X>::kIsVector) {
    using E = typename VectorTraits<X>::Element;
    return std::make_unique<ListType<E>>(registry.TypeOf<E>());
  } else if constexpr (std::is_same_v<X, BoundHandler>) {
    return std::make_unique<HandlerBindingType>();
  } else if constexpr (std::is_enum_v<X>) {
    static_assert(DescribedEnum<X>,
                  "describe the enum's names: void Reflect(EnumBuilder<E>&) beside it");
    EnumBuilder<X> names;
    Reflect(names);
    return std::make_unique<EnumType<X>>(ReadableTypeName(typeid(X)), names.TakeNames());
  } else {
    static_assert(
        kAlwaysFalse<X>,
        "fields hold bool, int, float, std::string, Vec2, Vec3, Color, enums, const Sprite*, "
        "Handle<Node>, Handle<Component type>, std::vector of these, or records with a "
        "static Reflect(RecordBuilder<R>&)");
    return nullptr;
  }
}

}  // namespace detail

template <class T, class Reflect>
const ClassInfo* ComponentRegistry::Register(std::string name, Reflect&& reflect) {
  static_assert(std::is_base_of_v<Component, T>,
                "only components are registered; records describe themselves");
  ClassInfo::Factory factory = nullptr;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  ClassInfo* info = AddClass(std::move(name), typeid(T), factory);
  if (info == nullptr) return nullptr;
  info->m_Describe = [describe = std::decay_t<Reflect>(std::forward<Reflect>(reflect))](
                         ComponentRegistry& registry, ClassInfo& into) {
    ClassBuilder<T> builder(registry, into);
    describe(builder);
  };
  info->m_Describe(*this, *info);
  return info;
}

template <class X>
const ValueType& ComponentRegistry::TypeOf() {
  if (const ValueType* known = FindType(typeid(X))) return *known;
  if constexpr (DescribedRecord<X>) {
    // Registered before it describes itself, so that a record may hold a list of itself.
    auto record = std::make_unique<detail::RecordType<X>>(detail::ReadableTypeName(typeid(X)));
    detail::RecordType<X>& type = *record;
    AddType(typeid(X), std::move(record));
    RecordBuilder<X> builder(*this, type);
    X::Reflect(builder);
    return type;
  } else {
    return AddType(typeid(X), detail::MakeValueType<X>(*this));
  }
}

}  // namespace eng
