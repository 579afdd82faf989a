/*
 * Keeps a most-recent-first list of unique entries, compared through foldTurkish, and reads and
 * writes it as windows-1254 text. add and load both use indexOf against duplicates and trim
 * against m_maxCount; add moves a repeated entry to the front, load keeps the first occurrence.
 */
#include "data/RememberedList.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>

#include "data/TurkishText.h"

namespace data {

namespace {

QTextCodec* codePage()
{
    // The codec is looked up once and kept in the function-local static.
    static QTextCodec* codec = QTextCodec::codecForName("windows-1254");
    return codec;
}

} // namespace

void RememberedList::setMaxCount(int maxCount)
{
    m_maxCount = maxCount;
    trim();
}

void RememberedList::trim()
{
    // A limit of zero or below keeps every entry; otherwise entries are removed from the end,
    // where the oldest are.
    if (m_maxCount > 0)
        while (m_entries.size() > m_maxCount)
            m_entries.removeLast();
}

int RememberedList::indexOf(const QString& text) const
{
    const QString folded = foldTurkish(text);
    for (int i = 0; i < m_entries.size(); ++i)
        if (foldTurkish(m_entries.at(i)) == folded)
            return i;
    return -1;
}

void RememberedList::add(const QString& text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return;
    const int at = indexOf(entry);
    if (at >= 0)
        m_entries.removeAt(at);
    m_entries.prepend(entry);
    trim();
}

bool RememberedList::load(const QString& filePath)
{
    m_entries.clear();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Written in the Windows code page; a file saved as UTF-8 by hand reads as well.
    const QString text = textOfFile(file.readAll());
    // Splitting on LF and chopping a trailing CR reads both CR LF and LF-only files.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = line.trimmed();
        // A line holding control characters is damage, not a name anyone typed.
        const bool printable =
            std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isPrint(); });
        if (!line.isEmpty() && printable && indexOf(line) < 0)
            m_entries.append(line);
    }
    trim();
    return true;
}

bool RememberedList::loadOrCreate(const QString& filePath)
{
    if (load(filePath))
        return true;
    // False tells the caller the list was not read, whether or not the empty file could be
    // written.
    save(filePath);
    return false;
}

QByteArray RememberedList::encoded() const
{
    QByteArray bytes;
    for (const QString& entry : m_entries) {
        bytes += codePage()->fromUnicode(entry);
        bytes += "\r\n";
    }
    return bytes;
}

bool RememberedList::save(const QString& filePath, QString* error) const
{
    QSaveFile file(filePath);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded()) < 0 || !file.commit()) {
        if (error)
            *error =
                QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(filePath, file.errorString());
        return false;
    }
    return true;
}

} // namespace data
