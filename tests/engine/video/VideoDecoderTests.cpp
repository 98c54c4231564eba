/*
 * Decodes a short known clip into a texture and checks the order, times and colours of its
 * pictures, the end, a rewind, and the errors for a wrong target size or an unplayable file. Open
 * returns nothing on failure and fills the error string, which the tests print or search. The
 * fixture supplies a scratch folder for damaged files, while the good clip is read from the test
 * clips folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

// 64 x 48 at 10 pictures per second for 1 s: five red pictures, then five blue ones (scripts/make-test-clips).
const std::string kRedBlue = std::string(LEAPRUN_TEST_CLIPS) + "/red-blue.mp4";

// Wide margins instead of exact values, because lossy video coding shifts colours slightly.
bool IsRed(Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsBlue(Color32 c) { return c.b > 200 && c.r < 60 && c.g < 60; }

class VideoDecoderTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder.
  VideoDecoderTest()
      : folder_(std::filesystem::temp_directory_path() / ("video-decoder-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~VideoDecoderTest() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  static std::string ClipBytes() {
    std::ifstream in(kRedBlue, std::ios::binary);
    // Stream buffer iterators copy every byte, whitespace included; a clip that cannot be opened
    // gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

TEST_F(VideoDecoderTest, DecodesEveryPictureInOrderThenReportsTheEnd) {
  std::string error;
  auto video = VideoDecoder::Open(kRedBlue, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->Width(), 64);
  EXPECT_EQ(video->Height(), 48);
  EXPECT_DOUBLE_EQ(video->FrameRate(), 10.0);
  EXPECT_NEAR(video->Length(), 1.0, 1e-6);

  Texture2D texture(64, 48);
  std::vector<double> times;
  std::string colours;
  for (int i = 0; i < 10; ++i) {
    const std::uint64_t revision = texture.Revision();
    ASSERT_EQ(video->DecodeNext(texture, error), VideoDecoder::Step::Picture) << i << ": " << error;
    EXPECT_GT(texture.Revision(), revision) << "a renderer must see the new picture";
    times.push_back(video->PictureTime());
    const Color32 middle = texture.GetPixel(32, 24);
    colours += IsRed(middle) ? 'R' : IsBlue(middle) ? 'B' : '?';
  }
  EXPECT_EQ(colours, "RRRRRBBBBB");
  // At ten pictures per second picture i starts at i * 0.1, so the first blue one, i = 5, is due
  // at 0.5 s.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(times[i], i * 0.1, 1e-6) << i;
  EXPECT_EQ(video->PicturesDecoded(), 10);
  EXPECT_EQ(video->DecodeNext(texture, error), VideoDecoder::Step::End);
  // Asked again after the end, the decoder must repeat the answer and not fail or start over.
  EXPECT_EQ(video->DecodeNext(texture, error), VideoDecoder::Step::End);
  EXPECT_TRUE(IsBlue(texture.GetPixel(32, 24))) << "the end leaves the last picture";

  ASSERT_TRUE(video->Rewind(error)) << error;
  ASSERT_EQ(video->DecodeNext(texture, error), VideoDecoder::Step::Picture) << error;
  EXPECT_DOUBLE_EQ(video->PictureTime(), 0.0);
  // The texture was blue before the rewind, so red proves that the first picture was decoded
  // afresh.
  EXPECT_TRUE(IsRed(texture.GetPixel(0, 0)));
  // The count restarts with the rewind: 1, not 11.
  EXPECT_EQ(video->PicturesDecoded(), 1);
}

TEST_F(VideoDecoderTest, ATargetOfAnotherSizeIsAnError) {
  std::string error;
  auto video = VideoDecoder::Open(kRedBlue, error);
  ASSERT_TRUE(video) << error;
  // The clip is 64 x 48; the decoder must refuse this texture, not resize it or scale the picture.
  Texture2D wrong(32, 32);
  EXPECT_EQ(video->DecodeNext(wrong, error), VideoDecoder::Step::Error);
  EXPECT_NE(error.find("size"), std::string::npos) << error;
}

TEST_F(VideoDecoderTest, FilesThatAreNoPlayableVideoAreRefusedWithTheirName) {
  const std::string clip = ClipBytes();
  // Guards the cut case below: with an unreadable clip, half of nothing would merely repeat the
  // empty file.
  ASSERT_GT(clip.size(), 500u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty.mp4", ""},
      {"notes.mp4", "not a movie at all, just some text"},
      // The clip's index sits at its end, so a download cut short has none.
      {"cut.mp4", clip.substr(0, clip.size() / 2)},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(VideoDecoder::Open(Write(c.name, c.bytes), error)) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(VideoDecoder::Open((folder_ / "missing.mp4").string(), error));
  EXPECT_NE(error.find("missing.mp4"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
