/*
 * Tests a block that advertises other games, from its small parts up to the finished banner. A
 * game request to a loopback server returns a list of adverts, the repository fetches their logos
 * and finds or downloads their videos by SHA-1, and the banner then rotates through them on a
 * canvas. The dispatcher, the request client and the environment settings are process-wide, so the
 * fixture sets them up and clears them around each test. Network replies arrive only while frames
 * are pumped, so tests wait on a condition rather than on a call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Error.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "services/recommended/FilesUtility.h"
#include "services/recommended/GameDataRepository.h"
#include "services/recommended/RecommendedGameView.h"
#include "services/recommended/RecommendedGamesService.h"
#include "services/recommended/RequestProcessor.h"
#include "services/recommended/RequestsHandler.h"
#include "services/recommended/VideoService.h"
#include "support/CanvasFixture.h"
#include "support/LoopbackServer.h"

namespace {

using namespace Plugins::RecommendedGamesBlock::Scripts;
using PromiseError = Corvane::Core::Error;

constexpr const char* kApiKey = "0123456789abcdef0123456789abcdef";

// Binary mode keeps the bytes exact, which the checksums depend on. A file that cannot be opened
// reads as an empty string, not as an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 64 x 48, 1 s at 10 pictures per second (scripts/make-test-clips).
const std::string& Clip() {
  static const std::string bytes = ReadAll(std::string(LEAPRUN_TEST_CLIPS) + "/red-blue.mp4");
  return bytes;
}

// Touches ASCII letters only, so the result does not depend on the locale: "A99D" becomes "a99d".
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

/// A loopback cross-promotion service and the block's settings pointing at it; the persistent-data folder is the
/// video cache.
class RecommendedGamesTest : public testing_support::CanvasFixture {
 protected:
  // Resets come first, because an earlier test may have left a dispatcher or client behind. The
  // server member is already built when this body runs, so its address can go into the environment
  // before any test reads the settings.
  RecommendedGamesTest() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    RequestProcessor::ResetForTests();
    ::setenv("LEAPRUN_RECOMMENDED_GAMES_URI", server.Url("/").c_str(), 1);
    ::setenv("LEAPRUN_RECOMMENDED_GAMES_API_KEY", kApiKey, 1);
    Platform().SetIdentifier("com.example.app");
    cache = Platform().PersistentDataPath();
    server.Serve("/logo.png", 200, LogoPng(), "image/png");
  }
  // The server member is destroyed after this body, so the client is reset while the server it
  // talks to still exists.
  ~RecommendedGamesTest() override {
    RequestProcessor::ResetForTests();
    ::unsetenv("LEAPRUN_RECOMMENDED_GAMES_URI");
    ::unsetenv("LEAPRUN_RECOMMENDED_GAMES_API_KEY");
    Corvane::Core::Dispatcher::ResetForTests();
  }

  static std::string LogoPng() { return ReadAll(std::string(LEAPRUN_TEST_CLIPS) + "/logo.png"); }

  /// Advances frames (each polls the transfers through the block's update or directly) until `done` holds.
  template <class Done>
  bool Pump(Done done) {
    // The limit is real time, not frames, because replies come over a socket and not from the
    // simulated clock. A condition that already holds returns without advancing a frame, and a
    // timeout returns false for the caller to assert.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RequestProcessor::Update();
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static GameModel Advert(int id, const std::string& title, const std::string& video, const std::string& hash) {
    GameModel advert;
    advert.ID = id;
    advert.Title = title;
    advert.Description = title + " is fun";
    advert.GooglePlayUrl = "https://play.example.com/store/apps/details?id=" + title;
    advert.Image = "";  // set by the caller once the server is known
    advert.Video = video;
    advert.VideoHash = hash;
    return advert;
  }

  /// Runs a fill of `adverts` to its end; the error message, or empty on success.
  std::string Fill(GameDataRepository& repository, std::vector<GameModel> adverts) {
    GameData game;
    for (GameModel& advert : adverts) advert.Image = server.Url("/logo.png");
    game.Adverts = std::move(adverts);
    // Either outcome sets this flag, so a rejection ends the wait at once and does not run into
    // Pump's time limit.
    bool settled = false;
    std::string failure;
    auto promise = repository.Setup(std::move(game));
    promise->Done([&] { settled = true; });
    promise->Catch([&](const PromiseError& error) {
      settled = true;
      failure = Corvane::Core::ErrorMessage(error);
      // Callers read an empty string as success, so a rejection without a message needs a text of
      // its own.
      if (failure.empty()) failure = "rejected";
    });
    EXPECT_TRUE(Pump([&] { return settled; }));
    return failure;
  }

  testing_support::LoopbackServer server;
  std::filesystem::path cache;
};

TEST_F(RecommendedGamesTest, RequestAddressesAreBuiltFromTheBaseSuffixParametersAndQuery) {
  RequestProcessor::InitializeClient("https://promo.example.com/api/v1/");
  EXPECT_EQ(RequestProcessor::FormingUrlParametersString({"x", "y"}), "/x/y");
  EXPECT_EQ(RequestProcessor::FormingUrlParametersString({}), "");
  EXPECT_EQ(RequestProcessor::FormingQueryString({{"a", "1"}, {"b", "2"}}), "?a=1&b=2");
  EXPECT_EQ(RequestProcessor::FormingQueryString({}), "");
  // The parts join without doubled slashes: the base ends in one, "games" has none, and the
  // parameters bring their own leading slash, giving "games" + "/com.example.app" + "?a=1".
  EXPECT_EQ(RequestProcessor::FormingRequestUri("games", {"com.example.app"}, {{"a", "1"}}),
            "https://promo.example.com/api/v1/games/com.example.app?a=1");
  RequestProcessor::InitializeClient("");  // an empty address changes nothing
  EXPECT_EQ(RequestProcessor::BaseAddress(), "https://promo.example.com/api/v1/");
  // This address comes from the environment setting made by the fixture, so the client's base
  // address set above has no effect on it.
  EXPECT_EQ(RecommendedGamesService::ApiUrl(), server.Url("/") + "api/v1/");
}

TEST_F(RecommendedGamesTest, TheGameRequestCarriesTheApiKeyAndTakesAnyReplyBody) {
  server.Serve("/api/v1/games/com.example.app", 404, R"({"Success":false})", "application/json");
  RequestProcessor::InitializeClient(RecommendedGamesService::ApiUrl());
  std::string body;
  RequestsHandler::GetGameInfo("com.example.app")->Done([&](const std::string& text) { body = text; });
  // The served body is not empty, so a filled string is proof that the reply has arrived.
  ASSERT_TRUE(Pump([&] { return !body.empty(); }));
  EXPECT_EQ(body, R"({"Success":false})");  // an error status still gives its body
  // The whole map is compared, so an additional or repeated header in the server's record fails
  // the test too.
  EXPECT_EQ(server.LastHeaders("/api/v1/games/com.example.app"),
            (std::multimap<std::string, std::string>{{"Accept", "application/json"}, {"Api-Key", kApiKey}}));
}

TEST_F(RecommendedGamesTest, ChecksumsAreUpperCaseSha1AndOnlyPlainHashesNameFiles) {
  EXPECT_EQ(FilesUtility::Sha1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(FilesUtility::Sha1Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  std::ofstream(cache / "abc.txt", std::ios::binary) << "abc";
  EXPECT_EQ(FilesUtility::GetSHA1Checksum((cache / "abc.txt").string()), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_THROW(FilesUtility::GetSHA1Checksum((cache / "missing").string()), std::runtime_error);

  struct Case {
    std::string text;
    bool accepted;
  };
  // An accepted hash becomes part of a file name in the cache, so the check must refuse anything
  // that could form a path. Exactly 40 hexadecimal digits pass, in either case; 39 and 41 do not.
  // The last entry has the right length and fails on its slash alone.
  const std::vector<Case> cases = {
      {"A9993E364706816ABA3E25717850C26C9CD0D89D", true},
      {"a9993e364706816aba3e25717850c26c9cd0d89d", true},
      {"../x", false},
      {"A9993E364706816ABA3E25717850C26C9CD0D89", false},
      {"", false},
      {"A9993E364706816ABA3E25717850C26C9CD0D89DA", false},
      {"../../../../../../../../../../../../etc/pw", false},
      {"A9993E364706816ABA3E25717850C26C9CD0D8/D", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesUtility::IsVideoHash(c.text), c.accepted) << c.text;
}

TEST_F(RecommendedGamesTest, CachedVideosAreFoundByContentAndMissingOnesAreDownloadedVerifiedAndKept) {
  // A cached copy under an unrelated name: found by its checksum, also for a lower-case hash.
  std::ofstream(cache / "old-name.bin", std::ios::binary) << Clip();
  // Sha1Hex gives upper case, so lowering this hash makes the cache lookup prove that it ignores
  // case.
  const std::string clipHash = Lower(FilesUtility::Sha1Hex(Clip()));
  const std::string other = "another video, downloaded";
  const std::string otherHash = FilesUtility::Sha1Hex(other);
  // The cached clip is served as well, so a needless download would succeed unnoticed. The request
  // count of 0 below is what rules it out.
  server.Serve("/video/cached.mp4", 200, Clip(), "video/mp4");
  server.Serve("/video/other.mp4", 200, other, "video/mp4");

  auto repository = std::make_shared<GameDataRepository>();
  EXPECT_EQ(Fill(*repository, {Advert(1, "A", server.Url("/video/cached.mp4"), clipHash),
                               Advert(2, "B", server.Url("/video/other.mp4"), otherHash)}),
            "");
  const auto& adverts = repository->Adverts();
  // The cached file is used where it lies and keeps its name, while a downloaded one is named
  // after its hash.
  EXPECT_EQ(adverts[0].VideoPath, (cache / "old-name.bin").string());
  EXPECT_EQ(server.RequestCount("/video/cached.mp4"), 0);
  EXPECT_EQ(adverts[1].VideoPath, (cache / (otherHash + ".mp4")).string());
  EXPECT_EQ(ReadAll(adverts[1].VideoPath), other);
  // Checks that the temporary name of the download is gone once the verified file is in place.
  EXPECT_FALSE(std::filesystem::exists(adverts[1].VideoPath + ".download"));
  ASSERT_NE(adverts[0].Logo, nullptr);
  EXPECT_EQ(adverts[0].Logo->GetTexture()->Width(), 4);
  // Both adverts share one logo address, and the two requests show that a logo is fetched per
  // advert, not once per address.
  EXPECT_EQ(server.RequestCount("/logo.png"), 2);  // logos are fetched at every fill

  // The next fill finds the downloaded video in the cache.
  EXPECT_EQ(Fill(*repository, {Advert(2, "B", server.Url("/video/other.mp4"), otherHash)}), "");
  EXPECT_EQ(server.RequestCount("/video/other.mp4"), 1);
}

TEST_F(RecommendedGamesTest, BadHashesAndBadDownloadsFailTheFillAndLeaveNothingInTheCache) {
  server.Serve("/video/tampered.mp4", 200, "not the promised bytes", "video/mp4");
  server.Serve("/video/gone.mp4", 404, "", "text/plain");
  // Two files with the same content give two matches for one checksum, which the fill refuses
  // instead of picking one.
  std::ofstream(cache / "one.bin", std::ios::binary) << "twin";
  std::ofstream(cache / "two.bin", std::ios::binary) << "twin";
  // Well formed, but neither a cached file nor a served body has this checksum, so the cases using
  // it get past the hash check and the cache lookup.
  const std::string promised = FilesUtility::Sha1Hex("the promised bytes");

  struct Case {
    const char* name;
    GameModel advert;
    const char* failure;
  };
  // Each case stops at a different step: the form of the hash, the downloaded content, the reply
  // status and the cache lookup. The twins point at an address that answers 404, so getting
  // "Several" instead shows that the lookup fails before any download.
  const std::vector<Case> cases = {
      {"path in the hash", Advert(1, "A", server.Url("/video/tampered.mp4"), "../x"), "40 hexadecimal digits"},
      {"content differs", Advert(2, "B", server.Url("/video/tampered.mp4"), promised), "does not match its hash"},
      {"download fails", Advert(3, "C", server.Url("/video/gone.mp4"), promised), "404"},
      {"two cached twins", Advert(4, "D", server.Url("/video/gone.mp4"), FilesUtility::Sha1Hex("twin")), "Several"},
  };
  for (const Case& c : cases) {
    GameDataRepository repository;
    const std::string failure = Fill(repository, {c.advert});
    EXPECT_NE(failure.find(c.failure), std::string::npos) << c.name << ": " << failure;
  }
  // The first two cases share this address, and only the second has a hash good enough to reach
  // it.
  EXPECT_EQ(server.RequestCount("/video/tampered.mp4"), 1) << "a refused hash downloads nothing";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(cache)) files.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"one.bin", "two.bin"})) << "nothing partial or mismatched is kept";
  // With the hash "../x", a file named hash + ".mp4" would land beside the cache folder, where the
  // listing above does not look.
  EXPECT_FALSE(std::filesystem::exists(cache.parent_path() / "x.mp4"));
}

/// The block as the main menu holds it: the service with its banner, whose video child plays into a raw image.
class RecommendedGamesBlockTest : public RecommendedGamesTest {
 protected:
  // Builds the block under an inactive root and activates it last, so that its components find
  // every field already set when they start. Each call points the fixture's view, player, image
  // and block at the newest block.
  RecommendedGamesService* MakeBlock(bool showOnStart = true) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* root = MakeNode("Block", canvas, {900, 400});
    root->SetActive(false);
    engine::GameObject* viewObject = MakeNode("View", root, {900, 400});
    view = viewObject->AddComponent<RecommendedGameView>();
    view->name = MakeNode("Name", viewObject)->AddComponent<engine::Text>();
    view->description = MakeNode("Description", viewObject)->AddComponent<engine::Text>();
    view->logo = MakeNode("Logo", viewObject)->AddComponent<engine::Image>();
    engine::GameObject* videoObject = MakeNode("Video", viewObject, {640, 360});
    player = videoObject->AddComponent<engine::VideoPlayer>();
    player->SetPlayOnAwake(false);
    image = videoObject->AddComponent<engine::RawImage>();
    VideoService* video = videoObject->AddComponent<VideoService>();
    video->videoPlayer = player;
    video->targetImage = image;
    view->videoService = video;
    block = root->AddComponent<RecommendedGamesService>();
    block->gameView = view;
    // Shared with the fixture, so a test can change an advert after loading and the block sees the
    // change.
    block->gameRepository = repository;
    block->ShowBannerOnStart = showOnStart;
    root->SetActive(true);
    return block;
  }

  // All adverts share one video address and one hash, so a single cached clip is enough for the
  // whole list. Titles go into the JSON unescaped and must not contain quotes or backslashes.
  void ServeGame(const std::vector<std::string>& titles, const std::string& hash) {
    std::string adverts;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      // The comma goes before every entry but the first, and IDs count from 1: titles A and B give
      // IDs 1 and 2 with one comma between them.
      adverts += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i + 1) + R"(,"Title":")" + titles[i] +
                 R"(","Description":"d","GooglePlayUrl":"https://play.example.com/)" + titles[i] + R"(","Image":")" +
                 server.Url("/logo.png") + R"(","Video":")" + server.Url("/video.mp4") + R"(","VideoHash":")" + hash +
                 R"("})";
    }
    server.Serve("/api/v1/games/com.example.app", 200,
                 R"({"Success":true,"Errors":[],"Game":{"ID":7,"Title":"Leaprun","Adverts":[)" + adverts + "]}}",
                 "application/json");
  }

  // Gives the title on screen, or "-" when the view or any of its parents is inactive, so one
  // string tells both whether the banner shows and what it shows.
  std::string Shown() const {
    return view->GetGameObject()->ActiveInHierarchy() ? std::string(view->name->GetText()) : std::string("-");
  }

  std::shared_ptr<GameDataRepository> repository = std::make_shared<GameDataRepository>();
  RecommendedGamesService* block = nullptr;
  RecommendedGameView* view = nullptr;
  engine::VideoPlayer* player = nullptr;
  engine::RawImage* image = nullptr;
};

TEST_F(RecommendedGamesBlockTest, AdvertsRotateBCAOnEachVideoEndWhileTheClipPlaysIntoTheRawImage) {
  std::ofstream(cache / "cached.mp4", std::ios::binary) << Clip();
  ServeGame({"A", "B", "C"}, FilesUtility::Sha1Hex(Clip()));
  MakeBlock();
  Step(1);  // the first run hides the banner and starts the load
  EXPECT_EQ(Shown(), "-");
  EXPECT_TRUE(block->IsInitialized());
  EXPECT_FALSE(block->IsReady());
  ASSERT_TRUE(Pump([&] { return block->IsReady(); }));
  Step(2);
  // The rotation begins with the second advert of the list, not the first.
  EXPECT_EQ(Shown(), "B");
  ASSERT_NE(image->GetTexture(), nullptr);
  EXPECT_EQ(image->GetTexture(), player->GetTexture());
  EXPECT_EQ(image->GetTexture()->Width(), 64);
  EXPECT_TRUE(player->IsPlaying());

  std::string order = "B";
  // The clip lasts one second, about 60 frames. Three changes complete the order, so 240 frames
  // leave room for about one more play, and the loop still ends if the rotation stalls.
  for (int frame = 0; frame < 4 * 60 && order.size() < 4; ++frame) {
    Step(1);
    const std::string shown = Shown();
    // Frames with a hidden banner are skipped, and a title is added only when it differs from the
    // last one. Comparing the last character is enough because the titles have one letter: B, B,
    // -, C gives "BC".
    if (shown != "-" && shown.back() != order.back()) order += shown;
  }
  EXPECT_EQ(order, "BCAB");
  EXPECT_EQ(server.RequestCount("/video.mp4"), 0);

  block->Hide();
  EXPECT_EQ(Shown(), "-");
  // Hiding and showing again returns to the same advert; only the end of a video moves the
  // rotation on.
  block->Show();
  EXPECT_EQ(Shown(), "B");
}

TEST_F(RecommendedGamesBlockTest, WithoutShowOnStartTheBannerWaitsForTheMenusNextShow) {
  std::ofstream(cache / "cached.mp4", std::ios::binary) << Clip();
  ServeGame({"Only"}, FilesUtility::Sha1Hex(Clip()));
  MakeBlock(false);
  // A Show during loading is not remembered: the banner is still hidden once the block is ready,
  // and it takes another call to bring it up.
  block->Show();  // still loading: nothing
  ASSERT_TRUE(Pump([&] { return block->IsReady(); }));
  Step(2);
  EXPECT_EQ(Shown(), "-");
  block->Show();
  Step(2);
  EXPECT_EQ(Shown(), "Only");
  // 61 frames outlast the one-second clip, so the single advert has to follow itself here.
  Step(61);  // one advert: its video starts again when it ends
  EXPECT_EQ(Shown(), "Only");
  Step(2);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(RecommendedGamesBlockTest, RepliesWithNothingToShowAreLoggedAndTheBannerNeverShows) {
  struct Case {
    const char* name;
    std::string body;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"empty list", R"({"Success":true,"Game":{"Adverts":[]}})", "Adverts list is empty for this game!"},
      {"service error", R"({"Success":false,"Errors":[{"Key":"game","Messages":["Unknown game"]}]})", "Unknown game"},
      {"no message", R"({"Success":false})", "without a message"},
      {"html page", "<html>404</html>", "does not read"},
      {"no address set", "", "has no address set"},
  };
  // Each case under a root of its own on the one server (the client is process-wide, its address set once).
  auto root = [](std::size_t i) { return "/case" + std::to_string(i) + "/"; };
  // Every reply has status 404, so the messages expected from the service must be read from the
  // body whatever the status.
  for (std::size_t i = 0; i < cases.size(); ++i)
    server.Serve(root(i) + "api/v1/games/com.example.app", 404, cases[i].body, "application/json");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Without this reset the client would keep the address of the previous case and ask under the
    // wrong root.
    RequestProcessor::ResetForTests();
    // An empty body marks the case without an address.
    if (c.body.empty())
      ::unsetenv("LEAPRUN_RECOMMENDED_GAMES_URI");  // the shipped settings have no address
    else
      ::setenv("LEAPRUN_RECOMMENDED_GAMES_URI", server.Url(root(i)).c_str(), 1);
    // Clears the messages of earlier cases, so that the wait below can end only on one logged from
    // here on.
    Logs().Clear();
    MakeBlock();
    // The block never becomes ready in these cases, so the log message is the sign that loading
    // has ended.
    ASSERT_TRUE(Pump([&] { return Logs().Contains(c.logged); })) << c.name;
    Step(2);
    block->Show();
    EXPECT_FALSE(block->IsReady()) << c.name;
    EXPECT_EQ(Shown(), "-") << c.name;
    // Switches the old block off before the next case builds its own in the same test.
    block->GetGameObject()->SetActive(false);
  }
}

TEST_F(RecommendedGamesBlockTest, ATapOpensOnlyAnHttpsStoreLinkOnceLoaded) {
  std::ofstream(cache / "cached.mp4", std::ios::binary) << Clip();
  ServeGame({"A", "B"}, FilesUtility::Sha1Hex(Clip()));
  MakeBlock();
  block->OpenStorePage();  // before the adverts are loaded
  EXPECT_TRUE(Platform().OpenedUrls().empty());
  ASSERT_TRUE(Pump([&] { return block->IsReady(); }));
  block->OpenStorePage();
  EXPECT_EQ(Platform().OpenedUrls(), (std::vector<std::string>{"https://play.example.com/B"}));

  struct Case {
    const char* link;
    bool opened;
  };
  // The scheme is compared without regard to case, so "HTTPS:" opens, while plain http, file and
  // empty links open nothing.
  for (const Case& c : {Case{"", false}, Case{"http://play.example.com/B", false}, Case{"file:///etc/passwd", false},
                        Case{"HTTPS://play.example.com/C", true}}) {
    const std::size_t before = Platform().OpenedUrls().size();
    // Index 1 is advert B, the one the block opened above. The new link takes effect without a
    // reload, so it is read at the moment of the tap.
    repository->Adverts()[1].GooglePlayUrl = c.link;
    block->OpenStorePage();
    EXPECT_EQ(Platform().OpenedUrls().size() - before, c.opened ? 1u : 0u) << c.link;
  }
}

TEST_F(RecommendedGamesBlockTest, AVideoThatCannotPlayHidesTheBannerUntilTheNextShow) {
  // The checksum matches the content, so the cache lookup accepts the file and the block becomes
  // ready. The fault appears only when the player tries to open it.
  const std::string broken = "cached under its checksum, but no video";
  std::ofstream(cache / "broken.mp4", std::ios::binary) << broken;
  ServeGame({"A"}, FilesUtility::Sha1Hex(broken));
  MakeBlock();
  ASSERT_TRUE(Pump([&] { return block->IsReady(); }));
  Step(3);
  EXPECT_EQ(Shown(), "-");
  EXPECT_TRUE(Logs().Contains("broken.mp4"));
  // The failure does not bar the advert for good: Show brings the banner back at once, and the
  // check runs before another frame can hide it again.
  block->Show();
  EXPECT_EQ(Shown(), "A");
}

}  // namespace
