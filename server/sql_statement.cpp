/*
 * Lends a cached statement for one use: values are bound, Step or Run executes it, columns are
 * read from the current row, and the destructor readies it for the next borrower.
 */
#include "sql_statement.h"

#include <sqlite3.h>

SqlStatement::~SqlStatement() {
    sqlite3_reset(m_pStmt);
    sqlite3_clear_bindings(m_pStmt);
}

SqlStatement& SqlStatement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_pStmt, index, value);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
    sqlite3_bind_text(m_pStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqlStatement::Step() {
    if (!m_pStmt) return false;
    m_nLast = sqlite3_step(m_pStmt);
    return m_nLast == SQLITE_ROW;
}

bool SqlStatement::Run() {
    // Without a statement Step leaves m_nLast at 0, which is not SQLITE_DONE, so Run reports
    // failure.
    Step();
    return m_nLast == SQLITE_DONE;
}

int64_t SqlStatement::Int(int column) const {
    return sqlite3_column_int64(m_pStmt, column);
}

std::string SqlStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_pStmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_pStmt, column))
                : std::string();
}

bool SqlStatement::IsNull(int column) const {
    return sqlite3_column_type(m_pStmt, column) == SQLITE_NULL;
}
