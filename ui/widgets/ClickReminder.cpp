/*
 * Shows a reminder icon once enough time has passed since the last click. Start reads the stored
 * time and decides on the icon; OnClick hides it and writes the current time under the same key.
 * FormatUtc and ParseUtc must agree on the text form, or stored clicks would no longer be read.
 */
#include "ui/widgets/ClickReminder.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"

#include <chrono>
#include <cstdio>

namespace Corvane::Windows {
void ClickReminder::Start() {
  if (button.Get() != nullptr) button->OnClick().AddListener(this, [this] { OnClick(); });
  const std::optional<std::int64_t> clicked = ParseUtc(engine::PlayerPrefs::GetString(Key()));
  const std::int64_t now = engine::Application::GetPlatform().DeviceUnixTime();
  // Widened before multiplying so that large hour counts do not overflow int. With 24 hours the
  // limit is 86400 seconds: exactly that age is not yet due, 86401 is.
  const bool due = !clicked || now - *clicked > static_cast<std::int64_t>(durationHours) * 3600;
  if (reminderIcon.Get() != nullptr) reminderIcon->SetActive(due);
}

void ClickReminder::OnClick() {
  if (reminderIcon.Get() != nullptr) reminderIcon->SetActive(false);
  engine::PlayerPrefs::SetString(Key(), FormatUtc(engine::Application::GetPlatform().DeviceUnixTime()));
  engine::PlayerPrefs::Save();
}

std::string ClickReminder::Key() const {
  std::string path = GetGameObject()->Name();
  // Walks up to the root, putting each parent in front: Buy under Shop under Canvas gives
  // "Canvas/Shop/Buy_reminder". Renaming or moving an object in that chain changes the key, and
  // the earlier click is no longer found.
  for (engine::Transform* parent = GetTransform()->Parent(); parent != nullptr; parent = parent->Parent()) {
    path = parent->GetGameObject()->Name() + "/" + path;
  }
  return path + "_reminder";
}

std::string ClickReminder::FormatUtc(std::int64_t unixTime) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{unixTime}};
  // Rounds down even before 1970, which keeps the time of day non-negative: -1 gives
  // 1969-12-31T23:59:59Z.
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{instant - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::optional<std::int64_t> ClickReminder::ParseUtc(std::string_view text) {
  using namespace std::chrono;
  int y = 0;
  unsigned mo = 0;
  unsigned d = 0;
  int h = 0;
  int mi = 0;
  int s = 0;
  int consumed = 0;
  const std::string copy(text);
  // sscanf returns 6 even if the "Z" is missing, but then %n is not reached and `consumed` stays
  // 0. Comparing it with the length also rejects trailing text.
  if (std::sscanf(copy.c_str(), "%4d-%2u-%2uT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
      consumed != static_cast<int>(copy.size())) {
    return std::nullopt;
  }
  const year_month_day date{year{y}, month{mo}, day{d}};
  // ok() rejects days the calendar lacks, such as February 30.
  if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  const sys_seconds instant = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
  return instant.time_since_epoch().count();
}

void ClickReminder::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("button", button);
  visitor.Field("durationHours", durationHours);
  visitor.Field("reminderIcon", reminderIcon);
}
}  // namespace Corvane::Windows
