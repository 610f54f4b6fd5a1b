/*
 * Stores what component classes say about themselves and answers lookups by name or C++ type.
 * Registration goes through AddClass, after which the class's description calls back into
 * AddField, AddHandler and the base functions to fill its ClassInfo. Inherited members are copied
 * into each derived class, so lookups search one flat list and never climb a hierarchy. Problems
 * met while registering go through ReportError, which logs and keeps them, and the offending item
 * is left out. Bases without their own static Reflect must be registered before the classes that
 * derive from them.
 */
#include "platform/resources/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"

namespace eng {

namespace {

// Keys a component entry in a template uses for itself.
bool IsReservedFieldName(std::string_view name) { return name == "type" || name == "enabled"; }

}  // namespace

namespace detail {

std::string ReadableTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is freed here; free accepts null when
  // demangling failed.
  std::free(demangled);
  if (name.find('<') == std::string::npos) {
    // Namespaces are lower-case by house style: "nudge::PlayType" → "PlayType",
    // "eng::AspectRatioFitter::Mode" → "AspectRatioFitter::Mode".
    size_t start = 0;
    // For "nudge::PlayType", the separator is at 5 and 'n' is lower-case, so start becomes 7 and
    // "PlayType" remains. An upper-case part stops the loop, which keeps the outer class of a
    // nested type.
    for (size_t sep = name.find("::"); sep != std::string::npos; sep = name.find("::", start)) {
      if (!std::islower(static_cast<unsigned char>(name[start]))) break;
      start = sep + 2;
    }
    return name.substr(start);
  }
  const std::string prefix = "eng::";
  // Template names may hold the prefix in their arguments too. Each search resumes at the same
  // position, because erasing moves the following text there.
  for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at)) {
    name.erase(at, prefix.size());
  }
  return name;
}

void LogWrongHandlerTarget(const Component& target) {
  Log::Error(std::string("A bound handler was called on a ") + target.ClassName() +
             ", which does not have it");
}

}  // namespace detail

const char* ArgKindText(HandlerArg::Kind kind) {
  switch (kind) {
    case HandlerArg::Kind::None:
      return "no argument";
    case HandlerArg::Kind::Int:
      return "an int";
    case HandlerArg::Kind::String:
      return "a string";
  }
  return "no argument";
}

bool HandlerInfo::Invoke(Component& target, const HandlerArg& arg) const {
  // The class is checked before the argument kind, and a handler without an accepts function skips
  // this check. True is returned only once the call has been made.
  if (accepts != nullptr && !accepts(target)) {
    detail::LogWrongHandlerTarget(target);
    return false;
  }
  if (arg.kind != argKind) {
    Log::Error(std::string(target.ClassName()) + "." + name + " takes " + ArgKindText(argKind) +
               ", not " + ArgKindText(arg.kind));
    return false;
  }
  invoke(target, arg);
  return true;
}

size_t FieldInfo::Length(const Component& component) const {
  // The address is null when the component is not of the field's class, which gives length 0.
  const void* value = Address(component);
  return value != nullptr ? m_Type->Length(value) : 0;
}

Node* FieldInfo::ReferencedNode(const Component& component, size_t index) const {
  const void* value = Address(component);
  return value != nullptr ? m_Type->ReferencedNode(value, index) : nullptr;
}

bool ClassInfo::IsA(std::type_index type) const {
  // Component counts as a base of every class, even when none was listed.
  if (type == m_Type || type == std::type_index(typeid(Component))) return true;
  return std::find(m_Bases.begin(), m_Bases.end(), type) != m_Bases.end();
}

bool ClassInfo::IsA(std::string_view className) const {
  if (className == m_Name) return true;
  return std::find(m_BaseNames.begin(), m_BaseNames.end(), className) != m_BaseNames.end();
}

// The result points into m_Fields, so adding another field to the class may invalidate it.
const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (const FieldInfo& field : m_Fields) {
    if (field.Name() == name) return &field;
  }
  return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view name) const {
  for (const HandlerInfo& handler : m_Handlers) {
    if (handler.name == name) return &handler;
  }
  return nullptr;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = m_ByName.find(name);
  return it == m_ByName.end() ? nullptr : it->second;
}

const ClassInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = m_ByType.find(type);
  return it == m_ByType.end() ? nullptr : it->second;
}

const HandlerInfo* ComponentRegistry::FindHandler(std::string_view className,
                                                  std::string_view handler) const {
  const ClassInfo* info = Find(className);
  return info != nullptr ? info->FindHandler(handler) : nullptr;
}

const FieldInfo* ComponentRegistry::FindField(std::string_view className,
                                              std::string_view field) const {
  const ClassInfo* info = Find(className);
  return info != nullptr ? info->FindField(field) : nullptr;
}

std::vector<const ClassInfo*> ComponentRegistry::Classes() const {
  std::vector<const ClassInfo*> classes;
  classes.reserve(m_ByName.size());
  // The map is ordered by name, so the list comes out sorted.
  for (const auto& entry : m_ByName) classes.push_back(entry.second);
  return classes;
}

std::string ComponentRegistry::TypeName(std::type_index type) const {
  const ClassInfo* info = Find(type);
  return info != nullptr ? info->Name() : detail::ReadableTypeName(type);
}

void ComponentRegistry::ReportError(std::string message) {
  Log::Error("Component registry: " + message);
  m_Errors.push_back(std::move(message));
}

// All checks come before anything is stored, so a refused class leaves no trace in the lists or
// maps.
ClassInfo* ComponentRegistry::AddClass(std::string name, std::type_index type,
                                       ClassInfo::Factory factory) {
  if (name.empty()) {
    ReportError("a class of C++ type " + detail::ReadableTypeName(type) + " has no name");
    return nullptr;
  }
  if (Find(name) != nullptr) {
    ReportError(name + " is registered twice");
    return nullptr;
  }
  if (const ClassInfo* other = Find(type)) {
    ReportError(name + " is the C++ type already registered as " + other->Name());
    return nullptr;
  }
  // Each ClassInfo has its own allocation, so the raw pointers in both maps stay valid as
  // m_Classes grows. The name is copied here because the map takes it by move below.
  m_Classes.push_back(std::make_unique<ClassInfo>(name, type, factory));
  ClassInfo* info = m_Classes.back().get();
  m_ByName.emplace(std::move(name), info);
  m_ByType.emplace(type, info);
  return info;
}

void ComponentRegistry::AddField(ClassInfo& info, FieldInfo field) {
  if (IsReservedFieldName(field.Name())) {
    ReportError(info.Name() + ": \"" + field.Name() +
                "\" is a reserved key and cannot name a field");
    return;
  }
  // Inherited fields are already in this list, so a derived class cannot describe a base's field
  // name again; the first description stays.
  if (info.FindField(field.Name()) != nullptr) {
    ReportError(info.Name() + ": field " + field.Name() + " described twice");
    return;
  }
  info.m_Fields.push_back(std::move(field));
}

// Replaces a handler of the same name in place, keeping its position. The last one added wins, so
// a class must take over its bases before adding its own handlers.
void ComponentRegistry::AddHandler(ClassInfo& info, HandlerInfo handler) {
  for (HandlerInfo& existing : info.m_Handlers) {
    if (existing.name == handler.name) {
      existing = std::move(handler);  // The derived class's own handler wins.
      return;
    }
  }
  info.m_Handlers.push_back(std::move(handler));
}

void ComponentRegistry::AddBase(ClassInfo& info, std::type_index base) {
  // A base can arrive both from the list in DescribeBase and from the description it runs; repeats
  // are skipped, which also keeps m_Bases and m_BaseNames in step.
  if (std::find(info.m_Bases.begin(), info.m_Bases.end(), base) != info.m_Bases.end()) return;
  info.m_Bases.push_back(base);
  // The name is fixed now: a base registered later keeps its C++ name in this list.
  info.m_BaseNames.push_back(TypeName(base));
}

void ComponentRegistry::DescribeBase(ClassInfo& info, std::type_index base) {
  const ClassInfo* baseInfo = Find(base);
  if (baseInfo == nullptr) {
    ReportError(info.Name() + ": base class " + detail::ReadableTypeName(base) +
                " has no static Reflect and is not registered (register it first)");
    return;
  }
  AddBase(info, base);
  for (size_t i = 0; i < baseInfo->m_Bases.size(); ++i) AddBase(info, baseInfo->m_Bases[i]);
  // Runs the base's description again with the derived class as the receiver, which copies its
  // fields and handlers there.
  baseInfo->m_Describe(*this, info);
}

// Adds a new type on each call without looking for an equal one. The reference stays valid as the
// vector grows, since only the owning pointers move.
const ValueType& ComponentRegistry::AddRuntimeType(std::unique_ptr<ValueType> type) {
  m_RuntimeTypes.push_back(std::move(type));
  return *m_RuntimeTypes.back();
}

const ValueType* ComponentRegistry::FindType(std::type_index type) const {
  auto it = m_Types.find(type);
  return it == m_Types.end() ? nullptr : it->second.get();
}

const ValueType& ComponentRegistry::AddType(std::type_index type,
                                            std::unique_ptr<ValueType> valueType) {
  // If the type is already known, emplace keeps the existing entry, so references handed out
  // earlier stay valid.
  auto [it, inserted] = m_Types.emplace(type, std::move(valueType));
  (void)inserted;
  return *it->second;
}

}  // namespace eng
