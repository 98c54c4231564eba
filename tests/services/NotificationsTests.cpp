/*
 * Runs the notifications module against fakes and checks what it puts in the scheduler table, in
 * the stored cache and on the recorded desktop. The fixture copies the assets, pins the device
 * clock and points global engine state at its own registry and folder; StartApp then builds the
 * scheduler and, on top of it, the module. Tests schedule through the module or raise the boot's
 * pause event, read the result through Pending and CachedId, and move the clock before Step to
 * make entries come due. The key-value store and the table outlive StopApp, which is how restarts
 * are imitated. The last test drives the desktop presenter alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/CoreTypes.h"
#include "core/app/CoreModuleTypes.h"
#include "core/app/IApp.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/modules/ModuleLink.h"
#include "core/serialization/JsonSerializator.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/diagnostics/LogLevel.h"
#include "packages/notifications/DesktopNotificationPresenter.h"
#include "packages/notifications/NotificationScheduler.h"
#include "services/ServiceTypes.h"
#include "services/notifications/AndroidNotificationsManager.h"
#include "services/notifications/NotificationsCache.h"
#include "ui/UiTypes.h"

namespace services_tests {
namespace {

using Corvane::Notifications::AndroidNotificationsManager;
using Corvane::Notifications::NotificationLink;
using Corvane::Notifications::NotificationsCache;
using packages::notifications::LocalNotification;
using packages::notifications::NotificationScheduler;

// With the device offset of 3600 s set in the fixture, this instant reads 9:00:00 AM local time,
// so a delay of 600 s is expected as 9:10:00 AM in texts, while fire times stay plain Unix
// seconds.
constexpr std::int64_t start = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
// Serves both as asset path and as the first part of the cache's string ids: scheduling it with
// the extra id "24" is looked up as this path followed directly by 24.
constexpr const char* comeBack = "Configs/Notifications/ComeBack";

/// What the desktop would have shown and taken away.
class RecordingPresenter final : public packages::notifications::NotificationPresenter {
 public:
  // Keeps a copy of the notification, so it can still be inspected after the scheduler has dropped
  // its entry.
  void Show(int id, const LocalNotification& notification) override { shown.push_back({id, notification}); }
  void Close(int id) override { closed.push_back(id); }

  struct Shown {
    int id;
    LocalNotification notification;
  };
  std::vector<Shown> shown;
  std::vector<int> closed;
};

/// The boot's life notifications, raised by the test.
class FakeBoot final : public Corvane::Core::IBoot {
 public:
  void IgnoreNextPauseEvent() override {}
  // Hands out a promise that nobody settles, so code waiting for a restart here would wait for
  // good.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Restart() override { return Corvane::Core::Promise<>::Create(); }
  engine::Event<>& OnPaused() override { return paused; }
  engine::Event<>& OnResumed() override { return resumed; }
  engine::Event<>& OnInitialized() override { return initialized; }
  engine::Event<bool>& OnFocused() override { return focused; }

  // Public so that a test can call Raise on them directly; the module sees the same objects
  // through the On... accessors.
  engine::Event<> paused, resumed, initialized;
  engine::Event<bool> focused;
};

/// Texts from a fixed table; keys it lacks come back as themselves.
class TableLocalization final : public Corvane::Core::ILocalizationManager {
 public:
  // The transparent comparator std::less<> lets GetText search with a string_view without first
  // building a std::string.
  explicit TableLocalization(std::map<std::string, std::string, std::less<>> texts) : texts(std::move(texts)) {}

  Corvane::Core::Ref<Corvane::Core::IPromise<>> Init() override { return {}; }
  void Unload() override {}
  std::vector<Corvane::Core::ModuleLink> GetDependencies() override { return {}; }
  void SetUp(Corvane::Core::IApp*) override {}
  std::vector<Corvane::Core::LanguageId> GetAvailableLanguages() override { return {}; }
  Corvane::Core::LanguageId CurrentLanguage() const override { return {}; }
  // A missing key is returned unchanged rather than as an error, so a test may schedule with keys
  // such as "c" and "d" that the table doesn't hold.
  std::string GetText(std::string_view key) override {
    const auto it = texts.find(key);
    return it == texts.end() ? std::string(key) : it->second;
  }
  // The format arguments are dropped: the text comes back exactly as the table has it,
  // placeholders included.
  std::string GetText(std::string_view key, const FormatArguments&) override { return GetText(key); }
  Corvane::Core::HandlerList<>& OnLanguageChanged() override { return languageChanged; }
  void SetLanguage(Corvane::Core::LanguageId) override {}
  Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> Download(Corvane::Core::INetworkManager*) override {
    return {};
  }
  std::shared_ptr<const engine::Sprite> GetLanguageIcon(Corvane::Core::LanguageId) override { return nullptr; }

 private:
  std::map<std::string, std::string, std::less<>> texts;
  Corvane::Core::HandlerList<> languageChanged;
};

/// The services the notifications module reads from its application: texts, the local cache and the boot.
class NotificationsApp final : public Corvane::Core::IApp {
 public:
  // The members are already constructed when this body runs, so the serializator receives an app
  // whose boot and texts exist.
  NotificationsApp() { serializator.SetUp(this); }

  Corvane::Core::Ref<Corvane::Core::IPromise<>> Ready() override { return Corvane::Core::Promise<>::Create(); }
  Corvane::Core::IBoot* Boot() override { return &boot; }
  Corvane::Core::ISerializator* Serializator() override { return &serializator; }
  // This service and the others that return null are not provided here; module code that starts
  // using one of them needs a fake in this class first.
  Corvane::Core::IResourcesManager* ResourcesManager() override { return nullptr; }
  Corvane::Core::ILocalizationManager* Local() override { return &local; }
  Corvane::Core::IServerTime* ServerTime() override { return nullptr; }
  Corvane::Core::INetworkManager* Net() override { return nullptr; }
  Corvane::Core::ICoroutineManager* Coroutine() override { return nullptr; }
  Corvane::Core::ITimer* Timer() override { return nullptr; }
  Corvane::Core::IWindowsManager* WindowsManager() override { return nullptr; }
  Corvane::Core::Ref<Corvane::Core::IPromise<Corvane::Core::IModule*>> CreateModule(
      const Corvane::Core::ModuleLink&) override {
    return Corvane::Core::Promise<Corvane::Core::IModule*>::Create();
  }
  Corvane::Core::IModule* FindModule(const Corvane::Core::ModuleLink&) override { return nullptr; }
  Corvane::Core::IModule* FindModule(bool (*)(Corvane::Core::IModule*)) override { return nullptr; }
  Corvane::Core::ModuleLink GetModuleLink(std::type_index) override { return {}; }

  FakeBoot boot;
  Corvane::LocalCacheManager::JsonSerializator serializator;
  // The one-letter keys keep the expected string ids short: ScheduleDefault("a", "b", ...) is
  // cached under "ab" and shows "Title A" and "Body B".
  TableLocalization local{{{"#notification_comeback_title", "We miss you"},
                           {"#notification_comeback_text", "The next race is waiting."},
                           {"a", "Title A"},
                           {"b", "Body B"}}};

 protected:
  void OnModuleNotReady(const std::string&) override {}
};

/// The notifications module on the device clock of the fake platform, over a scheduler table in the data folder whose
/// notifications go to a recording presenter. The assets are the shipped notification assets, copied into a folder of
/// the test's own so that a test can replace the configuration.
class NotificationsTest : public LocalCacheFixture {
 protected:
  // Types are registered before the registry becomes current, and the assets are in place before
  // the resource root points at them, so the first load in StartApp finds both ready.
  NotificationsTest() {
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::ServiceTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    assets = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    const std::filesystem::path shipped = std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets/Configs";
    // The parent folder has to exist first, because filesystem::copy creates just the last folder
    // of its target. Without the recursive option it copies the files directly inside
    // Notifications and no deeper folders. Both copies throw if a target file already exists, so
    // the data folder must not hold these assets beforehand.
    std::filesystem::create_directories(assets / "Configs");
    std::filesystem::copy(shipped / "Notifications", assets / "Configs/Notifications");
    std::filesystem::copy_file(shipped / "NotificationsConfig.json", assets / "Configs/NotificationsConfig.json");
    engine::Resources::SetRoot(assets);
    Platform().SetDeviceUnixTime(start);
    Platform().SetDeviceUtcOffsetSeconds(3600);
  }
  // The module goes before the scheduler it was built on. The global resource root and type
  // registry are then put back, since the registry is a member of this fixture and is destroyed
  // right after this body; a pointer left behind would dangle into the next test.
  ~NotificationsTest() override {
    module.reset();
    scheduler.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  /// Replaces the configuration's come-back entries.
  void UseComeBackHours(const std::vector<int>& hours) {
    // Builds the array body by hand: for {24, 72} it yields two objects with hours 24 and 72,
    // separated by one comma. An empty list leaves an empty array.
    std::string entries;
    for (int h : hours) {
      if (!entries.empty()) entries += ",";
      entries += R"({"hours":)" + std::to_string(h) + R"(,"notification":{"Path":")" + comeBack + R"("}})";
    }
    // The stream is a temporary, so the file is truncated, written and closed by the end of this
    // statement. Call this before StartApp, which is where the module reads its configuration.
    std::ofstream(assets / "Configs/NotificationsConfig.json")
        << R"({"$type":"NotificationsConfig","comeBackNotifications":[)" << entries
        << R"(],"defaultChannel":{"Path":"Configs/Notifications/MainChannel"}})";
  }

  /// Starts the app: opens the table and starts the module with the shipped configuration link.
  void StartApp(const std::string& configPath = "Configs/NotificationsConfig") {
    // The old module must be gone before the next line replaces the scheduler, because it was
    // constructed on that scheduler. Calling StartApp twice therefore acts as a restart even
    // without StopApp.
    module.reset();
    scheduler = std::make_unique<NotificationScheduler>(NotificationScheduler::DefaultFile(), presenter);
    module = std::make_unique<AndroidNotificationsManager>(*scheduler, Corvane::Core::ModuleConfigLink(configPath));
    module->SetUp(&app);
    // Cleared before Init so that an outcome from an earlier start can't be mistaken for this one.
    // Tests read it right after StartApp without running a frame, so they also require Init to
    // settle at once.
    initResult = std::nullopt;
    module->Init()->Then([this] { initResult = true; }, [this](const Corvane::Core::Error&) { initResult = false; });
  }

  /// Ends the app as a restart does: the module and the scheduler go, the table and the key-value store stay.
  void StopApp() {
    module.reset();
    scheduler.reset();
  }

  /// The notifications waiting in the table (not shown yet), in id order.
  std::vector<NotificationScheduler::Entry> Pending() const {
    // Returns copies, so a result taken earlier doesn't change when more is scheduled; call it
    // again to see the new state.
    std::vector<NotificationScheduler::Entry> pending;
    for (const NotificationScheduler::Entry& entry : scheduler->Entries()) {
      if (!entry.displayed) pending.push_back(entry);
    }
    return pending;
  }

  static std::string StoredCache() { return engine::PlayerPrefs::GetString("NotificationsCache"); }

  /// The platform id the cache holds for a string id, or -1.
  static std::int32_t CachedId(const std::string& stringId) {
    // Parses the stored text instead of asking the module, so it reports what was really
    // persisted. The -1 survives when TryGetId doesn't find the string id.
    NotificationsCache cache = engine::JsonUtility::FromJson<NotificationsCache>(StoredCache());
    std::int32_t id = -1;
    cache.TryGetId(stringId, id);
    return id;
  }

  engine::TypeRegistry registry;
  std::filesystem::path assets;
  // The presenter and the app are declared ahead of the scheduler and the module that use them;
  // members are destroyed in reverse order, so they outlive their users.
  RecordingPresenter presenter;
  NotificationsApp app;
  std::unique_ptr<NotificationScheduler> scheduler;
  std::unique_ptr<AndroidNotificationsManager> module;
  // Empty while Init has not settled, true once it resolved, false once it was rejected.
  std::optional<bool> initResult;
  const NotificationLink link{comeBack};
};

// The cache is written lazily: neither starting nor setting the switch to its present value
// creates the key. The first schedule writes it, with the two text keys joined as the string id,
// "a" and "b" giving "ab".
TEST_F(NotificationsTest, AFreshInstallStoresTheCacheOnlyAtTheFirstSchedule) {
  StartApp();
  ASSERT_EQ(initResult, std::optional<bool>(true));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("NotificationsCache"));
  module->SetEnabled(true);  // unchanged: nothing is written
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("NotificationsCache"));

  module->ScheduleDefault("a", "b", 600);
  const std::vector<NotificationScheduler::Entry> pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(StoredCache(),
            R"({"enabled":true,"notifications":[{"notificationId":"ab","id":)" + std::to_string(pending[0].id) + "}]}");
  const LocalNotification& sent = pending[0].notification;
  EXPECT_EQ(pending[0].channel, "leaprun_main");
  EXPECT_EQ(sent.title, "Title A");
  EXPECT_EQ(sent.text, "Body B");
  EXPECT_EQ(sent.smallIcon, "icon_small");
  EXPECT_EQ(sent.largeIcon, "icon_large");
  // The delay counts from the device clock in UTC; the hour of offset appears in the texts alone.
  EXPECT_EQ(sent.fireTime, start + 600);
  // 08:10 UTC on the device an hour east of it.
  EXPECT_EQ(sent.intentData, "type:a time:1/15/2027 9:10:00 AM");
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Info, "Notification scheduled: ab, time: 1/15/2027 9:10:00 AM"));

  // An hour after 9:00 local time gives 10:00:00 AM below. The intent's type is the asset path
  // with its slashes turned into dashes, and the extra id "x" is not part of it.
  module->Schedule(link, 3600, "x");
  // The table is in id order and new ids are higher, so back() is the notification scheduled last.
  EXPECT_EQ(Pending().back().notification.title, "We miss you");
  EXPECT_EQ(Pending().back().notification.intentData, "type:Configs-Notifications-ComeBack time:1/15/2027 10:00:00 AM");
}

// The string id decides identity: path plus extra id for links, both text keys joined for default
// notifications. Scheduling an id that is in use leaves one pending entry, the newer one.
TEST_F(NotificationsTest, AStringIdScheduledAgainReplacesItsNotification) {
  struct Case {
    const char* name;
    std::function<void(AndroidNotificationsManager&, const NotificationLink&)> schedule;
    std::vector<std::string> stringIds;  // what the cache holds afterwards, in order; each with one pending one
  };
  const std::vector<Case> cases = {
      {"same link and extra id twice",
       [](auto& m, auto& l) {
         m.Schedule(l, 600, "24");
         m.Schedule(l, 900, "24");
       },
       {std::string(comeBack) + "24"}},
      {"same link, two extra ids",
       [](auto& m, auto& l) {
         m.Schedule(l, 600, "24");
         m.Schedule(l, 600, "48");
       },
       {std::string(comeBack) + "24", std::string(comeBack) + "48"}},
      {"default keys that join to the same id",
       [](auto& m, auto&) {
         // Both calls join to "ab", so the second replaces the first although their keys differ.
         // Callers need key pairs whose joined text is distinct if both notifications are to stay.
         m.ScheduleDefault("a", "b", 600);
         m.ScheduleDefault("ab", "", 900);
       },
       {"ab"}},
      {"cancelled, then scheduled again",
       [](auto& m, auto& l) {
         m.Schedule(l, 600);
         m.Cancel(l);
         m.Schedule(l, 900);
       },
       {comeBack}},
      {"a cancel of an unknown id", [](auto& m, auto& l) { m.Cancel(l, "never"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the key-value store so that a case can't find string ids cached by the one before; the
    // start that follows clears the table.
    engine::PlayerPrefs::DeleteAll();
    StartApp();
    c.schedule(*module, link);

    const std::vector<NotificationScheduler::Entry> pending = Pending();
    ASSERT_EQ(pending.size(), c.stringIds.size());
    // Matching by index works because the expected string ids are listed in the order of
    // scheduling, which is also ascending id order in the table.
    for (std::size_t i = 0; i < c.stringIds.size(); ++i) {
      EXPECT_EQ(CachedId(c.stringIds[i]), pending[i].id) << c.stringIds[i];
    }
    // A case that schedules nothing may have left no stored cache, so there might be no text to
    // parse.
    if (!c.stringIds.empty()) {
      const NotificationsCache cache = engine::JsonUtility::FromJson<NotificationsCache>(StoredCache());
      EXPECT_EQ(cache.notifications.size(), c.stringIds.size());
    }
  }
}

// Guards the link between cache and table across restarts. Cached ids go stale when a start clears
// the table, so reusing a number would let a stale id cancel somebody else's notification.
TEST_F(NotificationsTest, IdsAreNeverGivenOutTwiceAndTheTableOutlivesARestart) {
  StartApp();
  module->Schedule(link, 600, "24");
  const int first = CachedId(std::string(comeBack) + "24");
  module->Schedule(link, 600, "24");
  const int second = CachedId(std::string(comeBack) + "24");
  EXPECT_GT(second, first);
  module->ScheduleDefault("a", "b", 7200);

  // The table holds what was scheduled when the app ended, until the next start clears it.
  StopApp();
  // Opens the table with a scheduler alone. StartApp would not do here, since the module's start
  // clears the entries this check wants to see.
  scheduler = std::make_unique<NotificationScheduler>(NotificationScheduler::DefaultFile(), presenter);
  ASSERT_EQ(scheduler->Entries().size(), 2u);
  EXPECT_EQ(scheduler->Entries()[1].notification.fireTime, start + 7200);
  // Read before the restart, because scheduling "ab" again overwrites the cached number.
  const int third = CachedId("ab");

  StartApp();
  EXPECT_TRUE(scheduler->Entries().empty());
  module->ScheduleDefault("a", "b", 600);
  // A new id, above every earlier one; the stale ids of the cache can never cancel it.
  EXPECT_GT(CachedId("ab"), third);
  // The cache still maps this string id to a number from the last run. Cancelling it must leave
  // the fresh "ab" entry alone, hence one pending entry.
  module->Cancel(link, "24");  // the stale id of the last run
  EXPECT_EQ(Pending().size(), 1u);
}

// The shipped configuration supplies come-back entries at 24 and 72 hours, and the hours serve as
// the extra id, so a second pause finds the same string ids and replaces both entries instead of
// adding two more.
TEST_F(NotificationsTest, EveryPauseReplacesTheComeBackNotifications) {
  StartApp();
  app.boot.paused.Raise();
  std::vector<NotificationScheduler::Entry> pending = Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].notification.fireTime, start + 24 * 3600);
  EXPECT_EQ(pending[1].notification.fireTime, start + 72 * 3600);
  EXPECT_EQ(CachedId(std::string(comeBack) + "24"), pending[0].id);
  EXPECT_EQ(CachedId(std::string(comeBack) + "72"), pending[1].id);

  Platform().SetDeviceUnixTime(start + 5000);
  Step();
  app.boot.paused.Raise();
  pending = Pending();
  ASSERT_EQ(pending.size(), 2u);
  // Delays count from the latest pause: 5000 + 86400 puts the first at start + 91400, and 5000 +
  // 259200 puts the second at start + 264200.
  EXPECT_EQ(pending[0].notification.fireTime, start + 5000 + 24 * 3600);
  EXPECT_EQ(pending[1].notification.fireTime, start + 5000 + 72 * 3600);

  // The next start clears them all, the cache keeps their ids.
  StartApp();
  EXPECT_TRUE(scheduler->Entries().empty());
  // CachedId gives -1 for an unknown string id, so a positive number proves that the mapping
  // survived the start.
  EXPECT_GT(CachedId(std::string(comeBack) + "24"), 0);
}

TEST_F(NotificationsTest, ADelayBelowTheMinimumIsRaisedToIt) {
  // Zero hours is a delay of 0 s, which the pause handler must lift to 300 s just as a direct
  // schedule does.
  UseComeBackHours({0});
  StartApp();
  app.boot.paused.Raise();
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].notification.fireTime, start + 300);

  // Covers negative, zero and both neighbours of the limit: 299 becomes 300, while 300 and 301
  // stay. The last value, 2^40 s, doesn't fit in 32 bits and would come out wrong if the delay
  // were narrowed on its way to the table.
  for (std::int64_t delay : {std::int64_t{-5}, std::int64_t{0}, std::int64_t{299}, std::int64_t{300}, std::int64_t{301},
                             std::int64_t{1} << 40}) {
    SCOPED_TRACE(delay);
    module->ScheduleDefault("a", "b", delay);
    EXPECT_EQ(Pending().back().notification.fireTime, start + std::max<std::int64_t>(delay, 300));
  }
}

// The switch guards new scheduling alone. Turning it off neither cancels what is pending nor
// remembers what was asked for meanwhile, so turning it on again has nothing to restore.
TEST_F(NotificationsTest, SwitchedOffNothingIsScheduledAndSwitchingOnBringsNothingBack) {
  StartApp();
  module->ScheduleDefault("a", "b", 600);
  module->SetEnabled(false);
  // rfind with start position 0 can match at the very beginning only, which makes this a
  // starts-with check.
  EXPECT_EQ(StoredCache().rfind(R"({"enabled":false,)", 0), 0u) << StoredCache();
  EXPECT_EQ(Pending().size(), 1u);  // what was scheduled stays

  // Tries the three ways in, namely the pause handler, a link and a pair of text keys; the count
  // must stay at the one entry from before.
  app.boot.paused.Raise();
  module->Schedule(link, 600);
  module->ScheduleDefault("c", "d", 600);
  EXPECT_EQ(Pending().size(), 1u);

  module->SetEnabled(true);
  EXPECT_EQ(Pending().size(), 1u);
  // The switch outlives a restart.
  module->SetEnabled(false);
  StartApp();
  EXPECT_FALSE(module->Enabled());
}

TEST_F(NotificationsTest, ADueNotificationIsShownThroughTheDesktopAndClearedWhileTheAppIsInFront) {
  StartApp();
  module->ScheduleDefault("a", "b", 600);
  const int id = CachedId("ab");
  // One second early, to pin the boundary: 599 s shows nothing, 600 s does.
  Platform().SetDeviceUnixTime(start + 599);
  Step();
  EXPECT_TRUE(presenter.shown.empty());

  // In front: shown, then taken away at once, and logged.
  Platform().SetDeviceUnixTime(start + 600);
  Step();
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].id, id);
  EXPECT_EQ(presenter.shown[0].notification.title, "Title A");
  EXPECT_EQ(presenter.closed, std::vector<int>{id});
  EXPECT_TRUE(scheduler->Entries().empty());
  EXPECT_TRUE(
      Logs().Contains(engine::LogLevel::Info,
                      "Notification received : " + std::to_string(id) +
                          "\n\n Notification received: \n .Title: Title A\n .Body: Body B\n .Channel: leaprun_main"));

  // In the background (where the come-back notifications come due): shown, and it stays.
  app.boot.paused.Raise();
  // The pause event above schedules the come-back entries; this call is what tells the engine that
  // the app has left the front, which decides whether a shown notification is taken away again.
  Engine().SendApplicationPause(true);
  // The pause came at start + 600, so the 24-hour entry is due at exactly this second, while the
  // 72-hour one is not due until start + 259800.
  Platform().SetDeviceUnixTime(start + 600 + 24 * 3600);
  Step();
  ASSERT_EQ(presenter.shown.size(), 2u);
  EXPECT_EQ(presenter.shown[1].notification.title, "We miss you");
  EXPECT_EQ(presenter.closed.size(), 1u);
  EXPECT_EQ(Pending().size(), 1u);  // the 72-hour one
  // A notification shown in the background keeps its table row with the displayed flag set. That
  // row plus the waiting one makes two entries, though Pending counts one.
  ASSERT_EQ(scheduler->Entries().size(), 2u);
  EXPECT_TRUE(scheduler->Entries()[0].displayed);
}

TEST_F(NotificationsTest, WrongLinksAndAMissingConfigurationFail) {
  StartApp();
  // Carries the very path that works as a NotificationLink, so it is the link's type that gets
  // rejected and not its target.
  Corvane::Core::Link plain("Configs/Notifications/ComeBack");
  EXPECT_THROW(module->Schedule(plain, 600), std::invalid_argument);
  EXPECT_THROW(module->Cancel(plain), std::invalid_argument);
  EXPECT_THROW(module->Schedule(NotificationLink("Configs/Notifications/Missing"), 600), std::runtime_error);

  // A configuration that can't be found rejects Init's promise instead of throwing out of
  // StartApp.
  StartApp("Configs/NoSuchConfig");
  EXPECT_EQ(initResult, std::optional<bool>(false));
}

TEST(DesktopNotificationPresenter, WithoutASessionBusShowsALogLine) {
  // Unsets an environment variable for the length of a scope and restores it on the way out, also
  // when an assertion fails. A variable that was not set stays unset.
  struct SavedVariable {
    explicit SavedVariable(const char* name) : name(name) {
      // The value has to be copied before unsetenv, as the pointer from getenv may no longer be
      // valid afterwards.
      if (const char* value = std::getenv(name)) saved = value;
      unsetenv(name);
    }
    ~SavedVariable() {
      if (saved) setenv(name, saved->c_str(), 1);
    }
    const char* name;
    std::optional<std::string> saved;
  };
  SavedVariable bus("DBUS_SESSION_BUS_ADDRESS");
  // Clearing the bus address alone isn't enough: D-Bus clients commonly fall back to a socket
  // named bus in the runtime directory.
  SavedVariable runtime("XDG_RUNTIME_DIR");
  EXPECT_FALSE(packages::notifications::DesktopNotificationPresenter::SessionBusAvailable());

  // Created before the presenter so that its lines are caught from the start.
  engine::LogCapture log(true);
  packages::notifications::DesktopNotificationPresenter presenter;
  presenter.Show(7, LocalNotification{"We miss you", "The next race is waiting.", "", "", 0, ""});
  presenter.Close(7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Notification 7: We miss you - The next race is waiting."));
}

}  // namespace
}  // namespace services_tests
