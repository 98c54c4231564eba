/*
 * Loads the accepted Facebook sign-ins from a JSON file and checks them before handing them on.
 * The text goes through the same parser as request bodies, then each entry's shape is checked,
 * then the whole table is tried on a `FacebookTokenVerifier`. Every failure caught on the way is
 * rethrown as `std::runtime_error` with the file's path.
 */
#include "backend/social/FacebookTestTokenFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "backend/service/RequestJson.h"
#include "backend/service/ServiceError.h"
#include "backend/social/FacebookTokenVerifier.h"

namespace backend {

std::vector<FacebookTestToken> ReadFacebookTestTokens(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Facebook tokens: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  engine::Json root;
  try {
    root = ParseRequestBody(text.str());
  } catch (const ServiceError& error) {
    throw std::runtime_error("Facebook tokens " + file.string() + ": " + error.what());
  }
  // Always throws, so the code after a failed check can rely on what was checked.
  auto fail = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };
  const auto list = root.find("tokens");
  if (list == root.end() || !list->is_array()) fail("\"tokens\" must be a list");
  std::vector<FacebookTestToken> tokens;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::Json& entry = (*list)[i];
    const std::string where = "tokens[" + std::to_string(i) + "]";
    if (!entry.is_object()) fail(where + " must be an object");
    FacebookTestToken token;
    // Pairs each field name with the member it fills. A second entry without its id fails as
    // "tokens[1].facebookId must be a text".
    for (auto [field, value] : {std::pair{"tokenSha256", &token.tokenSha256},
                                std::pair{"facebookId", &token.facebookId}, std::pair{"fullName", &token.fullName}}) {
      const auto found = entry.find(field);
      if (found == entry.end() || !found->is_string()) fail(where + "." + field + " must be a text");
      *value = found->get<std::string>();
    }
    tokens.push_back(std::move(token));
  }
  try {
    // Built only for its constructor's checks of hash and id, then dropped.
    FacebookTokenVerifier check(tokens);
  } catch (const std::invalid_argument& error) {
    fail(error.what());
  }
  return tokens;
}

}  // namespace backend
