/*
 * Compiles template and scene JSON into a flat list of nodes with prototype components, copies
 * such lists into live scenes, and writes live objects back as JSON. Parents stand before their
 * children in a list, and both lookup and building rely on that. Compiling stores placeholder ids
 * in reference fields once the whole file is read; building then maps them to the ids of the new
 * objects through an IdMap. Cloning a live object takes the same building path, with the live
 * components as prototypes and their own ids as keys.
 */
#include "platform/assets/template.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

#include "platform/assets/field_json.h"
#include "platform/assets/template_data.h"

namespace platform {

using nlohmann::json;

namespace {

// --- compiling ----------------------------------------------------------------

constexpr const char* kNodeKeys = "name, tag, layer, active, transform, components, children, template";
constexpr const char* kIncludeKeys = "template, name, tag, layer, active, transform, overrides";

// A reference that was read but not yet resolved. `field` is a raw address that ResolveRefs writes
// to later, so its memory must stay in place until then; prototypes are held by pointer, so adding
// more of them does not move it. An empty `component` lets the field's type choose the target, and
// `pointer` is the place to blame on failure.
struct PendingRef {
  void* field;
  const FieldType* type;
  std::string path;
  std::string component;
  std::string pointer;
};

// Fills one Impl from one document. Code after a Fail call counts on it not returning, and
// CompileTemplate runs the whole read under Guard, which hands the failure back as a Status.
class TemplateReader final : public FieldReader {
 public:
  explicit TemplateReader(Template::Impl& out) : FieldReader(out.file), out_(out) {}

  void Compile(const json& document, std::string name, bool sceneFile) {
    if (sceneFile) {
      if (!document.is_object()) Fail("", fmt::format("expected a scene object {{\"objects\": [...]}}, got {}", Describe(document)));
      // Node 0 is the nameless holder of the scene's root objects. Reference paths are searched
      // below node 0, so they start with a root object's name.
      AddNode(-1).name.clear();
      // An empty scene object passes: the holder is then the only node and BuildScene creates
      // nothing.
      for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string at = Child("", it.key());
        if (it.key() != "objects") Fail(at, fmt::format("unknown key '{}' (keys: objects)", it.key()));
        if (!it->is_array()) Fail(at, fmt::format("expected a list of objects, got {}", Describe(*it)));
        for (std::size_t i = 0; i < it->size(); ++i) ParseNode((*it)[i], 0, Child(at, i), "Object");
      }
    } else {
      ParseNode(document, -1, "", std::move(name));
    }
    ResolveRefs();
    // Slots are collected last, so CollectSlots sees each prototype with its overrides applied and
    // its references set.
    for (ProtoNode& node : out_.nodes) {
      for (ProtoComponent& pc : node.components) pc.slots = CollectSlots(*pc.source);
      out_.componentCount += node.components.size();
    }
  }

 protected:
  void ReadRef(void* field, const FieldType& type, std::string path, std::string component,
               const std::string& pointer) override {
    // Resolved once the whole file is read: a path may name a later sibling.
    pending_.push_back({field, &type, std::move(path), std::move(component), pointer});
  }

 private:
  // The counter gives each key of this Impl a different number, and its final value is the key
  // count handed to IdMap. A node with two components takes four keys: object, transform and one
  // per component.
  ObjectId NewKey() { return PlaceholderId(out_.keyCount++); }

  // The returned reference lasts only until the next node is added, because the vector may then
  // move its elements. Code that adds nodes in between has to go back through an index.
  ProtoNode& AddNode(int parent) {
    ProtoNode& node = out_.nodes.emplace_back();
    node.parent = parent;
    node.objectKey = NewKey();
    node.transformKey = NewKey();
    return node;
  }

  int ParseNode(const json& j, int parent, const std::string& pointer, std::string name) {
    if (!j.is_object()) Fail(pointer, fmt::format("expected an object, got {}", Describe(j)));
    // The default `name` is not passed on here: the copy keeps the name of the nested template's
    // root unless a "name" key changes it.
    if (j.contains("template")) return ParseInclude(j, parent, pointer);
    const int index = static_cast<int>(out_.nodes.size());
    AddNode(parent).name = std::move(name);
    const json* children = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string at = Child(pointer, it.key());
      if (ReadNodeKey(index, it.key(), *it, at)) continue;
      if (it.key() == "components") {
        ParseComponents(*it, index, at);
      } else if (it.key() == "children") {
        if (!it->is_array()) Fail(at, fmt::format("expected a list of objects, got {}", Describe(*it)));
        children = &*it;
      } else {
        Fail(at, fmt::format("unknown key '{}' (keys: {})", it.key(), kNodeKeys));
      }
    }
    // Children wait until the node's own keys are read, in whatever order the keys come. The
    // node's own mistakes are thus reported before those of its children, and its components get
    // their keys first.
    if (children) {
      const std::string at = Child(pointer, "children");
      for (std::size_t i = 0; i < children->size(); ++i) ParseNode((*children)[i], index, Child(at, i), "Object");
    }
    return index;
  }

  /// name, tag, layer, active, transform: shared by nodes, nested templates
  /// and override blocks. False when `key` is none of them.
  bool ReadNodeKey(int index, const std::string& key, const json& value, const std::string& at) {
    // Writes straight into the node, so when the node was copied from a nested template, keys that
    // are absent here leave the copied values alone.
    ProtoNode& node = out_.nodes[index];
    if (key == "name") {
      ReadValue(value, kFieldType<std::string>, &node.name, at);
      if (node.name.find('/') != std::string::npos)
        Fail(at, fmt::format("object name '{}' contains '/', which separates names in reference paths", node.name));
    }
    else if (key == "tag") ReadValue(value, kFieldType<std::string>, &node.tag, at);
    else if (key == "active") ReadValue(value, kFieldType<bool>, &node.active, at);
    else if (key == "layer") node.layer = ReadLayer(value, at);
    else if (key == "transform") ReadObject(value, kFieldType<TransformFields>.reflect, &node.placement, at, {}, "transform");
    else return false;
    return true;
  }

  void ParseComponents(const json& list, int index, const std::string& pointer) {
    if (!list.is_array()) Fail(pointer, fmt::format("expected a list of components, got {}", Describe(list)));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      const std::string at = Child(pointer, i);
      if (!entry.is_object()) Fail(at, fmt::format("expected a component object, got {}", Describe(entry)));
      auto typeIt = entry.find("type");
      if (typeIt == entry.end() || !typeIt->is_string()) Fail(at, "a component needs a \"type\" name");
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      if (typeName == "Transform")
        Fail(Child(at, "type"), "the transform is not a listed component; set it with the object's \"transform\" key");
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) Fail(Child(at, "type"), fmt::format("unknown component type '{}'", typeName));
      // `out_.prototypes` owns the instance and the node keeps only a raw pointer to it, so both
      // have to stay in the same Impl.
      Component& instance = *out_.prototypes.emplace_back(type->create());
      out_.nodes[index].components.push_back({type, &instance, NewKey(), {}});
      ReadComponentBody(entry, instance, at, {"type", "enabled"}, typeName);
    }
  }

  void ReadComponentBody(const json& j, Component& component, const std::string& at,
                         std::initializer_list<std::string_view> reserved, std::string_view typeName) {
    // The enabled flag is set through SetEnabled rather than read as a field, and both callers
    // therefore pass its key on as reserved. On a value that is not an object, find gives end, so
    // such a value goes on to ReadComponent unchanged.
    if (auto it = j.find("enabled"); j.is_object() && it != j.end()) {
      bool enabled = true;
      ReadValue(*it, kFieldType<bool>, &enabled, Child(at, "enabled"));
      component.SetEnabled(enabled);
    }
    ReadComponent(j, component, at, reserved, typeName);
  }

  int ParseInclude(const json& j, int parent, const std::string& pointer) {
    const std::string templateAt = Child(pointer, "template");
    const json& pathJson = j["template"];
    if (!pathJson.is_string()) Fail(templateAt, fmt::format("expected a template path, got {}", Describe(pathJson)));
    const std::string& path = pathJson.get_ref<const std::string&>();
    // LoadUntyped does not log, so the error surfaces once, through whoever asked for the
    // outermost file.
    auto loaded = Resources::LoadUntyped(AssetKindOf<Template>(), path);
    if (!loaded) {
      Error e = loaded.error();
      // An empty `file` means the path itself was refused or not found, which is a mistake in this
      // document, so its "template" key is blamed.
      if (e.file.empty()) Fail(templateAt, e.reason);
      // An error inside the nested file keeps that file's name and gains a note of where it was
      // nested. If A nests B and B nests a bad C, the error names C and carries the note from B,
      // then the one from A.
      e.reason += fmt::format(" (in template '{}', nested in {} at {})", path, file(), templateAt);
      throw Failure{std::move(e)};
    }
    // Keep the nested template alive while it is copied.
    const auto inner = std::static_pointer_cast<const Template>(*loaded);
    // CopyNodes appends the nested nodes in their order, so the nested root lands at this index
    // and its descendants follow it.
    const int root = static_cast<int>(out_.nodes.size());
    CopyNodes(inner->impl(), parent);

    const json* overrides = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string at = Child(pointer, it.key());
      if (it.key() == "template" || ReadNodeKey(root, it.key(), *it, at)) continue;
      if (it.key() != "overrides") Fail(at, fmt::format("unknown key '{}' in a nested template (keys: {})", it.key(), kIncludeKeys));
      if (!it->is_object()) Fail(at, fmt::format("expected an object of child path -> overrides, got {}", Describe(*it)));
      overrides = &*it;
    }
    // Overrides are applied after the node's own keys. The path "" means the nested root, so a key
    // set both beside "template" and under "" ends with the value from the override.
    if (!overrides) return root;
    const std::string overridesAt = Child(pointer, "overrides");
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
      const std::string at = Child(overridesAt, it.key());
      // Paths are matched against the names as they are now. Once an override has renamed "Body"
      // to "Torso", a path read after it has to say "Torso/Hand".
      const int node = FindNode(root, it.key(), at, fmt::format("template '{}'", path));
      if (!it->is_object()) Fail(at, fmt::format("expected an object of overrides, got {}", Describe(*it)));
      for (auto field = it->begin(); field != it->end(); ++field) {
        const std::string fieldAt = Child(at, field.key());
        if (ReadNodeKey(node, field.key(), *field, fieldAt)) continue;
        Component* component = nullptr;
        // Node keys are tried first, so a component type with the same name as one would not be
        // reached here. With several components of one type, the first listed gets the override.
        for (ProtoComponent& pc : out_.nodes[node].components)
          if (!component && pc.type->name == field.key()) component = pc.source;
        if (!component)
          Fail(fieldAt, fmt::format("'{}' in template '{}' has no component '{}' (or node key: name, tag, layer, "
                                    "active, transform)",
                                    it.key().empty() ? out_.nodes[node].name : it.key(), path, field.key()));
        // The component is this file's own prototype, made by CopyNodes, so the cached nested
        // template stays as it was.
        ReadComponentBody(*field, *component, fieldAt, {"enabled"}, field.key());
      }
    }
    return root;
  }

  /// Appends fresh prototypes of `inner`'s nodes under `parent`.
  void CopyNodes(const Template::Impl& inner, int parent) {
    // Shifts parent indexes by the nodes already present. With 5 nodes there, inner node 2 with
    // parent 1 becomes node 7 with parent 6, while the inner root, whose parent is negative, goes
    // under `parent`.
    const int offset = static_cast<int>(out_.nodes.size());
    // Inner and outer keys are numbered separately, so the same placeholder can mean different
    // things in the two. The map turns the inner keys into the ones just handed out here.
    IdMap map(inner.keyCount);
    std::vector<std::pair<const ProtoComponent*, Component*>> made;
    for (const ProtoNode& node : inner.nodes) {
      ProtoNode& copy = AddNode(node.parent < 0 ? parent : node.parent + offset);
      copy.name = node.name;
      copy.tag = node.tag;
      copy.layer = node.layer;
      copy.active = node.active;
      copy.placement = node.placement;
      map.Add(node.objectKey, copy.objectKey);
      map.Add(node.transformKey, copy.transformKey);
      for (const ProtoComponent& pc : node.components) {
        Component& instance = *out_.prototypes.emplace_back(pc.type->create());
        instance.SetEnabled(pc.source->enabled());
        copy.components.push_back({pc.type, &instance, NewKey(), {}});
        map.Add(pc.key, copy.components.back().key);
        made.emplace_back(&pc, &instance);
      }
    }
    // Fields are copied only when every node is in the map, since a reference may point to a node
    // further down the list.
    for (auto [pc, instance] : made) CopyFields(pc->slots, *instance, map);
  }

  /// The node at `path` ("" is `root`), or a failure naming `where`.
  int FindNode(int root, std::string_view path, const std::string& at, std::string_view where) const {
    // Takes one name per step and looks for it among the direct children of the current node. The
    // scan can begin at `node + 1` because children stand after their parent; of two siblings with
    // the same name the first is taken.
    int node = root;
    std::size_t start = 0;
    // The bound includes `path.size()` so that a trailing slash is noticed: for "Body/" the second
    // step starts at 5, finds an empty name and fails. For "Body" the next start is 5, past the
    // size of 4, and the loop ends.
    while (!path.empty() && start <= path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view name = path.substr(start, end - start);
      if (name.empty()) Fail(at, fmt::format("bad object path '{}': empty name", path));
      int found = -1;
      for (int i = node + 1; i < static_cast<int>(out_.nodes.size()) && found < 0; ++i)
        if (out_.nodes[i].parent == node && out_.nodes[i].name == name) found = i;
      if (found < 0) Fail(at, fmt::format("no object '{}' in {}", path, where));
      node = found;
      start = end + 1;
    }
    return node;
  }

  void ResolveRefs() {
    for (const PendingRef& ref : pending_) {
      // The search starts at node 0 of the file being compiled, also for a reference written
      // inside the overrides of a nested template.
      const int index = FindNode(0, ref.path, ref.pointer, "this file");
      const ProtoNode& node = out_.nodes[index];
      const std::string shown = ref.path.empty() ? std::string("the root") : "'" + ref.path + "'";
      const FieldType& type = *ref.type;
      ObjectId target;
      // Chooses the target. A named component wins; without a name, a field that takes objects
      // gets the object, even if it would take a transform too, a field that takes transforms but
      // not objects gets the transform, and any other field gets the first component it accepts.
      if (ref.component == "Transform" || (ref.component.empty() && !type.refToObject && type.refToTransform)) {
        if (!type.refToTransform) Fail(ref.pointer, "a Transform does not fit this reference");
        target = node.transformKey;
      } else if (!ref.component.empty()) {
        // The `!target` test makes the first component of the named type count. If that one does
        // not fit, the read fails without trying a second of the same type.
        for (const ProtoComponent& pc : node.components)
          if (!target && pc.type->name == ref.component) {
            if (!type.refAccepts(pc.source))
              Fail(ref.pointer, fmt::format("component '{}' of {} does not fit this reference", ref.component, shown));
            target = pc.key;
          }
        if (!target) Fail(ref.pointer, fmt::format("{} has no component '{}'", shown, ref.component));
      } else if (type.refToObject) {
        target = node.objectKey;
      } else {
        for (const ProtoComponent& pc : node.components)
          if (!target && type.refAccepts(pc.source)) target = pc.key;
        if (!target) Fail(ref.pointer, fmt::format("{} has no component that fits this reference", shown));
      }
      // Stores a placeholder, not the id of a live object. BuildNodes, or CopyNodes when this
      // template is nested, replaces it in the copies.
      type.setRef(ref.field, target);
    }
  }

  Template::Impl& out_;
  std::vector<PendingRef> pending_;
};

// --- building -----------------------------------------------------------------

void SetTransformFields(Transform& t, const TransformFields& p) {
  t.SetLocalPosition(p.localPosition);
  t.SetLocalRotation(p.localRotation);
  t.SetLocalScale(p.localScale);
}

std::string BaseName(std::string_view path) {
  // "Enemies/Grunt" and "Enemies/Grunt.prefab" both give "Grunt". Without a slash, npos + 1 wraps
  // to 0 and the whole text is kept; a dot in first place does not count as an extension.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

Scene& SceneFor(Transform* parent) {
  return parent ? parent->sceneObject().scene() : SceneManager::ActiveScene();
}

/// A component's name for messages: its TypeName, else its C++ name.
std::string DisplayName(const Component& c) {
  if (!c.TypeName().empty()) return std::string(c.TypeName());
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(c).name();
  // __cxa_demangle returns malloc memory, which was copied into `name` above. On failure the
  // pointer is null, and free accepts that.
  std::free(demangled);
  return name;
}

/// The nodes of a live tree, with the live components as prototypes.
Status GatherLive(const SceneObject& object, int parent, std::vector<ProtoNode>& out) {
  // The index is kept because the recursion below grows `out` and can move its elements, which
  // ends the life of `node`.
  const int index = static_cast<int>(out.size());
  ProtoNode& node = out.emplace_back();
  node.name = object.name();
  node.tag = object.tag();
  node.layer = object.layer();
  node.active = object.activeSelf();
  const Transform& t = object.transform();
  node.placement = {t.localPosition(), t.localRotation(), t.localScale()};
  node.parent = parent;
  // The live ids serve as keys here, so BuildNodes can map a reference between two gathered
  // objects straight to their clones.
  node.objectKey = object.Id();
  node.transformKey = t.Id();
  for (const auto& c : object.components()) {
    // The transform travels in `placement`, and a component on its way out must not come back to
    // life in the clone.
    if (c.get() == &t || c->IsBeingDestroyed()) continue;
    const ComponentType* type = ComponentRegistry::Of(*c);
    // Without a registered type there is no way to create the copy, so the whole clone is refused
    // instead of losing a component.
    if (!type)
      return Error{"", "", fmt::format("cannot clone '{}': its component {} is not registered", object.name(),
                                       DisplayName(*c))};
    out[index].components.push_back({type, c.get(), c->Id(), CollectSlots(*c)});
  }
  for (const auto& child : object.children()) {
    if (Status s = GatherLive(*child, index, out); !s) return s;
  }
  return Ok{};
}

/// Writes a live tree in the template format.
class TemplateWriter final : public FieldWriter {
 public:
  explicit TemplateWriter(const SceneObject& root) : root_(root) {}

  Result<json> Node(const SceneObject& object) {
    if (object.name().find('/') != std::string::npos)
      return Error{"", "", fmt::format("cannot write '{}': a template object's name may not contain '/'", object.name())};
    json out = json::object();
    out["name"] = object.name();
    // Tag, layer, active and enabled are written only when they differ from "Untagged", 0, true
    // and true, which keeps the text short.
    if (object.tag() != "Untagged") out["tag"] = object.tag();
    if (object.layer() != 0) out["layer"] = object.layer();
    if (!object.activeSelf()) out["active"] = false;
    const Transform& t = object.transform();
    TransformFields placement{t.localPosition(), t.localRotation(), t.localScale()};
    out["transform"] = WriteRecord(placement);
    json components = json::array();
    for (const auto& c : object.components()) {
      // The transform is already written under its own key, and the reader refuses a listed
      // component of type "Transform".
      if (c.get() == &t) continue;
      const ComponentType* type = ComponentRegistry::Of(*c);
      if (!type)
        return Error{"", "", fmt::format("cannot write '{}': its component {} is not registered", object.name(),
                                         DisplayName(*c))};
      json entry = WriteComponent(*c);
      entry["type"] = type->name;
      if (!c->enabled()) entry["enabled"] = false;
      components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    json children = json::array();
    for (const auto& child : object.children()) {
      auto written = Node(*child);
      if (!written) return written;
      children.push_back(std::move(*written));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return out;
  }

 protected:
  json WriteRef(ObjectId id, const FieldType&) override {
    Object* target = Object::Lookup(id);
    const SceneObject* node = dynamic_cast<SceneObject*>(target);
    const Component* component = node ? nullptr : dynamic_cast<Component*>(target);
    // A component is addressed through the object it sits on; its type is added to the reference
    // further down.
    if (component) node = &component->sceneObject();
    if (!node) return nullptr;
    std::string path;
    const SceneObject* o = node;
    // Builds the path from the target upwards, stopping before the root: Hand under Body under the
    // root gives "Body/Hand", and the root itself gives "". This matches FindNode, which starts
    // below node 0.
    for (; o && o != &root_; o = o->parentObject()) path = o->name() + (path.empty() ? "" : "/") + path;
    if (!o) return nullptr;  // outside the written tree
    json ref = {{"ref", path}};
    if (component) {
      const ComponentType* type = ComponentRegistry::Of(*component);
      // "Transform" is the fixed name that ResolveRefs tests for. A component without a registered
      // type has no name to be found by, so its reference is written as null.
      if (component == &node->transform()) ref["component"] = "Transform";
      else if (type) ref["component"] = type->name;
      else return nullptr;
    }
    return ref;
  }

 private:
  const SceneObject& root_;
};

Result<std::shared_ptr<const Template>> MakeTemplate(const json& document, std::string file, std::string name) {
  auto impl = CompileTemplate(document, std::move(file), std::move(name), false);
  if (!impl) return impl.error();
  return std::make_shared<const Template>(std::move(*impl));
}

}  // namespace

// --- shared with scene files and data-file loaders -------------------------------

Result<json> ParseJson(std::string_view text, const std::string& file) {
  JsonTextError error;
  auto document = ParseJsonText(text, error);
  if (!document) return Error{file, std::move(error.pointer), "bad JSON: " + error.reason};
  // `*document` is an lvalue inside the optional; without the move the whole tree would be copied.
  return std::move(*document);
}

Result<std::unique_ptr<Template::Impl>> CompileTemplate(const json& document, std::string file, std::string name,
                                                        bool sceneFile) {
  auto impl = std::make_unique<Template::Impl>();
  // Set before the reader is made, because the reader's constructor hands this name on to
  // FieldReader.
  impl->file = std::move(file);
  TemplateReader reader(*impl);
  Status status = reader.Guard([&] { reader.Compile(document, std::move(name), sceneFile); });
  // The half-filled Impl, with the prototypes made so far, is dropped here, so callers get either
  // a complete template or an error.
  if (!status) return status.error();
  return impl;
}

// Makes live objects from `nodes`, starting at `first`, and returns them in the same order: made[i
// - first] belongs to nodes[i]. It first creates all objects and components and fills `map`, then
// copies fields, places the root and last switches objects off. The Instantiate functions call
// front() on the result, so they need at least one node. `position` and `rotation` count only when
// both are given.
std::vector<SceneObject*> BuildNodes(const std::vector<ProtoNode>& nodes, std::size_t first, Scene& scene,
                                     Transform* parent, IdMap& map, const Vec3* position, const Quat* rotation) {
  // OnCreate/OnEnable wait until the whole tree exists and its fields are set.
  LifecycleHold hold(scene);
  std::vector<SceneObject*> made;
  made.reserve(nodes.size() - first);
  std::vector<std::pair<const ProtoComponent*, Component*>> components;
  for (std::size_t i = first; i < nodes.size(); ++i) {
    const ProtoNode& node = nodes[i];
    // A parent index below `first` means a root of this build: -1 for a template's root, or 0 when
    // a scene starts at 1. With `first` 1, a node whose parent is 2 goes under made[1].
    Transform* under = node.parent < static_cast<int>(first) ? parent : &made[node.parent - first]->transform();
    SceneObject& object = scene.CreateObject(node.name, under);
    if (node.tag != object.tag()) object.SetTag(node.tag);
    if (node.layer != object.layer()) object.SetLayer(node.layer);
    SetTransformFields(object.transform(), node.placement);
    map.Add(node.objectKey, object.Id());
    map.Add(node.transformKey, object.transform().Id());
    for (const ProtoComponent& pc : node.components) {
      std::unique_ptr<Component> component = pc.type->create();
      component->SetEnabled(pc.source->enabled());
      // The id and the raw pointer are taken before the move into the object below, which leaves
      // `component` null.
      map.Add(pc.key, component->Id());
      components.emplace_back(&pc, component.get());
      object.AttachComponent(std::move(component), pc.type->callbacks);
    }
    made.push_back(&object);
  }
  // Needs the complete map: a component may refer to an object that is created after it.
  for (auto [pc, component] : components) CopyFields(pc->slots, *component, map);
  // Replaces the root's stored position and rotation; its stored scale stays.
  if (!made.empty() && position && rotation) made.front()->transform().SetPositionAndRotation(*position, *rotation);
  // Runs while `hold` is still in force, which lasts until the function returns, so inactive nodes
  // are already switched off when the hold ends.
  for (std::size_t i = first; i < nodes.size(); ++i)
    if (!nodes[i].active) made[i - first]->SetActive(false);
  return made;
}

// Runs inside the initializer of a static in Resources::LoadUntyped. It may register loaders but
// must not load anything, since that would enter the same initializer again.
void RegisterBuiltInLoaders() {
  RegisterSceneFileLoader();
  Resources::RegisterLoader<Template>("Template", ".prefab",
                                      [](const AssetSource& source) -> Result<std::shared_ptr<const Template>> {
                                        auto text = Resources::ReadFile(source.file);
                                        if (!text) return text.error();
                                        auto document = ParseJson(*text, source.file);
                                        if (!document) return document.error();
                                        // The last part of the resource path is the root's default
                                        // name: "Enemies/Grunt" gives "Grunt" unless the file has
                                        // a "name" key.
                                        return MakeTemplate(*document, source.file, BaseName(source.path));
                                      });
}

// --- Template -----------------------------------------------------------------

Template::Template(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is a complete type, which unique_ptr needs in order to delete it.
Template::~Template() = default;

Result<std::shared_ptr<const Template>> Template::Parse(std::string_view text, std::string file) {
  auto document = ParseJson(text, file);
  if (!document) return document.error();
  // Taken before the next line moves `file` away.
  std::string name = BaseName(file);
  return MakeTemplate(*document, std::move(file), std::move(name));
}

const std::string& Template::file() const { return impl_->file; }
std::size_t Template::ObjectCount() const { return impl_->nodes.size(); }
std::size_t Template::ComponentCount() const { return impl_->componentCount; }
// -1 for the root. `at` throws std::out_of_range for an index past the last node, here and in the
// other node queries.
int Template::NodeParent(std::size_t node) const { return impl_->nodes.at(node).parent; }
const std::string& Template::NodeName(std::size_t node) const { return impl_->nodes.at(node).name; }

std::vector<const Component*> Template::NodeComponents(std::size_t node) const {
  std::vector<const Component*> out;
  // These pointers refer to the template's own prototypes and are valid only as long as the
  // template lives.
  for (const ProtoComponent& pc : impl_->nodes.at(node).components) out.push_back(pc.source);
  return out;
}

// --- Instantiate --------------------------------------------------------------

SceneObject* Instantiate(const Template& source, const Vec3& position, const Quat& rotation, Transform* parent) {
  // Each copy needs a fresh map, because it ties the template's placeholders to the ids of one set
  // of new objects.
  IdMap map(source.impl().keyCount);
  return BuildNodes(source.impl().nodes, 0, SceneFor(parent), parent, map, &position, &rotation).front();
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
  IdMap map(source.impl().keyCount);
  return BuildNodes(source.impl().nodes, 0, SceneFor(parent), parent, map).front();
}

SceneObject* InstantiateInScene(const Template& source, Scene& scene) {
  IdMap map(source.impl().keyCount);
  return BuildNodes(source.impl().nodes, 0, scene, nullptr, map).front();
}

namespace {

const Template* Checked(const AssetRef<Template>& source) {
  if (!source) log::Error("Instantiate: the template reference '{}' is empty", source.path());
  return source.get();
}

SceneObject* CloneLive(const SceneObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
  std::vector<ProtoNode> nodes;
  // The whole tree is gathered before anything is created. A failure therefore leaves the scene
  // untouched, and a clone placed under its own original is not gathered in turn.
  if (Status s = GatherLive(original, -1, nodes); !s) {
    log::Error("Instantiate: {}", s.error().reason);
    return nullptr;
  }
  // The keys are live ids rather than a counted run of placeholders, so there is no key count to
  // pass.
  IdMap map;
  // Without a parent the clone goes into the active scene, which need not be the scene of the
  // original.
  return BuildNodes(nodes, 0, SceneFor(parent), parent, map, position, rotation).front();
}

}  // namespace

SceneObject* Instantiate(const AssetRef<Template>& source, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
  const Template* t = Checked(source);
  return t ? Instantiate(*t, position, rotation, parent) : nullptr;
}

SceneObject* Instantiate(const AssetRef<Template>& source, Transform* parent) {
  const Template* t = Checked(source);
  return t ? Instantiate(*t, parent) : nullptr;
}

SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  return CloneLive(original, parent, &position, &rotation);
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
  return CloneLive(original, parent, nullptr, nullptr);
}

Result<json> ToTemplateJson(const SceneObject& root) {
  // The same object is the top of the written tree and the start of its reference paths, so
  // references to objects outside it become null.
  TemplateWriter writer(root);
  return writer.Node(root);
}

}  // namespace platform
