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

TEST(ImageData, DownsamplingAveragesBlocksWithoutDarkeningEdges) {
  // 4 x 2 in two 2 x 2 blocks: one opaque red pixel among transparent ones,
  // and a half-and-half mix of opaque red and opaque blue.
  ImageData image;
  image.width = 4;
  image.height = 2;
  const Pixel none{0, 0, 0, 0}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  for (const Pixel& p : {red, none, red, blue, none, none, blue, red}) image.pixels.insert(image.pixels.end(), p.begin(), p.end());
  const ImageData small = Downsample(image, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  EXPECT_EQ(small.At(0, 0), (Pixel{255, 0, 0, 64})) << "a quarter covered, still fully red";
  EXPECT_EQ(small.At(1, 0), (Pixel{128, 0, 128, 255}));
  EXPECT_EQ(Downsample(image, 1).pixels, image.pixels);
}

}  // namespace
}  // namespace platform
