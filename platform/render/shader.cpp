/*
 * Holds a fixed table of shading models, each a record of render state plus default property
 * values, and answers lookups in it. Build fills the table on the first call to Shader::All, and
 * it stays unchanged afterwards. Find and Default both go through All, so they hand out entries of
 * that one table rather than copies.
 */
#include "platform/render/shader.h"

namespace platform {
namespace {

// These three helpers fill both default slots, so the slot a kind doesn't use still holds a fixed
// value.
ShaderProperty C(const char* name, Color c) { return {name, PropertyKind::Color, c, 0.0f}; }
ShaderProperty F(const char* name, float v) { return {name, PropertyKind::Float, Color(0.0f), v}; }
ShaderProperty T(const char* name) { return {name, PropertyKind::Texture, Color(1.0f), 0.0f}; }

std::vector<Shader> Build() {
  std::vector<Shader> all;
  auto add = [&](Shader s) { all.push_back(std::move(s)); };
  // The three flags are positional: castsShadows, depthWrite, cullBack. This entry has to stay
  // first, because Default returns the front of the table.
  add({"Standard", "standard", RenderQueue::Opaque, BlendMode::Opaque, true, true, true,
       {C("_Color", Color(1.0f)), T("_MainTex"), F("_Grayscale", 0.0f), F("_Glossiness", 0.25f),
        C("_EmissionColor", Color(0.0f, 0.0f, 0.0f, 1.0f))}});
  add({"Unlit", "unlit", RenderQueue::Opaque, BlendMode::Opaque, true, true, true,
       {C("_Color", Color(1.0f)), T("_MainTex")}});
  add({"Frozen", "frozen", RenderQueue::Opaque, BlendMode::Opaque, true, true, true,
       {C("_Color", Color(1.0f)), T("_MainTex"), F("_DissolveAmount", 0.0f),
        C("_IceColor", Color(0.62f, 0.86f, 1.0f, 1.0f)), F("_Glossiness", 0.8f)}});
  add({"Shocked", "shocked", RenderQueue::Opaque, BlendMode::Opaque, true, true, true,
       {C("_Color", Color(0.35f, 0.75f, 1.0f, 1.0f)), T("_MainTex"), C("_BoneColor", Color(1.0f, 1.0f, 0.85f, 1.0f)),
        F("_FlickerSpeed", 18.0f)}});
  add({"Dust", "dust", RenderQueue::Opaque, BlendMode::Opaque, false, true, true,
       {C("_Color", Color(1.0f)), T("_MainTex"), F("_Amount", 0.0f), C("_DustColor", Color(0.95f, 0.65f, 0.35f, 1.0f)),
        F("_Glossiness", 0.2f)}});
  add({"Sky", "sky", RenderQueue::Sky, BlendMode::Opaque, false, false, false,
       {C("_TopColor", Color(0.30f, 0.55f, 0.92f, 1.0f)), C("_HorizonColor", Color(0.86f, 0.92f, 0.98f, 1.0f)),
        C("_BottomColor", Color(0.55f, 0.65f, 0.75f, 1.0f)), F("_Exponent", 0.6f),
        C("_SunColor", Color(1.0f, 0.95f, 0.8f, 1.0f)), F("_SunSize", 0.03f),
        C("_StarColor", Color(1.0f, 1.0f, 1.0f, 1.0f)), F("_StarDensity", 0.0f)}});
  add({"Water", "water", RenderQueue::Transparent, BlendMode::Alpha, false, false, true,
       {C("_Color", Color(0.25f, 0.65f, 0.78f, 0.75f)), C("_DeepColor", Color(0.05f, 0.25f, 0.45f, 0.95f)),
        F("_WaveScale", 0.6f), F("_WaveSpeed", 0.6f), F("_Glossiness", 0.9f),
        C("_EmissionColor", Color(0.0f, 0.0f, 0.0f, 1.0f)), F("_Reflection", 1.0f)}});
  add({"Particles", "particles", RenderQueue::Transparent, BlendMode::Alpha, false, false, false,
       {C("_Color", Color(1.0f)), T("_MainTex")}});
  // Shares its fragment source with the entry above and differs in name and blend mode, so an edit
  // to that source changes both.
  add({"Particles/Additive", "particles", RenderQueue::Transparent, BlendMode::Additive, false, false, false,
       {C("_Color", Color(1.0f)), T("_MainTex")}});
  add({"Interface", "interface", RenderQueue::Overlay, BlendMode::Alpha, false, false, false,
       {C("_Color", Color(1.0f)), T("_MainTex")}});
  return all;
}

}  // namespace

// The result points into this shader's own properties, so it lasts no longer than the shader does.
const ShaderProperty* Shader::FindProperty(std::string_view n) const {
  for (const auto& p : properties)
    if (p.name == n) return &p;
  return nullptr;
}

const std::vector<Shader>& Shader::All() {
  // Pointers from Find stay valid because this vector is const and never grows.
  static const std::vector<Shader> all = Build();
  return all;
}

// Matching is exact and case-sensitive against name, not source: "Standard" is found, "standard"
// gives nullptr.
const Shader* Shader::Find(std::string_view name) {
  for (const auto& s : All())
    if (s.name == name) return &s;
  return nullptr;
}

const Shader& Shader::Default() { return All().front(); }

}  // namespace platform
