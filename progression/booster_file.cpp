/*
 * Turns booster JSON into a shared, read-only Booster and registers that parser with Resources.
 * The record is filled first, then its two names are settled and checked; the first failure is
 * returned as the error, so no half-checked Booster gets out.
 */
#include "progression/booster_file.h"

#include <filesystem>

#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"

using namespace platform;

Result<std::shared_ptr<const Booster>> ParseBoosterFile(std::string_view text, const std::string& file,
                                                        const std::string& objectName) {
  auto json = ParseJson(text, file);
  if (!json) return json.error();
  auto booster = std::make_shared<Booster>();
  FieldReader reader{file};
  if (Status status = reader.ReadRecord(*json, *booster); !status) return status.error();
  // Runs before the character check below, so a name taken from the file is held to the same
  // limits as a written one.
  if (booster->name.empty()) booster->name = objectName;
  if (booster->boosterName.empty()) return Error{file, "/boosterName", "a booster needs a name to show"};
  for (const auto& [name, pointer] : {std::pair{&booster->boosterName, "/boosterName"}, std::pair{&booster->name, "/name"}})
    if (name->find_first_of("+/") != std::string::npos || name->size() > 64)
      return Error{file, pointer, "\"" + *name + "\" cannot be stored (no '+' or '/', at most 64 characters)"};
  return std::shared_ptr<const Booster>(std::move(booster));
}

void RegisterBoosterLoader() {
  Resources::RegisterLoader<Booster>(
      "Booster", ".booster", [](const AssetSource& source) -> Result<std::shared_ptr<const Booster>> {
        auto text = Resources::ReadFile(source.file);
        if (!text) return text.error();
        // filename() strips folders only: "Boosters/Axe" gives "Axe", while an extension in the
        // path would stay in the name.
        return ParseBoosterFile(*text, source.file, std::filesystem::path(source.path).filename().string());
      });
}
