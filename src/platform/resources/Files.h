// File helpers of the resources layer: resource paths and whole-file reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A resource path is relative and stays inside the assets folder: "Prefabs/Windows/Window_Start".
// No leading '/', no "." or ".." parts, no empty parts, no backslashes.
bool IsResourcePath(std::string_view path);

// Splits the first name off a node path ("Room/Table" → "Room", rest "Table").
// False when nothing is left; `ok` turns false on an empty name ("Room//Table").
bool TakePathPart(std::string_view& rest, std::string_view& part, bool& ok);

// The whole file, or empty when it cannot be read. At most `maxBytes` are read.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes = 64u << 20);

}  // namespace eng
