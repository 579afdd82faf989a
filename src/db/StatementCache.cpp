#include "db/StatementCache.h"

#include "db/Query.h"

namespace db {

StatementCache::StatementCache(std::size_t limit) : m_limit(limit)
{
}

StatementCache::~StatementCache() = default;

Query* StatementCache::find(const QString& sql) const
{
    const auto it = m_kept.find(sql);
    return it == m_kept.end() ? nullptr : it->second.get();
}

Query& StatementCache::keep(std::unique_ptr<Query> q)
{
    if (m_kept.size() >= m_limit)
        clear();
    Query& kept = *q;
    m_kept[q->sql()] = std::move(q);
    return kept;
}

void StatementCache::clear()
{
    // Moved out first: a statement's end may come back here through the connection.
    auto kept = std::move(m_kept);
    m_kept.clear();
}

} // namespace db
