/*
 * Runs the store's statements on PostgreSQL through libpq. `Run` prepares a statement on first
 * use, sends its parameters as text and turns the answer into `SqlRows`; transaction commands go
 * through `Simple` without being prepared. Both paths end in `Collect`, the one place where a
 * failed result becomes a `StoreError`.
 */
#include "backend/store/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/store/StoreError.h"

namespace backend {
namespace {

// Type ids of the integer types (pg_type.h): int8, int2, int4.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;

// The SQLSTATE of a unique-key violation.
constexpr const char* kUniqueViolation = "23505";

class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      // Copied before `PQfinish` frees the connection that owns the message. The destructor does
      // not run when a constructor throws, so the connection must be finished here.
      std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw StoreError("cannot connect to postgresql: " + message);
    }
    // The result is ignored: a failure here only leaves notices switched on.
    PQclear(PQexec(conn_, "SET client_min_messages TO WARNING"));
  }

  ~PostgresConnection() override { PQfinish(conn_); }

  SqlRows Run(std::string_view sql, std::span<const SqlValue> params) override {
    const std::string& name = Prepare(sql);
    // Sized up front and never grown, because `values` points into these strings until the
    // statement has run. The parameters 42, "ab" and NULL are sent as "42", "ab" and a null
    // pointer, which libpq takes as NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        if (text->find('\0') != std::string::npos) throw StoreError("postgresql text cannot hold a NUL byte");
        values[i] = text->c_str();
      }
    }
    PGresult* result =
        PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0);
    return Collect(result);
  }

  void Begin() override { Simple("BEGIN"); }
  // One snapshot for the whole transaction, so its reads agree with each other.
  void BeginRead() override { Simple("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
  void Commit() override { Simple("COMMIT"); }
  void Rollback() override {
    // Skipped when no transaction is open, for example after a `Begin` that failed.
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Simple("ROLLBACK");
  }
  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  bool IsOpen() const override { return PQstatus(conn_) == CONNECTION_OK; }

 private:
  // Names statements by count: "s1", "s2" and so on. A text is stored only once the server has
  // accepted it, so a failed prepare leaves its name free for the next. The returned reference
  // stays valid as the map grows.
  const std::string& Prepare(std::string_view sql) {
    std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    std::string name = "s" + std::to_string(statements_.size() + 1);
    Collect(PQprepare(conn_, name.c_str(), key.c_str(), 0, nullptr));
    return statements_.emplace(std::move(key), std::move(name)).first->second;
  }

  void Simple(const char* sql) { Collect(PQexec(conn_, sql)); }

  // Takes over `result` and clears it. A null result, which libpq gives when it is out of memory
  // or cannot send, reads as a fatal error and so takes the error path. A command without rows
  // yields an empty list.
  SqlRows Collect(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
      // Lets callers tell a duplicate key from other failures.
      const bool conflict = state != nullptr && std::strcmp(state, kUniqueViolation) == 0;
      // Only the primary message and the state: the detail lines quote the row's values (a custom id, a player's
      // data), which must not reach the log.
      const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
      // Copied before `PQclear`, which frees the text that `primary` and `state` point to.
      std::string message = primary ? primary : PQerrorMessage(conn_);
      if (state) message += std::string(" (") + state + ")";
      PQclear(result);
      throw StoreError("postgresql: " + message, conflict);
    }
    SqlRows rows;
    const int count = PQntuples(result);
    const int fields = PQnfields(result);
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      row.columns.reserve(static_cast<std::size_t>(fields));
      for (int c = 0; c < fields; ++c) {
        if (PQgetisnull(result, r, c)) {
          row.columns.emplace_back(nullptr);
          continue;
        }
        const Oid type = PQftype(result, c);
        const char* text = PQgetvalue(result, r, c);
        // Values arrive as text. Only the integer types are parsed; others, such as the numeric
        // that SUM over BIGINT yields, stay text, which `SqlRow::Int` can still convert.
        if (type == kInt8 || type == kInt4 || type == kInt2) {
          row.columns.emplace_back(static_cast<std::int64_t>(std::strtoll(text, nullptr, 10)));
        } else {
          row.columns.emplace_back(std::string(text, static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
  }

  PGconn* conn_ = nullptr;
  // Statement text to its name on this connection; prepared names are not shared between
  // connections.
  std::unordered_map<std::string, std::string> statements_;
};

}  // namespace

std::unique_ptr<Connection> PostgresDatabase::Connect() { return std::make_unique<PostgresConnection>(conninfo_); }

}  // namespace backend
