/*
 * Turns JSON values from templates into C++ values, or only checks them when the output pointer is
 * null. A reader tests the shape of the JSON first, then its content, and on failure adds an
 * AssetError through the ReadContext and returns false. The context holds the current node, owner
 * and member, set with At before a read, plus a nested path that grows and shrinks as lists and
 * records pass their parts on to other value types. Sprites, nodes and components are looked up
 * during the read, so a mere check finds missing targets too.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/SpriteCatalog.h"

namespace eng {

using nlohmann::json;

ReadContext::ReadContext(const SpriteCatalog& sprites, const ReferenceScope& scope,
                         std::vector<AssetError>& errors, std::string file)
    : m_Sprites(sprites), m_Scope(scope), m_Errors(errors), m_File(std::move(file)) {}

std::string DisplayNodePath(std::string_view path) {
  return path.empty() ? std::string("(root)") : std::string(path);
}

// Sets the place that later errors refer to. Clearing m_Place starts the new member without a
// suffix such as "[2]" from the one before.
void ReadContext::At(std::string_view node, std::string_view owner, std::string_view member) {
  m_Node = node;
  m_Owner = owner;
  m_Member = member;
  m_Place.clear();
}

// Notes the length of m_Place before adding the suffix, so the destructor can cut back to exactly
// that point. Scopes have to end in reverse order, which nested blocks give: "[2]" grows to
// "[2].size", then shrinks to "[2]" and to nothing.
ReadContext::Nested::Nested(ReadContext& ctx, std::string_view suffix)
    : m_Ctx(ctx), m_Length(ctx.m_Place.size()) {
  ctx.m_Place += suffix;
}

ReadContext::Nested::~Nested() { m_Ctx.m_Place.resize(m_Length); }

ReadContext::Nested ReadContext::Index(size_t index) {
  return Nested(*this, std::string("[") + std::to_string(index) + "]");
}

ReadContext::Nested ReadContext::Member(std::string_view name) {
  return Nested(*this, std::string(".") + std::string(name));
}

// Joins owner, member and nested path into one prefix: "Door", "points" and "[2]" give
// "Door.points[2]: " before the message. The dot before the member is left out without an owner,
// and with no place at all the message stands alone. The result is false in every case, so a
// reader can report and leave in one return statement.
bool ReadContext::Fail(std::string message) {
  std::string place(m_Owner);
  if (!m_Member.empty()) {
    if (!place.empty()) place += '.';
    place += m_Member;
  }
  place += m_Place;
  if (!place.empty()) message = place + ": " + message;
  m_Errors.push_back({m_File, DisplayNodePath(m_Node), std::move(message)});
  return false;
}

namespace detail {

namespace {

// The value as the template wrote it, shortened for an error line.
std::string Shown(const json& value) {
  std::string text = value.dump();
  // Counts bytes of the dumped JSON. A text of exactly 40 stays whole; a longer one keeps its
  // first 40 and gets the ellipsis on top.
  constexpr size_t kMax = 40;
  if (text.size() > kMax) text = text.substr(0, kMax) + "…";
  return text;
}

bool Expected(const char* what, const json& value, ReadContext& ctx) {
  return ctx.Fail(std::string("expected ") + what + ", got " + Shown(value));
}

std::string PathText(std::string_view path) {
  return path.empty() ? std::string("the root") : std::string("\"") + std::string(path) + "\"";
}

// Checks the length and each element before the first write, so a wrong element at the end cannot
// leave out half filled. The error shows the whole array, not just the element at fault.
bool ReadFloats(const json& value, float* out, size_t count, const char* what, ReadContext& ctx) {
  if (!value.is_array() || value.size() != count) return Expected(what, value, ctx);
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return Expected(what, value, ctx);
  }
  if (out != nullptr) {
    for (size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reports nothing itself: ReadColor turns false into an error that names the array forms as well.
// "#ff8000" gives 1, 128 / 255 = about 0.502 and 0, with alpha left at 1.
bool ReadHexColor(const std::string& text, Color* out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Takes two digits per turn, starting after the '#'. The accepted lengths make the pairs come
  // out even: 7 characters end with i = 2 (positions 5 and 6), 9 with i = 3 (positions 7 and 8),
  // the last channel.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[i * 2 + 1]);
    const int low = HexDigit(text[i * 2 + 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  if (out != nullptr) *out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace

bool ReadBool(const json& value, bool* out, ReadContext& ctx) {
  if (!value.is_boolean()) return Expected("true or false", value, ctx);
  if (out != nullptr) *out = value.get<bool>();
  return true;
}

bool ReadInt(const json& value, int* out, ReadContext& ctx) {
  if (!value.is_number_integer()) return Expected("an integer", value, ctx);
  // The JSON library can hold integers as unsigned that are too large for long long. Comparing
  // them unsigned matters: 18446744073709551615 read as long long would wrap to -1 and pass the
  // range test. An ordinary excess such as 3000000000 fails here too, being above 2147483647.
  if (value.is_number_unsigned()) {
    if (value.get<unsigned long long>() >
        static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
      return Expected("an integer that fits an int", value, ctx);
    }
  } else {
    const long long number = value.get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      return Expected("an integer that fits an int", value, ctx);
    }
  }
  if (out != nullptr) *out = static_cast<int>(value.get<long long>());
  return true;
}

bool ReadFloat(const json& value, float* out, ReadContext& ctx) {
  if (!value.is_number()) return Expected("a number", value, ctx);
  const double number = value.get<double>();
  // The test follows the narrowing because a value can be finite as a double and still not fit:
  // 1e39 is beyond the float maximum of about 3.4e38 and becomes infinity. A value that is merely
  // rounded, such as 0.1, passes.
  if (!std::isfinite(static_cast<float>(number)))
    return Expected("a number that fits a float", value, ctx);
  if (out != nullptr) *out = static_cast<float>(number);
  return true;
}

bool ReadString(const json& value, std::string* out, ReadContext& ctx) {
  if (!value.is_string()) return Expected("a string", value, ctx);
  if (out != nullptr) *out = value.get<std::string>();
  return true;
}

bool ReadVec2(const json& value, Vec2* out, ReadContext& ctx) {
  float xy[2];
  if (!ReadFloats(value, xy, 2, "[x, y]", ctx)) return false;
  if (out != nullptr) *out = Vec2(xy[0], xy[1]);
  return true;
}

bool ReadVec3(const json& value, Vec3* out, ReadContext& ctx) {
  float xyz[3];
  if (!ReadFloats(value, xyz, 3, "[x, y, z]", ctx)) return false;
  if (out != nullptr) *out = Vec3(xyz[0], xyz[1], xyz[2]);
  return true;
}

bool ReadColor(const json& value, Color* out, ReadContext& ctx) {
  constexpr const char* kWhat = "a colour: [r, g, b], [r, g, b, a] (0..1) or \"#rrggbb[aa]\"";
  if (value.is_string()) {
    if (!ReadHexColor(value.get_ref<const std::string&>(), out)) return Expected(kWhat, value, ctx);
    return true;
  }
  // Alpha starts at 1, so three numbers give an opaque colour and the fourth slot is overwritten
  // only by a four-element array.
  float rgba[4] = {1, 1, 1, 1};
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    return Expected(kWhat, value, ctx);
  if (!ReadFloats(value, rgba, value.size(), kWhat, ctx)) return false;
  if (out != nullptr) *out = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
  return true;
}

// JSON null clears the sprite, while an id the catalog does not know is an error, so a typing
// mistake does not pass for "no sprite". The pointer stored is the one the catalog returned.
bool ReadSprite(const json& value, const Sprite** out, ReadContext& ctx) {
  if (value.is_null()) {
    if (out != nullptr) *out = nullptr;
    return true;
  }
  if (!value.is_string()) return Expected("a sprite id or null", value, ctx);
  const std::string& id = value.get_ref<const std::string&>();
  const Sprite* sprite = ctx.Sprites().Find(id);
  if (sprite == nullptr) return ctx.Fail("no sprite \"" + id + "\" in the sprite catalog");
  if (out != nullptr) *out = sprite;
  return true;
}

bool ReadNodeRef(const json& value, Handle<Node>* out, ReadContext& ctx) {
  if (value.is_null()) {
    if (out != nullptr) *out = nullptr;
    return true;
  }
  if (!value.is_string()) return Expected("a node path or null", value, ctx);
  Node* node = nullptr;
  std::string error;
  // The scope explains its own failure in error, and Fail only adds the place to it.
  if (!ctx.Scope().FindNode(value.get_ref<const std::string&>(), node, error))
    return ctx.Fail(error);
  if (out != nullptr) *out = node;
  return true;
}

bool ReadComponentRef(const json& value, const ComponentQuery& query, Handle<Component>* out,
                      ReadContext& ctx) {
  if (value.is_null()) {
    if (out != nullptr) *out = nullptr;
    return true;
  }
  if (!value.is_string()) return Expected("a node path or null", value, ctx);
  const std::string& path = value.get_ref<const std::string&>();
  std::vector<ComponentSlot>& slots = ctx.SlotBuffer();
  std::string error;
  if (!ctx.Scope().FindComponents(path, slots, error)) return ctx.Fail(error);
  // The first slot that fits wins, in the order the scope lists them. A slot without a class has
  // no type to compare and fits only a query with acceptsRect.
  for (const ComponentSlot& slot : slots) {
    const bool match = slot.cls == nullptr ? query.acceptsRect : slot.cls->IsA(query.type);
    if (!match) continue;
    if (out != nullptr) *out = slot.component;
    return true;
  }
  return ctx.Fail("no " + query.typeName + " on " + PathText(path));
}

// Accepts the name of a value, compared exactly and with case, or its number. An unknown name, an
// unlisted number and a value of another JSON kind all end in the same error, which lists the
// known names.
bool ReadEnum(const json& value, const std::string& typeName, const std::vector<EnumName>& names,
              long long* out, ReadContext& ctx) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (const EnumName& name : names) {
      if (name.name == text) {
        if (out != nullptr) *out = name.value;
        return true;
      }
    }
  } else if (value.is_number_integer()) {
    const long long number = value.get<long long>();
    for (const EnumName& name : names) {
      if (name.value == number) {
        if (out != nullptr) *out = number;
        return true;
      }
    }
  }
  std::string known;
  for (const EnumName& name : names) known += (known.empty() ? "" : ", ") + name.name;
  return ctx.Fail("expected a " + typeName + " (" + known + "), got " + Shown(value));
}

bool ReadList(const json& value, const ValueType& element, void* list, ResizeFn resize,
              ElementFn at, ReadContext& ctx) {
  if (!value.is_array()) return Expected("an array", value, ctx);
  // Resizing comes before an element address is taken, since growing a vector can move its
  // elements. Elements that already existed within the new length are read over in place.
  if (list != nullptr) resize(list, value.size());
  bool ok = true;
  for (size_t i = 0; i < value.size(); ++i) {
    ReadContext::Nested place = ctx.Index(i);
    // Read stands left of && so that it runs even after an earlier failure; the other way round,
    // the first bad element would hide the errors of the rest. Good elements are stored even when
    // the list as a whole fails.
    ok = element.Read(value[i], list != nullptr ? at(list, i) : nullptr, ctx) && ok;
  }
  return ok;
}

// Goes by the keys that are present: a field the JSON leaves out keeps its value, and an empty
// object succeeds without a change. An unknown key fails the record, but the remaining keys are
// still read and report their own errors.
bool ReadRecord(const json& value, const std::string& typeName,
                const std::vector<RecordField>& fields, void* target, ReadContext& ctx) {
  if (!value.is_object()) return Expected(("an object (" + typeName + ")").c_str(), value, ctx);
  bool ok = true;
  for (const auto& [key, member] : value.items()) {
    const RecordField* field = nullptr;
    for (const RecordField& candidate : fields) {
      if (candidate.name == key) field = &candidate;
    }
    if (field == nullptr) {
      ok = ctx.Fail(typeName + " has no field \"" + key + "\"");
      continue;
    }
    // Needs a variable: an unnamed temporary would be destroyed at the semicolon, and the key
    // would be gone from the path before Read runs.
    ReadContext::Nested place = ctx.Member(key);
    ok = field->type->Read(member, target != nullptr ? field->address(target) : nullptr, ctx) && ok;
  }
  return ok;
}

// Sorts out the keys first, then converts the argument, then searches the node. It stops at the
// first error, unlike ReadRecord, and writes out only after the last check, so a failed binding
// leaves the old one as it was.
bool ReadHandlerBinding(const json& value, BoundHandler* out, ReadContext& ctx) {
  if (!value.is_object()) {
    return Expected(
        "{\"target\": path, \"handler\": name, \"component\"?: class, \"arg\"?: int or string}",
        value, ctx);
  }
  const json* target = nullptr;
  const json* component = nullptr;
  const json* handler = nullptr;
  const json* argument = nullptr;
  for (const auto& [key, member] : value.items()) {
    if (key == "target")
      target = &member;
    else if (key == "component")
      component = &member;
    else if (key == "handler")
      handler = &member;
    else if (key == "arg")
      argument = &member;
    else
      return ctx.Fail("unknown key \"" + key + "\" (target, component, handler, arg)");
  }
  if (target == nullptr || !target->is_string()) return ctx.Fail("\"target\" must be a node path");
  if (handler == nullptr || !handler->is_string())
    return ctx.Fail("\"handler\" must be a handler name");
  if (component != nullptr && !component->is_string())
    return ctx.Fail("\"component\" must be a class name");

  // Without "arg" this keeps its default kind, which is compared with the handler's kind below
  // just like that of a given argument.
  HandlerArg arg;
  if (argument != nullptr) {
    if (argument->is_number_integer()) {
      int number = 0;
      if (!ReadInt(*argument, &number, ctx)) return false;
      arg = HandlerArg::Int(number);
    } else if (argument->is_string()) {
      arg = HandlerArg::String(argument->get<std::string>());
    } else {
      return Expected("an int or string argument", *argument, ctx);
    }
  }

  const std::string& path = target->get_ref<const std::string&>();
  const std::string& name = handler->get_ref<const std::string&>();
  std::vector<ComponentSlot>& slots = ctx.SlotBuffer();
  std::string error;
  if (!ctx.Scope().FindComponents(path, slots, error)) return ctx.Fail(error);

  const ComponentSlot* chosen = nullptr;
  const HandlerInfo* info = nullptr;
  // With "component" given, the first slot of that class decides, and a handler missing there is
  // an error even if a later slot has it. Without it, the search goes on until some class knows
  // the handler.
  for (const ComponentSlot& slot : slots) {
    if (slot.cls == nullptr) continue;
    if (component != nullptr) {
      if (!slot.cls->IsA(component->get_ref<const std::string&>())) continue;
      chosen = &slot;
      info = slot.cls->FindHandler(name);
      if (info == nullptr) return ctx.Fail(slot.cls->Name() + " has no handler " + name);
      break;
    }
    if ((info = slot.cls->FindHandler(name)) != nullptr) {
      chosen = &slot;
      break;
    }
  }
  if (chosen == nullptr && component != nullptr) {
    return ctx.Fail(std::string("no ") + component->get<std::string>() + " on " + PathText(path));
  }
  if (chosen == nullptr)
    return ctx.Fail(std::string("no component on ") + PathText(path) + " has a handler " + name);
  // A chosen slot comes with a non-null info, so it can be read here. Comparing kinds now reports
  // a wrong argument while the template is read, not when the handler is called.
  if (info->argKind != arg.kind) {
    return ctx.Fail(chosen->cls->Name() + "." + name + " takes " + ArgKindText(info->argKind) +
                    ", the binding gives " + ArgKindText(arg.kind));
  }
  if (out != nullptr) {
    out->target = chosen->component;
    out->name = name;
    out->arg = std::move(arg);
    out->call = info->invoke;
  }
  return true;
}

}  // namespace detail
}  // namespace eng
