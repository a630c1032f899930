#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/storage_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bidsim::storage {

// A failure of the SQLite library on one database file; the text names the
// file and what went wrong in the user's words. `code` is SQLite's primary
// result code (SQLITE_BUSY, SQLITE_CORRUPT, ...), 0 when the fault is ours.
class DatabaseError : public StorageError {
public:
    DatabaseError(const std::string& what, int code) : StorageError(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_ = 0;
};

class SqliteStatement;

// One connection to a database file: opens it (creating an empty file only
// when `create` is set) and turns every failure into a DatabaseError naming
// the file. Not shared between threads.
class SqliteDb {
public:
    SqliteDb(const std::string& path, bool create);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    const std::string& path() const { return path_; }
    void exec(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    std::int64_t lastInsertId() const;
    // The text of a failure with SQLite code `code` while doing `what`.
    [[noreturn]] void fail(int code, std::string_view what) const;

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

// A prepared statement; values bind from 1, columns read from 0.
class SqliteStatement {
public:
    SqliteStatement(const SqliteDb& db, sqlite3_stmt* statement) : db_(&db), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::optional<double> value);
    SqliteStatement& bind(int index, std::optional<std::int64_t> value);
    // Steps once: true while a row is there.
    bool step();
    // Steps to the end of a statement that returns no rows, then resets it.
    void run();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::string text(int column) const;

private:
    const SqliteDb* db_;
    sqlite3_stmt* statement_;
};

}  // namespace bidsim::storage
