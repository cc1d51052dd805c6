// Engine components built from templates: every stored field arrives in a
// template instance and in a live clone of it, bad data is one clear error,
// and template-built objects behave (bodies fall, buttons click).
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/assets/component_registry.h"
#include "platform/assets/layer_names.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_registry.h"
#include "platform/components/engine_components.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/limb_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/image_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "tests/support/world.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// These overloads turn a field into text, so one table can hold numbers, vectors, flags and enums
// side by side. The {:g} format keeps six significant digits and drops trailing zeros, so a float
// stored as 0.3 reads "0.3" even though its binary value is slightly off.
std::string Str(float v) { return fmt::format("{:g}", v); }
std::string Str(int v) { return std::to_string(v); }
std::string Str(std::uint32_t v) { return std::to_string(v); }
std::string Str(std::size_t v) { return std::to_string(v); }
// The exact bool match is needed: without it a flag would promote to int and print "1" instead of
// "true".
std::string Str(bool v) { return v ? "true" : "false"; }
std::string Str(const Vec2& v) { return fmt::format("[{:g}, {:g}]", v.x, v.y); }
std::string Str(const Vec3& v) { return fmt::format("[{:g}, {:g}, {:g}]", v.x, v.y, v.z); }
// Colours come through here too, in the order red, green, blue, alpha: half-transparent red reads
// "[1, 0, 0, 0.5]".
std::string Str(const Vec4& v) { return fmt::format("[{:g}, {:g}, {:g}, {:g}]", v.x, v.y, v.z, v.w); }
// Scoped enums do not convert to int by themselves, so they need this overload. They print as
// numbers, and the expected side passes the enumerator through the same function, so renumbering
// an enum does not break a case.
template <typename E>
  requires std::is_enum_v<E>
std::string Str(E v) {
  return std::to_string(static_cast<int>(v));
}

// An empty path means the root itself; other paths are looked up from the root's transform. The
// path must exist, because the result is a reference. EXPECT is used since ASSERT returns without
// a value and cannot stand in a function that returns one.
SceneObject& At(SceneObject& root, std::string_view path) {
  Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t->sceneObject();
}
// Finds the object through At, then the component on that object alone, so a case has to name the
// exact child that carries it. The component must be there, as with At.
template <typename C>
C& Get(SceneObject& root, std::string_view path) {
  C* c = At(root, path).GetComponent<C>();
  EXPECT_NE(c, nullptr) << path;
  return *c;
}

class EngineTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Component types have to be known before a template naming them is parsed. This runs again
    // for each test in the process, so registering has to bear repetition.
    RegisterEngineComponents();
    Resources::SetRoot(KNIFELINE_SOURCE_DIR "/tests/platform/components/data");
    // Kept in a member so that the clip case can compare pointers: the audio source must hold this
    // very clip, not an equal one.
    beep = std::make_shared<AudioClip>("test_beep", std::vector<float>(441, 0.25f), 44100);
    // The key is registered bare, while templates name a clip with its folder in front, as in
    // "Effects/<key>"; the bare "test_beep" is one of the malformed cases below.
    ClipRegistry::AddEffect("test_beep", beep);
    // The button test relies on this size: its press at (270, 480) is exactly half of 540 by 960.
    Input::SetScreenSize(540, 960);
  }
  // Drops what this test loaded, so the next one reads its templates and meshes afresh.
  void TearDown() override { Resources::ClearCache(); }

  std::shared_ptr<AudioClip> beep;
  testing::World world;
};

// --- every field arrives ---------------------------------------------------------

struct FieldCase {
  const char* what;
  // Reads only from the root it is given, so the same case serves the instance and the clone.
  // Going through any other object would hide a field the clone had lost.
  std::function<std::string(SceneObject& root)> read;
  std::string expected;
};

// Reads each field back through the component's public getters as text and compares it with what
// the Kit template should give, first on an object built from the template, then on a copy of that
// object. A new stored field needs a row here and a value in Kit, best one that differs from the
// default, or a lost field would go unseen.
TEST_F(EngineTemplates, EveryStoredFieldArrivesInInstancesAndLiveClones) {
  // Taken from the primitive builder instead of a written number, so a change in how boxes are
  // divided does not break the mesh collider case.
  const std::size_t boxVertices = Primitives::Box(Vec3(2.0f, 1.0f, 2.0f))->vertices.size();
  // Where a case reads several fields, their texts are joined with no separator, in the order of
  // the getters: loop true, mute true and playOnAwake false give "truetruefalse".
  const FieldCase cases[] = {
      {"layer by name", [](SceneObject& r) { return Str(r.layer()); }, "19"},
      // physics
      {"mass", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").mass()); }, "2.5"},
      {"drag", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").drag()); }, "0.3"},
      {"angularDrag", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").angularDrag()); }, "0.7"},
      {"useGravity", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").useGravity()); }, "false"},
      {"isKinematic", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").isKinematic()); }, "true"},
      {"constraints", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").constraints()); },
       Str(std::uint32_t{kFreezeRotation})},
      {"collisionDetectionMode", [](SceneObject& r) { return Str(Get<Rigidbody>(r, "").collisionDetectionMode()); },
       Str(CollisionDetectionMode::Continuous)},
      {"sleep thresholds",
       [](SceneObject& r) {
         // Vec2 serves here only to print two floats as one pair, as it does in several cases
         // below.
         auto& b = Get<Rigidbody>(r, "");
         return Str(Vec2(b.sleepLinearThreshold(), b.sleepAngularThreshold()));
       },
       "[0.2, 0.3]"},
      {"box isTrigger", [](SceneObject& r) { return Str(Get<BoxCollider>(r, "").isTrigger()); }, "true"},
      {"box center", [](SceneObject& r) { return Str(Get<BoxCollider>(r, "").center()); }, "[0, 1, 0]"},
      {"box size", [](SceneObject& r) { return Str(Get<BoxCollider>(r, "").size()); }, "[1, 2, 3]"},
      {"box material",
       [](SceneObject& r) {
         auto m = Get<BoxCollider>(r, "").material();
         return Str(Vec2(m.friction, m.bounciness));
       },
       "[0.25, 0.75]"},
      {"sphere radius", [](SceneObject& r) { return Str(Get<SphereCollider>(r, "Arm").radius()); }, "0.25"},
      {"capsule radius, height",
       [](SceneObject& r) {
         auto& c = Get<CapsuleCollider>(r, "Leg");
         return Str(Vec2(c.radius(), c.height()));
       },
       "[0.1, 0.6]"},
      {"capsule direction", [](SceneObject& r) { return Str(Get<CapsuleCollider>(r, "Leg").direction()); },
       Str(CapsuleCollider::Axis::Z)},
      {"mesh collider path", [](SceneObject& r) { return Get<MeshCollider>(r, "Ground").mesh().path(); },
       "Meshes/Crate"},
      {"mesh collider vertices", [](SceneObject& r) { return Str(Get<MeshCollider>(r, "Ground").vertices().size()); },
       Str(boxVertices)},
      {"hinge connected to its own Leg",
       [](SceneObject& r) {
         // Compares addresses, with the Leg looked up under the same root. In the clone the joint
         // has to point at the clone's Leg; if it still pointed at the first instance's, this
         // would read "false".
         return Str(Get<HingeJoint>(r, "Arm").connectedBody() == &Get<Rigidbody>(r, "Leg"));
       },
       "true"},
      {"hinge anchor, axis",
       [](SceneObject& r) {
         auto& j = Get<HingeJoint>(r, "Arm");
         return Str(j.anchor()) + Str(j.axis());
       },
       "[0, 0.5, 0][0, 0, 1]"},
      {"hinge collision, breaks",
       [](SceneObject& r) {
         auto& j = Get<HingeJoint>(r, "Arm");
         return Str(j.enableCollision()) + Str(Vec2(j.breakForce(), j.breakTorque()));
       },
       "true[500, 250]"},
      {"hinge limits",
       [](SceneObject& r) {
         auto& j = Get<HingeJoint>(r, "Arm");
         return Str(j.useLimits()) + Str(Vec2(j.minAngle(), j.maxAngle()));
       },
       "true[-30, 60]"},
      {"limb connected to its own Arm",
       [](SceneObject& r) { return Str(Get<LimbJoint>(r, "Leg").connectedBody() == &Get<Rigidbody>(r, "Arm")); },
       "true"},
      {"limb axis, limits",
       [](SceneObject& r) {
         auto& j = Get<LimbJoint>(r, "Leg");
         return Str(j.swingAxis()) + Str(Vec3(j.swingLimit1(), j.swingLimit2(), j.twistLimit()));
       },
       "[0, 0, 1][30, 20, 10]"},
      // render
      {"built-in mesh", [](SceneObject& r) { return Get<MeshRenderer>(r, "").mesh()->name; }, "Meshes/RoundedBox"},
      {"mesh file sizes",
       [](SceneObject& r) { return Str(Get<MeshRenderer>(r, "Ground").mesh()->bounds().extents.y); }, "0.25"},
      {"mesh file flat shading",
       [](SceneObject& r) {
         // Flat shading gives each triangle corner its own vertex, so that normals are not shared
         // between faces; then there are as many vertices as indices. A mesh with shared corners
         // has fewer vertices and would fail.
         const Mesh& m = *Get<MeshRenderer>(r, "Ground").mesh();
         return Str(m.vertices.size() == m.indices.size());
       },
       "true"},
      // audio
      {"clip", [this](SceneObject& r) { return Str(Get<AudioSource>(r, "").clip() == beep); }, "true"},
      {"volume, pitch",
       [](SceneObject& r) {
         auto& s = Get<AudioSource>(r, "");
         return Str(Vec2(s.volume(), s.pitch()));
       },
       "[0.5, 1.5]"},
      {"loop, mute, playOnAwake",
       [](SceneObject& r) {
         auto& s = Get<AudioSource>(r, "");
         return Str(s.loop()) + Str(s.mute()) + Str(s.playOnAwake());
       },
       "truetruefalse"},
      {"mixer group", [](SceneObject& r) { return Get<AudioSource>(r, "").outputAudioMixerGroup()->name(); },
       "Music"},
      {"listener", [](SceneObject& r) { return Str(r.GetComponent<AudioListener>() != nullptr); }, "true"},
      // interface
      {"canvas mode, order",
       [](SceneObject& r) {
         auto& c = Get<Canvas>(r, "Canvas");
         return Str(c.renderMode()) + Str(c.sortingOrder());
       },
       Str(Canvas::RenderMode::ScreenSpaceCamera) + "3"},
      {"canvas plane, reference, match",
       [](SceneObject& r) {
         auto& c = Get<Canvas>(r, "Canvas");
         return Str(c.planeDistance()) + Str(c.referenceResolution()) + Str(c.matchWidthOrHeight());
       },
       "50[720, 1280]0.5"},
      {"canvas group",
       [](SceneObject& r) {
         auto& g = Get<CanvasGroup>(r, "Canvas");
         return Str(g.alpha()) + Str(g.interactable()) + Str(g.blocksRaycasts());
       },
       "0.5falsefalse"},
      {"rect placement",
       [](SceneObject& r) {
         auto& t = Get<RectTransform>(r, "Canvas/Panel");
         return Str(t.anchorMin()) + Str(t.anchorMax()) + Str(t.pivot()) + Str(t.sizeDelta()) +
                Str(t.anchoredPosition());
       },
       "[0, 0][1, 1][0, 1][-20, -40][5, 6]"},
      {"grid padding, alignment",
       [](SceneObject& r) {
         // The Vec4 holds left, right, top and bottom in that order, so swapped sides show up as a
         // changed order of 1, 2, 3, 4.
         auto& g = Get<GridLayoutGroup>(r, "Canvas/Panel");
         return Str(Vec4(g.padding.left, g.padding.right, g.padding.top, g.padding.bottom)) + Str(g.childAlignment);
       },
       "[1, 2, 3, 4]" + Str(TextAnchor::LowerRight)},
      {"grid cells",
       [](SceneObject& r) {
         auto& g = Get<GridLayoutGroup>(r, "Canvas/Panel");
         return Str(g.cellSize) + Str(g.spacing) + Str(g.constraint) + Str(g.constraintCount);
       },
       "[50, 60][7, 8]" + Str(GridLayoutGroup::Constraint::FixedColumnCount) + "3"},
      {"layout element",
       [](SceneObject& r) {
         auto& e = Get<LayoutElement>(r, "Canvas/Panel/Cell");
         return Str(e.ignoreLayout) + Str(Vec2(e.preferredWidth, e.preferredHeight));
       },
       "true[44, 55]"},
      {"image colour, raycast",
       [](SceneObject& r) {
         auto& i = Get<Image>(r, "Canvas/Panel/Cell");
         return Str(i.color()) + Str(i.raycastTarget());
       },
       "[1, 0, 0, 0.5]false"},
      {"image sprite by name",
       [](SceneObject& r) { return Str(Get<Image>(r, "Canvas/Panel/Cell").sprite() == UiSprites::Find("icon/coin")); },
       "true"},
      {"image fill",
       [](SceneObject& r) {
         // After the two enums the text reads as fill origin 2, clockwise false, amount 0.25,
         // preserve aspect true and fill centre false.
         auto& i = Get<Image>(r, "Canvas/Panel/Cell");
         return Str(i.type()) + Str(i.fillMethod()) + Str(i.fillOrigin()) + Str(i.fillClockwise()) +
                Str(i.fillAmount()) + Str(i.preserveAspect()) + Str(i.fillCenter());
       },
       Str(Image::Type::Filled) + Str(Image::FillMethod::Radial360) + "2false0.25truefalse"},
      {"text",
       [](SceneObject& r) {
         // "Hello30" is the text followed by font size 30; after the alignment come wrap false,
         // line spacing 1.25, best fit true and opaque blue.
         auto& t = Get<Text>(r, "Canvas/Label");
         return t.text() + Str(t.fontSize()) + Str(t.alignment()) + Str(t.wrap()) + Str(t.lineSpacing()) +
                Str(t.bestFit()) + Str(t.color());
       },
       "Hello30" + Str(TextAnchor::UpperLeft) + "false1.25true[0, 0, 1, 1]"},
      {"text effect",
       [](SceneObject& r) {
         auto& t = Get<Text>(r, "Canvas/Label");
         return Str(t.effect()) + Str(t.effectColor()) + Str(t.effectDistance());
       },
       Str(Text::Effect::Outline) + "[0, 1, 0, 1][2, -2]"},
      {"button transition",
       [](SceneObject& r) {
         auto& b = Get<Button>(r, "Canvas/Play");
         return Str(b.transition()) + Str(b.colors().pressed) + Str(b.colors().normal) + Str(b.pressedScale());
       },
       Str(Selectable::Transition::Scale) + "[0.5, 0.5, 0.5, 1][1, 1, 1, 1]0.8"},
      {"button target is its own image",
       [](SceneObject& r) { return Str(Get<Button>(r, "Canvas/Play").targetGraphic() == &Get<Image>(r, "Canvas/Play")); },
       "true"},
      {"slider range, value",
       [](SceneObject& r) {
         // The value 3 in a range of 0 to 10 is a share of 0.3, which the later fill case finds in
         // the y of the fill's upper anchor, because this slider runs from bottom to top.
         auto& s = Get<Slider>(r, "Canvas/Volume");
         return Str(Vec3(s.minValue(), s.maxValue(), s.value())) + Str(s.wholeNumbers()) + Str(s.direction()) +
                Str(s.interactable());
       },
       "[0, 10, 3]true" + Str(Slider::Direction::BottomToTop) + "false"},
      {"slider fill is its own",
       [](SceneObject& r) {
         // Another address check: the clone's slider must drive the clone's own Fill.
         return Str(Get<Slider>(r, "Canvas/Volume").fillRect() == &Get<RectTransform>(r, "Canvas/Volume/Fill"));
       },
       "true"},
      {"slider places its fill",
       [](SceneObject& r) { return Str(Get<RectTransform>(r, "Canvas/Volume/Fill").anchorMax().y); }, "0.3"},
      {"input field text cut to the limit",
       [](SceneObject& r) {
         // The limit of 4 also holds for text that comes from a template, so "Knif" is left, and
         // the limit printed after it makes "Knif4".
         auto& f = Get<InputField>(r, "Canvas/Name");
         return f.text() + Str(f.characterLimit());
       },
       "Knif4"},
      {"input field shows it",
       [](SceneObject& r) {
         // The child text shows the same cut string, both references lead to children of this very
         // field, and the last "false" is the placeholder, switched off while there is text to
         // show.
         auto& f = Get<InputField>(r, "Canvas/Name");
         return f.textComponent()->text() + Str(f.textComponent() == &Get<Text>(r, "Canvas/Name/Text")) +
                Str(f.placeholder() == &Get<Text>(r, "Canvas/Name/Hint")) + Str(f.placeholder()->enabled());
       },
       "Kniftruetruefalse"},
      {"paged view",
       [](SceneObject& r) {
         auto& p = Get<PagedScrollView>(r, "Canvas/Pages");
         return Str(p.horizontal) + Str(Vec2(p.snapSeconds, p.flickDistance)) +
                Str(p.content() == &Get<RectTransform>(r, "Canvas/Pages/Strip"));
       },
       "false[0.5, 12]true"},
      {"row layout",
       [](SceneObject& r) {
         auto& h = Get<HorizontalLayoutGroup>(r, "Canvas/Pages/Strip");
         return Str(h.spacing) + Str(h.childControlWidth) + Str(h.childControlHeight) + Str(h.childForceExpandWidth) +
                Str(h.childForceExpandHeight);
       },
       "9truefalsefalsetrue"},
  };

  auto kit = Resources::Load<Template>("Kit");
  ASSERT_TRUE(kit.ok()) << kit.error().Message();
  SceneObject* instance = Instantiate(*kit);
  ASSERT_NE(instance, nullptr);
  // Copies the live object, not the template, so this covers the components' own cloning. It is
  // made before any simulation, while both still hold the stored values.
  SceneObject* clone = Instantiate(*instance);
  ASSERT_NE(clone, nullptr);
  for (SceneObject* root : {instance, clone}) {
    SCOPED_TRACE(root == instance ? "template instance" : "live clone");
    // EXPECT lets the loop go on after a mismatch, so one run lists all the fields that failed,
    // each by name and with the trace telling which root it was.
    for (const FieldCase& c : cases) EXPECT_EQ(c.read(*root), c.expected) << c.what;
  }
  // Stepping comes last because it may move bodies and change what the cases read.
  world.Simulate(0.1f);  // the joints and colliders build without complaint
}

// --- malformed fields ------------------------------------------------------------

struct BadField {
  const char* what;
  const char* components;  // the template's "components" array
  const char* file;        // the file the error must name (its end)
  // Where in that file the error lies, as a JSON pointer. For a mesh file it starts at the mesh's
  // own root, so a bad radius is "/radius" and not a path inside the template.
  const char* pointer;
  // A part of the message, not the whole, so the wording around it can change.
  const char* reason;
};

TEST_F(EngineTemplates, MalformedFieldsAreOneClearError) {
  // The three large numbers fail at different limits. 1e400 is beyond a double (about 1.8e308), so
  // reading the number itself fails; 1e300 fits a double but not a float (about 3.4e38) and is
  // refused when the field is set; 1048576 is a valid integer that only the cap of 256 stops. The
  // wrong reference sits in the second component, hence index 1 in its pointer.
  const BadField cases[] = {
      {"enum", R"([{"type": "CapsuleCollider", "direction": "W"}])", "Bad.prefab", "/components/0/direction",
       "unknown CapsuleCollider::Axis name 'W'"},
      {"record", R"([{"type": "BoxCollider", "material": {"friction": "high"}}])", "Bad.prefab",
       "/components/0/material/friction", "expected a number"},
      {"unknown mesh", R"([{"type": "MeshRenderer", "mesh": "Meshes/Blob"}])", "Bad.prefab", "/components/0/mesh",
       "no Mesh 'Meshes/Blob'"},
      {"unknown collision mesh", R"([{"type": "MeshCollider", "mesh": "Meshes/Blob"}])", "Bad.prefab",
       "/components/0/mesh", "no Mesh 'Meshes/Blob'"},
      {"mesh file primitive", R"([{"type": "MeshRenderer", "mesh": "Bad/BadPrimitive"}])", "Bad/BadPrimitive.mesh",
       "/primitive", "unknown Primitive name 'Blob'"},
      {"mesh file size", R"([{"type": "MeshCollider", "mesh": "Bad/ShortSize"}])", "Bad/ShortSize.mesh", "/size",
       "list of 3 numbers"},
      {"mesh file count", R"([{"type": "MeshRenderer", "mesh": "Bad/HugeGrid"}])", "Bad/HugeGrid.mesh", "/divisions",
       "divisions 2147483647 is more than the most, 256"},
      {"mesh file count in memory", R"([{"type": "MeshCollider", "mesh": "Bad/HugeSphere"}])", "Bad/HugeSphere.mesh",
       "/segments", "segments 1048576 is more than the most, 256"},
      {"mesh file number too large", R"([{"type": "MeshRenderer", "mesh": "Bad/Overflow"}])", "Bad/Overflow.mesh",
       "/radius", "number overflow"},
      {"number too large", R"([{"type": "Rigidbody", "mass": 1e400}])", "Bad.prefab", "/components/0/mass",
       "number overflow"},
      {"number too large for a float", R"([{"type": "Rigidbody", "mass": 1e300}])", "Bad.prefab",
       "/components/0/mass", "out of range for a float"},
      {"unknown sprite", R"([{"type": "Image", "sprite": "icon/nope"}])", "Bad.prefab", "/components/0/sprite",
       "no sprite 'icon/nope'"},
      {"unknown clip", R"([{"type": "AudioSource", "clip": "Effects/nope"}])", "Bad.prefab", "/components/0/clip",
       "no sound clip 'Effects/nope'"},
      {"clip without a folder", R"([{"type": "AudioSource", "clip": "test_beep"}])", "Bad.prefab",
       "/components/0/clip", "\"Effects/<key>\" or \"Music/<key>\""},
      {"unknown mixer group", R"([{"type": "AudioSource", "outputAudioMixerGroup": "Drums"}])", "Bad.prefab",
       "/components/0/outputAudioMixerGroup", "no mixer group 'Drums'"},
      {"reference of the wrong type",
       R"([{"type": "BoxCollider"}, {"type": "HingeJoint", "connectedBody": {"ref": "", "component": "BoxCollider"}}])",
       "Bad.prefab", "/components/1/connectedBody", "does not fit this reference"},
      {"field named like the component key", R"([{"type": "Image", "imageType": "Tiled"}])", "Bad.prefab",
       "/components/0/imageType", "unknown Image::Type name 'Tiled'"},
  };
  for (const BadField& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a mesh file cached by an earlier case could affect a later one, and the cases
    // would depend on their order.
    Resources::ClearCache();
    const std::size_t objectsBefore = world.scene().ObjectCount();
    // In a fmt string doubled braces print as single ones, so only the middle {} is filled and the
    // result is {"components": [...]}.
    auto result = Template::Parse(fmt::format(R"({{"components": {}}})", c.components), "Bad.prefab");
    // Has to be an ASSERT, as the lines below read an error that exists only after a failure.
    ASSERT_FALSE(result.ok());
    // Only the end is compared, which leaves room for a folder in front of a mesh file's name.
    EXPECT_THAT(result.error().file, EndsWith(c.file));
    EXPECT_EQ(result.error().pointer, c.pointer);
    EXPECT_THAT(result.error().reason, HasSubstr(c.reason));
    // Parsing bad data must leave the scene as it was, with no half-built object in it.
    EXPECT_EQ(world.scene().ObjectCount(), objectsBefore);
  }
  // The layer belongs to the object and not to a component, so its pointer has no component index.
  auto badLayer = Template::Parse(R"({"layer": "Ceiling"})", "Bad.prefab");
  ASSERT_FALSE(badLayer.ok());
  EXPECT_EQ(badLayer.error().pointer, "/layer");
  EXPECT_THAT(badLayer.error().reason, HasSubstr("unknown layer name 'Ceiling'"));
}

// A PNG under the resource root is a sprite by its path: the whole picture,
// the right way up, at one texture pixel per reference pixel.
TEST_F(EngineTemplates, APictureFileIsASpriteByPath) {
  // The folder name is used again in the last of the missing paths below; the two must stay the
  // same.
  const std::string root = ::testing::TempDir() + "knifeline_pictures";
  std::filesystem::create_directories(root + "/Sprites/Skins");
  ImageData picture;  // 2 x 3, the top row red, the rest blue
  picture.width = 2;
  picture.height = 3;
  // Writes four bytes per pixel, top row first: pixels 0 and 1 are (255, 0, 0, 200), pixels 2 to 5
  // are (0, 0, 255, 200). Alpha is 200 so that a reader filling in 255 would be noticed.
  for (int i = 0; i < 6; ++i) picture.pixels.insert(picture.pixels.end(), {std::uint8_t(i < 2 ? 255 : 0), 0, std::uint8_t(i < 2 ? 0 : 255), 200});
  ASSERT_TRUE(WritePng(picture, root + "/Sprites/Skins/dot.png"));
  // The name with its extension exists on disk, so a check for existence alone would take it for a
  // picture.
  std::filesystem::create_directories(root + "/Sprites/Skins/folder.png");  // a folder, not a picture
  Resources::SetRoot(root);
  auto read = Template::Parse(R"({"components": [{"type": "Image", "sprite": "Sprites/Skins/dot"}]})", "Tile.prefab");
  ASSERT_TRUE(read.ok()) << read.error().Message();
  const Sprite* sprite = Instantiate(**read)->GetComponent<Image>()->sprite().get();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->size(), Vec2(2, 3));
  // A row is 2 pixels of 4 bytes, so a byte sits at row * 8 + channel for the first pixel. Index 2
  // is blue in the bottom row, 16 is red in the top row and 19 its alpha. The file is stored top
  // row first, so a missing flip would swap the two colours.
  const std::vector<std::uint8_t>& texels = sprite->texture->pixels();  // bottom row first
  EXPECT_EQ(texels[0 * 8 + 2], 255) << "bottom row blue";
  EXPECT_EQ(texels[2 * 8 + 0], 255) << "top row red";
  EXPECT_EQ(texels[2 * 8 + 3], 200) << "alpha kept";
  // The third path leaves the root with ".." and comes back to the real dot.png. It is refused
  // although the file is there, so names cannot reach outside the root.
  for (const char* missing : {"Sprites/Skins/none", "Sprites/Skins/folder", "../knifeline_pictures/Sprites/Skins/dot"}) {
    auto bad = Template::Parse(fmt::format(R"({{"components": [{{"type": "Image", "sprite": "{}"}}]}})", missing), "Tile.prefab");
    ASSERT_FALSE(bad.ok()) << missing;
    EXPECT_EQ(bad.error().pointer, "/components/0/sprite") << missing;
  }
  // If an ASSERT above ends the test early this is skipped, but SetUp sets the same root again
  // before the next test.
  Resources::SetRoot(KNIFELINE_SOURCE_DIR "/tests/platform/components/data");
}

// Whatever the writer puts out for a component as it comes from its factory
// (an unbroken joint's infinite break force included) reads back, and
// writes out again the same.
TEST_F(EngineTemplates, EveryComponentTypesDefaultsReadBack) {
  // Walks the registry itself, so a newly registered component type is covered without a change
  // here.
  for (const ComponentType* type : ComponentRegistry::All()) {
    SCOPED_TRACE(type->name);
    SceneObject& object = world.Create(type->name);
    object.AttachComponent(type->create(), type->callbacks);
    auto written = ToTemplateJson(object);
    ASSERT_TRUE(written.ok()) << written.error().Message();
    // Goes through text, not the JSON object in memory. JSON has no infinity and dump() prints one
    // as null, so this also tests how such values are stored.
    auto read = Template::Parse(written->dump(), type->name + ".prefab");
    ASSERT_TRUE(read.ok()) << read.error().Message() << "\n" << written->dump(1);
    // Writes from a fresh instance, so a field lost in parsing or in instantiating shows up as a
    // difference.
    auto again = ToTemplateJson(*Instantiate(**read));
    ASSERT_TRUE(again.ok()) << again.error().Message();
    // Indented output puts each value on its own line, which makes a mismatch easy to find.
    EXPECT_EQ(again->dump(1), written->dump(1));
  }
}

// --- behaviour -------------------------------------------------------------------

TEST_F(EngineTemplates, TemplateBuiltBodyFallsUnderGravity) {
  auto faller = Resources::Load<Template>("Faller");
  ASSERT_TRUE(faller.ok()) << faller.error().Message();
  SceneObject* body = Instantiate(*faller);
  ASSERT_NE(body, nullptr);

  // The height expected below starts from 10 m, and its margin of 0.2 m allows for motion computed
  // in steps instead of by the exact formula.
  world.Simulate(1.0f);

  // Free fall for a second: about g/2 = 4.9 m down, and still falling.
  EXPECT_NEAR(body->transform().position().y, 10.0f - 4.9f, 0.2f);
  // One second at about 9.8 m/s² gives nearly -9.8 m/s; the bound of -9 leaves some room but fails
  // for a body that has landed or was slowed.
  EXPECT_LT(body->GetComponent<Rigidbody>()->velocity().y, -9.0f);
}

TEST_F(EngineTemplates, TemplateBuiltButtonIsClickable) {
  auto menu = Resources::Load<Template>("Menu");
  ASSERT_TRUE(menu.ok()) << menu.error().Message();
  SceneObject* root = Instantiate(*menu);
  ASSERT_NE(root, nullptr);
  int clicks = 0;
  Get<Button>(*root, "Play").onClick.Add([&] { ++clicks; });

  // The press and the release each get a frame of their own, so the interface sees the button go
  // down before it sees it come up.
  Input::InjectPress(270.0f, 480.0f);  // the screen centre, where the button sits
  world.Frame();
  Input::InjectRelease();
  world.Frame();

  // Exactly one: a button that fired on the press as well as on the release would give 2.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
