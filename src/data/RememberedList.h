#pragma once

#include <QString>
#include <QStringList>

namespace data {

// A list of remembered entries (driver names in Ayarlar/MruSofor.ini, routes in
// Ayarlar/MruGuzergah.ini): a plain text file in the Windows Turkish code page
// (windows-1254, no byte-order mark), one entry per line, every line ending in CR LF,
// the most recently used entry first. Entries are unique without regard to letter
// case (Turkish I/ı, İ/i); using one again moves it to the top. A file saved as UTF-8
// reads as well; lines holding control characters (a damaged file) are skipped.
class RememberedList
{
public:
    // maxCount 0: no limit.
    explicit RememberedList(int maxCount = 0) : m_maxCount(maxCount) {}

    int maxCount() const { return m_maxCount; }
    // Drops the oldest entries beyond the new limit.
    void setMaxCount(int maxCount);

    const QStringList& entries() const { return m_entries; }
    // Position of the entry equal to text without regard to case, or -1.
    int indexOf(const QString& text) const;

    // Puts the text (trimmed) at the top, replacing an entry equal to it without
    // regard to case; an empty text changes nothing.
    void add(const QString& text);
    void clear() { m_entries.clear(); }

    // Reads the file; false (and an empty list) when it cannot be read. Empty lines
    // are skipped, a later duplicate of an entry is dropped; LF-only lines read too.
    bool load(const QString& filePath);
    // As load(); a file that cannot be read is replaced by an empty one.
    bool loadOrCreate(const QString& filePath);
    // Writes every entry, replacing the file; false with a Turkish reason in *error.
    bool save(const QString& filePath, QString* error = nullptr) const;

    // The file's bytes for the entries.
    QByteArray encoded() const;

private:
    void trim();

    int m_maxCount;
    QStringList m_entries;
};

} // namespace data
