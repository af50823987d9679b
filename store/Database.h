#pragma once
// The contest's database: one SQLite file, DIR/arena.db, shared by the web server, the
// ladder and the organiser's commands, each with a connection of its own. Every failure
// is thrown as a TStoreError carrying SQLite's message.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class TStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long a writer waits for another process's write to end before it gives up.
constexpr int BusyTimeoutMs = 10000;

// One prepared statement: bind by position (from 1), step, read the columns (from 0).
class TStatement {
public:
    TStatement(sqlite3* db, std::string_view sql);
    TStatement(TStatement&& other) noexcept;
    TStatement& operator=(TStatement&&) = delete;
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    ~TStatement();

    TStatement& Bind(int index, std::int64_t value);
    TStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    TStatement& Bind(int index, double value);
    TStatement& Bind(int index, std::string_view text);
    TStatement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    TStatement& BindBlob(int index, const void* data, std::size_t size);
    TStatement& BindNull(int index);
    TStatement& Bind(int index, const std::optional<double>& value);

    // True when a row is ready to read; false when the statement is done.
    bool Step();
    // Steps to the end, for statements that answer no rows.
    void Run();
    // Ready to step again; the bindings stay.
    void Reset();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    std::optional<double> OptionalReal(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;

private:
    void Check(int code, const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class TDatabase {
public:
    // Opens folder/arena.db, making it and its tables when it is not there yet.
    static TDatabase Open(const std::string& folder);

    TDatabase(TDatabase&& other) noexcept;
    TDatabase& operator=(TDatabase&& other) noexcept;
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;
    ~TDatabase();

    TStatement Prepare(std::string_view sql);
    // Runs statements that answer no rows, several separated by semicolons.
    void Execute(const std::string& sql);
    std::int64_t LastInsertId() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    int Changes() const;
    sqlite3* Handle() const { return db_; }

private:
    explicit TDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// A write transaction that takes the write lock at its start (BEGIN IMMEDIATE), so it
// waits under the busy timeout instead of failing half-way when another writer holds it.
// Rolled back unless committed. Inside another transaction it is a savepoint of that one,
// so the store's operations can be joined into one transaction by their caller.
class TTransaction {
public:
    explicit TTransaction(TDatabase& db);
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    ~TTransaction();
    void Commit();

private:
    TDatabase& db_;
    bool nested_;
    bool open_ = true;
};
