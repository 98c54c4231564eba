// leaprun-server: the game's backend over HTTP, and the admin commands on its database.
//
//   leaprun-server --db URL [--bind 127.0.0.1] [--port N] [--seed FILE] [--threads N] [--cert FILE --key FILE]
//                  [--facebook-tokens FILE]
//   leaprun-server admin --db URL COMMAND ...
//
// Admin commands act on the database directly (whoever may run them may already open the database), so no client
// ever holds an admin secret.
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "backend/admin/Seed.h"
#include "backend/functions/GameFunctions.h"
#include "backend/http/HttpServer.h"
#include "backend/service/Service.h"
#include "backend/social/FacebookTestTokenFile.h"
#include "backend/store/Database.h"
#include "backend/store/Store.h"

namespace {

constexpr const char* kUsage =
    "usage: leaprun-server --db URL [--bind ADDRESS] [--port N] [--seed FILE] [--threads N] [--cert FILE --key FILE]\n"
    "                      [--facebook-tokens FILE] [--promotion-catalog FILE]\n"
    "  --facebook-tokens FILE: the Facebook sign-ins accepted (every other is refused), as\n"
    "    {\"tokens\": [{\"tokenSha256\": HEX, \"facebookId\": ID, \"fullName\": NAME}]}\n"
    "       leaprun-server admin --db URL COMMAND\n"
    "  URL is sqlite:FILE or postgresql://...\n"
    "  --promotion-catalog serves GET /api/v1/games/<package id> from FILE (package ids to game records); the\n"
    "  requests' Api-Key must match the environment variable LEAPRUN_PROMOTION_API_KEY\n"
    "  with the environment variable LEAPRUN_OFFER_POSTBACK_SECRET set, also serves POST /OfferWall/Postback: the\n"
    "  offer providers' confirmations {\"playerId\", \"offerId\"}, signed in X-Postback-Signature with the\n"
    "  hex HMAC-SHA256 of the body under that secret\n"
    "  admin commands:\n"
    "    migrate                          create or update the tables\n"
    "    seed FILE                        write a seed file's title data, catalogues and live versions\n"
    "    set-title-data KEY VALUE         write one title-data value\n"
    "    set-live-version BUNDLE VERSION  write the live version of an app package\n"
    "    delete-player PLAYER_ID          delete an account and end its sessions\n"
    "    add-friends PLAYER_ID PLAYER_ID  make two players friends\n"
    "    player-count                     print the number of accounts\n";

// Returns 2 so that a caller can write `return Usage(...)`. It prints to the error stream, keeping
// standard output for results such as the player count.
int Usage(const std::string& problem) {
  std::cerr << "leaprun-server: " << problem << "\n" << kUsage;
  return 2;
}

// Accepts only a text that is a number from end to end: "80x" stops before the x, and "" or "+80"
// does not parse at all. `value` may be changed even on false: 70000 for a port is stored and then
// fails the range test, so use it only after true.
bool ParseInt(const std::string& text, int& value, int low, int high) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

int RunAdmin(backend::Store& store, const std::vector<std::string>& args) {
  if (args.empty()) return Usage("no admin command");
  const std::string& command = args[0];
  // Counts the arguments after the command word: "add-friends A B" has three entries, so need(2)
  // holds.
  auto need = [&](std::size_t count) { return args.size() == count + 1; };
  // Runs ahead of every command, so each finds current tables; "migrate" then has nothing left to
  // do but say so.
  store.Migrate();
  if (command == "migrate" && need(0)) {
    std::cout << "schema is current\n";
  } else if (command == "seed" && need(1)) {
    // An exception from here or from the store is caught in main, which prints it and returns 1.
    backend::ApplySeedFile(store, args[1]);
    std::cout << "seeded from " << args[1] << "\n";
  } else if (command == "set-title-data" && need(2)) {
    store.SetTitleData(args[1], args[2]);
  } else if (command == "set-live-version" && need(2)) {
    store.SetLiveVersion(args[1], args[2]);
  } else if (command == "delete-player" && need(1)) {
    // The temporary Service is there only for its Now(), the same call the running server hands to
    // its offer postbacks.
    if (!store.DeletePlayer(args[1], backend::Service(store, {}).Now())) {
      std::cerr << "leaprun-server: no player " << args[1] << "\n";
      return 1;
    }
  } else if (command == "add-friends" && need(2)) {
    if (!store.AddFriends(args[1], args[2])) {
      std::cerr << "leaprun-server: both players must exist and differ\n";
      return 1;
    }
  } else if (command == "player-count" && need(0)) {
    std::cout << store.PlayerCount() << "\n";
  } else {
    // Each branch tests the name and the argument count together, so a known command with the
    // wrong count, such as "seed" without a file, also ends here.
    return Usage("unknown admin command or wrong arguments: " + command);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // "admin" counts only as the first argument. It is removed so that one loop can read both forms
  // of the command line, leaving the command and its arguments in `rest`.
  const bool admin = !args.empty() && args[0] == "admin";
  if (admin) args.erase(args.begin());

  std::map<std::string, std::string> options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg.starts_with("--")) {
      if (i + 1 >= args.size()) return Usage(arg + " needs a value");
      // Stored without the dashes: "--port 8080" becomes options["port"] = "8080". The next
      // argument is taken as the value whatever it looks like, and a repeated option keeps its
      // last value.
      options[arg.substr(2)] = args[++i];
    } else {
      rest.push_back(arg);
    }
  }
  // Names are checked only after the whole line has been read, so a --help after an unknown option
  // and its value still prints the usage.
  for (const auto& [name, value] : options) {
    static const std::vector<std::string> known = {
        "db", "bind", "port", "seed", "threads", "cert", "key", "facebook-tokens", "promotion-catalog"};
    if (std::find(known.begin(), known.end(), name) == known.end()) return Usage("unknown option --" + name);
  }
  if (!options.contains("db")) return Usage("--db is required");
  // Loose words are an admin command and its arguments; a server takes none.
  if (!admin && !rest.empty()) return Usage("unexpected argument " + rest.front());

  try {
    // Opened inside the try, so a database that cannot be opened gives a message and exit code 1.
    // Declared first, the store outlives the service and the server that use it.
    backend::Store store(backend::OpenDatabase(options["db"]));
    if (admin) return RunAdmin(store, rest);

    backend::HttpServerSettings settings;
    if (options.contains("bind")) settings.bind = options["bind"];
    int number = 0;
    if (options.contains("port")) {
      if (!ParseInt(options["port"], number, 0, 65535)) return Usage("--port must be 0 to 65535");
      settings.port = number;
    }
    if (options.contains("threads")) {
      if (!ParseInt(options["threads"], number, 1, 1024)) return Usage("--threads must be 1 to 1024");
      settings.threads = static_cast<std::size_t>(number);
    }
    // Indexing the map gives an empty string for an option that was not given, so two empty paths
    // mean no certificate was asked for.
    settings.certificateFile = options["cert"];
    settings.privateKeyFile = options["key"];
    // True when exactly one of the two is empty.
    if (settings.certificateFile.empty() != settings.privateKeyFile.empty()) {
      return Usage("--cert and --key go together");
    }

    if (options.contains("promotion-catalog")) {
      const char* key = std::getenv("LEAPRUN_PROMOTION_API_KEY");
      // An empty variable counts as unset, so the catalogue is never served with an empty key.
      if (key == nullptr || *key == '\0') return Usage("--promotion-catalog needs LEAPRUN_PROMOTION_API_KEY set");
      settings.promotionCatalog =
          std::make_shared<backend::PromotionCatalog>(backend::PromotionCatalog::Load(options["promotion-catalog"]));
      settings.promotionApiKey = key;
    }

    // Comes after the last check that can end in Usage, so a mistaken command line leaves the
    // tables untouched. The seed needs the tables, hence this order.
    store.Migrate();
    if (options.contains("seed")) backend::ApplySeedFile(store, options["seed"]);

    // The signals that stop the server are taken by this thread alone: block them before any thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started later inherit this mask. Without it, a stop signal could reach one of them
    // and end the process by its default action, and sigwait needs the signals blocked as well.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    backend::ServiceSettings serviceSettings;
    if (options.contains("facebook-tokens")) {
      serviceSettings.facebookTestTokens = backend::ReadFacebookTestTokens(options["facebook-tokens"]);
    }
    // Declared before the server so that it is destroyed after it; the postback's clock below also
    // refers to it.
    backend::Service service(store, backend::GameFunctions(), std::move(serviceSettings));
    // With the variable unset or empty, offerPostback keeps its default and no postback handling
    // is set up.
    if (const char* secret = std::getenv("LEAPRUN_OFFER_POSTBACK_SECRET"); secret != nullptr && *secret != '\0') {
      settings.offerPostback =
          std::make_shared<const backend::OfferPostback>(store, secret, [&service] { return service.Now(); });
    }
    // Everything in `settings`, the postback included, has to be filled in by now.
    backend::HttpServer server(service, settings);
    server.Start();
    // endl flushes, so a program waiting for this line through a pipe sees it at once.
    std::cout << "leaprun-server: listening on " << server.BaseUrl() << std::endl;
    int received = 0;
    // Holds the main thread until SIGINT or SIGTERM arrives. The stop then runs as ordinary code,
    // free of the limits on what a signal handler may call.
    sigwait(&stopSignals, &received);
    server.Stop();
    std::cout << "leaprun-server: stopped" << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "leaprun-server: " << error.what() << "\n";
    return 1;
  }
}
