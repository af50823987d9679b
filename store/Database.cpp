#include "store/Database.h"

#include <sqlite3.h>

#include <utility>

#include "store/Schema.h"

namespace {

std::string Message(sqlite3* db, const std::string& what)
{
    // A null handle is what SQLite leaves when it could not even allocate the connection, so there
    // is nothing to ask for a message.
    return what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace

TStatement::TStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    // The length is passed because a string_view need not end in a zero byte.
    const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (code != SQLITE_OK) throw TStoreError(Message(db, "cannot prepare \"" + std::string(sql) + "\""));
}

// The source keeps a null statement, which sqlite3_finalize ignores, so the statement is finalized
// once.
TStatement::TStatement(TStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr))
{}

TStatement::~TStatement() { sqlite3_finalize(statement_); }

void TStatement::Check(int code, const char* what) const
{
    if (code != SQLITE_OK) throw TStoreError(Message(db_, what));
}

TStatement& TStatement::Bind(int index, std::int64_t value)
{
    Check(sqlite3_bind_int64(statement_, index, value), "cannot bind a number");
    return *this;
}

TStatement& TStatement::Bind(int index, double value)
{
    Check(sqlite3_bind_double(statement_, index, value), "cannot bind a number");
    return *this;
}

TStatement& TStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so a caller may bind a
    // temporary string, as QueueSeries does with its line-up text.
    Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "cannot bind a text");
    return *this;
}

TStatement& TStatement::BindBlob(int index, const void* data, std::size_t size)
{
    Check(sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT), "cannot bind bytes");
    return *this;
}

TStatement& TStatement::BindNull(int index)
{
    Check(sqlite3_bind_null(statement_, index), "cannot bind a null");
    return *this;
}

TStatement& TStatement::Bind(int index, const std::optional<double>& value)
{
    // An empty optional becomes NULL, which OptionalReal reads back as an empty optional.
    return value ? Bind(index, *value) : BindNull(index);
}

bool TStatement::Step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The message quotes the statement with its placeholders, so bound values, token hashes among
    // them, stay out of the error text.
    throw TStoreError(Message(db_, "cannot run \"" + std::string(sqlite3_sql(statement_)) + "\""));
}

void TStatement::Run()
{
    while (Step()) {
    }
}

// The code sqlite3_reset answers repeats the failure of the last step, which Step has already
// thrown, so it is dropped.
void TStatement::Reset() { sqlite3_reset(statement_); }

bool TStatement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t TStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

double TStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string TStatement::Text(int column) const
{
    // The text is fetched before its size: the fetch may convert the value, and
    // sqlite3_column_bytes then counts the converted form. Using the size keeps zero bytes inside
    // the text. NULL reads as an empty string, so IsNull is needed to tell the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                           : std::string();
}

std::string TStatement::Blob(int column) const
{
    // SQLite answers a null pointer for a blob of no bytes as well as for NULL, so both read as an
    // empty string.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return data != nullptr ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                           : std::string();
}

std::optional<double> TStatement::OptionalReal(int column) const
{
    return IsNull(column) ? std::nullopt : std::optional<double>(Real(column));
}

std::optional<std::int64_t> TStatement::OptionalInt(int column) const
{
    return IsNull(column) ? std::nullopt : std::optional<std::int64_t>(Int(column));
}

TDatabase TDatabase::Open(const std::string& folder)
{
    const std::string path = folder + "/arena.db";
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // From here db owns the handle, so a throw in the steps below closes the connection.
    TDatabase db(handle); // closes the handle also when the open failed
    if (code != SQLITE_OK) throw TStoreError(Message(handle, "cannot open " + path));
    sqlite3_extended_result_codes(handle, 1);
    // Set first: every later step may meet another process's write.
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
    // Readers and one writer at a time without blocking each other. Changing a new file
    // to WAL takes a lock the busy handler does not wait for, so two processes opening a
    // new file at once retry here.
    std::string mode;
    // Counts the time slept, not the time spent in the attempts: with 10 ms sleeps and a limit of
    // 10000 it sleeps up to 1000 times before the error goes to the caller.
    for (int waited = 0;; waited += 10) {
        try {
            TStatement s = db.Prepare("PRAGMA journal_mode=WAL");
            mode = s.Step() ? s.Text(0) : "";
            break;
        } catch (const TStoreError&) {
            // The low byte is the primary code. Extended codes are on, so a busy file may answer
            // 517 (SQLITE_BUSY_SNAPSHOT), and 517 & 0xff is 5, SQLITE_BUSY.
            const int error = sqlite3_errcode(handle) & 0xff;
            if ((error != SQLITE_BUSY && error != SQLITE_LOCKED) || waited >= BusyTimeoutMs) throw;
            sqlite3_sleep(10);
        }
    }
    if (mode != "wal") throw TStoreError("cannot open " + path + ": the file does not take the WAL journal");
    // FULL: a commit that returned is on the disk, also after a power loss.
    db.Execute("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
    PrepareSchema(db);
    return db;
}

TDatabase::TDatabase(TDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

TDatabase& TDatabase::operator=(TDatabase&& other) noexcept
{
    // Without this test a self-assignment would close the connection it is meant to keep.
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// A moved-from object holds null, which the call ignores. With statements still alive,
// sqlite3_close_v2 puts off the real close until they are finalized.
TDatabase::~TDatabase() { sqlite3_close_v2(db_); }

TStatement TDatabase::Prepare(std::string_view sql) { return TStatement(db_, sql); }

void TDatabase::Execute(const std::string& sql)
{
    char* error = nullptr;
    // sqlite3_exec stops at the first statement that fails; those before it stay done unless a
    // transaction around them is rolled back.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return;
    // Copied before the free below, as SQLite allocated the message and it is gone afterwards.
    const std::string text = error != nullptr ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw TStoreError("cannot run \"" + sql + "\": " + text);
}

std::int64_t TDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int TDatabase::Changes() const { return sqlite3_changes(db_); }

// Autocommit is off while a transaction is open on this connection, which is how a nested one is
// recognised. If the BEGIN or SAVEPOINT throws, the destructor does not run, so nothing is rolled
// back that was not begun.
TTransaction::TTransaction(TDatabase& db) : db_(db), nested_(sqlite3_get_autocommit(db.Handle()) == 0)
{
    db_.Execute(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

TTransaction::~TTransaction()
{
    if (!open_) return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE takes it off
        // the stack. Savepoints sharing the name are no trouble, since SQLite picks the innermost.
        db_.Execute(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
    } catch (const TStoreError&) {
        // A failed statement may have rolled the transaction back already.
    }
}

void TTransaction::Commit()
{
    // Releasing a savepoint puts nothing on the disk by itself: the changes last only if the outer
    // transaction commits too. If this throws, open_ stays true and the destructor rolls back.
    db_.Execute(nested_ ? "RELEASE nested" : "COMMIT");
    open_ = false;
}
