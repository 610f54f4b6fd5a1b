/*
 * Checks and splits slash-separated paths as plain text, without touching the disk, and reads
 * files into memory up to a size limit.
 */
#include "platform/resources/Files.h"

#include <fstream>
#include <iterator>

namespace eng {

bool IsResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The `<=` gives a trailing slash one more round: for "a/" start becomes 2, the size, and the
  // empty part found there is rejected.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool TakePathPart(std::string_view& rest, std::string_view& part, bool& ok) {
  if (rest.empty()) return false;
  const size_t slash = rest.find('/');
  part = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  // A trailing slash clears `ok` too, though "Room/" still yields the part "Room" and true, so
  // callers must test `ok` before using the part.
  if (part.empty() || (slash != std::string_view::npos && rest.empty())) ok = false;
  return true;
}

std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  while (bytes.size() < maxBytes && in) {
    in.read(buffer, static_cast<std::streamsize>(sizeof buffer));
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  // Reading goes in 16384-byte steps and can overshoot: with a limit of 20000, two steps may bring
  // 32768 bytes, cut back here without an error.
  if (bytes.size() > maxBytes) bytes.resize(maxBytes);
  return bytes;
}

}  // namespace eng
