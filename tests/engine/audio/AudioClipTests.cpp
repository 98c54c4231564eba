/*
 * Builds WAV files in memory and checks what AudioClip::Decode makes of them: samples on one
 * common scale, the clip's measures, or an AssetError that names the fault. WaveBuilder collects
 * the chunks and File() puts the RIFF header in front last, once the total size is known. The
 * tests then run tables of such files through Decode. Nothing is read from disk: the path passed
 * along serves to identify the file in errors.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

/// Builds WAV files chunk by chunk, so each case can break one thing.
struct WaveBuilder {
  // Holds the chunks written so far, without the RIFF header. Some tests also read it directly, to
  // use the builder as a plain byte writer.
  std::string bytes;

  // Writes the low byte first, as WAV requires on any host: 0xFFFE becomes FE FF. Bits above the
  // lowest sixteen are dropped.
  WaveBuilder& U16(std::uint32_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    return *this;
  }
  WaveBuilder& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    return *this;
  }
  // Takes a string_view, so a std::string with zero bytes in it is appended whole and not cut at
  // the first zero.
  WaveBuilder& Raw(std::string_view text) {
    bytes += text;
    return *this;
  }
  WaveBuilder& Format(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                      std::uint16_t blockAlign = 0) {
    // Zero means derive it: 2 channels of 16 bits give 4 bytes per frame. The division rounds
    // down, so 12 bits would give 1 and 4 bits would give 0, and cases with such sizes pass their
    // own value.
    if (blockAlign == 0) blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    return Raw("fmt ").U32(16).U16(encoding).U16(channels).U32(rate).U32(rate * blockAlign).U16(blockAlign).U16(bits);
  }
  // A declared size other than zero replaces the real one, which is how a case claims more data
  // than the file holds.
  WaveBuilder& Data(std::string_view payload, std::uint32_t declared = 0) {
    Raw("data").U32(declared != 0 ? declared : static_cast<std::uint32_t>(payload.size())).Raw(payload);
    // RIFF chunks start on even offsets, so an odd payload gets one padding byte. The chunk's size
    // field doesn't count it.
    if (payload.size() % 2 == 1) bytes.push_back('\0');
    return *this;
  }
  /// The whole file, with the RIFF header in front.
  std::string File() const {
    WaveBuilder whole;
    // The RIFF size covers everything after the size field itself: the four bytes of "WAVE" plus
    // all the chunks.
    whole.Raw("RIFF").U32(static_cast<std::uint32_t>(bytes.size() + 4)).Raw("WAVE").Raw(bytes);
    return whole.bytes;
  }
};

// Takes ints because values from 128 to 255 would be a narrowing error in a list of signed chars.
std::string Bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text.push_back(static_cast<char>(v));
  return text;
}

TEST(AudioClipTests, EveryEncodingDecodesToTheSameScale) {
  float half = 0.5f;
  std::uint32_t halfBits = 0;
  // Copying the bits with memcpy gives the float's stored form without breaking the aliasing
  // rules. The double below is handled the same way.
  std::memcpy(&halfBits, &half, sizeof halfBits);
  double quarter = -0.25;
  std::uint64_t quarterBits = 0;
  std::memcpy(&quarterBits, &quarter, sizeof quarterBits);
  std::string doubleBytes;
  for (int i = 0; i < 8; ++i) doubleBytes.push_back(static_cast<char>((quarterBits >> (8 * i)) & 0xFFu));

  // Full scale maps to -1 up to just under 1. Eight-bit samples are unsigned around 128, so 192
  // gives (192 - 128) / 128 = 0.5. Wider ones are signed: 0x4000 / 32768 = 0.5, and 0xC00000 in 24
  // bits is -0.5. In the last case a frame takes 4 bytes, so of 5 data bytes the fifth is dropped.
  const struct {
    const char* name;
    std::string file;
    std::vector<float> expected;
  } cases[] = {
      {"8-bit unsigned", WaveBuilder().Format(1, 1, 8000, 8).Data(Bytes({128, 192, 0})).File(), {0.0f, 0.5f, -1.0f}},
      {"16-bit", WaveBuilder().Format(1, 1, 8000, 16).Data(Bytes({0x00, 0x40, 0x00, 0x80})).File(), {0.5f, -1.0f}},
      {"24-bit", WaveBuilder().Format(1, 1, 8000, 24).Data(Bytes({0x00, 0x00, 0xC0})).File(), {-0.5f}},
      {"32-bit", WaveBuilder().Format(1, 1, 8000, 32).Data(Bytes({0, 0, 0, 0x40})).File(), {0.5f}},
      {"32-bit float", WaveBuilder().Format(3, 1, 8000, 32).Data(WaveBuilder().U32(halfBits).bytes).File(), {0.5f}},
      {"64-bit float", WaveBuilder().Format(3, 1, 8000, 64).Data(doubleBytes).File(), {-0.25f}},
      {"a chunk it does not know first, and a trailing partial frame",
       WaveBuilder()
           .Raw("LIST")
           .U32(3)
           .Raw("abc")
           .Raw(std::string(1, '\0'))
           .Format(1, 2, 8000, 16)
           .Data(Bytes({0, 0x40, 0, 0xC0, 1}))
           .File(),
       {0.5f, -0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = AudioClip::Decode(c.file, "Sounds/Test.wav");
    ASSERT_NE(clip, nullptr);
    // The floats are compared exactly, which works because each expected value is a fraction of a
    // power of two.
    EXPECT_EQ(clip->Data(), c.expected);
    EXPECT_EQ(clip->Frequency(), 8000);
  }
}

TEST(AudioClipTests, TheExtensibleFormatAndTheClipsMeasures) {
  WaveBuilder wave;
  // The chunk is 40 bytes long: the usual 16, then 2 for the extension's length and the 22 bytes
  // of the extension. The real encoding sits in the extension, so Decode has to look past 0xFFFE.
  wave.Raw("fmt ").U32(40).U16(0xFFFE).U16(2).U32(44100).U32(44100 * 4).U16(4).U16(16);
  wave.U16(22).U16(16).U32(3).U16(1).Raw(std::string(14, '\0'));  // extension: PCM sub-format
  // One second of silence: 176400 bytes at 4 bytes per frame are 44100 frames. Samples() counts
  // frames, not the values of both channels together.
  wave.Data(std::string(44100 * 4, '\0'));
  const auto clip = AudioClip::Decode(wave.File(), "Sounds/Long.wav");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Samples(), 44100);
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

TEST(AudioClipTests, BrokenFilesAreRefusedWithWhatIsWrong) {
  // Each file has one fault and the words its error must contain. Where the derived block size
  // would come out as zero or too small, the case passes one explicitly, so that the intended
  // fault is the one reported.
  const struct {
    const char* name;
    std::string file;
    const char* message;
  } cases[] = {
      {"not RIFF", "ID3 something", "not a RIFF WAVE file"},
      {"no format", WaveBuilder().Data("ab").File(), "no format chunk"},
      {"no data", WaveBuilder().Format(1, 1, 8000, 16).File(), "no data chunk"},
      {"a data chunk longer than the file", WaveBuilder().Format(1, 1, 8000, 16).Data("ab", 0x7FFFFFF0).File(),
       "the \"data\" chunk runs past the end of the file"},
      {"compressed", WaveBuilder().Format(2, 1, 8000, 4, 1).Data("ab").File(), "unsupported encoding 2 with 4 bits"},
      {"12-bit", WaveBuilder().Format(1, 1, 8000, 12, 2).Data("ab").File(), "unsupported encoding 1 with 12 bits"},
      {"no channels", WaveBuilder().Format(1, 0, 8000, 16, 2).Data("ab").File(), "0 channels"},
      {"no sample rate", WaveBuilder().Format(1, 1, 0, 16).Data("ab").File(), "a sample rate of 0"},
      {"a wrong block size", WaveBuilder().Format(1, 2, 8000, 16, 3).Data("abc").File(), "a block size of 3 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      AudioClip::Decode(c.file, "Sounds/Broken.wav");
      // Reached only when Decode did not throw. Without it, a broken file that decodes would pass
      // unnoticed.
      ADD_FAILURE() << "decoded";
    } catch (const AssetError& error) {
      EXPECT_EQ(error.File(), "Sounds/Broken.wav");
      // Looks for the message as a part of the whole text, so the error may say more around it.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace engine
