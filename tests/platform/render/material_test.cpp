/*
 * Checks how materials are shared between renderers, read, parsed and loaded. The renderer tests
 * tell copies apart by address: a shared material stays one object until a renderer asks for a
 * writable one, and from then on that renderer draws with its own. The property and parsing tests
 * run tables of cases, where a bad input must name its file and the spot inside it. The last test
 * moves the resource root, which is shared state, and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/texture.h"
#include "tests/support/world.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

TEST(Material, RendererCopiesTheSharedMaterialOnFirstWriteOnly) {
  testing::World world;
  auto shared = std::make_shared<Material>("Standard");
  auto& a = world.Create("A").AddComponent<MeshRenderer>();
  auto& b = world.Create("B").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  EXPECT_EQ(a.sharedMaterial(), shared.get()) << "reading the shared material never copies";
  // Asking for a writable material is what triggers the copy, before a value is set. The reference
  // points at the object in the renderer's slot, so the write below reaches a and leaves shared
  // and b alone.
  Material& own = a.material();
  own.SetFloat("_Grayscale", 3.0f);
  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(&a.material(), &own) << "the copy is made once";
  EXPECT_EQ(a.sharedMaterial(), &own) << "the copy now fills the slot";
  EXPECT_FLOAT_EQ(a.material().GetFloat("_Grayscale"), 3.0f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Grayscale"), 0.0f);
  EXPECT_EQ(b.sharedMaterial(), shared.get());
  EXPECT_NE(own.id(), shared->id()) << "a copy draws in a batch of its own";

  a.SetSharedMaterial(shared);
  EXPECT_EQ(a.sharedMaterial(), shared.get());
  EXPECT_NE(&a.material(), &own) << "after a new shared material the next write copies again";
}

// A material handed over with SetMaterial counts as the renderer's own already. The write through
// material() must therefore land in frozen itself, which the test still holds, and not in a copy.
TEST(Material, SetMaterialIsTheRenderersOwnWithoutAnotherCopy) {
  testing::World world;
  auto& r = world.Create().AddComponent<MeshRenderer>();
  auto frozen = std::make_shared<Material>("Frozen");
  r.SetMaterial(frozen);
  r.material().SetFloat("_DissolveAmount", 2.0f);
  EXPECT_FLOAT_EQ(frozen->GetFloat("_DissolveAmount"), 2.0f);
  EXPECT_EQ(r.materialCount(), 1);
}

TEST(Material, PropertiesReadShaderDefaultsUntilSet) {
  // declared tells whether the shader lists the property, and defaultValue is what GetFloat
  // returns before a value is set. Unlit has no _Grayscale, yet reading it gives 0 and no failure.
  struct Case {
    const char* shader;
    const char* property;
    bool declared;
    float defaultValue;
  };
  const Case cases[] = {
      {"Standard", "_Grayscale", true, 0.0f}, {"Frozen", "_DissolveAmount", true, 0.0f},
      {"Dust", "_Amount", true, 0.0f},        {"Unlit", "_Grayscale", false, 0.0f},
      {"Standard", "_Glossiness", true, 0.25f},
  };
  for (const Case& c : cases) {
    Material m(c.shader);
    EXPECT_EQ(m.HasProperty(c.property), c.declared) << c.shader << " " << c.property;
    EXPECT_FLOAT_EQ(m.GetFloat(c.property), c.defaultValue) << c.shader << " " << c.property;
    m.SetFloat(c.property, 1.5f);
    // Holds for the undeclared case too: setting a value stores it on the material, so _Grayscale
    // on Unlit goes from missing to present.
    EXPECT_TRUE(m.HasProperty(c.property));
    EXPECT_FLOAT_EQ(m.GetFloat(c.property), 1.5f);
  }
  Material m("Standard");
  EXPECT_EQ(m.color(), Color(1.0f));
  m.SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(m.GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST(Material, FilesParseValuesAndNameTheBadOnes) {
  auto ok = MaterialLibrary::Parse(
      R"({"shader": "Frozen", "properties": {"_Color": "#FF8000", "_IceColor": [0, 0.5, 1], "_DissolveAmount": 0.5}})",
      "Frozen.mat");
  ASSERT_TRUE(ok) << ok.error().Message();
  EXPECT_EQ((*ok)->shader().name, "Frozen");
  // The green byte 80 in hex is 128, so the expected value is 128 / 255, about 0.502, and not
  // exactly one half.
  EXPECT_NEAR((*ok)->GetColor("_Color").g, 128.0f / 255.0f, 1e-6f);
  // An array of three numbers leaves alpha out, and it is filled in as 1.
  EXPECT_EQ((*ok)->GetColor("_IceColor"), Color(0.0f, 0.5f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ((*ok)->GetFloat("_DissolveAmount"), 0.5f);

  struct Bad {
    const char* text;
    // Path to the offending value inside the JSON. It is empty when the text as a whole cannot be
    // parsed, since there is no value to point at.
    const char* pointer;
  };
  // The numeric cases probe different limits: 1e400 is too large for a double, 1e300 fits a double
  // but not a float, and 4294967296 is 2 to the power 32, one past the largest unsigned 32-bit
  // integer.
  const Bad bad[] = {
      {R"({"shader": "Glass"})", "/shader"},
      {R"({"properties": {"_Color": true}})", "/properties/_Color"},
      {R"({"properties": {"_MainTex": "Textures/Missing"}})", "/properties/_MainTex"},
      {R"(not json)", ""},
      {R"({"properties": {"_Grayscale": 1e400}})", "/properties/_Grayscale"},
      {R"({"properties": {"_Grayscale": 1e300}})", "/properties/_Grayscale"},
      {R"({"properties": {"_Color": [1, 1e300, 1]}})", "/properties/_Color"},
      {R"({"renderQueue": 4294967296})", "/renderQueue"},
      {R"({"properties": {"_MainTex": "../../../tmp/x"}})", "/properties/_MainTex"},
      {R"({"properties": {"_MainTex": "/tmp/x"}})", "/properties/_MainTex"},
  };
  for (const Bad& b : bad) {
    auto r = MaterialLibrary::Parse(b.text, "Bad.mat");
    ASSERT_FALSE(r) << b.text;
    EXPECT_EQ(r.error().file, "Bad.mat");
    EXPECT_EQ(r.error().pointer, b.pointer) << b.text;
  }
}

// Texture and material paths are resource paths: none may leave the root,
// whatever file lies there.
TEST(Material, LibrariesStayInsideTheResourceRoot) {
  // Real files just outside the root, which a path with ".." would reach.
  const std::string outside = ::testing::TempDir() + "knifeline_outside";
  std::filesystem::create_directories(outside + "/root");
  std::ofstream(outside + "/Leak.mat") << R"({"shader": "Unlit"})";
  // The file has to exist for the test to mean anything, because a missing one would give null as
  // well. This assertion also comes before the root is changed, so leaving here does not strand
  // later tests on the temporary root.
  ASSERT_TRUE(WritePng(Texture::Solid(Color(1.0f), 2)->image(), outside + "/Leak.png"));
  MaterialLibrary::SetRoot(outside + "/root");
  log::Capture capture;
  EXPECT_EQ(MaterialLibrary::Load("../Leak"), nullptr);
  EXPECT_EQ(TextureLibrary::Load("../Leak"), nullptr);
  EXPECT_EQ(TextureLibrary::Load(outside + "/Leak"), nullptr);
  // One line for each refused load: two paths that climb out with ".." and one absolute path.
  EXPECT_EQ(capture.Lines().size(), 3u);
  EXPECT_TRUE(capture.Contains("leaves the resource root"));
  EXPECT_TRUE(capture.Contains("is absolute"));
  // The checks above are EXPECTs, which carry on after a failure, so this line is still reached
  // and the tests that follow find the real assets again.
  MaterialLibrary::SetRoot(KNIFELINE_SOURCE_DIR "/assets/Resources");
}

}  // namespace
}  // namespace platform
