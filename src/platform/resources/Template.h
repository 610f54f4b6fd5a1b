// A parsed and checked template: the node tree that a JSON file under
// assets/Prefabs describes, ready to be instantiated any number of times.
// The format is described in docs/templates.md.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/resources/AssetError.h"

namespace eng {

class ClassInfo;
class ComponentRegistry;
class FieldInfo;
class RectTransform;
class SpriteCatalog;

struct TemplateField {
  const FieldInfo* field = nullptr;
  const nlohmann::json* value = nullptr;  // Inside the template's document.
};

struct TemplateComponent {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<TemplateField> fields;
};

// The rectangle values a node sets; the others keep RectTransform's defaults.
struct TemplateRect {
  std::optional<Vec2> anchorMin, anchorMax, pivot, position, size;
  std::optional<float> z;
  std::optional<Vec3> scale, rotation;

  void ApplyTo(RectTransform& rect) const;
};

struct TemplateNode {
  std::string name;
  std::string path;  // From the template's root: "" for the root, "Room/Table" below it.
  bool active = true;
  TemplateRect rect;
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

class Template {
 public:
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  // Parses and checks a template: its structure, component classes and field names,
  // every value's kind, every reference, handler and sprite. Null, with every
  // problem appended to `errors`, when anything is wrong. `file` names it in errors.
  static std::unique_ptr<Template> Parse(std::string file, std::string_view text,
                                         const ComponentRegistry& registry,
                                         const SpriteCatalog& sprites,
                                         std::vector<AssetError>& errors);

  const std::string& File() const { return m_File; }
  const TemplateNode& Root() const { return m_Root; }
  size_t NodeCount() const { return m_NodeCount; }

 private:
  Template();

  std::string m_File;
  std::unique_ptr<nlohmann::json> m_Document;
  TemplateNode m_Root;
  size_t m_NodeCount = 0;
};

}  // namespace eng
