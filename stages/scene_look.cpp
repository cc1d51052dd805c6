/*
 * Writes the fog and sky into class-wide render settings, so the look applied last stays in force
 * until another call replaces it.
 */
#include "stages/scene_look.h"

#include "platform/render/render_settings.h"

using namespace platform;

void ApplySceneLook(const Color& fogColor, float fogDensity, const AssetRef<Material>& skyBox) {
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::skybox = skyBox.shared();
}

void SceneLook::Reflect(FieldVisitor& v) {
  ColorField(v, "fogColor", fogColor);
  Field(v, "fogDensity", fogDensity);
  Field(v, "skyBox", skyBox);
}
