/*
 * Checks the path from JSON prefab and scene files to live objects: a file is loaded through
 * Resources into a Template, instantiated into the test world, and in some tests cloned again from
 * the live tree or written back to JSON. The fixture sets the resource root, the Note loader and a
 * layer name before each test, and clears the cache and layer names afterwards, because that state
 * is shared. Two registered components carry the evidence: Probe stores what it could see when
 * OnCreate ran, and Everything gathers many field kinds whose expected values sit in one helper.
 * Failure tests also compare object counts before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/component_registry.h"
#include "platform/assets/field_json.h"
#include "platform/assets/layer_names.h"
#include "platform/assets/scene_file.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "tests/support/world.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

// The spelling here is part of the test data: Bad/BadEnum expects 'Dynamite' to be refused as an
// unknown Mode name, so no entry may match it.
enum class Mode { Knife, Dynaite, Shuriken };
KNIFELINE_ENUM_NAMES(Mode, "Knife", "Dynaite", "Shuriken")

/// A custom asset kind, as a higher layer would register one.
struct Note {
  std::string text;
};

// A plain struct with its own Reflect, held by Everything both singly and in a list. Its marker
// shows that references buried inside nested values are still resolved and remapped.
struct Waypoint {
  Vec3 position{0.0f};
  float wait = 0.0f;
  Ref<SceneObject> marker;
  // The strings are the JSON keys, and they also appear in error pointers such as
  // /components/0/route/0/position, so renaming one breaks the data files and the expected
  // pointers.
  void Reflect(FieldVisitor& v) {
    Field(v, "position", position);
    Field(v, "wait", wait);
    Field(v, "marker", marker);
  }
};

// Climbs parent links until an object has none. An object without a parent is its own root.
SceneObject& RootOf(SceneObject& o) {
  SceneObject* root = &o;
  while (root->parentObject()) root = root->parentObject();
  return *root;
}

// Counts the object itself plus all its descendants, so the smallest result is 1. For Good/Squad
// it gives 5: the root, two grunts and a weapon under each.
int CountTree(const SceneObject& o) {
  int n = 1;
  for (const auto& child : o.children()) n += CountTree(*child);
  return n;
}

/// Records what it saw when OnCreate ran.
class Probe final : public Component {
 public:
  float speed = 0.0f;
  Mode mode = Mode::Knife;
  Ref<SceneObject> partner;

  // These four are left out of Reflect, so they are not data a prefab can set. CountTree never
  // returns less than 1, so a treeAtCreate of -1 means OnCreate has not run.
  bool created = false;
  int treeAtCreate = -1;
  bool partnerAtCreate = false;
  float speedAtCreate = -1.0f;

  void Reflect(FieldVisitor& v) override {
    Field(v, "speed", speed);
    Field(v, "mode", mode);
    Field(v, "partner", partner);
  }

 protected:
  // Takes a snapshot instead of asserting, so the test can compare it later. Counting from the
  // root rather than from this object means a clone that is still half built would give too small
  // a number.
  void OnCreate() override {
    created = true;
    treeAtCreate = CountTree(RootOf(sceneObject()));
    partnerAtCreate = static_cast<bool>(partner);
    speedAtCreate = speed;
  }
};
// Registration makes the type known by name to prefab files and to live cloning, which refuses a
// component that lacks it.
KNIFELINE_REGISTER_COMPONENT(Probe);

// One component with many field kinds, filled from Good/Everything.prefab and checked by
// ExpectEverything. A new field needs a line in Reflect, a value in the prefab and a check in that
// helper. Several malformed cases also depend on the types here, for instance on count being whole
// and on the curve's keys being in time order.
class Everything final : public Component {
 public:
  int count = 0;
  unsigned flags = 0;
  // The width sets the accepted range 0..255: the good prefab uses the limit 255, and Bad/IntRange
  // expects 300 to be refused.
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 0.0f;
  double precise = 0.0;
  bool armed = false;
  std::string label;
  Mode mode = Mode::Knife;
  Vec2 v2{0.0f};
  Vec3 v3{0.0f};
  Vec4 v4{0.0f};
  Quat turn = QuatIdentity();
  Color tint{1.0f};
  LayerMask hits;
  AnimationCurve curve;
  std::vector<int> ints;
  std::vector<Mode> modes;
  std::vector<Waypoint> route;
  Waypoint home;
  std::vector<Color> palette;
  Ref<SceneObject> body;
  Ref<Transform> head;
  Ref<Probe> probe;
  std::vector<Ref<SceneObject>> targets;
  AssetRef<Template> spawn;
  AssetRef<Note> note;

  void Reflect(FieldVisitor& v) override {
    Field(v, "count", count);
    Field(v, "flags", flags);
    Field(v, "small", small);
    Field(v, "big", big);
    Field(v, "speed", speed);
    Field(v, "precise", precise);
    Field(v, "armed", armed);
    Field(v, "label", label);
    Field(v, "mode", mode);
    Field(v, "v2", v2);
    Field(v, "v3", v3);
    Field(v, "v4", v4);
    Field(v, "turn", turn);
    // ColorField, unlike Field, is what reads colour notation, so a bad string is reported as a
    // bad colour, as Bad/BadColour expects for '#12345G'. The palette list below needs it for the
    // same reason.
    ColorField(v, "tint", tint);
    Field(v, "hits", hits);
    Field(v, "curve", curve);
    Field(v, "ints", ints);
    Field(v, "modes", modes);
    Field(v, "route", route);
    Field(v, "home", home);
    ColorField(v, "palette", palette);
    Field(v, "body", body);
    Field(v, "head", head);
    Field(v, "probe", probe);
    Field(v, "targets", targets);
    Field(v, "spawn", spawn);
    Field(v, "note", note);
  }
};
KNIFELINE_REGISTER_COMPONENT(Everything);

/// A component nobody registered: live clones of it must refuse.
class Unregistered final : public Component {};

// The fixture object is new for each test, but Resources and LayerNames are static, so SetUp and
// TearDown have to manage them explicitly.
class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(KNIFELINE_SOURCE_DIR "/tests/platform/assets/data");
    // The loader hands a read failure up unchanged, so a missing or unreadable note surfaces as an
    // ordinary load error and not as an empty Note.
    Resources::RegisterLoader<Note>("Note", ".txt", [](const AssetSource& s) -> Result<std::shared_ptr<const Note>> {
      auto text = Resources::ReadFile(s.file);
      if (!text) return text.error();
      return std::make_shared<const Note>(Note{*text});
    });
    // Gives layer 8 a name that data files can use. A name that was never set, such as 'Nowhere'
    // in Bad/BadLayerName, is an error.
    LayerNames::Set(8, "Player");
  }
  // Without this, a later test could receive a template cached by an earlier one and never read
  // its file.
  void TearDown() override {
    Resources::ClearCache();
    LayerNames::Reset();
  }

  // Reports a failure without stopping the test and then returns null, so callers that go on to
  // dereference should assert the result first. The returned pointer shares ownership, which keeps
  // the template alive through an unload sweep.
  std::shared_ptr<const Template> Load(std::string_view path) {
    auto t = Resources::Load<Template>(path);
    EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error().Message());
    return t.ok() ? t->shared() : nullptr;
  }
  // Takes a path relative to the given object, such as "Leader/Weapon", and returns null when
  // nothing is there.
  static SceneObject* Child(SceneObject& o, std::string_view path) {
    Transform* t = o.transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
  }

  testing::World world;
};

// --- malformed input ------------------------------------------------------------

struct BadCase {
  const char* path;     // resource path loaded
  const char* file;     // file the error must name
  const char* pointer;  // JSON pointer it must give
  const char* reason;   // part of the reason
};

TEST_F(Templates, EveryMalformedFileIsOneClearErrorAndBuildsNothing) {
  // The file expected in the error is where the mistake sits, which need not be the one loaded:
  // loading Bad/CycleA blames Bad/CycleB, whose nested template closes the loop, and
  // Bad/BadNestedField blames Bad/UnknownField. The pointer is relative to that file too. A syntax
  // error has no place in a parsed tree, so its pointer is empty and the reason gives line and
  // column.
  const BadCase cases[] = {
      {"Bad/BadJson", "Bad/BadJson.prefab", "", "line 3, column 19"},
      {"Bad/UnknownComponent", "Bad/UnknownComponent.prefab", "/components/0/type", "unknown component type 'Nope'"},
      {"Bad/UnknownField", "Bad/UnknownField.prefab", "/components/0/sped", "unknown field 'sped' on Probe"},
      {"Bad/WrongKind", "Bad/WrongKind.prefab", "/components/0/speed", "expected a number, got string \"fast\""},
      {"Bad/DanglingRef", "Bad/DanglingRef.prefab", "/children/0/components/0/partner", "no object 'Body/Nope'"},
      {"Bad/MissingNested", "Bad/MissingNested.prefab", "/children/0/template", "no Template 'Bad/DoesNotExist'"},
      {"Bad/CycleA", "Bad/CycleB.prefab", "/children/0/children/0/template",
       "form a cycle: Bad/CycleA -> Bad/CycleB -> Bad/CycleA"},
      {"Bad/BadEnum", "Bad/BadEnum.prefab", "/components/0/mode", "unknown Mode name 'Dynamite'"},
      {"Bad/LayerRange", "Bad/LayerRange.prefab", "/layer", "layer 40 is out of range 0-31"},
      {"Bad/BadLayerName", "Bad/BadLayerName.prefab", "/components/0/hits/1", "unknown layer name 'Nowhere'"},
      {"Bad/EscapeUp", "Bad/EscapeUp.prefab", "/children/0/template", "leaves the resource root"},
      {"Bad/EscapeAbsolute", "Bad/EscapeAbsolute.prefab", "/children/0/template", "is absolute"},
      {"Bad/BadNestedField", "Bad/UnknownField.prefab", "/components/0/sped", "nested in"},
      {"Bad/UnknownOverridePath", "Bad/UnknownOverridePath.prefab", "/children/0/overrides/Sword",
       "no object 'Sword' in template 'Good/Grunt'"},
      {"Bad/OverrideMissingComponent", "Bad/OverrideMissingComponent.prefab",
       "/children/0/overrides/Weapon/Everything", "has no component 'Everything'"},
      {"Bad/RefDoesNotFit", "Bad/RefDoesNotFit.prefab", "/components/0/probe", "does not fit this reference"},
      {"Bad/IntRange", "Bad/IntRange.prefab", "/components/0/small", "300 is out of range 0..255"},
      {"Bad/NotWhole", "Bad/NotWhole.prefab", "/components/0/count", "expected a whole number, got 1.5"},
      {"Bad/BadColour", "Bad/BadColour.prefab", "/components/0/tint", "bad colour '#12345G'"},
      {"Bad/CurveOrder", "Bad/CurveOrder.prefab", "/components/0/curve/1", "time order"},
      {"Bad/MissingAsset", "Bad/MissingAsset.prefab", "/components/0/spawn", "no Template 'Good/Nope'"},
      {"Bad/ShortVector", "Bad/ShortVector.prefab", "/components/0/route/0/position", "list of 3 numbers"},
      {"Bad/UnknownNodeKey", "Bad/UnknownNodeKey.prefab", "/nmae", "unknown key 'nmae'"},
      {"Bad/TransformComponent", "Bad/TransformComponent.prefab", "/components/0/type", "\"transform\" key"},
      {"Bad/Overflow", "Bad/Overflow.prefab", "/components/0/route/0/position/1", "number overflow parsing '1e400'"},
      {"Bad/BigWhole", "Bad/BigWhole.prefab", "/components/0/big", "is out of range"},
      {"Bad/SlashName", "Bad/SlashName.prefab", "/children/0/name", "contains '/'"},
      {"Bad/TooDeep", "Bad/TooDeep.prefab", "/components/0/ints/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0", "nested more than 64 deep"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts each case from an empty cache, so that templates left by the previous case do not
    // enter the baseline count taken next.
    Resources::ClearCache();
    const std::size_t liveBefore = Object::LiveCount();
    const std::size_t objectsBefore = world.scene().ObjectCount();
    // Starts capturing just before the load, so the single line expected below can only come from
    // this case. A nested failure logged once per level would give more than one line.
    log::Capture capture;

    auto result = Resources::Load<Template>(c.path);

    ASSERT_FALSE(result.ok());
    const Error& e = result.error();
    EXPECT_THAT(e.file, HasSubstr(c.file));
    EXPECT_EQ(e.pointer, c.pointer);
    EXPECT_THAT(e.reason, HasSubstr(c.reason));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], HasSubstr(e.Message()));
    Resources::ClearCache();  // nested templates that did load go too
    // Two counts are compared because a failed load could leave something behind either in the
    // scene or only in memory.
    EXPECT_EQ(Object::LiveCount(), liveBefore);
    EXPECT_EQ(world.scene().ObjectCount(), objectsBefore);
  }
}

TEST_F(Templates, ResourcePathsMayNotLeaveTheRoot) {
  // The second path shows why steps have to be tracked in order: "Good" goes down one level, the
  // first ".." returns to the root and the second one leaves it.
  for (const char* path : {"../data/Good/Grunt", "Good/../../x", "/etc/hostname", ""}) {
    SCOPED_TRACE(path);
    auto result = Resources::TryLoad<Template>(path);
    ASSERT_FALSE(result.ok());
    // Accepts any of the three reasons, so the test fixes that the path is refused, not which
    // check catches it first.
    EXPECT_THAT(result.error().reason, ::testing::AnyOf(HasSubstr("leaves the resource root"),
                                                        HasSubstr("absolute"), HasSubstr("empty")));
  }
}

// --- field kinds ----------------------------------------------------------------

void ExpectNear(const Quat& a, const Quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

/// The values Good/Everything.prefab writes, seen on a built copy.
void ExpectEverything(SceneObject& root) {
  SCOPED_TRACE(root.name());
  // An ASSERT in a void helper returns only from the helper. The calling test carries on, although
  // it is already marked as failed.
  ASSERT_EQ(root.name(), "Everything");
  EXPECT_EQ(root.tag(), "Player");
  EXPECT_EQ(root.layer(), 8);
  EXPECT_EQ(root.transform().localPosition(), Vec3(1, 2, 3));
  // ExpectNear compares the absolute dot product with 1, because a quaternion and its negation
  // describe the same rotation.
  ExpectNear(root.transform().localRotation(), QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(root.transform().localScale(), Vec3(2, 2, 2));
  SceneObject* body = &root.transform().Find("Body")->sceneObject();
  SceneObject* head = &root.transform().Find("Body/Head")->sceneObject();
  // Head is inactive, yet Find reached it by path, so lookups and references must not skip
  // inactive objects.
  EXPECT_FALSE(head->activeSelf());
  EXPECT_EQ(head->layer(), 3);
  Probe* probe = head->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->enabled());
  EXPECT_EQ(probe->speed, 1.0f);

  auto* e = root.GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->count, -7);
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so this fails if unsigned values
  // pass through an int. The value of big does the same for 64 bits.
  EXPECT_EQ(e->flags, 4000000000u);
  EXPECT_EQ(e->small, 255);
  EXPECT_EQ(e->big, -9000000000);
  EXPECT_EQ(e->speed, 2.5f);
  // Exact equality is intended: 0.1 read as a double matches the literal, while a detour through
  // float would change it.
  EXPECT_EQ(e->precise, 0.1);
  EXPECT_TRUE(e->armed);
  EXPECT_EQ(e->label, "knife \"line\"");
  EXPECT_EQ(e->mode, Mode::Dynaite);
  EXPECT_EQ(e->v2, Vec2(1, 2));
  EXPECT_EQ(e->v3, Vec3(1, 2, 3));
  EXPECT_EQ(e->v4, Vec4(1, 2, 3, 4));
  ExpectNear(e->turn, QuatFromEuler({0, 0, 90}));
  // A channel byte of 128 becomes 128 / 255, about 0.502, and not 0.5.
  EXPECT_EQ(e->tint, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(e->hits, LayerMask::Of(8) | LayerMask::Of(3));
  ASSERT_EQ(e->curve.keys.size(), 2u);
  EXPECT_EQ(e->curve.keys[0].time, 0.0f);
  EXPECT_EQ(e->curve.keys[1].value, 2.0f);
  EXPECT_EQ(e->curve.keys[1].inTangent, 0.5f);
  EXPECT_EQ(e->curve.keys[1].outTangent, -0.5f);
  EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e->modes, (std::vector<Mode>{Mode::Shuriken, Mode::Knife}));
  ASSERT_EQ(e->route.size(), 2u);
  EXPECT_EQ(e->route[0].position, Vec3(0, 0, 1));
  EXPECT_EQ(e->route[0].wait, 0.5f);
  // The expected object is the Body of this very copy, so a reference still pointing into the tree
  // it was cloned from fails here.
  EXPECT_EQ(e->route[0].marker.Get(), body);
  EXPECT_EQ(e->route[1].position, Vec3(0, 0, 2));
  EXPECT_FALSE(e->route[1].marker);
  EXPECT_EQ(e->home.position, Vec3(5, 0, 5));
  EXPECT_EQ(e->home.marker.Get(), head);
  ASSERT_EQ(e->palette.size(), 2u);
  EXPECT_EQ(e->palette[0], Color(0, 0, 0, 128 / 255.0f));
  // 0.25 would be 63.75 in bytes, which is no whole number, so this colour survives the JSON round
  // trip only if the writer does not round channels to bytes.
  EXPECT_EQ(e->palette[1], Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(e->body.Get(), body);
  // A reference can aim at a component as well as at an object: this one resolves to Head's
  // Transform, the next to its Probe.
  EXPECT_EQ(e->head.Get(), &head->transform());
  EXPECT_EQ(e->probe.Get(), probe);
  ASSERT_EQ(e->targets.size(), 3u);
  EXPECT_EQ(e->targets[0].Get(), &root);
  EXPECT_EQ(e->targets[1].Get(), body);
  // An empty reference keeps its place in the list. Dropping it would make the size 2 and shift
  // whatever followed.
  EXPECT_FALSE(e->targets[2]);
  ASSERT_TRUE(e->spawn);
  EXPECT_EQ(e->spawn.path(), "Good/Grunt");
  EXPECT_EQ(e->spawn->ObjectCount(), 2u);
  ASSERT_TRUE(e->note);
  EXPECT_EQ(e->note->text, "hello from a note");
}

// Sends the same values through three routes: file to clone, clone to JSON and back, and live
// clone. One helper checks them all, so a field lost on one route shows up against the same
// expectations.
TEST_F(Templates, EveryFieldKindSurvivesTemplateJsonAndLiveClone) {
  auto everything = Load("Good/Everything");
  ASSERT_TRUE(everything);
  SceneObject* original = Instantiate(*everything);
  ASSERT_NE(original, nullptr);
  ExpectEverything(*original);

  auto json = ToTemplateJson(*original);
  ASSERT_TRUE(json.ok());
  // The name given here differs from "Everything", while the helper still expects that as the
  // root's name, so the written JSON has to carry the name itself.
  auto reparsed = Template::Parse(json->dump(2), "written.prefab");
  ASSERT_TRUE(reparsed.ok()) << reparsed.error().Message() << "\n" << json->dump(2);
  ExpectEverything(*Instantiate(**reparsed));

  SceneObject* copy = Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  ExpectEverything(*copy);
  // The copy's references are its own.
  EXPECT_NE(copy->GetComponent<Everything>()->body.Get(), original->GetComponent<Everything>()->body.Get());
}

TEST_F(Templates, ClonesArePlacedAndLoadsAreCached) {
  auto grunt = Load("Good/Grunt");
  // Compares pointers, not contents: the second load must return the same cached asset.
  EXPECT_EQ(Load("Good/Grunt"), grunt);
  const Quat turn = QuatFromEuler({0, 45, 0});
  world.Create("Parent").transform().SetPosition({10, 0, 0});
  Transform& parent = world.scene().Find("Parent")->transform();
  // The position and rotation passed in are in world space even with a parent. With the parent at
  // x = 10, the clone must end up at world x = 1, which makes its local x -9.
  SceneObject* g = Instantiate(*grunt, Vec3(1, 2, 3), turn, &parent);
  EXPECT_EQ(g->parentObject(), &parent.sceneObject());
  EXPECT_NEAR(glm::distance(g->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
  ExpectNear(g->transform().rotation(), turn);
  // Placing the clone moves only its root. The weapon keeps the local position it had in the
  // template.
  EXPECT_NEAR(glm::distance(Child(*g, "Weapon")->transform().localPosition(), Vec3(0.5f, 1, 0)), 0.0f, 1e-6f);
  EXPECT_EQ(g->name(), "Grunt");  // the root takes the file's name
}

TEST_F(Templates, UnloadingUnusedAssetsKeepsWhatIsHeld) {
  auto grunt = Load("Good/Grunt");
  // The temporary shared pointer dies at the end of this statement, and the weak one then observes
  // the asset without keeping it alive.
  std::weak_ptr<const Template> squad = Load("Good/Squad");  // dropped at once
  ASSERT_TRUE(grunt);
  EXPECT_FALSE(squad.expired());  // the cache holds it
  // An unheld asset is released only by the second sweep after its load. This first one spares
  // Squad, and the next call drops it.
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(squad.expired());  // loaded since the sweep before: kept one more
  EXPECT_GE(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_TRUE(squad.expired());
  // The test's own pointer kept Grunt alive through both sweeps, so the load returns the same
  // object and the last sweep finds nothing to release.
  EXPECT_EQ(Load("Good/Grunt"), grunt);  // held, so still the same asset
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
}

TEST_F(Templates, TransformFieldsGoThroughItsSetters) {
  SceneObject& parent = world.Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  SceneObject& child = world.Create("Child", &parent.transform());
  (void)child.transform().position();  // the world matrix is now cached
  const auto json = nlohmann::json::parse(R"({"localPosition": [1, 2, 3], "localRotation": [0, 90, 0]})");
  FieldReader reader("inline.json");
  // A failure inside ReadComponent reaches the test through the result of Guard, which is why the
  // call is wrapped in it.
  ASSERT_TRUE(reader.Guard([&] { reader.ReadComponent(json, child.transform(), "", {}, "Transform"); }).ok());
  // The parent's x of 10 plus the local 1 gives 11. Writing the field directly would leave the
  // world matrix cached above in use, and the child would still appear at x = 10.
  EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(11, 2, 3)), 0.0f, 1e-5f);
  ExpectNear(child.transform().rotation(), QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(FieldWriter{}.WriteComponent(child.transform())["localPosition"], json["localPosition"]);
}

// --- nesting and references -------------------------------------------------------

TEST_F(Templates, TheReadOnlyViewShowsTheTreeAndTheOverriddenValues) {
  // Template nodes are addressed by index, so the test first flattens the clone into the same
  // order and then compares the two position by position.
  auto squad = Load("Good/Squad");
  ASSERT_TRUE(squad);
  SceneObject* root = Instantiate(*squad);
  // The view's nodes, depth first, are the clone's objects in the same order.
  std::vector<const SceneObject*> objects{root};
  // Inserts each object's children directly after it, which yields depth-first order: [root]
  // becomes [root, Leader, Follower], then Leader's Weapon goes in before Follower. The loop uses
  // an index because inserting can invalidate iterators, and it reads the size again on each pass
  // because the list grows.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject* o = objects[i];
    std::vector<const SceneObject*> below;
    for (const auto& c : o->children()) below.push_back(c.get());
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i) + 1, below.begin(), below.end());
  }
  // Must hold before the loop below, which uses one index for both sequences.
  ASSERT_EQ(objects.size(), squad->ObjectCount());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(squad->NodeName(i), objects[i]->name());
    // A negative parent index marks the root, which has no parent object.
    const int parent = squad->NodeParent(i);
    EXPECT_EQ(parent < 0 ? nullptr : objects[parent], objects[i]->parentObject());
  }
  const std::size_t leader = std::find(objects.begin(), objects.end(), Child(*root, "Leader")) - objects.begin();
  const auto components = squad->NodeComponents(leader);
  ASSERT_EQ(components.size(), 1u);
  EXPECT_EQ(dynamic_cast<const Probe*>(components[0])->speed, 6.0f);  // the override's value
}

TEST_F(Templates, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
  auto squad = Load("Good/Squad");
  ASSERT_TRUE(squad);
  // One root plus two nested grunts of two objects each.
  EXPECT_EQ(squad->ObjectCount(), 5u);
  SceneObject* root = Instantiate(*squad);
  SceneObject* leader = Child(*root, "Leader");
  SceneObject* leaderWeapon = Child(*root, "Leader/Weapon");
  SceneObject* follower = Child(*root, "Follower");
  SceneObject* followerWeapon = Child(*root, "Follower/Weapon");
  ASSERT_TRUE(leader && leaderWeapon && follower && followerWeapon);

  EXPECT_EQ(leader->tag(), "Enemy");
  EXPECT_EQ(leader->transform().localPosition(), Vec3(0, 0, 5));
  // Leader and Follower come from the same Grunt template. Leader's speed is overridden to 6 while
  // Follower keeps 3, so an override must reach only the instance it was written for.
  EXPECT_EQ(leader->GetComponent<Probe>()->speed, 6.0f);
  EXPECT_EQ(leader->GetComponent<Probe>()->mode, Mode::Shuriken);
  EXPECT_FALSE(leaderWeapon->activeSelf());
  EXPECT_EQ(follower->layer(), 2);
  EXPECT_EQ(follower->GetComponent<Probe>()->speed, 3.0f);
  EXPECT_EQ(followerWeapon->GetComponent<Probe>()->speed, 10.0f);

  // References written inside Grunt point inside each copy; those written in
  // Squad (the root's, the override's) resolve from Squad's root.
  EXPECT_EQ(root->GetComponent<Probe>()->partner.Get(), leaderWeapon);
  EXPECT_EQ(leader->GetComponent<Probe>()->partner.Get(), leaderWeapon);
  // This is the overridden reference: it crosses from one nested copy into the other. Follower's
  // weapon has none, so it still points back at its own grunt.
  EXPECT_EQ(leaderWeapon->GetComponent<Probe>()->partner.Get(), follower);
  EXPECT_EQ(follower->GetComponent<Probe>()->partner.Get(), followerWeapon);
  EXPECT_EQ(followerWeapon->GetComponent<Probe>()->partner.Get(), follower);

  // The nested template itself is untouched by the overrides.
  SceneObject* plain = Instantiate(*Load("Good/Grunt"));
  // Loaded from the cache that Squad's nesting also uses, so an override written into the shared
  // template would show as a speed of 6 and an inactive weapon.
  EXPECT_EQ(plain->GetComponent<Probe>()->speed, 3.0f);
  EXPECT_TRUE(Child(*plain, "Weapon")->activeSelf());
}

TEST_F(Templates, ReferencesInsideAreRemappedToEachCloneAndOutsideOnesKept) {
  auto grunt = Load("Good/Grunt");
  SceneObject* a = Instantiate(*grunt);
  SceneObject* b = Instantiate(*grunt);
  EXPECT_EQ(a->GetComponent<Probe>()->partner.Get(), Child(*a, "Weapon"));
  EXPECT_EQ(b->GetComponent<Probe>()->partner.Get(), Child(*b, "Weapon"));
  EXPECT_EQ(Child(*b, "Weapon")->GetComponent<Probe>()->partner.Get(), b);

  // A live clone: the reference into the tree follows, the one out stays.
  SceneObject& outside = world.Create("Outside");
  // Replaces a reference that led back into the tree with one that leaves it, so the clone below
  // has one of each kind.
  Child(*a, "Weapon")->GetComponent<Probe>()->partner = &outside;
  // Differs from the template's speed of 3, which proves that a live clone copies the current
  // state and does not build from the template again.
  a->GetComponent<Probe>()->speed = 42.0f;
  SceneObject* c = Instantiate(*a);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetComponent<Probe>()->speed, 42.0f);
  EXPECT_EQ(c->GetComponent<Probe>()->partner.Get(), Child(*c, "Weapon"));
  EXPECT_EQ(Child(*c, "Weapon")->GetComponent<Probe>()->partner.Get(), &outside);
}

TEST_F(Templates, LiveCloneOfAnUnregisteredComponentBuildsNothing) {
  SceneObject& o = world.Create("Odd");
  o.AddComponent<Unregistered>();
  // Counted after the source object exists, so an unchanged count means the refused clone added
  // nothing.
  const std::size_t before = world.scene().ObjectCount();
  log::Capture capture;
  EXPECT_EQ(Instantiate(o), nullptr);
  EXPECT_EQ(world.scene().ObjectCount(), before);
  EXPECT_TRUE(capture.Contains("not registered"));
}

// A name with '/' could not be found again by a reference path, so the
// writer refuses it rather than write a file that does not read back.
TEST_F(Templates, WriterRefusesNamesThatReferencesCouldNotReach) {
  SceneObject& root = world.Create("Root");
  SceneObject& hand = world.Create("Left/Hand", &root.transform());
  // The partner makes the writer produce a path to the awkwardly named child. Read back,
  // "Left/Hand" would mean a Hand under a Left.
  root.AddComponent<Probe>().partner = Ref<SceneObject>(&hand);
  auto written = ToTemplateJson(root);
  ASSERT_FALSE(written.ok());
  EXPECT_THAT(written.error().reason, HasSubstr("'Left/Hand'"));
}

// --- lifecycle ------------------------------------------------------------------

TEST_F(Templates, OnCreateRunsOnceTheWholeCloneExists) {
  auto squad = Load("Good/Squad");
  SceneObject* root = Instantiate(*squad);
  // Leader/Weapon is left out because an override makes it inactive, so its OnCreate has not run
  // yet. It is checked separately below.
  for (const char* path : {"", "Leader", "Follower", "Follower/Weapon"}) {
    SCOPED_TRACE(path);
    SceneObject* o = *path ? Child(*root, path) : root;
    Probe* p = o->GetComponent<Probe>();
    ASSERT_TRUE(p->created);
    // All five objects must be present for the first OnCreate as well as the last, so creation
    // callbacks cannot run while the tree is being assembled.
    EXPECT_EQ(p->treeAtCreate, 5);
    EXPECT_TRUE(p->partnerAtCreate);
    // Equal values show that the fields, overrides included, were filled in before OnCreate and
    // not after it.
    EXPECT_EQ(p->speedAtCreate, p->speed);
  }
  // The inactive weapon is created on activation, not before.
  Probe* held = Child(*root, "Leader/Weapon")->GetComponent<Probe>();
  EXPECT_FALSE(held->created);
  Child(*root, "Leader/Weapon")->SetActive(true);
  EXPECT_TRUE(held->created);

  // Cloning a live tree follows the same rule.
  SceneObject* copy = Instantiate(*root);
  EXPECT_EQ(Child(*copy, "Follower/Weapon")->GetComponent<Probe>()->treeAtCreate, 5);
  EXPECT_TRUE(Child(*copy, "Follower/Weapon")->GetComponent<Probe>()->partnerAtCreate);
}

// --- scene files ------------------------------------------------------------------

TEST_F(Templates, SceneFilesBuildTheirRootsWithReferencesAcrossThem) {
  // The file is checked at registration, so a bad scene file is reported here and not when the
  // scene is loaded.
  ASSERT_TRUE(RegisterSceneFile(0, "Level", "Scenes/Level").ok());
  SceneManager::LoadSceneNow(0);
  Scene& scene = SceneManager::ActiveScene();
  SceneObject* player = scene.Find("Player");
  SceneObject* enemy = scene.Find("Enemy");
  ASSERT_TRUE(player && enemy);
  EXPECT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(enemy->transform().localPosition(), Vec3(0, 0, 10));
  // The two objects are separate roots, so this reference can be resolved only once both have been
  // built, using a path that starts at the scene.
  EXPECT_EQ(player->GetComponent<Probe>()->partner.Get(), scene.Find("Enemy/Weapon"));
  EXPECT_TRUE(player->GetComponent<Probe>()->created);

  log::Capture capture;
  auto broken = RegisterSceneFile(1, "Broken", "Scenes/Broken");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().pointer, "/objects/0/components/0/type");
  // A failed registration must leave its index unused, which also lets the next case try index 1
  // again.
  EXPECT_FALSE(SceneManager::HasScene(1));
  EXPECT_EQ(capture.Lines().size(), 1u);

  auto overflow = RegisterSceneFile(1, "Overflow", "Scenes/Overflow");
  ASSERT_FALSE(overflow.ok());
  EXPECT_EQ(overflow.error().pointer, "/objects/0/transform/localScale/2");
  EXPECT_THAT(overflow.error().reason, HasSubstr("number overflow"));
  EXPECT_FALSE(SceneManager::HasScene(1));
}

}  // namespace
}  // namespace platform
