// A problem found in a game data file: which file, where inside it, and what.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct AssetError {
  std::string file;     // Resource file, e.g. "Prefabs/Missions/Mission1.json".
  std::string node;     // Node path inside a template ("Room/Table", "(root)"); empty for the file.
  std::string message;  // e.g. "Mission1.m_EraserImage: no node \"Room/Eraser\"".

  // "file: node: message", the form every log line about game data takes.
  std::string Text() const;
};

// Writes each error to the engine log.
void LogAssetErrors(const std::vector<AssetError>& errors);

}  // namespace eng
