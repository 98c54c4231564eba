/*
 * Serves tests with configured answers and records calls in place of real device effects.
 * Vibrations, accepted addresses and copied texts are appended in call order; advertising-id
 * requests are answered at once or queued until the test releases them. The temporary folder is
 * made by the constructor and removed by the destructor.
 */
#include "engine/platform/FakePlatform.h"

#include "engine/diagnostics/Log.h"
#include "engine/platform/WebUrl.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

FakePlatform::FakePlatform() {
  std::string pattern = (fs::temp_directory_path() / "leaprun-platform-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so the pattern must be a writable string;
  // afterwards it holds the real folder name.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary data folder for FakePlatform");
  dataFolder = pattern;
}

FakePlatform::~FakePlatform() {
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing out of the destructor.
  fs::remove_all(dataFolder, ignored);
}

std::string FakePlatform::PersistentDataPath() {
  std::error_code ignored;
  // Makes the folder again if a test has deleted it.
  fs::create_directories(dataFolder, ignored);
  return dataFolder;
}

void FakePlatform::SetClipboardText(std::string_view text) {
  clipboardText = text;
  copiedTexts.emplace_back(text);
}

void FakePlatform::RequestAdvertisingId(AdvertisingIdCallback callback) {
  if (!callback) return;
  if (adAnswerAtOnce)
    callback(adId, adTracking, adError);
  else
    pendingAdRequests.push_back(std::move(callback));
}

void FakePlatform::SetAdvertisingIdAnswer(std::string advertisingId, bool trackingEnabled, std::string error,
                                          bool answerAtOnce) {
  adId = std::move(advertisingId);
  adTracking = trackingEnabled;
  adError = std::move(error);
  adAnswerAtOnce = answerAtOnce;
}

void FakePlatform::AnswerAdvertisingIdRequests() {
  // Taken out first: a callback may ask again, and that request waits for the next answer.
  std::vector<AdvertisingIdCallback> waiting = std::move(pendingAdRequests);
  pendingAdRequests.clear();
  // The answer fields are read at this point, so requests get the values set last, not those in
  // force when they were made.
  for (AdvertisingIdCallback& callback : waiting) callback(adId, adTracking, adError);
}

void FakePlatform::Vibrate() { vibrations.push_back(Vibration{}); }

void FakePlatform::VibrateFor(std::int64_t milliseconds) { vibrations.push_back(Vibration{milliseconds, {}, -1}); }

void FakePlatform::VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) {
  vibrations.push_back(Vibration{-1, pattern, repeat});
}

bool FakePlatform::OpenURL(std::string_view url) {
  if (!IsWebUrl(url)) {
    Log::Warning("OpenURL refused an address that is not an http or https web address");
    return false;
  }
  openedUrls.emplace_back(url);
  return true;
}
}  // namespace engine
