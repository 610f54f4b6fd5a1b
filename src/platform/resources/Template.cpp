/*
 * Builds a checked node tree from JSON text in two passes. Parser::ParseNode first fills the
 * TemplateNode tree, checking structure, component classes and field names, and keeps a pointer to
 * each field's JSON value. CheckFields then reads those values without storing them, resolving
 * references through TemplateScope, which needs the finished tree because a path may lead to a
 * node that comes later in the file. Both passes report through one ReadContext, whose place must
 * be set with At before each read. The field pointers lead into the template's own document, so
 * the two must live and die together.
 */
#include "platform/resources/Template.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Files.h"
#include "platform/resources/SpriteCatalog.h"
#include "platform/scene/RectTransform.h"

namespace eng {

namespace {

using nlohmann::json;

// Deeper trees than this are a broken file, not a scene.
constexpr int kMaxDepth = 128;

// Paths resolved against the parsed template while it is checked.
class TemplateScope final : public ReferenceScope {
 public:
  explicit TemplateScope(const TemplateNode& root) : m_Root(root) {}

  bool FindNode(std::string_view path, Node*& node, std::string& error) const override {
    // While checking there is no scene node to hand out, so the return value alone tells whether
    // the path resolved.
    node = nullptr;
    return Walk(path, error) != nullptr;
  }

  bool FindComponents(std::string_view path, std::vector<ComponentSlot>& out,
                      std::string& error) const override {
    const TemplateNode* node = Walk(path, error);
    if (node == nullptr) return false;
    out.clear();
    // A null class stands for the rectangle, and the rest follow in file order, which is the order
    // ReferenceScope promises.
    out.push_back({nullptr, nullptr});  // The rectangle.
    for (const TemplateComponent& c : node->components) out.push_back({c.cls, nullptr});
    return true;
  }

 private:
  const TemplateNode* Walk(std::string_view path, std::string& error) const {
    const TemplateNode* node = &m_Root;
    std::string_view rest = path;
    std::string_view part;
    bool ok = true;
    while (TakePathPart(rest, part, ok)) {
      if (!ok) break;
      const TemplateNode* next = nullptr;
      for (const TemplateNode& child : node->children) {
        if (child.name != part) continue;
        // The search goes on after a match so that a second child of the same name is noticed.
        // Duplicate names are an error here only when a path goes through them.
        if (next != nullptr) {
          error = std::string("\"") + std::string(path) +
                  "\" is ambiguous: " + DisplayNodePath(node->path) + " has two children named \"" +
                  std::string(part) + "\"";
          return nullptr;
        }
        next = &child;
      }
      if (next == nullptr) {
        error = std::string("no node \"") + std::string(path) + "\"";
        return nullptr;
      }
      node = next;
    }
    if (!ok) {
      error = std::string("bad node path \"") + std::string(path) + "\"";
      return nullptr;
    }
    return node;
  }

  const TemplateNode& m_Root;
};

class Parser {
 public:
  Parser(const ComponentRegistry& registry, ReadContext& ctx) : m_Registry(registry), m_Ctx(ctx) {}

  size_t NodeCount() const { return m_NodeCount; }

  // Fills `node` in place and then recurses into its children. Most problems are recorded without
  // stopping, so one run reports as many as it can; it returns early where the value's shape
  // leaves nothing more to read.
  void ParseNode(const json& value, TemplateNode& node, const std::string& parentPath, size_t index,
                 int depth) {
    ++m_NodeCount;
    const json* name = value.is_object() ? Find(value, "name") : nullptr;
    const bool named = name != nullptr && name->is_string();
    // A node without a usable name is called after its position, such as "#2", so that errors in
    // it and below it can still be located.
    node.name = named ? name->get<std::string>() : std::string("#") + std::to_string(index);
    // The root's path stays empty whatever its name is. Its child "Room" gets "Room", and a child
    // "Table" of that gets "Room/Table".
    if (depth > 0) node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    m_Ctx.At(node.path, "", "");
    if (!value.is_object()) {
      m_Ctx.Fail("a node must be an object with a \"name\"");
      return;
    }
    if (!named) m_Ctx.Fail("a node needs a \"name\" string");
    // A slash separates the parts of a path, so a name containing one could not be reached by a
    // reference.
    if (named && node.name.find('/') != std::string::npos) {
      m_Ctx.Fail("a node name cannot contain '/'");
    }
    // Tested before the children are visited, which is what bounds the recursion. Depth 128 is
    // still accepted; a node at 129 fails and its subtree is not read.
    if (depth > kMaxDepth) {
      m_Ctx.Fail(std::string("nodes nest deeper than ") + std::to_string(kMaxDepth));
      return;
    }
    for (const auto& [key, member] : value.items()) {
      m_Ctx.At(node.path, key, "");
      if (key == "name") continue;
      if (key == "active") {
        detail::ReadBool(member, &node.active, m_Ctx);
      } else if (key == "rect") {
        ParseRect(member, node);
      } else if (key == "scale") {
        node.rect.scale = ReadScale(member);
      } else if (key == "rotation") {
        node.rect.rotation = ReadRotation(member);
      } else if (key == "components") {
        // "children" is a known key but is handled after the loop, so a node's own problems are
        // listed before those of its children.
        ParseComponents(member, node);
      } else if (key != "children") {
        m_Ctx.Fail("unknown key (name, active, rect, scale, rotation, components, children)");
      }
    }
    const json* children = Find(value, "children");
    if (children == nullptr) return;
    if (!children->is_array()) {
      m_Ctx.At(node.path, "children", "");
      m_Ctx.Fail("expected an array of nodes");
      return;
    }
    // Sized once before the recursion, because the calls below hold references to the elements and
    // the context holds views of their paths. Growing the vector on the way would leave both
    // dangling.
    node.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
      ParseNode((*children)[i], node.children[i], node.path, i, depth + 1);
    }
  }

  // Every field value of every component, now that all paths can be resolved.
  void CheckFields(const TemplateNode& node) {
    for (const TemplateComponent& component : node.components) {
      for (const TemplateField& field : component.fields) {
        m_Ctx.At(node.path, component.cls->Name(), field.field->Name());
        // The null target makes this a check alone: the value is tested and its problems recorded,
        // but nothing is stored.
        field.field->Type().Read(*field.value, nullptr, m_Ctx);
      }
    }
    for (const TemplateNode& child : node.children) CheckFields(child);
  }

 private:
  static const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  void ParseRect(const json& value, TemplateNode& node) {
    if (!value.is_object()) {
      m_Ctx.Fail("expected an object {anchorMin, anchorMax, pivot, pos, size, z}");
      return;
    }
    TemplateRect& rect = node.rect;
    for (const auto& [key, member] : value.items()) {
      m_Ctx.At(node.path, "rect", key);
      // Picks the member that the key sets. "z" is a float rather than a Vec2, so it is handled
      // apart; a key left out keeps its optional empty.
      std::optional<Vec2>* target = key == "anchorMin"   ? &rect.anchorMin
                                    : key == "anchorMax" ? &rect.anchorMax
                                    : key == "pivot"     ? &rect.pivot
                                    : key == "pos"       ? &rect.position
                                    : key == "size"      ? &rect.size
                                                         : nullptr;
      if (target != nullptr) {
        Vec2 v;
        // The optional is set only after a successful read, so a bad value never counts as one the
        // node sets.
        if (detail::ReadVec2(member, &v, m_Ctx)) *target = v;
      } else if (key == "z") {
        float z = 0.0f;
        if (detail::ReadFloat(member, &z, m_Ctx)) rect.z = z;
      } else {
        m_Ctx.Fail("unknown key (anchorMin, anchorMax, pivot, pos, size, z)");
      }
    }
  }

  // A number (uniform), [x, y] (z stays 1) or [x, y, z].
  std::optional<Vec3> ReadScale(const json& value) {
    if (value.is_number()) return Vec3(value.get<float>(), value.get<float>(), value.get<float>());
    // Pairs are taken out here because ReadVec3 handles the rest, including reporting values of
    // the wrong shape. 2 becomes (2, 2, 2) and [2, 3] becomes (2, 3, 1).
    if (value.is_array() && value.size() == 2) {
      Vec2 xy;
      if (detail::ReadVec2(value, &xy, m_Ctx)) return Vec3(xy.x, xy.y, 1.0f);
      return std::nullopt;
    }
    Vec3 xyz;
    if (detail::ReadVec3(value, &xyz, m_Ctx)) return xyz;
    return std::nullopt;
  }

  // A number (the Z angle) or [x, y, z], in degrees.
  std::optional<Vec3> ReadRotation(const json& value) {
    if (value.is_number()) return Vec3(0.0f, 0.0f, value.get<float>());
    Vec3 xyz;
    if (detail::ReadVec3(value, &xyz, m_Ctx)) return xyz;
    return std::nullopt;
  }

  void ParseComponents(const json& value, TemplateNode& node) {
    if (!value.is_array()) {
      m_Ctx.Fail("expected an array of components");
      return;
    }
    node.components.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      const json& entry = value[i];
      // Names the entry by position until its class is known; later errors use the class name. It
      // must be a local that outlives the Fail calls, since the context keeps a view of it.
      const std::string where = std::string("components[") + std::to_string(i) + "]";
      m_Ctx.At(node.path, where, "");
      if (!entry.is_object()) {
        m_Ctx.Fail("expected an object with a \"type\"");
        continue;
      }
      const json* type = Find(entry, "type");
      if (type == nullptr || !type->is_string()) {
        m_Ctx.Fail("a component needs a \"type\" string");
        continue;
      }
      const std::string& typeName = type->get_ref<const std::string&>();
      const ClassInfo* cls = m_Registry.Find(typeName);
      if (cls == nullptr) {
        m_Ctx.Fail("unknown component type \"" + typeName + "\"");
        continue;
      }
      if (cls->IsAbstract()) {
        m_Ctx.Fail(typeName + " cannot be created (it is an abstract base)");
        continue;
      }
      TemplateComponent component;
      component.cls = cls;
      for (const auto& [key, member] : entry.items()) {
        if (key == "type") continue;
        m_Ctx.At(node.path, cls->Name(), key);
        if (key == "enabled") {
          detail::ReadBool(member, &component.enabled, m_Ctx);
          continue;
        }
        const FieldInfo* field = cls->FindField(key);
        if (field == nullptr) {
          // The member is cleared from the place because the message itself names the key.
          m_Ctx.At(node.path, cls->Name(), "");
          m_Ctx.Fail("no field \"" + key + "\"");
          continue;
        }
        if (!field->Type().SettableInTemplates()) {
          m_Ctx.Fail("this field is set in code, not in templates");
          continue;
        }
        // Stores the address of the value inside the document, not a copy. The value is first read
        // in CheckFields.
        component.fields.push_back({field, &member});
      }
      node.components.push_back(std::move(component));
    }
  }

  const ComponentRegistry& m_Registry;
  ReadContext& m_Ctx;
  size_t m_NodeCount = 0;
};

// nlohmann's messages start with an "[json.exception.parse_error.101] " tag.
std::string ParseErrorText(const std::string& what) {
  // The tag is cut off up to and including "] ", and text without such a tag is returned whole.
  const size_t close = what.find("] ");
  return what.front() == '[' && close != std::string::npos ? what.substr(close + 2) : what;
}

}  // namespace

// Unset members are skipped, so whatever the rectangle already holds for them stays.
void TemplateRect::ApplyTo(RectTransform& rect) const {
  if (anchorMin) rect.anchorMin = *anchorMin;
  if (anchorMax) rect.anchorMax = *anchorMax;
  if (pivot) rect.pivot = *pivot;
  if (position) rect.anchoredPosition = *position;
  if (size) rect.sizeDelta = *size;
  if (z) rect.localZ = *z;
  if (scale) rect.localScale = *scale;
  if (rotation) rect.localEulerAngles = *rotation;
}

// The constructor and destructor are defined here because the header only forward-declares json,
// and destroying m_Document needs the complete type.
Template::Template() = default;
Template::~Template() = default;

std::unique_ptr<Template> Template::Parse(std::string file, std::string_view text,
                                          const ComponentRegistry& registry,
                                          const SpriteCatalog& sprites,
                                          std::vector<AssetError>& errors) {
  // The constructor is private, so make_unique cannot call it.
  std::unique_ptr<Template> result(new Template());
  result->m_File = std::move(file);
  result->m_Document = std::make_unique<json>();
  try {
    *result->m_Document = json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const json::exception& e) {
    errors.push_back({result->m_File, "", ParseErrorText(e.what())});
    return nullptr;
  }
  // The caller's list may already hold errors from elsewhere, so success is judged by whether it
  // grew.
  const size_t errorsBefore = errors.size();
  // The scope refers to a root that is still empty and sees it filled once ParseNode has run. The
  // template is on the heap, so the root keeps its address.
  TemplateScope scope(result->m_Root);
  ReadContext ctx(sprites, scope, errors, result->m_File);
  Parser parser(registry, ctx);
  try {
    parser.ParseNode(*result->m_Document, result->m_Root, "", 0, 0);
    // Stops before the second pass if the structure had errors: references checked against an
    // incomplete tree would add misleading ones.
    if (errors.size() != errorsBefore) return nullptr;
    parser.CheckFields(result->m_Root);
  } catch (const json::exception& e) {
    // Readers test each value's kind first; this only keeps a missed case from escaping.
    errors.push_back({result->m_File, "", ParseErrorText(e.what())});
  }
  if (errors.size() != errorsBefore) return nullptr;
  result->m_NodeCount = parser.NodeCount();
  return result;
}

}  // namespace eng
