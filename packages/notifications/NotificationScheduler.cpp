/*
 * Keeps notifications in an SQLite table and hands them to the presenter once their fire time has
 * come. `SendNotification` adds a row as not displayed, `Update` marks due rows as displayed and
 * then shows them, and the cancel methods delete rows. `nextDue` caches the earliest fire time
 * among undisplayed rows, so a frame with nothing due never touches the database; code that
 * changes those rows must keep it in step. `Initialize` ties `Update` to the engine's frames.
 */
#include "packages/notifications/NotificationScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/storage/StorageError.h"
#include "packages/notifications/NotificationDriver.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace packages::notifications {
namespace {
/// A prepared statement, finalised when the use ends (also by an exception).
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves null, which users test through `operator bool` before binding; the
    // reason stays on the connection for `Fail` to report.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) statement = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return statement != nullptr; }
  sqlite3_stmt* get() const { return statement; }

  bool BindText(int index, std::string_view text) {
    // `SQLITE_TRANSIENT` makes SQLite copy the text, so the view need not outlive this call.
    // Parameters count from 1, while result columns count from 0.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }
  bool BindInt(int index, std::int64_t value) { return sqlite3_bind_int64(statement, index, value) == SQLITE_OK; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is taken after the text, so it is the length of the UTF-8 form. SQL NULL
    // reads as an empty string.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string();
  }

 private:
  sqlite3_stmt* statement = nullptr;
};

// `ReadEntry` takes columns by number, so this order and its indexes must change together. The
// trailing space lets a WHERE or ORDER BY be appended.
constexpr const char* selectColumns =
    "SELECT id, channel, title, body, small_icon, large_icon, fire_time, intent_data, displayed FROM notifications ";

NotificationScheduler::Entry ReadEntry(const Statement& row) {
  NotificationScheduler::Entry entry;
  entry.id = sqlite3_column_int(row.get(), 0);
  entry.channel = row.Text(1);
  entry.notification.title = row.Text(2);
  entry.notification.text = row.Text(3);
  entry.notification.smallIcon = row.Text(4);
  entry.notification.largeIcon = row.Text(5);
  entry.notification.fireTime = sqlite3_column_int64(row.get(), 6);
  entry.notification.intentData = row.Text(7);
  entry.displayed = sqlite3_column_int(row.get(), 8) != 0;
  return entry;
}
}  // namespace

NotificationScheduler::NotificationScheduler(std::filesystem::path file, NotificationPresenter& presenter,
                                             std::function<std::int64_t()> clock)
    : file(std::move(file)), presenter(presenter), clock(std::move(clock)) {
  // `this->file` is needed: the plain name is the parameter, which has already been moved from.
  const int opened = sqlite3_open_v2(this->file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
    // SQLite usually hands out a connection even when opening fails, and it still has to be
    // closed. The message is copied beforehand because closing frees it.
    sqlite3_close(db);
    db = nullptr;
    throw engine::StorageError("Cannot open notification table " + this->file.string() + ": " + message);
  }
  try {
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    Execute("PRAGMA journal_mode=WAL");
    // AUTOINCREMENT keeps the highest id ever given out, so a cancelled notification's id never returns.
    Execute(
        "CREATE TABLE IF NOT EXISTS notifications ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
        "small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, fire_time INTEGER NOT NULL, "
        "intent_data TEXT NOT NULL, displayed INTEGER NOT NULL DEFAULT 0)");
    RefreshNextDue();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    sqlite3_close(db);
    throw;
  }
}

NotificationScheduler::~NotificationScheduler() {
  if (NotificationDriver* ticking = driver.Get()) {
    // Both functions capture `this`; clearing them first means that no later frame or pause
    // reaches a dead scheduler.
    ticking->tick = nullptr;
    ticking->paused = nullptr;
    engine::Object::Destroy(ticking->GetGameObject());
  }
  sqlite3_close(db);
}

std::filesystem::path NotificationScheduler::DefaultFile() {
  return std::filesystem::path(engine::Application::PersistentDataPath()) / "notifications.sqlite";
}

void NotificationScheduler::Execute(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw engine::StorageError("Notification table " + file.string() + ": " + message);
  }
}

void NotificationScheduler::Fail(const char* what) const {
  throw engine::StorageError("Notification table " + file.string() + ": " + what + " failed: " + sqlite3_errmsg(db));
}

std::int64_t NotificationScheduler::Now() const { return clock ? clock() : engine::Application::DeviceUnixTime(); }

void NotificationScheduler::Initialize() {
  // Repeated calls do nothing while the driver exists, so there is one tick per frame.
  if (driver.Get() != nullptr) return;
  engine::GameObject* holder = engine::GameObject::Create("[Notification scheduler]");
  engine::Object::DontDestroyOnLoad(holder);
  NotificationDriver* ticking = holder->AddComponent<NotificationDriver>();
  ticking->tick = [this] { Update(); };
  ticking->paused = [this](bool paused) { SetInForeground(!paused); };
  driver = engine::ObjectRef<NotificationDriver>(ticking);
}

void NotificationScheduler::RegisterNotificationChannel(const NotificationChannel& channel) {
  channels[channel.id] = channel;
}

const NotificationChannel* NotificationScheduler::GetNotificationChannel(const std::string& id) const {
  const auto found = channels.find(id);
  return found != channels.end() ? &found->second : nullptr;
}

void NotificationScheduler::CancelAllDisplayedNotifications() {
  // The ids to close come from the rows, so closing precedes the delete. `nextDue` ignores
  // displayed rows and needs no refresh.
  for (const Entry& entry : Entries()) {
    if (entry.displayed) presenter.Close(entry.id);
  }
  Execute("DELETE FROM notifications WHERE displayed <> 0");
}

void NotificationScheduler::CancelAllScheduledNotifications() {
  Execute("DELETE FROM notifications WHERE displayed = 0");
  nextDue.reset();
}

void NotificationScheduler::CancelAllNotifications() {
  CancelAllDisplayedNotifications();
  CancelAllScheduledNotifications();
}

int NotificationScheduler::SendNotification(const LocalNotification& notification, const std::string& channel) {
  Statement insert(db,
                   "INSERT INTO notifications (channel, title, body, small_icon, large_icon, fire_time, intent_data) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!insert || !insert.BindText(1, channel) || !insert.BindText(2, notification.title) ||
      !insert.BindText(3, notification.text) || !insert.BindText(4, notification.smallIcon) ||
      !insert.BindText(5, notification.largeIcon) || !insert.BindInt(6, notification.fireTime) ||
      !insert.BindText(7, notification.intentData) || sqlite3_step(insert.get()) != SQLITE_DONE) {
    Fail("schedule");
  }
  // With `nextDue` at 500, a new time of 300 replaces it and 700 does not. A time already past is
  // accepted and becomes due at the next `Update`.
  if (!nextDue || notification.fireTime < *nextDue) nextDue = notification.fireTime;
  return static_cast<int>(sqlite3_last_insert_rowid(db));
}

// Works for pending and displayed notifications alike, since the presenter ignores ids it is not
// showing. The cancelled row may have been the earliest, hence the fresh query for `nextDue`.
void NotificationScheduler::CancelNotification(int id) {
  presenter.Close(id);
  Statement remove(db, "DELETE FROM notifications WHERE id = ?1");
  if (!remove || !remove.BindInt(1, id) || sqlite3_step(remove.get()) != SQLITE_DONE) Fail("cancel");
  RefreshNextDue();
}

void NotificationScheduler::Update() {
  if (!nextDue || *nextDue > Now()) return;
  std::vector<Entry> due;
  {
    // The inner scope finalises this query before the updates below change the rows it reads.
    // Equal fire times are shown in id order.
    Statement select(
        db, (std::string(selectColumns) + "WHERE displayed = 0 AND fire_time <= ?1 ORDER BY fire_time, id").c_str());
    if (!select || !select.BindInt(1, Now())) Fail("read");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) due.push_back(ReadEntry(select));
    // The loop stops at anything that is not a row, so only `SQLITE_DONE` means the list is
    // complete.
    if (step != SQLITE_DONE) Fail("read");
  }
  for (const Entry& entry : due) {
    Statement mark(db, "UPDATE notifications SET displayed = 1 WHERE id = ?1");
    if (!mark || !mark.BindInt(1, entry.id) || sqlite3_step(mark.get()) != SQLITE_DONE) Fail("show");
  }
  RefreshNextDue();
  // Shown only once marked, so that a handler that cancels or schedules sees the table as it now stands.
  for (const Entry& entry : due) {
    presenter.Show(entry.id, entry.notification);
    if (inForeground) onNotificationReceived.Raise(NotificationIntent{entry.id, entry.channel, entry.notification});
  }
}

void NotificationScheduler::RefreshNextDue() {
  Statement select(db, "SELECT MIN(fire_time) FROM notifications WHERE displayed = 0");
  // MIN without grouping yields exactly one row, holding NULL when nothing is pending; getting no
  // row is therefore a failure, not an empty table.
  if (!select || sqlite3_step(select.get()) != SQLITE_ROW) Fail("read");
  if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
    nextDue.reset();
  } else {
    nextDue = sqlite3_column_int64(select.get(), 0);
  }
}

std::vector<NotificationScheduler::Entry> NotificationScheduler::Entries() const {
  std::vector<Entry> entries;
  Statement select(db, (std::string(selectColumns) + "ORDER BY id").c_str());
  if (!select) Fail("read");
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select.get())) == SQLITE_ROW) entries.push_back(ReadEntry(select));
  if (step != SQLITE_DONE) Fail("read");
  return entries;
}
}  // namespace packages::notifications
