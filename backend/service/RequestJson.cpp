/*
 * Turns the raw text of a request into a JSON object or throws a `ServiceError`. A parser callback
 * watches nesting and repeated names while the text is read, since a repeated name leaves no trace
 * in the finished value.
 */
#include "backend/service/RequestJson.h"

#include <set>
#include <string>
#include <vector>

#include "backend/service/ServiceError.h"

namespace backend {

engine::Json ParseRequestBody(std::string_view body) {
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return engine::Json::object();
  // Holds one set of names for each object now open, the innermost at the back. {"a":{"a":1}}
  // passes because the two names fall in different sets, while {"a":1,"a":2} is refused at the
  // second name.
  std::vector<std::set<std::string>> objectKeys;
  std::string refusal;
  auto check = [&](int depth, engine::Json::parse_event_t event, engine::Json& parsed) {
    using Event = engine::Json::parse_event_t;
    if (static_cast<std::size_t>(depth) > kMaxRequestNesting) {
      refusal = "the body is nested deeper than " + std::to_string(kMaxRequestNesting) + " levels";
      throw ServiceError(ErrorCode::InvalidRequestBody, refusal);
    }
    if (event == Event::object_start) {
      objectKeys.emplace_back();
    } else if (event == Event::object_end) {
      objectKeys.pop_back();
    } else if (event == Event::key && !objectKeys.empty()) {
      if (!objectKeys.back().insert(parsed.get<std::string>()).second) {
        refusal = "the member \"" + parsed.get<std::string>() + "\" appears twice";
        throw ServiceError(ErrorCode::InvalidRequestBody, refusal);
      }
    }
    return true;
  };
  engine::Json parsed;
  try {
    parsed = engine::Json::parse(body.begin(), body.end(), check);
  } catch (const ServiceError&) {
    throw;
  } catch (const engine::Json::exception& error) {
    throw ServiceError(ErrorCode::InvalidRequestBody, std::string("the body is not JSON: ") + error.what());
  }
  if (!parsed.is_object()) throw ServiceError(ErrorCode::InvalidRequestBody, "the body is not a JSON object");
  return parsed;
}

}  // namespace backend
