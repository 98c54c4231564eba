/*
 * Plays a small generated movie through the video player and checks pictures, events and timing
 * against the frames stepped. MakePlayer builds a configured player whose events are written, in
 * order, to events_, and Colour tells from one pixel which half of the clip is showing. The first
 * step after Play prepares the source and shows the first picture; playing time runs from the step
 * after it, 60 steps to the second. Further tests cover looping, unplayable sources, deactivation
 * and pausing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/VideoPlayer.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// 64 x 48 at 10 pictures per second for 1 s: five red pictures, then five blue ones (scripts/make-test-clips).
const std::string kRedBlue = std::string(LEAPRUN_TEST_CLIPS) + "/red-blue.mp4";

// Reads the middle of the 64 x 48 picture. The wide limits allow for colours shifted by video
// compression, and '?' makes a mixed or unexpected colour fail either comparison.
char Colour(const VideoPlayer& player) {
  const Color32 c = player.GetTexture()->GetPixel(32, 24);
  if (c.r > 200 && c.g < 60 && c.b < 60) return 'R';
  if (c.b > 200 && c.r < 60 && c.g < 60) return 'B';
  return '?';
}

class VideoPlayerTest : public testing_support::EngineFixture {
 protected:
  VideoPlayerTest() {
    folder_ = Platform().PersistentDataPath();  // a fresh folder, removed with the fixture
    std::ofstream(folder_ / "notes.mp4") << "not a movie";
  }

  VideoPlayer* MakePlayer(const std::string& path) {
    GameObject* object = GameObject::Create("Video");
    // Inactive during setup, so the source and the handlers are in place before the player wakes;
    // with play on awake off, playing begins when the test calls Play.
    object->SetActive(false);
    VideoPlayer* player = object->AddComponent<VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetUrl(path);
    player->prepareCompleted.Subscribe([this](VideoPlayer&) { events_.push_back("prepared"); });
    player->started.Subscribe([this](VideoPlayer&) { events_.push_back("started"); });
    player->loopPointReached.Subscribe([this](VideoPlayer&) { events_.push_back("end"); });
    player->errorReceived.Subscribe([this](VideoPlayer&, const std::string& message) {
      events_.push_back("error");
      lastError_ = message;
    });
    object->SetActive(true);
    return player;
  }

  std::filesystem::path folder_;
  std::vector<std::string> events_;
  std::string lastError_;
};

TEST_F(VideoPlayerTest, DecodesTheClipIntoItsTextureAlongThePlayingTimeAndReportsTheEnd) {
  VideoPlayer* player = MakePlayer(kRedBlue);
  EXPECT_EQ(player->GetTexture(), nullptr);
  player->Play();
  EXPECT_FALSE(player->IsPrepared());  // preparing is reported later, like an asynchronous player
  Step(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "started"}));
  ASSERT_NE(player->GetTexture(), nullptr);
  EXPECT_EQ(player->GetTexture()->Width(), 64);
  EXPECT_EQ(player->GetTexture()->Height(), 48);
  EXPECT_EQ(player->Width(), 64);
  EXPECT_DOUBLE_EQ(player->FrameRate(), 10.0);
  EXPECT_NEAR(player->Length(), 1.0, 1e-6);
  EXPECT_EQ(Colour(*player), 'R');  // the first picture is there as soon as the source is prepared
  EXPECT_EQ(player->PicturesDecoded(), 1);

  Step(27);  // 0.45 s: the fifth picture, still red
  EXPECT_EQ(Colour(*player), 'R');
  EXPECT_EQ(player->PicturesDecoded(), 5);
  // 33 frames of play: the sixth picture, the first blue one, began at 0.5 s.
  Step(6);  // 0.55 s
  EXPECT_EQ(Colour(*player), 'B');
  EXPECT_EQ(player->PicturesDecoded(), 6);
  Step(26);  // 59 frames of play
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(events_.size(), 2u);
  Step(1);  // 60 frames: 1 s
  EXPECT_EQ(events_.back(), "end");
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->PicturesDecoded(), 10);
  EXPECT_EQ(Colour(*player), 'B');

  events_.clear();
  player->Play();  // a finished clip starts over
  Step(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "started"}));
  EXPECT_EQ(Colour(*player), 'R');
}

TEST_F(VideoPlayerTest, ALoopingPlayerReportsEachEndAndStartsOverFromTheFirstPicture) {
  VideoPlayer* player = MakePlayer(kRedBlue);
  player->SetLooping(true);
  player->Play();
  // One step to prepare, then 60 for a full pass. The count of decoded pictures is back at 1
  // because the clip starts over.
  Step(1 + 60);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "started", "end"}));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(Colour(*player), 'R');
  EXPECT_EQ(player->PicturesDecoded(), 1);
  // The second pass ends after 60 frames; the other 33 take the third to 0.55 s, among the blue
  // pictures.
  Step(60 + 33);
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "end"), 2);
  EXPECT_EQ(Colour(*player), 'B');
  EXPECT_NEAR(player->Time(), 0.55, 1e-3);
}

TEST_F(VideoPlayerTest, SourcesThatCannotBePlayedReportAnErrorNamingThem) {
  // Half of a real clip makes a file that begins like a movie but is cut short, unlike notes.mp4,
  // which is plain text.
  std::ifstream in(kRedBlue, std::ios::binary);
  const std::string clip{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::ofstream(folder_ / "cut.mp4", std::ios::binary) << clip.substr(0, clip.size() / 2);
  for (const char* file : {"missing.mp4", "notes.mp4", "cut.mp4"}) {
    events_.clear();
    VideoPlayer* player = MakePlayer((folder_ / file).string());
    player->Play();
    Step(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"error"})) << file;
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NE(lastError_.find(file), std::string::npos) << lastError_;
    Step(5);
    EXPECT_EQ(events_.size(), 1u) << "an error is reported once";
  }
}

TEST_F(VideoPlayerTest, DeactivationStopsAndPlayOnAwakeRestarts) {
  VideoPlayer* player = MakePlayer(kRedBlue);
  // Set after activation, so it first matters when the object is switched on again below; the Play
  // here is what starts this run.
  player->SetPlayOnAwake(true);
  player->Play();
  // One step prepares and 39 play, which is 0.65 s and past the change to blue, so red after the
  // restart shows that it began anew.
  Step(40);
  EXPECT_EQ(Colour(*player), 'B');
  player->GetGameObject()->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Time(), 0.0);
  player->GetGameObject()->SetActive(true);
  Step(1);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(Colour(*player), 'R');
  player->Pause();
  Step(10);
  EXPECT_TRUE(player->IsPaused());
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
}

}  // namespace
}  // namespace engine
