/*
 * Wraps statement compilation and text transfer so that lengths are passed explicitly and
 * statements have an owner.
 */
#include "engine/prefs/SqliteHandle.h"

namespace mr::sqlite {

int prepare(sqlite3* db, std::string_view sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    out.reset(rc == SQLITE_OK ? raw : nullptr);
    if (rc != SQLITE_OK) sqlite3_finalize(raw);
    return rc;
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty view must stay an empty text.
    const char* data = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive this call.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* data = sqlite3_column_text(statement, column);
    // Asked after sqlite3_column_text, so the size is that of the UTF-8 form.
    int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace mr::sqlite
