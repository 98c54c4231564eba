/*
 * Runs the built server program as a child process and judges it by its exit code, its output and
 * its HTTP replies. Each test has a temporary folder with its own SQLite file, which the runs
 * within the test share, so one run sees what an earlier one stored. Commands that end by
 * themselves go through `Run`. A serving program is started with `Spawn`, announces its port in
 * its first line, and has to be ended with SIGTERM and waited for.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/offers/PostbackSignature.h"

namespace {

// The shipped server program: its admin commands on a database, and serving until it is told to stop.
class ServerProgramTests : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because `mkdtemp` puts the real name in place of the X characters.
    char pattern[] = "/tmp/leaprun-server-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    db = "sqlite:" + folder + "/backend.db";
  }
  void TearDown() override {
    // With an error code, `remove_all` reports a failed removal there instead of throwing out of
    // the teardown.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
  };

  // Starts the program with `args`; its output goes into a pipe.
  pid_t Spawn(std::vector<std::string> args, int& outputFd) {
    args.insert(args.begin(), LEAPRUN_SERVER_PROGRAM);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      std::vector<char*> argv;
      // The pointers lead into the strings of `args`, which therefore have to stay unchanged until
      // `execv`; the list must end with a null pointer.
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when the program could not be started. `_exit` leaves without running the
      // exit handlers copied from the test process.
      _exit(127);
    }
    // As long as the parent holds a write end, reading never meets the end of the output, and
    // `Run` would wait forever.
    close(fds[1]);
    outputFd = fds[0];
    return child;
  }

  // Reads byte by byte so that nothing after the newline is taken from the pipe. It waits until
  // the line is complete or the output ends, and then returns what it has.
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }

  Outcome Run(std::vector<std::string> args) {
    int fd = -1;
    const pid_t child = Spawn(std::move(args), fd);
    Outcome outcome;
    char buffer[4096];
    // The output is read to its end before `waitpid`: a child that fills the pipe would block, and
    // waiting for it first would never finish.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      outcome.output.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    // Ending by a signal counts as -1, so it cannot pass for an exit code of the program.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  std::string folder;
  std::string db;
};

TEST_F(ServerProgramTests, AdminCommandsWorkOnTheDatabaseAndRefuseBadCommandLines) {
  EXPECT_EQ(Run({"admin", "--db", db, "seed", std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json"}).exitCode,
            0);
  EXPECT_EQ(Run({"admin", "--db", db, "set-title-data", "Motd", "'; DROP TABLE title_data; --"}).exitCode, 0);
  const Outcome count = Run({"admin", "--db", db, "player-count"});
  EXPECT_EQ(count.exitCode, 0);
  // The output includes standard error, so the command must print the count and nothing else.
  EXPECT_EQ(count.output, "0\n");
  EXPECT_EQ(Run({"admin", "--db", db, "delete-player", "0123456789ABCDEF"}).exitCode, 1);

  struct Case {
    std::vector<std::string> args;
    const char* complaint;
  };
  // The text "12ab" must be refused and not read as 12, and 70000 lies above the largest port.
  const std::vector<Case> refused = {
      {{"admin", "--db", db, "drop-everything"}, "unknown admin command"},
      {{"admin", "player-count"}, "--db is required"},
      {{"--db", db, "--port", "70000"}, "--port must be 0 to 65535"},
      {{"--db", db, "--port", "12ab"}, "--port must be 0 to 65535"},
      {{"--db", db, "--cert", "x.pem"}, "--cert and --key go together"},
      {{"--db", db, "--colour", "red"}, "unknown option --colour"},
      {{"--db", "mysql://localhost/x"}, "unknown database address"},
  };
  for (const Case& c : refused) {
    const Outcome outcome = Run(c.args);
    EXPECT_NE(outcome.exitCode, 0) << c.complaint;
    EXPECT_NE(outcome.output.find(c.complaint), std::string::npos) << outcome.output;
  }
}

TEST_F(ServerProgramTests, ServesOnLoopbackUntilTerminated) {
  int fd = -1;
  // Port 0 lets the system pick a free one, so the real port has to be read from the first line.
  const pid_t server = Spawn({"--db", db, "--bind", "127.0.0.1", "--port", "0"}, fd);
  const std::string line = ReadLine(fd);
  const std::string prefix = "leaprun-server: listening on http://127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const int port = std::stoi(line.substr(prefix.size()));

  httplib::Client client("127.0.0.1", port);
  const auto login =
      client.Post("/Client/LoginWithCustomID", R"({"CustomId":"device-1","CreateAccount":true})", "application/json");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->status, 200);
  // The child inherits this process's environment, so this holds only while the secret's variable
  // is not set here.
  const auto postback = client.Post("/OfferWall/Postback", "{}", "application/json");
  ASSERT_TRUE(postback);
  EXPECT_EQ(postback->status, 404) << "no offer postbacks without their secret";

  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  // Closed only after the program has ended, so its last output still has a reader.
  close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The account made over HTTP is in the database after the server has gone.
  EXPECT_EQ(Run({"admin", "--db", db, "player-count"}).output, "1\n");
}

TEST_F(ServerProgramTests, ServesOfferPostbacksSignedWithTheSecretOfItsEnvironment) {
  // Set before `Spawn`, since the child takes over the environment as it is at the fork, and
  // removed right after so that programs started later do not get it.
  setenv("LEAPRUN_OFFER_POSTBACK_SECRET", "program-secret", 1);
  int fd = -1;
  const pid_t server = Spawn({"--db", db, "--port", "0"}, fd);
  unsetenv("LEAPRUN_OFFER_POSTBACK_SECRET");
  const std::string line = ReadLine(fd);
  const std::string prefix = "leaprun-server: listening on http://127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  httplib::Client client("127.0.0.1", std::stoi(line.substr(prefix.size())));

  // The signatures are computed over exactly this text, so the same string has to be sent as the
  // body.
  const std::string body = R"({"playerId":"nobody","offerId":"word_lanterns_install"})";
  const auto bare = client.Post("/OfferWall/Postback", body, "application/json");
  const auto wrong =
      client.Post("/OfferWall/Postback", {{"X-Postback-Signature", backend::PostbackSignature(body, "x")}}, body,
                  "application/json");
  const auto good =
      client.Post("/OfferWall/Postback", {{"X-Postback-Signature", backend::PostbackSignature(body, "program-secret")}},
                  body, "application/json");
  ASSERT_TRUE(bare && wrong && good);
  EXPECT_EQ(bare->status, 401);
  EXPECT_EQ(wrong->status, 401);
  // Unlike the 401 of the other two, this 404 comes after the signature was accepted, from looking
  // up the offer.
  EXPECT_EQ(good->status, 404) << "read, and no such offer in an unseeded catalogue";
  EXPECT_EQ(good->body.find("program-secret"), std::string::npos);

  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  close(fd);
}

}  // namespace
