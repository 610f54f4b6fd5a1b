/*
 * Builds node trees in two passes, either from a parsed template or from a live subtree. The first
 * pass creates all nodes and components under an inactive Holder and records which source each
 * component came from; the second fills in the fields, when everything a reference can point to
 * already exists. The finished root is then moved from the holder to the real parent. Any earlier
 * return leaves the partial tree in the holder, whose destructor removes it.
 */
#include "platform/resources/Instantiate.h"

#include <cstring>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Files.h"
#include "platform/resources/Template.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// Where a copy is built: an inactive node at the scene root, gone when the copy is done.
class Holder {
 public:
  explicit Holder(Scene& scene) : m_Node(scene.Root().CreateChild("(instantiating)")) {
    m_Node->SetActive(false);
  }
  // Runs on every way out of the building functions. On success the root must already have been
  // moved to its parent, or it would go down with the holder.
  ~Holder() { m_Node->Destroy(); }
  // A second Holder for the same node would destroy it twice.
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  Node& Get() { return *m_Node; }

 private:
  Node* m_Node;
};

// Paths resolved against the freshly built copy of a template.
class SceneScope final : public ReferenceScope {
 public:
  SceneScope(const ComponentRegistry& registry, Node& root) : m_Registry(registry), m_Root(root) {}

  bool FindNode(std::string_view path, Node*& node, std::string& error) const override {
    node = Walk(path, error);
    return node != nullptr;
  }

  bool FindComponents(std::string_view path, std::vector<ComponentSlot>& out,
                      std::string& error) const override {
    Node* node = Walk(path, error);
    if (node == nullptr) return false;
    out.clear();
    const auto& components = node->Components();
    for (size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      // Slot 0 is the rectangle, which has no ClassInfo and is passed on with a null class. Other
      // components that the registry does not know are left out of the list.
      if (i == 0) {
        out.push_back({nullptr, component});  // The rectangle.
      } else if (const ClassInfo* cls = m_Registry.Find(*component)) {
        out.push_back({cls, component});
      }
    }
    return true;
  }

 private:
  // An empty path gives the root itself, since TakePathPart returns false at once. "Room/Table"
  // looks up "Room" under the root, then "Table" under that. A malformed path such as
  // "Room//Table" fails even if its first names exist.
  Node* Walk(std::string_view path, std::string& error) const {
    Node* node = &m_Root;
    std::string_view rest = path;
    std::string_view part;
    bool ok = true;
    while (node != nullptr && TakePathPart(rest, part, ok) && ok) node = node->FindChild(part);
    if (!ok || node == nullptr) error = std::string("no node \"") + std::string(path) + "\"";
    return ok ? node : nullptr;
  }

  const ComponentRegistry& m_Registry;
  Node& m_Root;
};

// Links a live component to the template data it came from, so that the second pass can fill its
// fields. The pointers lead into the template, which must stay alive until then.
struct BuiltComponent {
  const TemplateNode* node;
  const TemplateComponent* entry;
  Component* component;
};

// Catches a mismatch between the registered name and the object's own, for example when a derived
// class inherits its base's ClassName().
bool CheckClassName(const Component& component, const ClassInfo& cls, const std::string& file,
                    const std::string& node, std::vector<AssetError>& errors) {
  if (std::strcmp(component.ClassName(), cls.Name().c_str()) == 0) return true;
  errors.push_back({file, node,
                    cls.Name() + " is registered under that name but its ClassName() says " +
                        component.ClassName()});
  return false;
}

bool BuildNode(const TemplateNode& entry, Node& parent, const std::string& file,
               std::vector<BuiltComponent>& built, std::vector<AssetError>& errors, Node** out) {
  Node* node = parent.CreateChild(entry.name);
  if (out != nullptr) *out = node;
  node->SetActive(entry.active);
  entry.rect.ApplyTo(node->Rect());
  bool ok = true;
  for (const TemplateComponent& c : entry.components) {
    std::unique_ptr<Component> component = c.cls->Create();
    if (!CheckClassName(*component, *c.cls, file, DisplayNodePath(entry.path), errors)) {
      // Carries on after a mismatch so that one run reports the errors of the whole tree.
      ok = false;
      continue;
    }
    component->SetEnabled(c.enabled);  // Not on a node yet: no callback runs.
    built.push_back({&entry, &c, node->AddComponent(std::move(component))});
  }
  for (const TemplateNode& child : entry.children) {
    // The call stands before `&& ok` on purpose: the other way round, a failure would skip the
    // remaining children and their errors.
    ok = BuildNode(child, *node, file, built, errors, nullptr) && ok;
  }
  return ok;
}

// The rectangle is not created through the registry, so its fields are copied by hand. A field
// added to RectTransform has to be added here as well to survive copying.
void CopyRect(const RectTransform& from, RectTransform& to) {
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  to.anchoredPosition = from.anchoredPosition;
  to.sizeDelta = from.sizeDelta;
  to.localScale = from.localScale;
  to.localEulerAngles = from.localEulerAngles;
  to.localZ = from.localZ;
}

struct CopiedComponent {
  const ClassInfo* cls;
  const Component* source;
  Component* copy;
};

// Every component of the subtree must be of a registered class that can be created.
bool CheckCopyable(const Node& node, const ComponentRegistry& registry,
                   std::vector<AssetError>& errors, size_t& count) {
  // Runs before anything is created. CopyNode relies on it and uses the results of Find and Create
  // without checking them.
  bool ok = true;
  const auto& components = node.Components();
  for (size_t i = 1; i < components.size(); ++i) {
    const ClassInfo* cls = registry.Find(*components[i]);
    if (cls == nullptr || cls->IsAbstract()) {
      errors.push_back({"scene", node.Path(),
                        std::string("cannot copy a ") + components[i]->ClassName() +
                            ": its class is not registered"});
      ok = false;
    }
  }
  // Sizes the remap table: one entry for the node and one per component, rectangle included. A
  // node with a rectangle and two more components counts 4, matching the Add calls in CopyNode.
  count += components.size() + 1;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    ok = CheckCopyable(*node.Child(i), registry, errors, count) && ok;
  }
  return ok;
}

Node* CopyNode(const Node& source, Node& parent, const ComponentRegistry& registry,
               RemapContext& map, std::vector<CopiedComponent>& copied) {
  Node* node = parent.CreateChild(source.Name());
  node->SetActive(source.ActiveSelf());
  CopyRect(source.Rect(), node->Rect());
  // Node, rectangle and components are entered separately, because a field may refer to any of
  // them.
  map.Add(&source, node);
  map.Add(&source.Rect(), &node->Rect());
  const auto& components = source.Components();
  for (size_t i = 1; i < components.size(); ++i) {
    const Component& from = *components[i];
    const ClassInfo* cls = registry.Find(from);
    std::unique_ptr<Component> component = cls->Create();
    component->SetEnabled(from.Enabled());
    Component* to = node->AddComponent(std::move(component));
    map.Add(&from, to);
    copied.push_back({cls, &from, to});
  }
  for (size_t i = 0; i < source.ChildCount(); ++i) {
    CopyNode(*source.Child(i), *node, registry, map, copied);
  }
  return node;
}

}  // namespace

Node* InstantiateTemplate(const Template& source, Node& parent, const ComponentRegistry& registry,
                          const SpriteCatalog& sprites, std::vector<AssetError>& errors) {
  if (parent.IsDestroyed()) {
    errors.push_back({source.File(), "", "cannot instantiate under a destroyed node"});
    return nullptr;
  }
  // The caller's list may already hold errors, so failure is judged by growth: 2 entries before
  // and 2 after means success.
  const size_t errorsBefore = errors.size();
  Holder holder(parent.GetScene());
  std::vector<BuiltComponent> built;
  built.reserve(source.NodeCount() * 2);
  Node* root = nullptr;
  if (!BuildNode(source.Root(), holder.Get(), source.File(), built, errors, &root)) return nullptr;

  SceneScope scope(registry, *root);
  ReadContext ctx(sprites, scope, errors, source.File());
  // Needs the complete tree, since a field may name a node that comes later in the template. All
  // fields are read even after an error, so the list is complete before the copy is given up.
  for (const BuiltComponent& b : built) {
    for (const TemplateField& field : b.entry->fields) {
      ctx.At(b.node->path, b.entry->cls->Name(), field.field->Name());
      field.field->Type().Read(*field.value, field.field->Address(*b.component), ctx);
    }
  }
  if (errors.size() != errorsBefore) return nullptr;
  root->SetParent(&parent, false);
  // Arriving under an active parent can run component callbacks, and one of them may destroy the
  // new root.
  return root->IsDestroyed() ? nullptr : root;
}

Node* CopySubtree(const Node& source, Node& parent, const ComponentRegistry& registry,
                  std::vector<AssetError>& errors) {
  // The holder is a child of the scene root, so copying that root would make CopyNode walk into
  // its own output.
  if (source.Parent() == nullptr || source.IsDestroyed() || parent.IsDestroyed()) {
    errors.push_back({"scene", source.Path(),
                      "cannot copy the scene root, a destroyed node, or under a destroyed node"});
    return nullptr;
  }
  size_t objectCount = 0;
  if (!CheckCopyable(source, registry, errors, objectCount)) return nullptr;

  Holder holder(parent.GetScene());
  RemapContext map;
  map.Reserve(objectCount);
  std::vector<CopiedComponent> copied;
  Node* root = CopyNode(source, holder.Get(), registry, map, copied);
  for (const CopiedComponent& c : copied) {
    for (const FieldInfo& field : c.cls->Fields()) {
      void* to = field.Address(*c.copy);
      // Right after Assign a reference still points into the source. Remap then switches it to the
      // copy if the target is in the map: a button bound to a sibling inside the subtree ends up
      // bound to the sibling's copy, while outside targets stay.
      field.Type().Assign(field.Address(*c.source), to);
      if (field.ReferencesNodes()) field.Type().Remap(to, map);
    }
  }
  root->SetParent(&parent, false);
  return root->IsDestroyed() ? nullptr : root;
}

}  // namespace eng
