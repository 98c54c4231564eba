/*
 * Appends analytics events to one file as lines of JSON and reads them back. Write builds the
 * whole line before it takes the lock, opens the file anew for each event, and returns nothing
 * about a failure to its caller. ReadAll takes the same lock, so it does not meet a line that
 * another thread is halfway through writing.
 */
#include "packages/analytics/AnalyticsLog.h"

#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"

#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace packages::analytics {
namespace {
std::mutex& FileLock() {
  static std::mutex lock;
  return lock;
}

std::string UtcText(std::int64_t unixSeconds) {
  const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text, length);
}
}  // namespace

std::filesystem::path AnalyticsLog::Path() {
  return std::filesystem::path(engine::Application::PersistentDataPath()) / fileName;
}

void AnalyticsLog::Write(std::string_view backend, std::string_view event, const engine::Json& params) {
  engine::Json line = engine::Json::object();
  line["time"] = UtcText(engine::Application::DeviceUnixTime());
  line["backend"] = backend;
  line["event"] = event;
  line["params"] = params.is_null() ? engine::Json::object() : params;
  // Indent -1 keeps the object on one line, and the replace handler swaps invalid UTF-8 for a
  // replacement character where the default would throw.
  const std::string text = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
  const std::filesystem::path path = Path();

  std::lock_guard guard(FileLock());
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (file) {
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
  }
  // Covers a failed open as well as a failed write or flush.
  if (file) return;
  // The lock taken above guards this set too.
  static std::set<std::filesystem::path> reported;
  if (reported.insert(path).second) engine::Log::Error("Cannot write the analytics file {}", path.string());
}

std::vector<engine::Json> AnalyticsLog::ReadAll() {
  std::vector<engine::Json> lines;
  std::lock_guard guard(FileLock());
  std::ifstream file(Path(), std::ios::binary);
  std::string text;
  while (std::getline(file, text)) {
    engine::Json line = engine::Json::parse(text, nullptr, false);
    if (!line.is_discarded()) lines.push_back(std::move(line));
  }
  return lines;
}
}  // namespace packages::analytics
