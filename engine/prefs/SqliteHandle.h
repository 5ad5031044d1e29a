#pragma once
// Owning handles and small binding helpers for the SQLite C interface.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace mr::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Compiles `sql`; on failure `out` stays empty and the result code is returned.
int prepare(sqlite3* db, std::string_view sql, Statement& out);

// Text is bound with its length, so any bytes (quotes, semicolons, NUL) stay one value.
int bindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string columnText(sqlite3_stmt* statement, int column);

// Returns a cached statement to its unbound, ready state when an operation ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace mr::sqlite
