/*
 * Holds the current game record and fills its adverts one at a time with a logo and a local video
 * path. Setup stores the record and starts a Fill, which the download callbacks share and so keep
 * alive. For each advert, FillNext fetches the logo, FillVideo looks for the video in the cache or
 * downloads it, StoreVideo checks and files a download, and Advance goes on to the next. The
 * Fill's promise resolves after the last advert, and a failure rejects it and stops the chain. The
 * rotation methods only move or read an index into the same list.
 */
#include "services/recommended/GameDataRepository.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/canvas/Sprite.h"
#include "engine/platform/Application.h"
#include "services/recommended/FilesUtility.h"
#include "services/recommended/RequestsHandler.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace {

using PromiseError = Corvane::Core::Error;
using Corvane::Core::IPromise;
using Corvane::Core::MakeError;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

/// One fill in progress: the adverts are taken one after the other.
struct Fill {
  std::shared_ptr<GameData> game;
  std::string folder;
  // Read once before the first advert; videos stored during the fill are not added.
  std::vector<FileInfo> cached;
  // Index of the advert being filled, moved only by Advance.
  std::size_t next = 0;
  Ref<Promise<>> done;
};

// Declared early because the steps form a circle: FillNext leads to FillVideo, which leads through
// Advance back to FillNext.
void FillNext(const std::shared_ptr<Fill>& fill);

// Ends the fill: the promise is rejected and, as Advance is not called, later adverts stay
// untouched. Those already filled keep their logos and paths.
void Fail(const std::shared_ptr<Fill>& fill, std::string message) { fill->done->Reject(MakeError(std::move(message))); }

void Advance(const std::shared_ptr<Fill>& fill) {
  ++fill->next;
  FillNext(fill);
}

/// Writes the downloaded video beside its final name, checks its checksum there and only then renames it into
/// place, so the cache never holds a partial file or one whose content is not what its name says.
void StoreVideo(const std::shared_ptr<Fill>& fill, GameModel& advert, const std::string& bytes) {
  // The name keeps the letter case the hash came in. That does no harm to later lookups, which
  // compare content checksums and not names.
  const std::filesystem::path final = std::filesystem::path(fill->folder) / (advert.VideoHash + ".mp4");
  std::filesystem::path partial = final;
  // Appends to the file name without a separator, giving "<hash>.mp4.download" in the same folder,
  // so the later rename does not have to cross file systems.
  partial += ".download";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the stream is tested only afterwards; a full
    // disk may show up no earlier than here.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return Fail(fill,
                  "The video of game " + std::to_string(advert.ID) + " could not be written to " + partial.string());
    }
  }
  std::string checksum;
  try {
    // Hashes the file as read back from disk, not the bytes in memory, so a faulty write is
    // noticed too.
    checksum = FilesUtility::GetSHA1Checksum(partial.string());
  } catch (const std::runtime_error&) {
    checksum.clear();  // unreadable: it cannot match
  }
  std::error_code error;
  if (checksum != FilesUtility::ToUpper(advert.VideoHash)) {
    std::filesystem::remove(partial, error);
    return Fail(fill, "The video of game " + std::to_string(advert.ID) +
                          " does not match its hash and was discarded: " + advert.Video);
  }
  std::filesystem::rename(partial, final, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return Fail(fill, "The video of game " + std::to_string(advert.ID) + " could not be stored as " + final.string());
  }
  // Set only after the rename succeeded, so the advert does not point to a file that is not in
  // place.
  advert.VideoPath = final.string();
  Advance(fill);
}

void FillVideo(const std::shared_ptr<Fill>& fill, GameModel& advert) {
  // The hash names a file of the cache, so only a plain checksum may: "../x" or "a/b" never reaches a path.
  if (!FilesUtility::IsVideoHash(advert.VideoHash))
    return Fail(fill, "Game " + std::to_string(advert.ID) + " has a video hash that is not 40 hexadecimal digits");
  const std::string wanted = FilesUtility::ToUpper(advert.VideoHash);
  const FileInfo* match = nullptr;
  // The search goes on after a match because a second file with the same checksum has to be
  // noticed and rejects the fill.
  for (const FileInfo& file : fill->cached) {
    if (file.CheckSum != wanted) continue;
    if (match) return Fail(fill, "Several cached files hold the video of game " + std::to_string(advert.ID));
    match = &file;
  }
  advert.VideoPath = match ? match->FullPath : std::string();
  if (!advert.VideoPath.empty()) return Advance(fill);

  Ref<IPromise<std::string>> download = RequestsHandler::DownloadingVideo(advert.Video);
  // The callback keeps the index and looks the advert up again through the shared fill, which owns
  // the record for as long as the download runs.
  const std::size_t index = fill->next;
  download->Done([fill, index](const std::string& bytes) { StoreVideo(fill, fill->game->Adverts[index], bytes); });
  download->Catch([fill](const PromiseError& error) { fill->done->Reject(error); });
}

void FillNext(const std::shared_ptr<Fill>& fill) {
  // Also covers a record without adverts, which resolves at once.
  if (fill->next >= fill->game->Adverts.size()) {
    fill->done->Resolve();
    return;
  }
  const std::size_t index = fill->next;
  Ref<IPromise<std::shared_ptr<engine::Sprite>>> logo =
      RequestsHandler::DownloadingLogo(fill->game->Adverts[index].Image);
  logo->Done([fill, index](const std::shared_ptr<engine::Sprite>& sprite) {
    GameModel& advert = fill->game->Adverts[index];
    advert.Logo = sprite;
    FillVideo(fill, advert);
  });
  logo->Catch([fill](const PromiseError& error) { fill->done->Reject(error); });
}

}  // namespace

std::string GameDataRepository::CachePath() { return engine::Application::PersistentDataPath(); }

// The new record replaces the old one at once, so its adverts can be read before their logos and
// videos are there. A fill still running for an earlier record holds its own pointer and goes on
// writing to that one. The rotation index is kept.
Ref<IPromise<>> GameDataRepository::Setup(GameData gameData) {
  game = std::make_shared<GameData>(std::move(gameData));
  return FillingData(game);
}

Ref<IPromise<>> GameDataRepository::FillingData(std::shared_ptr<GameData> game) {
  auto fill = std::make_shared<Fill>();
  fill->game = std::move(game);
  fill->folder = CachePath();
  // Hashes every file of the folder before the first download starts, so this call takes longer as
  // the cache grows.
  fill->cached = FilesUtility::ReadCachedVideoFiles(fill->folder);
  fill->done = Promise<>::Create();
  Ref<IPromise<>> done = fill->done;
  FillNext(fill);
  return done;
}

const GameModel* GameDataRepository::CurrentAdvert() const {
  if (game->Adverts.empty()) return nullptr;
  // The remainder keeps an index left from a longer list in range: position 4 with 3 adverts reads
  // advert 1.
  return &game->Adverts[static_cast<std::size_t>(indexAdvert) % game->Adverts.size()];
}

const GameModel* GameDataRepository::NextAdvert() {
  if (game->Adverts.empty()) return nullptr;
  // With 3 adverts, position 2 goes to (2 + 1) % 3 = 0; a single advert stays at 0.
  indexAdvert = static_cast<int>((static_cast<std::size_t>(indexAdvert) + 1) % game->Adverts.size());
  return CurrentAdvert();
}

const GameModel* GameDataRepository::Reset() {
  indexAdvert = 0;
  return CurrentAdvert();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
