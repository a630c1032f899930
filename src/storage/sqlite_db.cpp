/*
 * Wraps a SQLite connection and its prepared statements so that every failing call ends in a
 * DatabaseError. Its text names the file, a user-facing reason chosen by the primary result code
 * and, where there is one, SQLite's own message. SqliteDb opens the file and prepares statements.
 * Each SqliteStatement keeps a pointer to its SqliteDb and reports failures through its fail, so
 * the connection must outlive its statements. bind calls return the statement for chaining; step,
 * run and reset drive execution, and the column readers read the current row.
 */
#include "storage/sqlite_db.h"

#include <sqlite3.h>

namespace bidsim::storage {

namespace {

// What a failure means to the user, by SQLite's primary code.
std::string reasonOf(int code) {
    // Masking gives the primary code from an extended one, which is needed because the constructor
    // turns extended codes on: SQLITE_IOERR_READ (266) becomes SQLITE_IOERR (10).
    switch (code & 0xff) {
    case SQLITE_NOTADB: return "不是历史开标记录库（不是 SQLite 数据库，或文件已损坏）";
    case SQLITE_CORRUPT: return "文件已损坏";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "另一个程序正在写入，等待超时";
    case SQLITE_READONLY: return "文件只读，不能写入";
    case SQLITE_CANTOPEN: return "不能打开文件";
    case SQLITE_FULL: return "磁盘已满";
    case SQLITE_IOERR: return "读写文件出错";
    case SQLITE_PERM: return "没有访问权限";
    default: return "数据库出错";
    }
}

}  // namespace

SqliteDb::SqliteDb(const std::string& path, bool create) : path_(path) {
    // NOMUTEX opens the connection in multi-thread mode, so one connection must not be used by two
    // threads at once. Without create, a missing file fails with SQLITE_CANTOPEN.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The handle is made even when opening fails; its message is read before it goes.
        const std::string detail = db_ ? sqlite3_errmsg(db_) : "";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("历史开标记录库“" + path + "”：" + reasonOf(code) + (detail.empty() ? "" : "（" + detail + "）"),
                            code & 0xff);
    }
    sqlite3_extended_result_codes(db_, 1);
}

// close_v2 accepts a null handle and delays the close until any statements still open are
// finalized.
SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

void SqliteDb::fail(int code, std::string_view what) const {
    std::string text = "历史开标记录库“" + path_ + "”：" + reasonOf(code);
    const char* detail = db_ ? sqlite3_errmsg(db_) : nullptr;
    // The bracketed detail joins the operation, such as the first 40 bytes of the SQL, with the
    // latest message on this connection.
    text += "（" + std::string(what) + (detail ? std::string("：") + detail : std::string()) + "）";
    throw DatabaseError(text, code & 0xff);
}

void SqliteDb::exec(std::string_view sql) {
    const std::string statement(sql);
    const int code = sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) fail(code, statement.substr(0, 40));
}

SqliteStatement SqliteDb::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // Passing the view's size means the SQL need not end in a zero byte. Only the first statement
    // in it is prepared, because the tail is ignored.
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) fail(code, sql.substr(0, 40));
    return SqliteStatement(*this, statement);
}

std::int64_t SqliteDb::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    // The source's pointer is nulled so that its destructor's finalize has nothing to finalize.
    other.statement_ = nullptr;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the viewed text may end right after
    // binding.
    const int code = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) db_->fail(code, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) db_->fail(code, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    const int code = sqlite3_bind_double(statement_, index, value);
    if (code != SQLITE_OK) db_->fail(code, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::optional<double> value) {
    // An empty optional binds SQL NULL; a value goes to the plain overload.
    if (value) return bind(index, *value);
    const int code = sqlite3_bind_null(statement_, index);
    if (code != SQLITE_OK) db_->fail(code, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::optional<std::int64_t> value) {
    if (value) return bind(index, *value);
    const int code = sqlite3_bind_null(statement_, index);
    if (code != SQLITE_OK) db_->fail(code, "bind");
    return *this;
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The SQL text is copied before reset. reset runs before fail throws, so the statement can be
    // stepped again after the error.
    const std::string sql = sqlite3_sql(statement_) ? sqlite3_sql(statement_) : "";
    sqlite3_reset(statement_);
    db_->fail(code, sql.substr(0, 40));
}

void SqliteStatement::run() {
    while (step()) {
    }
    // reset also clears the bindings, so each later run needs its values bound afresh.
    reset();
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }
std::optional<double> SqliteStatement::optionalReal(int column) const {
    if (isNull(column)) return std::nullopt;
    return real(column);
}
std::string SqliteStatement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    // A NULL column gives an empty string, the same as empty text.
    if (!bytes) return {};
    // The length comes from column_bytes, called after column_text, so zero bytes inside the text
    // are kept.
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace bidsim::storage
