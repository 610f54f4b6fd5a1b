/*
 * Joins an asset error's parts into one log line, leaving out the node when it is empty.
 */
#include "platform/resources/AssetError.h"

#include "platform/core/Log.h"

namespace eng {

std::string AssetError::Text() const {
  std::string text = file;
  if (!node.empty()) text += ": " + node;
  return text + ": " + message;
}

void LogAssetErrors(const std::vector<AssetError>& errors) {
  for (const AssetError& error : errors) Log::Error(error.Text());
}

}  // namespace eng
