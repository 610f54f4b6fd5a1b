/*
 * Reads a scene file and parses it against the component registry and sprites of the given
 * resources. Parsing collects its errors in a list, which is logged before the result is returned,
 * whatever it is.
 */
#include "app/SceneFile.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace nudge {

std::unique_ptr<eng::Template> ReadSceneTemplate(const eng::Resources& resources,
                                                 const std::string& file) {
  const std::optional<std::string> text = eng::ReadFileBytes(file);
  if (!text) {
    eng::Log::Error("Cannot read the scene template '" + file + "'");
    return nullptr;
  }
  std::vector<eng::AssetError> errors;
  auto parsed =
      eng::Template::Parse(file, *text, resources.Registry(), resources.Sprites(), errors);
  eng::LogAssetErrors(errors);
  return parsed;
}

}  // namespace nudge
