/*
 * Stores a mesh in one sealed file and gives it back only if every check passes. The layout is
 * magic, version, key size, key, data size, data, then a hash of all bytes before it. `Write`
 * builds this in memory and renames a finished temporary file into place; `Read` checks the seal
 * first, then walks the fields in the same order. Both sides must change together when the layout
 * changes.
 */
#include "race/level/CourseMeshFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/diagnostics/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'L', 'R', 'C', 'O', 'U', 'R', 'S', 'E'};
// Raise this when the field layout changes, so that `Read` turns down files in the old layout.
constexpr std::uint32_t kFormatVersion = 1;
/// Larger files are not course meshes: they are refused before being read whole.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

template <class T>
void Put(std::string& out, const T& value) {
  // Copies the value's bytes as they lie in memory, so only trivially copyable types with a fixed
  // size belong here.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Reads the file's fields in order; any read past the end fails the whole reading.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    // `at_` never passes the end, so the subtraction cannot wrap. Comparing against what remains
    // also avoids the overflow that `at_ + count` could have with a huge size field.
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool Take(std::uint64_t count, std::string& out) {
    if (bytes_.size() - at_ < count) return false;
    out.assign(bytes_, at_, static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  // Held by reference: the string must outlive the reader and keep its length while being read.
  const std::string& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::uint64_t CourseMeshFile::Hash(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps bytes above 127 from being sign-extended, which would alter the upper bits of
    // the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::optional<std::vector<unsigned char>> CourseMeshFile::Read(const std::string& path, const std::string& key) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return std::nullopt;  // not kept yet
  const auto damaged = [&](const char* why) -> std::optional<std::vector<unsigned char>> {
    engine::Log::Warning("course mesh file {} is damaged ({}); building the mesh again", path, why);
    return std::nullopt;
  };
  if (size > kMaxFileBytes) return damaged("too large");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return damaged("unreadable");
  // At least 16 bytes are needed: 8 for the seal cut off below and 8 for the magic compared after
  // it.
  if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t)) return damaged("truncated");

  std::uint64_t sealed = 0;
  std::memcpy(&sealed, bytes.data() + bytes.size() - sizeof sealed, sizeof sealed);
  // The seal is not part of what it covers, so it has to go before hashing.
  bytes.resize(bytes.size() - sizeof sealed);
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged("not a course mesh file");
  if (Hash(bytes) != sealed) return damaged("checksum mismatch");

  Reader reader(bytes);
  char magic[sizeof kMagic];
  std::uint32_t version = 0;
  std::uint64_t keySize = 0;
  std::uint64_t dataSize = 0;
  std::string keptKey;
  std::string data;
  if (!reader.Get(magic) || !reader.Get(version)) return damaged("truncated");
  // Checked before the sizes are read, because another version may place its fields differently.
  if (version != kFormatVersion) {
    engine::Log::Info("course mesh file {} has format {}; building the mesh again", path, version);
    return std::nullopt;
  }
  if (!reader.Get(keySize) || !reader.Take(keySize, keptKey) || !reader.Get(dataSize) || !reader.Take(dataSize, data) ||
      reader.At() != bytes.size()) {
    return damaged("inconsistent sizes");
  }
  // The whole key is compared, since two different keys can share a 64-bit hash.
  if (keptKey != key) {
    engine::Log::Info("course mesh file {} was built for another course or build; building the mesh again", path);
    return std::nullopt;
  }
  return std::vector<unsigned char>(data.begin(), data.end());
}

bool CourseMeshFile::Write(const std::string& path, const std::string& key, const std::vector<unsigned char>& data) {
  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, kFormatVersion);
  Put(bytes, static_cast<std::uint64_t>(key.size()));
  bytes += key;
  Put(bytes, static_cast<std::uint64_t>(data.size()));
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  // The hash is computed before `Put` appends it, so it covers everything but itself.
  Put(bytes, Hash(bytes));

  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  // The process id keeps two processes that write the same course from sharing a temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows in the check that follows.
    out.close();
    if (!out) {
      engine::Log::Warning("course mesh file {} not written", temporary);
      fs::remove(temporary, error);
      return false;
    }
  }
  // The temporary file lies in the same folder, so the rename replaces the old file in one step
  // and a reader does not meet a half-written one.
  fs::rename(temporary, path, error);
  if (error) {
    engine::Log::Warning("course mesh file {} not written: {}", path, error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}
