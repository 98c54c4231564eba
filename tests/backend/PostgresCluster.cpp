/*
 * Builds and runs real PostgreSQL servers from the installed programs and hands out databases on
 * them. Both ways of getting a cluster lead through StartCluster, which prepares a folder, runs
 * initdb and pg_ctl as child processes, and reports failure as port 0 plus a skip reason.
 * Processes that share a cluster find it through a port file in its folder, with a file lock
 * deciding which of them starts it. Clusters owned by an object are stopped and deleted by its
 * destructor; a shared one stays until StopShared is called.
 */
#include "PostgresCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "CorePinning.h"

namespace backend_testing {
namespace {

namespace fs = std::filesystem;

// Holds the latest failure in this process; a later success does not clear it, so it means
// something only after a null result.
std::string g_skipReason;

// Takes the first version in this order that has both programs, so 15 wins over 16 when both are
// installed; empty when none is found. Crash and Restart look it up again and need the same
// answer, because a data folder works only with the major version that made it.
std::string BinDir() {
  for (const char* version : {"15", "16", "14", "13"}) {
    const std::string dir = std::string("/usr/lib/postgresql/") + version + "/bin";
    if (fs::exists(dir + "/initdb") && fs::exists(dir + "/pg_ctl")) return dir;
  }
  return {};
}

// Runs a program by argument vector (no shell), as `postgres` when we are root; its output goes to `log`.
int Run(std::vector<std::string> args, const std::string& log) {
  // The "--" ends runuser's own options, so flags such as -D reach the program behind it.
  if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Appending lets initdb, pg_ctl and the server write to one log without erasing each other's
    // output.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when the program could not be started. _exit skips the exit handlers and
    // buffered output copied from the parent, which would otherwise run or appear twice.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The port is
// only known to be free at that moment, so StartCluster tries again with a new one if the server
// cannot start. Returns 0 on failure.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// Changes just the one path, not what lies below it, so the folder, its data folder and the log
// are each handed over separately. Without root there is nothing to do, since the files already
// belong to the user running the server.
bool GiveToPostgres(const std::string& path) {
  if (geteuid() != 0) return true;
  const passwd* user = getpwnam("postgres");
  return user != nullptr && chown(path.c_str(), user->pw_uid, user->pw_gid) == 0;
}

// Connects to the "postgres" database because a database cannot be dropped over a connection to
// itself. SELECT answers with tuples and CREATE or DROP with a plain command status, so both count
// as success. PQfinish is due even when connecting failed.
bool ExecAdmin(int port, const std::string& sql) {
  const std::string uri = "postgresql://leaprun@127.0.0.1:" + std::to_string(port) + "/postgres";
  PGconn* conn = PQconnectdb(uri.c_str());
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* result = PQexec(conn, sql.c_str());
    ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
  }
  PQfinish(conn);
  return ok;
}

bool Accepts(int port) { return ExecAdmin(port, "SELECT 1"); }

// Processes of one test program have the same executable path and so compute the same folder
// without telling each other.
std::string SharedFolder() {
  std::error_code error;
  const std::string exe = fs::read_symlink("/proc/self/exe", error).string();
  return "/tmp/leaprun-postgres-" + std::to_string(std::hash<std::string>{}(exe) % 1000000007ULL);
}

bool SharedMode() {
  const char* shared = std::getenv("LEAPRUN_SHARED_POSTGRES");
  return shared != nullptr && std::string(shared) == "1";
}

// Starts the server of the cluster in `folder` on `port`; with `durable`, a commit is acknowledged only once its
// record is written out (the operating system may still hold it: fsync stays off).
bool StartServer(const std::string& folder, int port, bool durable) {
  // pg_ctl passes these options through a shell, so the folder path must not contain spaces. The
  // -k option puts the socket inside the folder, where it is removed with the rest.
  const std::string options =
      "-p " + std::to_string(port) + " -k " + folder +
      " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=" + (durable ? "on" : "off") +
      " -c full_page_writes=off -c max_connections=300";
  const std::string log = folder + "/cluster.log";
  return Run({BinDir() + "/pg_ctl", "-D", folder + "/data", "-o", options, "-l", log, "-w", "-t", "30", "start"},
             log) == 0;
}

// Starts a cluster in `folder` (made fresh) and returns its port, or 0 with `g_skipReason` set.
int StartCluster(const std::string& folder, bool durable = false) {
  const std::string bin = BinDir();
  if (bin.empty()) {
    g_skipReason = "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)";
    return 0;
  }
  std::error_code error;
  // A shared folder can still hold the files of a server that no longer answers, and initdb
  // refuses a data folder that is not empty.
  fs::remove_all(folder, error);
  fs::create_directories(folder + "/data", error);
  const std::string log = folder + "/cluster.log";
  // The log must exist before it can be handed over; the server later opens it as the postgres
  // user.
  std::ofstream(log).flush();
  if (!GiveToPostgres(folder) || !GiveToPostgres(folder + "/data") || !GiveToPostgres(log)) {
    g_skipReason = "cannot hand the cluster folder to the postgres user";
    return 0;
  }
  if (Run({bin + "/initdb", "-D", folder + "/data", "-U", "leaprun", "-A", "trust", "--no-sync", "-E", "UTF8"}, log) !=
      0) {
    g_skipReason = "initdb failed (see " + log + ")";
    return 0;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int port = FreeLoopbackPort();
    if (StartServer(folder, port, durable)) {
      // Written only once pg_ctl has seen the server ready, so a port found here belonged to a
      // server that did start.
      std::ofstream(folder + "/port") << port;
      return port;
    }
  }
  g_skipReason = "pg_ctl could not start the cluster (see " + log + ")";
  return 0;
}

void StopCluster(const std::string& folder) {
  const std::string bin = BinDir();
  if (!bin.empty() && fs::exists(folder + "/data")) {
    // The data is deleted next, so an immediate stop without a checkpoint loses nothing of use.
    // The result is ignored because the server may not be running.
    Run({bin + "/pg_ctl", "-D", folder + "/data", "-m", "immediate", "-w", "stop"}, "/dev/null");
  }
  std::error_code error;
  fs::remove_all(folder, error);
}

// The static is destroyed at normal program exit, which runs the destructor and stops an owned
// cluster.
std::unique_ptr<PostgresCluster>& Instance() {
  static std::unique_ptr<PostgresCluster> instance;
  return instance;
}

}  // namespace

PostgresCluster* PostgresCluster::Shared() {
  static bool tried = false;
  std::unique_ptr<PostgresCluster>& instance = Instance();
  // A failed start is remembered too: later calls return null at once instead of trying again for
  // every test.
  if (tried) return instance.get();
  tried = true;
  auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster());
  if (SharedMode()) {
    cluster->folder_ = SharedFolder();
    // The lock file sits beside the folder, not in it, because StartCluster deletes the folder
    // while the lock is held.
    const std::string lockFile = cluster->folder_ + ".lock";
    const int lock = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    // Latecomers wait here until the first process has finished starting the server, then read its
    // port and reuse it.
    flock(lock, LOCK_EX);
    int port = 0;
    std::ifstream(cluster->folder_ + "/port") >> port;
    // A missing port file leaves port at 0. A file can also outlive its server, so the port has to
    // answer before it is used.
    if (port == 0 || !Accepts(port)) port = StartCluster(cluster->folder_);
    flock(lock, LOCK_UN);
    close(lock);
    cluster->port_ = port;
    // Other processes may still be using the server, so this object's destructor must leave it
    // running.
    cluster->owned_ = false;
  } else {
    char pattern[] = "/tmp/leaprun-postgres-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      g_skipReason = "cannot make a temporary folder";
      return nullptr;
    }
    cluster->folder_ = made;
    cluster->port_ = StartCluster(cluster->folder_);
    cluster->owned_ = true;
    if (cluster->port_ == 0) StopCluster(cluster->folder_);
  }
  if (cluster->port_ == 0) return nullptr;
  instance = std::move(cluster);
  return instance.get();
}

std::unique_ptr<PostgresCluster> PostgresCluster::StartOwn() {
  char pattern[] = "/tmp/leaprun-postgres-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    g_skipReason = "cannot make a temporary folder";
    return nullptr;
  }
  auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster());
  cluster->folder_ = made;
  // Set before the start, so that returning null on failure still cleans up through the
  // destructor.
  cluster->owned_ = true;
  cluster->durable_ = true;
  cluster->port_ = StartCluster(cluster->folder_, true);
  if (cluster->port_ == 0) return nullptr;  // the destructor removes the folder
  return cluster;
}

void PostgresCluster::Crash() {
  Run({BinDir() + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}, folder_ + "/cluster.log");
}

// Keeping the port means that URIs handed out before the crash work again afterwards.
bool PostgresCluster::Restart() { return StartServer(folder_, port_, durable_); }

const std::string& PostgresCluster::SkipReason() { return g_skipReason; }

void PostgresCluster::StopShared() {
  // The folder is computed from the running executable, so this must be called from the same
  // program that started the cluster.
  StopCluster(SharedFolder());
  std::error_code error;
  fs::remove(SharedFolder() + ".lock", error);
}

PostgresCluster::~PostgresCluster() {
  if (owned_) StopCluster(folder_);
}

std::string PostgresCluster::CreateDatabase() {
  static std::atomic<int> counter{0};
  // The process id separates programs sharing a cluster and the counter separates calls within
  // one: the second call in process 4711 gives test_4711_2. An empty string is returned when
  // creation fails.
  const std::string name = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  if (!ExecAdmin(port_, "CREATE DATABASE " + name)) return {};
  return "postgresql://leaprun@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

bool PostgresCluster::PinTo(const std::vector<int>& cores) {
  // The first line of postmaster.pid is the server's process id; its connections and workers are its children.
  pid_t server = 0;
  std::ifstream(folder_ + "/data/postmaster.pid") >> server;
  // The server is pinned before its children are listed: processes it starts later inherit its
  // cores, and those started earlier are in the list.
  if (server <= 0 || !PinToCores(server, cores)) return false;
  // A connection's process that ended meanwhile needs no pinning.
  for (const pid_t child : ChildProcesses(server)) PinToCores(child, cores);
  return true;
}

void PostgresCluster::DropDatabase(const std::string& uri) {
  const std::string name = uri.substr(uri.rfind('/') + 1);
  // FORCE ends connections that are still open, which would otherwise make the drop fail. It needs
  // PostgreSQL 13, the oldest version BinDir accepts.
  ExecAdmin(port_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

}  // namespace backend_testing
