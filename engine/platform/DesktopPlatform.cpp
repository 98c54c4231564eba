/*
 * Implements the platform services for a Linux desktop from environment variables, /proc, /sys and
 * POSIX calls. The data folder is the base for stored state: PersistentDataPath settles and
 * creates it, and DeviceUniqueIdentifier keeps its id file there. Both remember their first result
 * in the object, so later calls agree with it. Most failures end in a fallback value, with a
 * warning where the user would notice, instead of an exception.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/diagnostics/Log.h"
#include "engine/platform/WebUrl.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* deviceIdFileName = "device-id";

// An unset variable and one set to nothing both come back empty, so callers test only for empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // A user without an entry gives a return of 0 with found left null, hence both tests. pw_dir
  // points into buffer and is copied into the result before buffer goes away.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir != nullptr)
    return found->pw_dir;
  return ".";
}

// An explicit override comes first, then an absolute XDG_DATA_HOME, then the customary folder
// under the home directory.
std::string DefaultDataDirectory() {
  if (std::string dir = Environment("LEAPRUN_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are invalid by the base-directory rules and are ignored.
  if (std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
    return (fs::path(xdg) / "leaprun").string();
  return (fs::path(HomeDirectory()) / ".local" / "share" / "leaprun").string();
}

std::string Trim(std::string text) {
  // Taking unsigned char matters: std::isspace is undefined for negative values, which plain char
  // can give for non-ASCII bytes.
  const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

// Accepts exactly 32 lowercase hex digits, so an empty or cut-off file counts as having no id.
bool IsDeviceId(const std::string& text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewDeviceId() {
  std::random_device entropy;
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  // Four 32-bit words of eight digits each make 32. The lowest four bits come first, so 0x1234abcd
  // is written as dcba4321.
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = entropy();
    for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4u) id.push_back(digits[bits & 0xfu]);
  }
  return id;
}

// Writes the whole text to a temporary file beside the target and renames it over the target, so a
// reader never sees a half-written file.
bool WriteFileAtomically(const fs::path& target, const std::string& text) {
  // Staying in the target's folder keeps the rename within one file system, and the process id
  // keeps two processes off the same temporary file.
  const fs::path temporary = target.string() + ".tmp-" + std::to_string(getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    // A write may take only part of the text, so the loop goes on from what was written and
    // retries when a signal interrupts it.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Syncing before the rename keeps a crash from leaving the target's name on contents that never
  // reached the disk.
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  // On failure the temporary file is removed and the earlier target stays as it was.
  if (!complete || std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// A file that is missing or cannot be read gives an empty string.
std::string ReadFirstLine(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return Trim(line);
}

// Starts `program url` without a shell and without waiting for it to finish. An intermediate child
// forks the opener and exits at once, so no zombie is left; a close-on-exec pipe reports whether
// the exec itself succeeded.
bool Spawn(const std::string& program, const std::string& argument) {
  // execvp wants pointers to mutable characters, so both strings are copied, before the fork.
  std::string programCopy = program;
  std::string argumentCopy = argument;
  char* const argv[] = {programCopy.data(), argumentCopy.data(), nullptr};

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;

  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    const pid_t opener = ::fork();
    if (opener == 0) {
      ::setsid();
      // The opener's input and output go to /dev/null, while its error stream stays the one
      // inherited.
      const int devNull = ::open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
      }
      ::execvp(argv[0], argv);
      // Reached only when execvp failed; errno is saved before another call can change it.
      const int error = errno;
      [[maybe_unused]] const ssize_t ignored = ::write(pipeFds[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }

  ::close(pipeFds[1]);
  int status = 0;
  // This reaps the intermediate child, which exits right after its fork, so the wait is short.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // With the parent's write end closed, read returns 0 once a successful exec closes the last
  // copy, or the error number's bytes if the exec failed.
  int execError = 0;
  ssize_t n = 0;
  do n = ::read(pipeFds[0], &execError, sizeof execError);
  while (n < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  const bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Both conditions are needed: a failed second fork also closes the pipe without writing
  // anything, and only the exit status tells it apart.
  return forked && n == 0;
}
}  // namespace

DesktopPlatform::DesktopPlatform(DesktopPlatformSettings desktopSettings) : settings(std::move(desktopSettings)) {}

engine::SystemLanguage DesktopPlatform::SystemLanguage() const {
  // LANGUAGE is a colon-separated preference list; its first entry counts.
  std::string locale = Environment("LANGUAGE");
  // "de:en" becomes "de"; without a colon the whole value is kept.
  locale = locale.substr(0, locale.find(':'));
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!locale.empty()) break;
    locale = Environment(name);
  }
  if (locale.empty()) return engine::SystemLanguage::English;
  return SystemLanguageFromLocale(locale);
}

std::string DesktopPlatform::PersistentDataPath() {
  // The default is worked out once and stored, so later changes to the environment do not move the
  // folder.
  if (settings.dataDirectory.empty()) settings.dataDirectory = DefaultDataDirectory();
  std::string path = settings.dataDirectory;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code error;
  // The error_code form does not throw for file system errors; the path is returned even if the
  // folder could not be made.
  fs::create_directories(path, error);
  if (error) Log::Warning("Cannot create the persistent data folder {}: {}", path, error.message());
  return path;
}

std::string DesktopPlatform::DataPath() const {
  if (!settings.applicationDataPath.empty()) return settings.applicationDataPath;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the working directory stands in for the program's folder.
  return error ? fs::current_path(error).string() : program.parent_path().string();
}

std::string DesktopPlatform::DeviceUniqueIdentifier() {
  // The remembered id keeps the answer constant for this object even when the file could not be
  // written.
  if (deviceId) return *deviceId;
  const fs::path file = fs::path(PersistentDataPath()) / deviceIdFileName;
  std::string id = ReadFirstLine(file);
  if (!IsDeviceId(id)) {
    id = NewDeviceId();
    if (!WriteFileAtomically(file, id + "\n"))
      Log::Warning("Cannot store the device id in {}; it will change at the next start", file.string());
  }
  deviceId = id;
  return id;
}

std::string DesktopPlatform::DeviceModel() const {
  const std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
  return product.empty() ? std::string("Desktop") : product;
}

std::string DesktopPlatform::OperatingSystem() const {
  utsname name{};
  if (::uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

void DesktopPlatform::RequestAdvertisingId(AdvertisingIdCallback callback) {
  if (callback) callback(std::string(), false, "Advertising identifier is not available on this platform");
}

NetworkReachability DesktopPlatform::InternetReachability() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is checked before its
    // family is read.
    if (entry->ifa_addr == nullptr) continue;
    const unsigned flags = entry->ifa_flags;
    const int family = entry->ifa_addr->sa_family;
    // Looks for an interface that is up, running, not loopback and has an IPv4 or IPv6 address.
    // Nothing is sent, so this shows an attached network, not that the internet answers.
    reachable = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
                (family == AF_INET || family == AF_INET6);
  }
  ::freeifaddrs(list);
  return reachable ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

bool DesktopPlatform::OpenURL(std::string_view url) {
  // The check comes before Spawn, so the opener receives only addresses IsWebUrl accepts.
  if (!IsWebUrl(url)) {
    Log::Warning("OpenURL refused an address that is not an http or https web address");
    return false;
  }
  if (!Spawn(settings.urlOpener, std::string(url))) {
    Log::Warning("OpenURL could not start {}", settings.urlOpener);
    return false;
  }
  return true;
}

std::int64_t DesktopPlatform::DeviceUnixTime() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int DesktopPlatform::DeviceUtcOffsetSeconds(std::int64_t unixTime) const {
  const auto instant = static_cast<std::time_t>(unixTime);
  std::tm local{};
  if (::localtime_r(&instant, &local) == nullptr) return 0;
  // Seconds east of UTC at that instant, daylight saving included: 3600 for Berlin in winter, 7200
  // in summer.
  return static_cast<int>(local.tm_gmtoff);
}
}  // namespace engine
