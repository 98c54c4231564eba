/*
 * Checks a network component against a real HTTP server on the local machine. The fixture serves a
 * fixed set of replies, and each test starts requests, steps frames until their promises settle,
 * and then reads the value or the error text. Frames have to be stepped because transfers finish
 * in a frame step and not on their own. A cached image is the exception: its promise is already
 * resolved when the call returns.
 */
#include "core/network/NetworkManager.h"

#include "CoreFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::Core;

namespace {
// A 2 x 1 PNG: a red and a green pixel.
const std::string twoPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x04\x01\x10\xf8\x03"
    "\xfd\x4e\x95\xc1\x6f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

class NetworkManagerTest : public core_tests::CoreFixture {
 protected:
  NetworkManagerTest() {
    network = engine::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    server.Serve("/text", 200, "hello");
    server.Serve("/empty", 200, "");
    server.Serve("/missing", 404, "gone");
    server.Serve("/slow", 200, "late", "text/plain", 3000);
    server.Serve("/image.png", 200, twoPixelPng, "image/png");
    server.Serve("/missing.png", 404, "gone");
    server.Serve("/not-an-image", 200, "<html></html>", "text/html");
    server.Serve("/big", 200, std::string(300000, 'b'), "application/octet-stream");
  }

  /// Steps frames (in real time, as the transfers need) until the promise settles.
  template <class P>
  bool StepUntilSettled(const P& promise, double seconds = 10.0) {
    // The steady clock doesn't jump when the system time is changed, so the limit holds in real
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (promise->CurrentState() == PromiseState::Pending) {
      // Gives up with false, so a request that hangs fails its test instead of blocking the run.
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      // A short pause gives the transfer real time to progress and keeps the loop from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  template <class T>
  static std::string RejectionOf(const Ref<IPromise<T>>& promise) {
    // This text remains if the promise resolved or is still pending, so a comparison then fails
    // with a readable value. Call it on a settled promise: the handler writes to a local variable,
    // so it has to run before this method returns.
    std::string message = "<not rejected>";
    promise->Catch([&message](const Error& error) { message = ErrorMessage(error); });
    return message;
  }

  testing_support::LoopbackServer server;
  NetworkManager* network = nullptr;
};
}  // namespace

TEST_F(NetworkManagerTest, GetResolvesWithTheBodyAndRejectsEmptyBodiesAndErrorStatuses) {
  Ref<IPromise<std::string>> text = network->Get(server.Url("/text"));
  Ref<IPromise<std::string>> empty = network->Get(server.Url("/empty"));
  Ref<IPromise<std::string>> missing = network->Get(server.Url("/missing"));
  EXPECT_EQ(text->CurrentState(), PromiseState::Pending) << "requests complete in a later frame step";
  // All three requests were started before the first wait, so they are in progress together.
  for (const auto& promise : {text, empty, missing}) ASSERT_TRUE(StepUntilSettled(promise));

  std::string body;
  text->Done([&body](const std::string& value) { body = value; });
  EXPECT_EQ(body, "hello");
  // A successful status isn't enough: a reply with no body counts as a failure.
  EXPECT_EQ(RejectionOf(empty), "Empty response");
  // The error text is the status line; the body the server sent with it, "gone", doesn't appear.
  EXPECT_EQ(RejectionOf(missing), "HTTP/1.1 404 Not Found");
}

TEST_F(NetworkManagerTest, GetRejectsWithTheTimeOutText) {
  Ref<IPromise<std::string>> slow = network->Get(server.Url("/slow"), 1);
  // Waits at most 2.5 seconds instead of the default ten, so the rejection has to come from the
  // limit given to Get and soon after it.
  ASSERT_TRUE(StepUntilSettled(slow, 2.5));
  EXPECT_NE(RejectionOf(slow).find("timed out"), std::string::npos) << RejectionOf(slow);
}

TEST_F(NetworkManagerTest, ImagesAreCachedPerAddressAndShared) {
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> first = network->DownloadImage(server.Url("/image.png"));
  ASSERT_TRUE(StepUntilSettled(first));
  std::shared_ptr<engine::Texture2D> texture;
  first->Done([&texture](const std::shared_ptr<engine::Texture2D>& value) { texture = value; });
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 2);
  // The second pixel of the row is the green one, so this also checks that columns are read from
  // left to right.
  EXPECT_EQ(texture->GetPixel(1, 0).g, 255);

  // The cached address answers inside the call with the same object, without a request.
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> second = network->DownloadImage(server.Url("/image.png"));
  // No frame is stepped between the call and this check.
  EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);
  std::shared_ptr<engine::Texture2D> again;
  second->Done([&again](const std::shared_ptr<engine::Texture2D>& value) { again = value; });
  EXPECT_EQ(again.get(), texture.get());
  EXPECT_EQ(server.RequestCount("/image.png"), 1);

  // A caller that lets its texture go releases its share only: the cache still hands out a live texture.
  texture.reset();
  again.reset();
  // Needs no waiting, since a cached address runs the handler inside this statement.
  network->DownloadImage(server.Url("/image.png"))->Done([](const std::shared_ptr<engine::Texture2D>& value) {
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Height(), 1);
  });
}

TEST_F(NetworkManagerTest, FailedImagesRejectAndCacheNothing) {
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> missing = network->DownloadImage(server.Url("/missing.png"));
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> notImage = network->DownloadImage(server.Url("/not-an-image"));
  ASSERT_TRUE(StepUntilSettled(missing));
  ASSERT_TRUE(StepUntilSettled(notImage));
  EXPECT_EQ(RejectionOf(missing), "HTTP/1.1 404 Not Found");
  // The server answers this address with a success status, but its body isn't an image. It is
  // reported with the same text as an empty body.
  EXPECT_EQ(RejectionOf(notImage), "Empty response");
  // A failed address leaves no entry behind, not even an empty one.
  EXPECT_EQ(network->CachedTextureCount(), 0u);
}

TEST_F(NetworkManagerTest, RawDownloadsReportGrowingByteCountsAndResolveWithTheBody) {
  std::vector<std::int64_t> counts;
  // The callback writes to a local vector, which therefore has to outlive the transfer; waiting
  // for the promise below sees to that.
  Ref<IPromise<std::vector<std::uint8_t>>> raw =
      network->DownloadRaw(server.Url("/big"), [&counts](std::int64_t bytes) { counts.push_back(bytes); });
  ASSERT_TRUE(StepUntilSettled(raw));
  std::size_t size = 0;
  raw->Done([&size](const std::vector<std::uint8_t>& bytes) { size = bytes.size(); });
  EXPECT_EQ(size, 300000u);
  // Starts at 1 because each count is compared with the one before it. Equal neighbours would fail
  // as well as falling ones.
  for (std::size_t i = 1; i < counts.size(); ++i)
    EXPECT_GT(counts[i], counts[i - 1]) << "only changed counts are reported";

  // The progress callback can be left out, and an empty body is rejected here just as it is for
  // Get.
  Ref<IPromise<std::vector<std::uint8_t>>> empty = network->DownloadRaw(server.Url("/empty"));
  ASSERT_TRUE(StepUntilSettled(empty));
  EXPECT_EQ(RejectionOf(empty), "Empty response");
}
