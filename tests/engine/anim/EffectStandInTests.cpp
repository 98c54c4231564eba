#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  ParticleSystem* MakeEffect(float duration, bool loop, float lifetime, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create("Effect", parent);
    object->SetActive(false);
    ParticleSystem* effect = object->AddComponent<ParticleSystem>();
    effect->SetDuration(duration);
    effect->SetLoop(loop);
    effect->SetStartLifetime(lifetime);
    object->SetActive(true);
    return effect;
  }
};

TEST_F(ParticleSystemTest, AOneShotEmitsForItsDurationAndLivesOnWhileParticlesRemain) {
  ParticleSystem* effect = MakeEffect(1.0f, false, 0.5f);
  EXPECT_TRUE(effect->IsPlaying());  // played on activation
  Step(30);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_NEAR(effect->Time(), 0.5f, 1e-4f);
  Step(30);
  EXPECT_FALSE(effect->IsEmitting());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(effect->IsAlive());
  Step(30);
  EXPECT_TRUE(effect->IsStopped());
  EXPECT_FALSE(effect->IsAlive());
  effect->Play();  // a finished effect plays again from the start
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_FLOAT_EQ(effect->Time(), 0.0f);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieOutUnlessCleared) {
  ParticleSystem* looping = MakeEffect(1.0f, true, 0.25f);
  Step(100);
  EXPECT_TRUE(looping->IsPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_TRUE(looping->IsStopped());
  EXPECT_TRUE(looping->IsAlive());
  Step(14);
  EXPECT_TRUE(looping->IsAlive());
  Step(1);
  EXPECT_FALSE(looping->IsAlive());

  looping->Play();
  Step(10);
  looping->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(looping->IsAlive());

  looping->Play();
  Step(10);
  looping->Pause();
  Step(30);
  EXPECT_TRUE(looping->IsPaused());
  EXPECT_NEAR(looping->Time(), 10.0f / 60.0f, 1e-4f);
  looping->Play();
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(ParticleSystemTest, ChildrenFollowTheirParentAndDeactivationClears) {
  ParticleSystem* parent = MakeEffect(1.0f, false, 0.0f);
  ParticleSystem* child = MakeEffect(2.0f, false, 0.0f, parent->GetTransform());
  parent->Stop();
  child->Stop();
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  Step(61);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive());  // the child still emits
  parent->Stop();
  EXPECT_FALSE(parent->IsAlive());

  child->SetPlayOnAwake(false);
  parent->GetGameObject()->SetActive(false);
  EXPECT_FALSE(parent->IsAlive());
  parent->GetGameObject()->SetActive(true);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_TRUE(child->IsStopped());
}

/// Writes a minimal MP4 header: a movie of `milliseconds` and one `width` x `height` video track.
void WriteMovie(const std::filesystem::path& path, std::uint32_t milliseconds, std::uint32_t width,
                std::uint32_t height) {
  auto u32 = [](std::vector<char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
  };
  auto box = [&](const char* type, const std::vector<char>& content) {
    std::vector<char> out;
    u32(out, static_cast<std::uint32_t>(content.size() + 8));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
  };
  std::vector<char> mvhd;
  u32(mvhd, 0);  // version and flags
  u32(mvhd, 0);  // creation
  u32(mvhd, 0);  // modification
  u32(mvhd, 1000);
  u32(mvhd, milliseconds);
  mvhd.resize(100, 0);
  std::vector<char> tkhd(76, 0);
  u32(tkhd, width << 16);
  u32(tkhd, height << 16);
  std::vector<char> trak = box("tkhd", tkhd);
  std::vector<char> moov = box("mvhd", mvhd);
  std::vector<char> track = box("trak", trak);
  moov.insert(moov.end(), track.begin(), track.end());
  std::vector<char> file = box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});
  std::vector<char> movie = box("moov", moov);
  file.insert(file.end(), movie.begin(), movie.end());
  std::vector<char> mdat = box("mdat", std::vector<char>(64, 0));
  file.insert(file.end(), mdat.begin(), mdat.end());
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
}

class VideoPlayerTest : public testing_support::EngineFixture {
 protected:
  VideoPlayerTest() {
    folder_ = Platform().PersistentDataPath();  // a fresh folder, removed with the fixture
    WriteMovie(folder_ / "advert.mp4", 2500, 640, 360);
    std::ofstream(folder_ / "notes.mp4") << "not a movie";
  }

  VideoPlayer* MakePlayer(const std::string& file) {
    GameObject* object = GameObject::Create("Video");
    object->SetActive(false);
    VideoPlayer* player = object->AddComponent<VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetUrl((folder_ / file).string());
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

TEST_F(VideoPlayerTest, PlaysAClipToItsEndAndReportsEachStep) {
  VideoPlayer* player = MakePlayer("advert.mp4");
  player->Play();
  EXPECT_FALSE(player->IsPrepared());  // preparing is reported later, like an asynchronous player
  Step(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "started"}));
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Length(), 2.5);
  EXPECT_EQ(player->Width(), 640);
  EXPECT_EQ(player->Height(), 360);
  Step(149);
  EXPECT_TRUE(player->IsPlaying());
  Step(1);  // 150 frames of play: 2.5 s
  EXPECT_EQ(events_.back(), "end");
  EXPECT_FALSE(player->IsPlaying());

  events_.clear();
  player->SetLooping(true);
  player->Stop();
  EXPECT_FALSE(player->IsPrepared());
  player->Play();
  Step(1 + 150 + 75);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "started", "end"}));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->Time(), 1.25, 1e-4);
}

TEST_F(VideoPlayerTest, UnreadableSourcesReportAnError) {
  for (const char* file : {"missing.mp4", "notes.mp4"}) {
    events_.clear();
    VideoPlayer* player = MakePlayer(file);
    player->Play();
    Step(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"error"})) << file;
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NE(lastError_.find(file), std::string::npos) << lastError_;
  }
}

TEST_F(VideoPlayerTest, DeactivationStopsAndPlayOnAwakeRestarts) {
  VideoPlayer* player = MakePlayer("advert.mp4");
  player->SetPlayOnAwake(true);
  player->Play();
  Step(30);
  player->GetGameObject()->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Time(), 0.0);
  player->GetGameObject()->SetActive(true);
  Step(1);
  EXPECT_TRUE(player->IsPlaying());
  player->Pause();
  Step(10);
  EXPECT_TRUE(player->IsPaused());
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
}

}  // namespace
}  // namespace engine
