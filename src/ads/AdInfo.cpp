/*
 * Turns a JSON object into an AdInfo in two steps: ReadMember checks and copies one member, and
 * ReadRecord runs it over a copy of the record, which replaces the caller's after the last member
 * has passed.
 */
#include "ads/AdInfo.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

namespace nudge {

namespace {

template <class T>
bool ReadMember(const nlohmann::json& json, const char* name, T& out, std::string& error) {
  const auto it = json.find(name);
  if (it == json.end()) return true;
  const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!fits) {
    error = std::string("member \"") + name + "\" is " + it->type_name() + ", not " +
            (std::is_same_v<T, bool> ? "a boolean" : "a string");
    return false;
  }
  out = it->template get<T>();
  return true;
}

}  // namespace

bool ReadRecord(const nlohmann::json& json, AdInfo& info, std::string& error) {
  if (!json.is_object()) {
    error = std::string("the document is ") + json.type_name() + ", not an object";
    return false;
  }
  // Works on a copy, so a wrong type in `moregame`, after two good members, leaves `info` as it
  // was.
  AdInfo read = info;
  if (!ReadMember(json, "showInters", read.showInters, error) ||
      !ReadMember(json, "chinaView", read.chinaView, error) ||
      !ReadMember(json, "moregame", read.moregame, error)) {
    return false;
  }
  info = std::move(read);
  return true;
}

}  // namespace nudge
