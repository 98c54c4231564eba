#include "engine/anim/VideoClipInfo.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

struct Box {
  std::uint64_t start = 0;  ///< offset of the box's content
  std::uint64_t end = 0;    ///< offset just past the box
  std::array<char, 4> type{};
};

std::uint64_t ReadBigEndian(std::istream& in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    int c = in.get();
    if (c == std::char_traits<char>::eof()) return 0;
    value = (value << 8) | static_cast<std::uint64_t>(c & 0xff);
  }
  return value;
}

/// Reads the box header at `offset`, inside a parent ending at `limit`; false at the end or on a malformed header.
bool ReadBox(std::istream& in, std::uint64_t offset, std::uint64_t limit, Box& box) {
  if (offset + 8 > limit) return false;
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  std::uint64_t size = ReadBigEndian(in, 4);
  if (!in.read(box.type.data(), 4)) return false;
  std::uint64_t header = 8;
  if (size == 1) {
    size = ReadBigEndian(in, 8);
    header = 16;
  } else if (size == 0) {
    size = limit - offset;  // the box runs to the end of its parent
  }
  if (!in || size < header || size > limit - offset) return false;
  box.start = offset + header;
  box.end = offset + size;
  return true;
}

bool Is(const Box& box, const char* type) {
  return box.type[0] == type[0] && box.type[1] == type[1] && box.type[2] == type[2] && box.type[3] == type[3];
}

/// The first child of type `type` inside [start, end).
bool FindChild(std::istream& in, std::uint64_t start, std::uint64_t end, const char* type, Box& found) {
  Box box;
  for (std::uint64_t offset = start; ReadBox(in, offset, end, box); offset = box.end) {
    if (Is(box, type)) {
      found = box;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<VideoClipInfo> VideoClipInfo::Read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file '" + path + "'";
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  auto fileSize = static_cast<std::uint64_t>(in.tellg());

  Box movie;
  Box header;
  if (!FindChild(in, 0, fileSize, "moov", movie) || !FindChild(in, movie.start, movie.end, "mvhd", header)) {
    error = "'" + path + "' is not a readable MP4 movie";
    return std::nullopt;
  }
  in.clear();
  in.seekg(static_cast<std::streamoff>(header.start));
  std::uint64_t version = ReadBigEndian(in, 1);
  ReadBigEndian(in, 3);                      // flags
  ReadBigEndian(in, version == 1 ? 16 : 8);  // creation and modification times
  std::uint64_t timescale = ReadBigEndian(in, 4);
  std::uint64_t duration = ReadBigEndian(in, version == 1 ? 8 : 4);
  if (!in || timescale == 0) {
    error = "'" + path + "' has a damaged movie header";
    return std::nullopt;
  }

  VideoClipInfo info;
  info.lengthSeconds = static_cast<double>(duration) / static_cast<double>(timescale);
  // The picture size: the first track header with one (its last 8 bytes, 16.16 fixed point).
  Box track;
  for (std::uint64_t offset = movie.start; ReadBox(in, offset, movie.end, track); offset = track.end) {
    Box trackHeader;
    if (!Is(track, "trak") || !FindChild(in, track.start, track.end, "tkhd", trackHeader)) continue;
    if (trackHeader.end - trackHeader.start < 8) continue;
    in.clear();
    in.seekg(static_cast<std::streamoff>(trackHeader.end - 8));
    int width = static_cast<int>(ReadBigEndian(in, 4) >> 16);
    int height = static_cast<int>(ReadBigEndian(in, 4) >> 16);
    if (in && width > 0 && height > 0) {
      info.width = width;
      info.height = height;
      break;
    }
  }
  return info;
}

}  // namespace engine
