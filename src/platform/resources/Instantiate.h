// Building scene nodes from a template, and copying a subtree of the scene.
//
// Both build the copy where it cannot be active (under an inactive holder), bind
// every field and handler, and only then move it under the parent: no component of
// the copy sees OnEnable or Start before all of its fields are set. The copy's
// root keeps its own active flag, so a root stored inactive stays inactive.
#pragma once

#include <vector>

#include "platform/resources/AssetError.h"

namespace eng {

class ComponentRegistry;
class Node;
class SpriteCatalog;
class Template;

// The new root, the last child of `parent`; null (with `errors` filled) on failure,
// in which case nothing is left in the scene.
Node* InstantiateTemplate(const Template& source, Node& parent, const ComponentRegistry& registry,
                          const SpriteCatalog& sprites, std::vector<AssetError>& errors);

// Copies `source` with its children, rectangles, active flags and every registered
// field of every component. References into the copied subtree (nodes, components,
// bound handler targets) point at the copies; references outside it stay. Listeners
// added in code are not copied. Every component must be of a registered class.
Node* CopySubtree(const Node& source, Node& parent, const ComponentRegistry& registry,
                  std::vector<AssetError>& errors);

}  // namespace eng
