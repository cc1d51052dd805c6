/*
 * Connects the tuning data file with the Settings structure. The Reflect methods pair each key of
 * the file with a member, and the loader parses the JSON and has a FieldReader fill a fresh
 * Settings through them. RegisterLoader has to run before the first Resources::Load of Settings,
 * and a failed load yields an Error in place of a half-filled object.
 */
#include "core/settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/material.h"

using namespace platform;

namespace HyperCasual::Core {

void Settings::EnemyForce::Reflect(FieldVisitor& v) {
  Field(v, "bodyForceUp", bodyForceUp);
  Field(v, "bodyForce", bodyForce);
  Field(v, "headForceUp", headForceUp);
  Field(v, "headForce", headForce);
  Field(v, "otherBodyForce", otherBodyForce);
}

// The quoted names are the keys in the data file, odd spellings such as standartEnemies included:
// a member can be renamed freely, but changing its string cuts it off from values already written.
void Settings::EnemyPreset::Reflect(FieldVisitor& v) {
  Field(v, "locationType", locationType);
  Field(v, "standartEnemies", standartEnemies);
  Field(v, "bigEnemies", bigEnemies);
}

void Settings::HostagePreset::Reflect(FieldVisitor& v) {
  Field(v, "locationType", locationType);
  Field(v, "maleHostage", maleHostage);
  Field(v, "femaleHostage", femaleHostage);
}

void Settings::StageStyle::Reflect(FieldVisitor& v) {
  ColorField(v, "fogColor", fogColor);
  Field(v, "fogDensity", fogDensity);
  Field(v, "skyBox", skyBox);
  Field(v, "waterMaterial", waterMaterial);
}

void Settings::CameraPreset::Reflect(FieldVisitor& v) {
  Field(v, "position", position);
  Field(v, "rotation", rotation);
  Field(v, "feverModeCamera", feverModeCamera);
}

// A new tuning value needs a line here as well as a member in the header, or the file's value does
// not reach it.
void Settings::Reflect(FieldVisitor& v) {
  Field(v, "debug", debug);
  Field(v, "hostageGodMode", hostageGodMode);
  Field(v, "debugImposter", debugImposter);
  Field(v, "moveDuration", moveDuration);
  Field(v, "cameraRotationSmooth", cameraRotationSmooth);
  Field(v, "shellSpeed", shellSpeed);
  Field(v, "delayThrow", delayThrow);
  Field(v, "SlowMotionCurve", SlowMotionCurve);
  Field(v, "pierceMask", pierceMask);
  Field(v, "hitMask", hitMask);
  Field(v, "wallMask", wallMask);
  Field(v, "shellRotateSpeed", shellRotateSpeed);
  Field(v, "speedRgEnemy", speedRgEnemy);
  Field(v, "speedEnemyMove", speedEnemyMove);
  Field(v, "rangeCheckGround", rangeCheckGround);
  Field(v, "groundMask", groundMask);
  Field(v, "dynamiteForce", dynamiteForce);
  Field(v, "dynamiteRadius", dynamiteRadius);
  Field(v, "enemyForce", enemyForce);
  Field(v, "BoosterOnlyHeadshotsFire", BoosterOnlyHeadshotsFire);
  Field(v, "BoosterFrostExplosion", BoosterFrostExplosion);
  Field(v, "hitParticles", hitParticles);
  Field(v, "styles", styles);
  Field(v, "enemyPresets", enemyPresets);
  Field(v, "hostagePreset", hostagePreset);
  ColorField(v, "debugEnemyColors", debugEnemyColors);
  Field(v, "presets", presets);
}

void Settings::RegisterLoader() {
  Resources::RegisterLoader<Settings>(
      "Settings", ".asset", [](const AssetSource& source) -> Result<std::shared_ptr<const Settings>> {
        std::ifstream in(source.file);
        if (!in) return Error{source.file, "", "cannot read the file"};
        std::stringstream text;
        text << in.rdbuf();
        // Bad input raises no exception: the third argument makes it come back as a discarded
        // value, tested below, and the fourth lets the file contain comments.
        nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false, true);
        if (json.is_discarded()) return Error{source.file, "", "not valid JSON"};
        auto settings = std::make_shared<Settings>();
        FieldReader reader{source.file};
        // On a bad field the reader's own error is passed on and the partly filled object is
        // dropped with its pointer.
        if (Status status = reader.ReadRecord(json, *settings); !status) return status.error();
        return std::shared_ptr<const Settings>(std::move(settings));
      });
}

}  // namespace HyperCasual::Core
