/*
 * Hashes the cache folder's video files and single strings with SHA-1, and checks and normalises
 * hash text. ReadCachedVideoFiles lists the folder and passes each regular file to
 * GetSHA1Checksum, which feeds it in blocks to the same hashing class that Sha1Hex uses. Digests
 * come out in upper case, so a hash from elsewhere has to go through ToUpper before it is compared
 * with one.
 */
#include "services/recommended/FilesUtility.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/diagnostics/Log.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace {

struct DigestDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Serves one digest per object: HexDigest finishes the context, so no Add may follow it.
class Sha1 {
 public:
  Sha1() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha1(), nullptr) != 1)
      throw std::runtime_error("SHA-1 is not available");
  }
  void Add(const void* data, std::size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
  std::string HexDigest() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &size);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Each byte gives two digits, high half first: 0xA7 becomes "A7", and the 20 bytes of SHA-1
    // become 40 characters.
    for (unsigned int i = 0; i < size; ++i) {
      text += digits[digest[i] >> 4];
      text += digits[digest[i] & 0x0F];
    }
    return text;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, DigestDeleter> context_;
};

}  // namespace

std::vector<FileInfo> FilesUtility::ReadCachedVideoFiles(const std::string& cachePath) {
  std::vector<FileInfo> files;
  std::error_code error;
  std::filesystem::directory_iterator entries(cachePath, error);
  if (error) return files;
  for (const std::filesystem::directory_entry& entry : entries) {
    // The error-code overload returns false when the file's status cannot be read, so such an
    // entry is passed over instead of ending the listing.
    if (!entry.is_regular_file(error)) continue;
    const std::string path = entry.path().string();
    try {
      files.emplace_back(GetSHA1Checksum(path), path);
    } catch (const std::runtime_error& failure) {
      engine::Log::Warning("The video cache skips a file: {}", failure.what());
    }
  }
  return files;
}

std::string FilesUtility::GetSHA1Checksum(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  Sha1 sha1;
  std::array<char, 64 * 1024> buffer{};
  // The last, short read sets the stream's end and fail flags but still delivers bytes, so gcount
  // decides what is hashed. A file of 150,000 bytes is added as 65,536, 65,536 and 18,928.
  while (in) {
    in.read(buffer.data(), buffer.size());
    if (in.gcount() > 0) sha1.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end also sets the fail flag, so only bad() tells a real read error from a normal
  // end.
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return sha1.HexDigest();
}

std::string FilesUtility::Sha1Hex(std::string_view bytes) {
  Sha1 sha1;
  sha1.Add(bytes.data(), bytes.size());
  return sha1.HexDigest();
}

bool FilesUtility::IsVideoHash(std::string_view text) {
  // The ranges are compared directly, so the result does not depend on the locale; the length test
  // refuses empty text, for which all_of alone would be true.
  return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string FilesUtility::ToUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
