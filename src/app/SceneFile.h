// A scene template read from a file anywhere on disk (`--scene`, a fixture
// scene), as opposed to the resources under assets/ that the game loads by name.
#pragma once

#include <memory>
#include <string>

namespace eng {
class Resources;
class Template;
}  // namespace eng

namespace nudge {

// Parses and checks the file; null with every problem logged.
std::unique_ptr<eng::Template> ReadSceneTemplate(const eng::Resources& resources,
                                                 const std::string& file);

}  // namespace nudge
