// The remote ad switch's answer: whether the game shows its advertising prompts. Only
// showInters is used; the other members are read and kept.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace nudge {

struct AdInfo {
  bool showInters = true;
  std::string chinaView;
  std::string moregame;
};

// Fills `info` from a JSON object by member name: members it lacks keep their values,
// members it does not know are ignored. False, with `error` saying which member, when
// the document is not an object or a member has the wrong type.
bool ReadRecord(const nlohmann::json& json, AdInfo& info, std::string& error);

}  // namespace nudge
