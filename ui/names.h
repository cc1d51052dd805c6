// Names: made-up player identities for lists of players: first names (female
// or male), last names, hobbies and a country flag.
//
// The name lists come from text assets, one entry a line (an empty line, a
// final line feed and a carriage return before a line feed add nothing); a
// list is read on first use. A drawn name leaves its list, so each is handed
// out once, until the list runs out and is read again from its asset.
// Hobbies and flags are drawn with repeats. The draws come from a seedable
// random source of the component's own, so a seed repeats the same people.
// The flags are invented ones, drawn in code (FlagSprites) unless the scene
// gives others.
// Does not: show anything (UIPlayersList does), or store the people.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/random.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {
struct Sprite;
}  // namespace platform

/// A text file loaded by resource path ("Names/Female" → Names/Female.txt).
struct TextAsset {
  std::string text;
  /// Registers the ".txt" asset kind.
  static void RegisterLoader();
};

class Names : public platform::Component {
 public:
  platform::AssetRef<TextAsset> femaleNamesAsset;
  platform::AssetRef<TextAsset> maleNamesAsset;
  platform::AssetRef<TextAsset> lastNamesAsset;
  platform::AssetRef<TextAsset> hobbies;
  std::vector<platform::AssetRef<platform::Sprite>> countries;

  std::vector<std::string> femaleNames;
  std::vector<std::string> maleNames;
  std::vector<std::string> lastNames;
  std::vector<std::string> hobbiesStrings;

  std::string_view TypeName() const override { return "Names"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// The entries of a name list: its lines, without empty ones or line ends.
  static std::vector<std::string> SplitLines(std::string_view text);
  /// The game's own invented flags.
  static const std::vector<std::shared_ptr<const platform::Sprite>>& FlagSprites();

  void Seed(std::uint64_t seed) { random_.Seed(seed); }
  /// Seeds the draws and reads every list again from its asset: the same
  /// seed then hands out the same people.
  void Restart(std::uint64_t seed);
  /// Points the four lists at the game's own (Names/Female, Names/Male,
  /// Names/Last, Names/Hobbies).
  void UseGameLists();

  std::string GetFemaleName();
  std::string GetMaleName();
  std::string GetLastName();
  std::string GetHobby();
  std::shared_ptr<const platform::Sprite> GetCountries();
  /// Keeps the female names of at most 10 characters.
  void RemoveOversize();

 protected:
  void OnCreate() override;

 private:
  /// Takes a random entry out of `list`, read again from `asset` when empty.
  std::string Draw(std::vector<std::string>& list, const platform::AssetRef<TextAsset>& asset);
  platform::Random random_;
  bool femaleTrimmed_ = false;  ///< RemoveOversize holds for refills too
};
