/*
 * Hands out random names, hobbies and flags from lists that are split out of text assets when
 * first needed. First and last names go through Draw, which removes what it returns and refills an
 * empty list; hobbies and flags are picked without removal. All picks share one random source, so
 * the order of the calls matters as much as the seed for getting the same people again. The flags
 * come from the scene's list if it has entries, otherwise from a set painted once by small drawing
 * recipes.
 */
#include "ui/names.h"

#include <algorithm>
#include <functional>

#include "platform/assets/resources.h"
#include "platform/ui/sprite.h"
#include "platform/ui/utf8.h"
#include "platform/ui/vector_canvas.h"

using namespace platform;

namespace {

constexpr float kFlagW = 192.0f;
constexpr float kFlagH = 128.0f;

Color Rgb(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

void Rect(VectorCanvas& c, Vec2 lo, Vec2 hi, std::uint32_t rgb) {
  VectorPath p;
  p.AddRoundedRect(lo, hi, 0.0f);
  c.Fill(p, Rgb(rgb));
}

// The points are taken by value and moved into the path, so callers can pass a braced list
// directly.
void Poly(VectorCanvas& c, VectorPath::Contour points, std::uint32_t rgb) {
  VectorPath p;
  p.AddContour(std::move(points));
  c.Fill(p, Rgb(rgb));
}

void Stripes(VectorCanvas& c, std::initializer_list<std::uint32_t> colours, bool vertical) {
  // The count is a float so that the band edges divide without rounding. Horizontal bands are
  // listed from the top: with three colours the first one spans y = 85.3 to 128 and the last 0 to
  // 42.7. Vertical ones are listed from the left.
  const float n = static_cast<float>(colours.size());
  float i = 0.0f;
  for (std::uint32_t rgb : colours) {
    if (vertical)
      Rect(c, {kFlagW * i / n, 0}, {kFlagW * (i + 1) / n, kFlagH}, rgb);
    else
      Rect(c, {0, kFlagH * (n - i - 1) / n}, {kFlagW, kFlagH * (n - i) / n}, rgb);
    i += 1.0f;
  }
}

void Star(VectorCanvas& c, Vec2 at, float size, std::uint32_t rgb) {
  VectorPath p;
  p.AddStar(at, 5, size, size * 0.42f);
  c.Fill(p, Rgb(rgb));
}

void Disc(VectorCanvas& c, Vec2 at, float radius, std::uint32_t rgb) {
  VectorPath p;
  p.AddCircle(at, radius);
  c.Fill(p, Rgb(rgb));
}

// Invented flags: stripes, crosses, discs, stars and wedges in our own
// colour choices; none copies a real country's flag.
const std::vector<std::function<void(VectorCanvas&)>>& FlagRecipes() {
  // Each recipe has to cover the whole canvas first and then paint its details over that, since
  // later fills hide earlier ones.
  static const std::vector<std::function<void(VectorCanvas&)>> recipes = {
      [](VectorCanvas& c) { Stripes(c, {0x0EA5A4, 0xF8FAFC, 0xF97316}, false); },
      [](VectorCanvas& c) {
        Stripes(c, {0x1E3A8A, 0xFACC15, 0xB91C1C}, true);
        Star(c, {96, 64}, 22, 0x1E3A8A);
      },
      [](VectorCanvas& c) {
        // Two equal stripes make a plain field for the cross.
        Stripes(c, {0x166534, 0x166534}, false);
        Rect(c, {52, 0}, {76, kFlagH}, 0xFDE047);
        Rect(c, {0, 52}, {kFlagW, 76}, 0xFDE047);
      },
      [](VectorCanvas& c) {
        Stripes(c, {0x7C3AED, 0xF8FAFC}, false);
        Disc(c, {96, 64}, 30, 0xF59E0B);
      },
      [](VectorCanvas& c) {
        Rect(c, {0, 0}, {kFlagW, kFlagH}, 0x0369A1);
        Star(c, {96, 64}, 40, 0xF8FAFC);
      },
      [](VectorCanvas& c) {
        Stripes(c, {0xDC2626, 0xF8FAFC, 0xDC2626, 0xF8FAFC, 0xDC2626}, false);
        // The blue corner is the upper left, x 0 to 80 and y 64 to 128, so the star at (40, 96)
        // sits in its middle.
        Rect(c, {0, 64}, {80, kFlagH}, 0x1E40AF);
        Star(c, {40, 96}, 20, 0xF8FAFC);
      },
      [](VectorCanvas& c) {
        Rect(c, {0, 0}, {kFlagW, kFlagH}, 0xFACC15);
        Disc(c, {96, 64}, 36, 0x2563EB);
        Disc(c, {96, 64}, 18, 0xFACC15);
      },
      [](VectorCanvas& c) {
        Stripes(c, {0x0F172A, 0x10B981}, false);
        Poly(c, {{0, 0}, {84, 64}, {0, kFlagH}}, 0xF8FAFC);
      },
      [](VectorCanvas& c) {
        Rect(c, {0, 0}, {kFlagW, kFlagH}, 0xBE123C);
        Poly(c, {{0, 0}, {kFlagW, kFlagH}, {kFlagW, 0}}, 0x0F766E);
        Disc(c, {96, 64}, 20, 0xF8FAFC);
      },
      [](VectorCanvas& c) {
        Stripes(c, {0xF97316, 0xF8FAFC, 0x16A34A}, true);
        Rect(c, {0, 54}, {kFlagW, 74}, 0x1D4ED8);
      },
      [](VectorCanvas& c) {
        Rect(c, {0, 0}, {kFlagW, kFlagH}, 0x4338CA);
        // The stars stand at x = 52, 96 and 140, evenly about the centre.
        for (int i = 0; i < 3; ++i) Star(c, {52.0f + 44.0f * i, 64}, 16, 0xFDE047);
      },
      [](VectorCanvas& c) {
        Stripes(c, {0xF8FAFC, 0xEF4444}, false);
        Poly(c, {{0, 0}, {96, 64}, {0, kFlagH}}, 0x0EA5E9);
        Star(c, {30, 64}, 14, 0xF8FAFC);
      },
  };
  return recipes;
}

}  // namespace

void TextAsset::RegisterLoader() {
  Resources::RegisterLoader<TextAsset>("text", ".txt",
                                       [](const AssetSource& source) -> Result<std::shared_ptr<const TextAsset>> {
                                         auto text = Resources::ReadFile(source.file);
                                         // A failed read is passed on as the loader's own error,
                                         // so no empty asset stands in for a missing file.
                                         if (!text) return text.error();
                                         return std::make_shared<const TextAsset>(TextAsset{std::move(*text)});
                                       });
}

const std::vector<std::shared_ptr<const Sprite>>& Names::FlagSprites() {
  // The lambda runs on the first call only; later calls return the same sprites without drawing.
  static const std::vector<std::shared_ptr<const Sprite>> flags = [] {
    std::vector<std::shared_ptr<const Sprite>> out;
    for (const auto& recipe : FlagRecipes()) {
      VectorCanvas c(static_cast<int>(kFlagW), static_cast<int>(kFlagH));
      recipe(c);
      // A soft sheen over the top half and a thin dark edge.
      VectorPath sheen;
      sheen.AddRoundedRect({0, 64}, {kFlagW, kFlagH}, 0.0f);
      // The gradient runs from clear at mid-height to 16% white at the top, so the sheen has no
      // visible lower edge.
      c.Fill(sheen, {1, 1, 1, 0.0f}, {1, 1, 1, 0.16f});
      VectorPath edge;
      edge.AddRoundedRect({0, 0}, {kFlagW, kFlagH}, 0.0f);
      // The inner rectangle is cut out of the outer one, which leaves a frame 3 pixels wide.
      edge.AddRoundedRect({3, 3}, {kFlagW - 3, kFlagH - 3}, 0.0f, true);
      c.Fill(edge, {0.05f, 0.07f, 0.12f, 0.55f});
      out.push_back(Sprite::Whole(c.ToTexture(), 1.0f));
    }
    return out;
  }();
  return flags;
}

// Only the assets and flags are exposed as fields; the split lists are working state that is
// rebuilt from them.
void Names::Reflect(FieldVisitor& v) {
  Field(v, "femaleNamesAsset", femaleNamesAsset);
  Field(v, "maleNamesAsset", maleNamesAsset);
  Field(v, "lastNamesAsset", lastNamesAsset);
  Field(v, "hobbies", hobbies);
  Field(v, "countries", countries);
}

void Names::UseGameLists() {
  auto load = [](const char* path) {
    auto r = Resources::Load<TextAsset>(path);
    // A failed load leaves an empty reference instead of stopping. Draw and GetHobby then return
    // an empty string once their list has nothing left. Lists already split are kept, so new
    // assets take effect when a list runs out or after Restart.
    return r ? *r : AssetRef<TextAsset>();
  };
  femaleNamesAsset = load("Names/Female");
  maleNamesAsset = load("Names/Male");
  lastNamesAsset = load("Names/Last");
  hobbies = load("Names/Hobbies");
}

void Names::Restart(std::uint64_t seed) {
  // Seeding alone would not repeat the people, because half-used lists would give other names for
  // the same indices; the lists are emptied too.
  random_.Seed(seed);
  femaleNames.clear();
  maleNames.clear();
  lastNames.clear();
  hobbiesStrings.clear();
  if (femaleTrimmed_) RemoveOversize();
}

// This replaces any seed given earlier, so Seed or Restart has to come after creation to have
// effect.
void Names::OnCreate() { random_.Seed(Random::Global().NextUInt()); }

std::vector<std::string> Names::SplitLines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The test is <= so that the last line is handled even without a final line feed; at start ==
  // size the substring is just empty. "Ann\r\n\nBo" gives "Ann" and "Bo".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // "\r\n", even doubled
    if (!line.empty()) out.emplace_back(line);
    start = end + 1;
  }
  return out;
}

std::string Names::Draw(std::vector<std::string>& list, const AssetRef<TextAsset>& asset) {
  if (list.empty() && asset) {
    list = SplitLines(asset->text);
    // The list is recognised by its address, as only the female names carry the length limit. It
    // is already filled here, so RemoveOversize just filters it.
    if (&list == &femaleNames && femaleTrimmed_) RemoveOversize();
  }
  // Tested again after the refill: the asset may be unset or blank, or every name may have been
  // too long. There would be no valid index to draw.
  if (list.empty()) return {};
  const int i = random_.Range(0, static_cast<int>(list.size()));
  std::string name = std::move(list[static_cast<std::size_t>(i)]);
  // Erasing keeps the rest in file order, which a repeated seed relies on; swapping with the last
  // entry would change the later draws.
  list.erase(list.begin() + i);
  return name;
}

std::string Names::GetFemaleName() { return Draw(femaleNames, femaleNamesAsset); }
std::string Names::GetMaleName() { return Draw(maleNames, maleNamesAsset); }
std::string Names::GetLastName() { return Draw(lastNames, lastNamesAsset); }

std::string Names::GetHobby() {
  if (hobbiesStrings.empty() && hobbies) hobbiesStrings = SplitLines(hobbies->text);
  if (hobbiesStrings.empty()) return {};
  // Returned as a copy and left in the list, so the same hobby can come up again.
  return hobbiesStrings[static_cast<std::size_t>(random_.Range(0, static_cast<int>(hobbiesStrings.size())))];
}

std::shared_ptr<const Sprite> Names::GetCountries() {
  // Any flag given by the scene switches the invented ones off; the two sets are never mixed.
  if (!countries.empty()) {
    const AssetRef<Sprite>& flag = countries[static_cast<std::size_t>(random_.Range(0, static_cast<int>(countries.size())))];
    return flag.shared();
  }
  const auto& flags = FlagSprites();
  return flags[static_cast<std::size_t>(random_.Range(0, static_cast<int>(flags.size())))];
}

void Names::RemoveOversize() {
  // The flag is set even when there is no list to filter yet, so that Draw applies the limit to
  // every later refill.
  femaleTrimmed_ = true;
  if (femaleNames.empty() && femaleNamesAsset) femaleNames = SplitLines(femaleNamesAsset->text);
  // The length is counted in decoded characters, not bytes: a name of 10 letters with an accent
  // takes 11 bytes in UTF-8 and still stays.
  std::erase_if(femaleNames, [](const std::string& name) { return utf8::Decode(name).size() > 10; });
}
