/*
 * Writes test images for the fixture with stb, in folders it creates as needed.
 */
#include "AssetsFixture.h"

#include <stb/stb_image_write.h>

namespace assets_test {

void AssetsFixture::WritePng(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Four bytes per pixel, row by row, to match the 4 channels and the stride of width * 4
      // below. Coordinates of 256 and more wrap around in a byte.
      pixels.insert(pixels.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255});
    }
  }
  const auto file = root / path;
  std::filesystem::create_directories(file.parent_path());
  ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

}  // namespace assets_test
