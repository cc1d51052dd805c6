#include <gtest/gtest.h>

#include "platform/render/image_data.h"

namespace platform {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

ImageData Row(std::initializer_list<Pixel> pixels) {
  ImageData image;
  image.width = static_cast<int>(pixels.size());
  image.height = 1;
  for (const Pixel& p : pixels) image.pixels.insert(image.pixels.end(), p.begin(), p.end());
  return image;
}

TEST(ImageData, UnpremultiplyRestoresTheColourUnderPartialCoverage) {
  // premultiplied in, straight out
  const std::pair<Pixel, Pixel> cases[] = {
      {{255, 0, 0, 255}, {255, 0, 0, 255}},  // fully covered: unchanged
      {{128, 64, 0, 128}, {255, 128, 0, 128}},  // half covered
      {{10, 20, 30, 0}, {0, 0, 0, 0}},  // nothing covered: transparent black
      {{200, 0, 0, 100}, {255, 0, 0, 100}},  // brighter than its alpha allows (additive): clamped
  };
  for (const auto& [in, out] : cases) {
    ImageData image = Row({in});
    Unpremultiply(image);
    EXPECT_EQ(image.At(0, 0), out) << int(in[0]) << "," << int(in[3]);
  }
}

TEST(ImageData, ASilhouetteKeepsTheShapeInOneColour) {
  const ImageData shape = Row({{255, 0, 0, 255}, {10, 200, 30, 128}, {9, 9, 9, 0}});
  const ImageData dark = Silhouette(shape, {20, 24, 32}, 0.5f);
  ASSERT_EQ(dark.width, 3);
  EXPECT_EQ(dark.At(0, 0), (Pixel{20, 24, 32, 128}));
  EXPECT_EQ(dark.At(1, 0), (Pixel{20, 24, 32, 64}));
  EXPECT_EQ(dark.At(2, 0)[3], 0) << "what was empty stays empty";
}

}  // namespace
}  // namespace platform
