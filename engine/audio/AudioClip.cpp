/*
 * Decodes the bytes of a WAV file into interleaved floats. Decode walks the RIFF chunks to collect
 * the format and the sample bytes, which may come in either order, and checks the format once the
 * walk is over. Only then does it convert the samples one by one through Sample. That order
 * matters, because Sample and the byte readers index without bounds tests and rely on a supported
 * bit depth.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/assets/AssetError.h"

namespace engine {
namespace {
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr int maxChannels = 32;

// Builds the value lowest byte first, whatever the machine's own byte order: 44 AC 00 00 gives
// 44100. The caller must make sure that four bytes exist at `at`.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24u;
}

// Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the other
// one.
std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8u);
}

// What Decode takes from the format chunk. `blockAlign` is the size in bytes of one frame, that
// is, one sample for each channel.
struct Format {
  std::uint16_t encoding = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  std::size_t blockAlign = 0;
};

/// One sample of `bits` bits at `at`, scaled to [-1, 1].
float Sample(std::string_view bytes, std::size_t at, const Format& format) {
  if (format.encoding == formatFloat) {
    if (format.bits == 32) {
      const std::uint32_t raw = ReadU32(bytes, at);
      float value = 0.0f;
      // Copying the bits avoids an aliasing violation. The stored float is taken as it is, without
      // scaling or clamping.
      std::memcpy(&value, &raw, sizeof value);
      return value;
    }
    const std::uint64_t raw =
        static_cast<std::uint64_t>(ReadU32(bytes, at)) | static_cast<std::uint64_t>(ReadU32(bytes, at + 4)) << 32u;
    double value = 0.0;
    std::memcpy(&value, &raw, sizeof value);
    return static_cast<float>(value);
  }
  switch (format.bits) {
    case 8:  // unsigned, centred on 128
      // Byte 0 gives -1, 128 gives 0 and 255 gives about 0.992.
      return (static_cast<float>(static_cast<unsigned char>(bytes[at])) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(ReadU16(bytes, at))) / 32768.0f;
    case 24: {
      // The three bytes fill the top of a 32-bit word, so the sample's sign bit becomes the
      // word's. FF FF FF turns into FFFFFF00, which is -256, and dividing by 2^31 gives
      // -1/8388608.
      const std::uint32_t raw = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8u |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16u |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 24u;
      return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
    }
    default:
      // Reached for 32-bit PCM, the one other depth that Decode lets through.
      return static_cast<float>(static_cast<std::int32_t>(ReadU32(bytes, at))) / 2147483648.0f;
  }
}
}  // namespace

AudioClip::AudioClip(int channels, int frequency, std::vector<float> samples)
    : channels_(std::max(channels, 1)), frequency_(std::max(frequency, 1)), data_(std::move(samples)) {
  // Five samples in two channels are cut to four. `channels_` is at least 1 by now, so the modulo
  // never divides by zero.
  data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, std::string_view sourceName) {
  // Each call throws; the return type just lets callers write `return fail(...)`.
  const auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    throw AssetError(std::string(sourceName), "", std::string(sourceName) + ": " + why);
  };
  // The size test comes first so that both substr calls stay within the bytes. The RIFF length at
  // byte 4 is not read.
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return fail("not a RIFF WAVE file");

  Format format;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  // Each pass needs a full 8-byte chunk header; fewer bytes left at the end stop the walk without
  // an error.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = ReadU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Subtracting avoids the overflow that `body + size` could have with a 32-bit size_t, and
    // `body` cannot exceed the file size here.
    if (size > bytes.size() - body) return fail("the \"" + std::string(id) + "\" chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail("the format chunk is too short");
      format.encoding = ReadU16(bytes, body);
      format.channels = ReadU16(bytes, body + 2);
      // Capped so that a rate beyond the int range does not turn negative.
      format.frequency = static_cast<int>(std::min<std::uint32_t>(ReadU32(bytes, body + 4), 0x7FFFFFFF));
      format.blockAlign = ReadU16(bytes, body + 12);
      format.bits = ReadU16(bytes, body + 14);
      if (format.encoding == formatExtensible) {
        if (size < 40) return fail("the extensible format chunk is too short");
        format.encoding = ReadU16(bytes, body + 24);  // the sub-format's leading code
      }
      haveFormat = true;
    } else if (id == "data") {
      // A view into the caller's bytes, not a copy. If there are several data chunks, the last one
      // counts.
      data = bytes.substr(body, size);
      haveData = true;
    }
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFormat) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");

  const bool pcm =
      format.encoding == formatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  const bool floats = format.encoding == formatFloat && (format.bits == 32 || format.bits == 64);
  if (!pcm && !floats)
    return fail("unsupported encoding " + std::to_string(format.encoding) + " with " + std::to_string(format.bits) +
                " bits per sample");
  if (format.channels < 1 || format.channels > maxChannels)
    return fail(std::to_string(format.channels) + " channels (1 to " + std::to_string(maxChannels) + " are read)");
  if (format.frequency < 1) return fail("a sample rate of 0");
  const std::size_t sampleBytes = static_cast<std::size_t>(format.bits) / 8;
  // Samples must be packed without gaps: two channels of 16 bits need a block size of 4. Passing
  // this test also means `blockAlign` is not zero, so the division below is defined.
  if (format.blockAlign != sampleBytes * static_cast<std::size_t>(format.channels))
    return fail("a block size of " + std::to_string(format.blockAlign) + " bytes for " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits");

  // A trailing partial frame is dropped.
  const std::size_t frames = data.size() / format.blockAlign;
  std::vector<float> samples;
  samples.reserve(frames * static_cast<std::size_t>(format.channels));
  // In 16-bit stereo, the second channel of the second frame is i = 3 and starts at byte 6.
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(format.channels); ++i)
    samples.push_back(Sample(data, i * sampleBytes, format));
  return std::make_shared<AudioClip>(format.channels, format.frequency, std::move(samples));
}

namespace loaders {
// Looks at the extension alone, in either letter case; the contents are not checked until Decode.
bool IsWave(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".wav";
}

std::shared_ptr<Asset> LoadAudioClip(const AssetSource& source) {
  return AudioClip::Decode(source.ReadAll(), source.Label());
}
}  // namespace loaders

}  // namespace engine
