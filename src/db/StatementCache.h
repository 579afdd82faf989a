#pragma once

#include <QString>

#include <cstddef>
#include <map>
#include <memory>

namespace db {

class Query;

// Prepared statements kept by their text, so a statement run again and again is prepared
// once. At most `limit` are kept: when one more comes, those kept so far go.
class StatementCache
{
public:
    explicit StatementCache(std::size_t limit);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept under this text, or none.
    Query* find(const QString& sql) const;
    // Keeps the statement under its text and hands it back.
    Query& keep(std::unique_ptr<Query> q);
    void clear();

private:
    std::size_t m_limit;
    std::map<QString, std::unique_ptr<Query>> m_kept;
};

} // namespace db
