// The data check run by the tests and by `nudge --check-assets`: every template
// under Prefabs/ is loaded and bound in a scratch scene, so each reference, handler
// and sprite is known to resolve before anyone plays.
#pragma once

#include <string>
#include <vector>

#include "platform/resources/AssetError.h"

namespace eng {

class Resources;

struct TemplateCheckReport {
  std::vector<std::string> templates;  // Resource paths checked, in order.
  std::vector<AssetError> errors;      // Catalog, registry and template problems.
  bool Ok() const { return errors.empty(); }
};

// Checks the sprite catalog, the registry's own descriptions and every template
// below `folder` (recursively). Every error is logged and returned.
TemplateCheckReport CheckTemplates(Resources& resources, const std::string& folder = "Prefabs");

}  // namespace eng
