#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One use of a prepared SQLite statement: values are only ever bound, never written into the SQL text. The
// statement belongs to its store's cache; it is reset and its values cleared when this goes out of scope.
class SqlStatement {
public:
    explicit SqlStatement(sqlite3_stmt* stmt) : m_pStmt(stmt) {}
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds the values in order (index from 1) and returns the statement for chaining.
    SqlStatement& Bind(int index, int64_t value);
    SqlStatement& Bind(int index, const std::string& value);
    // Steps once: true while a row is there.
    bool Step();
    // Runs a statement that returns no rows; false on an error.
    bool Run();
    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3_stmt* m_pStmt = nullptr;
    int m_nLast = 0;
};
