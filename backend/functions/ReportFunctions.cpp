/*
 * Stores ad and install referrer reports as rows for the calling player. The handlers read their
 * arguments before a transaction opens, so a malformed call fails without a write. Both ad reports
 * share StoreAdReport, while the referrer report shortens its text with CutToBytes and makes its
 * own insert.
 */
#include "backend/functions/ReportFunctions.h"

#include <array>
#include <cstdint>
#include <string>

#include "backend/functions/FunctionParameter.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

// `placement` is an SqlValue and not a string so that a report without one can store NULL.
void StoreAdReport(FunctionContext& context, const char* kind, const SqlValue& placement,
                   const std::string& advertisementId, std::int64_t buildNumber) {
  InTransaction(context.store.Pool(), [&](Connection& db) {
    db.Execute(
        "INSERT INTO ad_reports (player_id, kind, placement, advertisement_id, build_number, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        std::array<SqlValue, 6>{context.playerId, std::string(kind), placement, advertisementId, buildNumber,
                                context.nowMillis});
  });
}

}  // namespace

std::string CutToBytes(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The text is longer than maxBytes here, so text[end] exists and is the first byte to be
  // dropped. If that byte continues a character, the whole character goes: "caé" has four bytes,
  // and cut to three it becomes "ca".
  std::size_t end = maxBytes;
  // Back off over continuation bytes (10xxxxxx) so the cut lands before a character's first byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void AddReportFunctions(FunctionRegistry& functions, std::size_t maxReferrerBytes) {
  functions.Add("ReportInterstitialAd", [](FunctionContext& context, const engine::Json& parameter) {
    const std::string name = "ReportInterstitialAd";
    const engine::Json args = ParameterObject(parameter, name);
    // Interstitial reports carry no placement, hence the null.
    StoreAdReport(context, "interstitial", nullptr, TextField(args, "advertisementId", name),
                  IntegerField(args, "buildNumber", name));
    return engine::Json::object();
  });

  functions.Add("ReportRewardedAd", [](FunctionContext& context, const engine::Json& parameter) {
    const std::string name = "ReportRewardedAd";
    const engine::Json args = ParameterObject(parameter, name);
    StoreAdReport(context, "rewarded", TextField(args, "placement", name), TextField(args, "advertisementId", name),
                  IntegerField(args, "buildNumber", name));
    return engine::Json::object();
  });

  functions.Add("ReportInstallReferrer", [maxReferrerBytes](FunctionContext& context, const engine::Json& parameter) {
    const std::string name = "ReportInstallReferrer";
    const engine::Json args = ParameterObject(parameter, name);
    // The cut is silent: the caller still gets code 200 for a shortened referrer.
    const std::string referrer = CutToBytes(TextField(args, "referrer", name), maxReferrerBytes);
    const std::int64_t buildNumber = IntegerField(args, "buildNumber", name);
    // The flag is bound as the integer 1 or 0, not as a boolean.
    const std::int64_t clientInstalled = BoolField(args, "isBricklyInstalled", name) ? 1 : 0;
    InTransaction(context.store.Pool(), [&](Connection& db) {
      db.Execute(
          "INSERT INTO install_referrers (player_id, referrer, build_number, client_installed, created_at) "
          "VALUES ($1, $2, $3, $4, $5)",
          std::array<SqlValue, 5>{context.playerId, referrer, buildNumber, clientInstalled, context.nowMillis});
    });
    return engine::Json{{"code", 200}};
  });
}

}  // namespace backend
