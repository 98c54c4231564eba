/*
 * Turns the JSON text of the lottery settings into a LotteryRules record, or throws
 * std::invalid_argument with the path of the first field refused. FromTitleData parses the text,
 * wraps the root in a Fields reader and passes nested readers to ReadInstant and ReadDaily, while
 * slot faces are read in place. Limits on one value are checked by the Fields methods; rules that
 * span several values are checked once those values are read.
 */
#include "backend/functions/LotteryRules.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/json/Json.h"

namespace backend {
namespace {

// A reader of one object of the settings that names the path of every field it refuses. Missing fields keep the
// record's defaults, as the client reads the same record.
class Fields {
 public:
  // Keeps a reference to the object, so the parsed document must outlive the reader; FromTitleData
  // holds it until it returns.
  Fields(const engine::Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) Fail("", "must be an object");
  }

  std::int64_t Int(const char* key, std::int64_t fallback, std::int64_t low, std::int64_t high) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return fallback;
    // An unsigned value above INT64_MAX would turn negative in the signed read below, so it is
    // refused first. A fraction such as 2.5 is refused too.
    const bool tooLarge = found->is_number_unsigned() && found->get<std::uint64_t>() > INT64_MAX;
    if (!found->is_number_integer() || tooLarge) Fail(key, "must be a whole number");
    const std::int64_t value = found->get<std::int64_t>();
    if (value < low || value > high) {
      Fail(key, "must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
  }

  double Number(const char* key, double low, double high) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return 0;
    if (!found->is_number() || !std::isfinite(found->get<double>())) Fail(key, "must be a number");
    const double value = found->get<double>();
    if (value < low || value > high) Fail(key, "is out of range");
    return value;
  }

  bool Bool(const char* key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) return false;
    if (!found->is_boolean()) Fail(key, "must be true or false");
    return found->get<bool>();
  }

  std::string Text(const char* key) const {
    const auto found = object_.find(key);
    // Null counts as missing here and in List and Object, while Int, Number and Bool refuse it.
    if (found == object_.end() || found->is_null()) return {};
    if (!found->is_string()) Fail(key, "must be text");
    return found->get<std::string>();
  }

  /// The list `key` (empty when missing), each element read by `read` with its own path.
  template <class Read>
  void List(const char* key, Read&& read) const {
    const auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) return;
    if (!found->is_array()) Fail(key, "must be a list");
    // The index goes into the path, so a bad chance in the first prize of the third lottery is
    // reported as instantLotteries[2].possibleRewards[0].chance.
    for (std::size_t i = 0; i < found->size(); ++i)
      read(Fields((*found)[i], Path(key) + "[" + std::to_string(i) + "]"));
  }

  /// The object `key`, read by `read`; nothing when missing.
  template <class Read>
  void Object(const char* key, Read&& read) const {
    const auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) return;
    read(Fields(*found, Path(key)));
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& why) const {
    throw std::invalid_argument("LotteryConfig: " + (key.empty() ? path_ : Path(key)) + " " + why);
  }

 private:
  std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

  const engine::Json& object_;
  std::string path_;
};

// Large enough for any real prize, small enough that no sum or product of them overflows.
constexpr std::int64_t kMaxAmount = 1'000'000'000;
constexpr std::int64_t kMaxCount = 1'000'000;

InstantLotteryRule ReadInstant(const Fields& fields) {
  InstantLotteryRule rule;
  rule.id = fields.Text("id");
  if (rule.id.empty()) fields.Fail("id", "must not be empty");
  rule.maximumAttempts = fields.Int("maximumAttempts", 1, 1, kMaxCount);
  rule.cooldownMinutes = fields.Int("cooldownMinutes", 0, 0, 366 * 24 * 60);
  std::int64_t chances = 0;
  fields.List("possibleRewards", [&](const Fields& reward) {
    LotteryPrize prize{reward.Int("amount", 0, 0, kMaxAmount), reward.Int("chance", 0, 0, 100)};
    chances += prize.chance;
    rule.prizes.push_back(prize);
  });
  // The chances are percentages of one draw, and a total below 100 leaves room for no prize: 60
  // and 30 pass with 10 left over, while 60 and 50 make 110 and fail.
  if (chances > 100) fields.Fail("possibleRewards", "chances add up to more than 100");
  fields.Object("condition", [&](const Fields& condition) {
    rule.conditionType = condition.Text("type");
    rule.conditionTarget = condition.Int("targetAmount", 0, 0, kMaxCount);
  });
  rule.giveConsolatoryPrize = fields.Bool("giveConsolatoryPrize");
  // The low limit is INT64_MIN so that a bound below 1 gets the messages of the checks below. A
  // missing bound reads as 0 and fails them, whether or not giveConsolatoryPrize is set.
  rule.minConsolatoryPrize = fields.Int("minConsolatoryPrize", 0, INT64_MIN, kMaxAmount);
  rule.maxConsolatoryPrize = fields.Int("maxConsolatoryPrize", 0, INT64_MIN, kMaxAmount);
  // The wheel lays out one face per consolation amount, so the bounds must make a range it can fill.
  if (rule.minConsolatoryPrize < 1) fields.Fail("minConsolatoryPrize", "must be at least 1");
  if (rule.minConsolatoryPrize > rule.maxConsolatoryPrize) {
    fields.Fail("maxConsolatoryPrize", "must not be below minConsolatoryPrize");
  }
  return rule;
}

DailyRaffleRule ReadDaily(const Fields& fields) {
  DailyRaffleRule rule;
  rule.maximumTickets = fields.Int("maximumTicketsPerRaffle", rule.maximumTickets, 1, 1000);
  rule.numbersToPick = fields.Int("numbersToPickAmount", rule.numbersToPick, 1, 100);
  rule.totalNumbers = fields.Int("totalNumbersAmount", rule.totalNumbers, 1, 1000);
  // The numbers of a ticket are distinct, so it could not hold more picks than there are numbers.
  // Defaults count as well: totalNumbersAmount 3 on its own fails against the default of 4 picks.
  if (rule.numbersToPick > rule.totalNumbers) fields.Fail("numbersToPickAmount", "must not exceed totalNumbersAmount");
  rule.historySize = fields.Int("historySize", rule.historySize, 1, 1000);
  rule.cooldownHours = fields.Int("cooldownHours", rule.cooldownHours, 1, 24 * 366);
  fields.List("rewardsPerGuessedNumber", [&](const Fields& reward) {
    rule.rewardsPerGuessedNumber.emplace_back(reward.Int("numbersGuessed", 0, 0, 100),
                                              reward.Int("reward", 0, 0, kMaxAmount));
  });
  return rule;
}

}  // namespace

std::int64_t DailyRaffleRule::RewardFor(std::int64_t guessed) const {
  // The first entry that matches wins, so a later one with the same count has no effect.
  for (const auto& [numbers, reward] : rewardsPerGuessedNumber) {
    if (numbers == guessed) return reward;
  }
  return 0;
}

const InstantLotteryRule* LotteryRules::FindInstant(const std::string& id) const {
  for (const InstantLotteryRule& rule : instantLotteries) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

LotteryRules LotteryRules::FromTitleData(const std::string& text) {
  // The last argument turns parse exceptions off, so bad text comes back as a discarded value and
  // is reported with the same exception type as the other errors.
  const engine::Json json = engine::Json::parse(text, nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("LotteryConfig: not readable JSON");
  const Fields root(json, "");
  LotteryRules rules;
  std::set<std::string> ids;
  root.List("instantLotteries", [&](const Fields& lottery) {
    rules.instantLotteries.push_back(ReadInstant(lottery));
    if (!ids.insert(rules.instantLotteries.back().id).second) lottery.Fail("id", "is used twice");
  });
  // Runs after the whole list is read, because a condition may name a lottery that stands later in
  // it. A target of 0 makes the condition inactive, and its type is then not checked.
  for (const InstantLotteryRule& rule : rules.instantLotteries) {
    if (rule.HasCondition() && (rule.conditionType == rule.id || !ids.count(rule.conditionType))) {
      throw std::invalid_argument("LotteryConfig: the condition of \"" + rule.id +
                                  "\" must name another instant lottery");
    }
  }
  root.Object("dailyLottery", [&](const Fields& daily) { rules.dailyLottery = ReadDaily(daily); });
  std::int64_t weights = 0;
  root.Object("slotMachine", [&](const Fields& machine) {
    machine.List("slots", [&](const Fields& slot) {
      rules.slots.push_back(SlotFace{slot.Int("chance", 0, 0, kMaxCount), slot.Number("multiplier", 0, 1000)});
      weights += rules.slots.back().chance;
    });
    // Weights are relative and need no fixed total: 1 and 3 give shares of 1/4 and 3/4. All zeros
    // would leave nothing to draw, while an empty list passes.
    if (!rules.slots.empty() && weights == 0) machine.Fail("slots", "need a chance above 0");
  });
  return rules;
}

}  // namespace backend
