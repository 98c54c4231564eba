#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

/// A sound in memory: interleaved samples in [-1, 1], frame by frame, with its channel count and sample rate.
/// Loaded from WAV files; nothing in the engine plays it yet.
class AudioClip : public Asset {
 public:
  /// A clip of `samples` (interleaved, `channels` per frame; a trailing partial frame is dropped). Channels and
  /// frequency below 1 count as 1.
  AudioClip(int channels, int frequency, std::vector<float> samples);

  /// Decodes a RIFF WAV file: PCM of 8, 16, 24 or 32 bits, or IEEE floats of 32 or 64 bits, plain or in the
  /// extensible format. Throws AssetError (naming `sourceName` and what is wrong) for anything else or a file
  /// whose chunks run past its end.
  static std::shared_ptr<AudioClip> Decode(std::string_view bytes, std::string_view sourceName);

  int Channels() const { return channels_; }
  /// Sample frames per second.
  int Frequency() const { return frequency_; }
  /// Sample frames (one sample per channel each).
  int Samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
  /// Seconds.
  float Length() const { return static_cast<float>(Samples()) / static_cast<float>(frequency_); }
  /// Every sample, interleaved.
  const std::vector<float>& Data() const { return data_; }

 private:
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

namespace loaders {
bool IsWave(const std::filesystem::path& file);
std::shared_ptr<Asset> LoadAudioClip(const AssetSource& source);
}  // namespace loaders

template <>
struct AssetLoader<AudioClip> {
  static constexpr std::string_view kind = "audio";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsWave(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source) { return loaders::LoadAudioClip(source); }
};

}  // namespace engine
