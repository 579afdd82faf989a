/*
 * Saves and restores the column layout of registered views in an INI-like text file, one section
 * per "view.field" plus a header section holding a version. addView records each view's designed
 * layout at registration so restoreDesigned can return to it. restore and store skip the file
 * while Shift is held, and store always clears each view's layout filter first. Loading parses the
 * whole file before touching any view, so a malformed line leaves every view as it was. Applying
 * merges saved entries over current ones and renumbers positions, sort indexes and group indexes
 * into dense sequences.
 */
#include "grid/LayoutStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <algorithm>

#include "data/InstallPaths.h"

namespace grid {

namespace {

// parse rejects a file whose Surum differs from this, so layouts written in another format are
// ignored.
constexpr int kVersion = 1;
const char* const kHeaderSection = "Duzen";

// Function-local static shared by every LayoutStore; it stays empty until setModifiersQuery sets
// it.
std::function<Qt::KeyboardModifiers()>& modifiersQuery()
{
    static std::function<Qt::KeyboardModifiers()> query;
    return query;
}

// Accepts only a whole number of at least min; on failure *value is left as it was, and empty text
// also fails.
bool toInt(const QByteArray& text, int min, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min)
        return false;
    *value = v;
    return true;
}

// Numbers the places given in `place` (-1 for none) 0, 1, 2, ... in their order.
void renumber(QVector<int*> places)
{
    // Entries at -1 are dropped, and the stable sort keeps ties in input order: values 5, -1, 2, 5
    // become 1, -1, 0, 2.
    places.erase(std::remove_if(places.begin(), places.end(), [](int* p) { return *p < 0; }),
                 places.end());
    std::stable_sort(places.begin(), places.end(), [](int* a, int* b) { return *a < *b; });
    for (int i = 0; i < places.size(); ++i)
        *places[i] = i;
}

} // namespace

LayoutStore::LayoutStore(const QString& filePath) : m_filePath(filePath)
{
}

QString LayoutStore::filePath(const data::InstallPaths& paths, const QString& name)
{
    return data::InstallPaths::join(paths.settingsDir(), name);
}

void LayoutStore::addView(const QString& name, GridLayoutTarget* view)
{
    // The designed layout is captured now, so a view must be added before its columns are changed
    // from their design.
    View v{name, view, {}};
    for (int c = 0; c < view->layoutColumnCount(); ++c)
        v.designed.append(view->columnLayout(c));
    m_views.append(v);
}

QVector<ColumnLayout> LayoutStore::designedLayout(const QString& name) const
{
    for (const View& v : m_views) {
        if (v.name == name)
            return v.designed;
    }
    return {};
}

void LayoutStore::restoreDesigned()
{
    for (const View& v : m_views)
        v.target->setColumnLayouts(v.designed);
}

void LayoutStore::setModifiersQuery(std::function<Qt::KeyboardModifiers()> query)
{
    modifiersQuery() = std::move(query);
}

bool LayoutStore::shiftHeld()
{
    const auto& query = modifiersQuery();
    // An installed query takes precedence over the live keyboard state, so the Shift check can be
    // driven without a real keyboard.
    const Qt::KeyboardModifiers mods = query ? query() : QGuiApplication::queryKeyboardModifiers();
    return mods.testFlag(Qt::ShiftModifier);
}

bool LayoutStore::restore()
{
    if (shiftHeld())
        return false;
    return load();
}

bool LayoutStore::store()
{
    // The filter is cleared even when Shift skips the save.
    for (const View& v : m_views)
        v.target->clearLayoutFilter();
    if (shiftHeld())
        return false;
    return save();
}

bool LayoutStore::load()
{
    QFile file(m_filePath);
    if (!QFileInfo(m_filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    Saved saved;
    if (!parse(file.readAll(), &saved))
        return false;
    for (const View& v : m_views)
        apply(v.target, saved.value(v.name));
    return true;
}

bool LayoutStore::parse(const QByteArray& text, Saved* saved)
{
    struct Raw
    {
        QMap<QByteArray, QByteArray> keys;
    };
    QMap<QByteArray, Raw> sections;
    QByteArray section;
    bool inSection = false;
    // Rules per line: duplicate sections, a key line before any section, and a line with no key
    // before '=' each fail the whole file; a repeated key keeps its last value.
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.size() < 3)
                return false;
            section = line.mid(1, line.size() - 2).trimmed();
            if (sections.contains(section))
                return false;
            sections.insert(section, Raw());
            inSection = true;
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inSection || eq <= 0)
            return false;
        sections[section].keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }

    int version = 0;
    // A missing or non-numeric Surum fails the file as well as a wrong one.
    if (!toInt(sections.value(kHeaderSection).keys.value("Surum"), 1, &version) ||
        version != kVersion)
        return false;
    sections.remove(kHeaderSection);

    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        const int dot = it.key().indexOf('.');
        // The name is split at its first dot, so a view name cannot contain a dot but a field key
        // can.
        if (dot <= 0 || dot == it.key().size() - 1)
            return false;
        const QMap<QByteArray, QByteArray>& k = it.value().keys;
        ColumnLayout col;
        int visible = 0;
        // Gorunur must be 0 or 1, Sira is required, and Grup defaults to -1 (not grouped).
        if (!toInt(k.value("Gorunur"), 0, &visible) || visible > 1 ||
            !toInt(k.value("Sira"), 0, &col.position) ||
            !toInt(k.value("Grup", "-1"), -1, &col.groupIndex))
            return false;
        col.visible = visible == 1;
        if (k.contains("Genislik") && !toInt(k.value("Genislik"), 0, &col.width))
            return false;
        // A missing Siralama means unsorted and leaves sortIndex at its default; Artan or Azalan
        // require SiralamaSirasi.
        const QByteArray sort = k.value("Siralama", "Yok");
        if (sort == "Artan" || sort == "Azalan") {
            col.sortOrder = sort == "Artan" ? Qt::AscendingOrder : Qt::DescendingOrder;
            if (!toInt(k.value("SiralamaSirasi"), 0, &col.sortIndex))
                return false;
        } else if (sort != "Yok") {
            return false;
        }
        (*saved)[QString::fromUtf8(it.key().left(dot))].insert(
            QString::fromUtf8(it.key().mid(dot + 1)), col);
    }
    return true;
}

void LayoutStore::apply(GridLayoutTarget* target, const QMap<QString, ColumnLayout>& saved)
{
    const int n = target->layoutColumnCount();
    QVector<ColumnLayout> layouts(n);
    QVector<bool> known(n);
    for (int c = 0; c < n; ++c) {
        layouts[c] = target->columnLayout(c);
        const auto it = saved.constFind(target->layoutColumnKey(c));
        known[c] = it != saved.cend();
        if (!known[c])
            continue;
        // A saved width of zero or less keeps the width the view has now.
        const int width = it->width > 0 ? it->width : layouts[c].width;
        layouts[c] = *it;
        layouts[c].width = width;
    }

    // Columns of the file take their saved places; a column it does not know keeps its
    // designed place and gives way to a saved one standing there.
    QVector<int> order(n);
    for (int c = 0; c < n; ++c)
        order[c] = c;
    // Example: saved column A and unsorted unknown column B both at position 1; A sorts first,
    // then positions are rewritten as 0 to n-1 in this order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (layouts[a].position != layouts[b].position)
            return layouts[a].position < layouts[b].position;
        return known[a] && !known[b];
    });
    for (int i = 0; i < n; ++i)
        layouts[order[i]].position = i;

    QVector<int*> sortPlaces;
    QVector<int*> groupPlaces;
    for (ColumnLayout& l : layouts) {
        sortPlaces.append(&l.sortIndex);
        groupPlaces.append(&l.groupIndex);
    }
    // Dense renumbering closes gaps left by saved indexes whose columns the view no longer has.
    renumber(sortPlaces);
    renumber(groupPlaces);
    target->setColumnLayouts(layouts);
}

bool LayoutStore::save(QString* error) const
{
    QByteArray out;
    out += "; Kolon düzeni: görünüm.alan başına bir bölüm\n";
    out += "[" + QByteArray(kHeaderSection) + "]\nSurum=" + QByteArray::number(kVersion) + "\n";
    for (const View& v : m_views) {
        for (int c = 0; c < v.target->layoutColumnCount(); ++c) {
            const ColumnLayout l = v.target->columnLayout(c);
            out += "\n[" + v.name.toUtf8() + '.' + v.target->layoutColumnKey(c).toUtf8() + "]\n";
            out += "Gorunur=" + QByteArray(l.visible ? "1" : "0") + '\n';
            out += "Sira=" + QByteArray::number(l.position) + '\n';
            // A negative width is not written; when read back it falls to the view's current
            // width.
            if (l.width >= 0)
                out += "Genislik=" + QByteArray::number(l.width) + '\n';
            out += "Siralama=" +
                   QByteArray(l.sortIndex < 0                     ? "Yok"
                              : l.sortOrder == Qt::AscendingOrder ? "Artan"
                                                                  : "Azalan") +
                   '\n';
            out +=
                "SiralamaSirasi=" + QByteArray::number(l.sortIndex < 0 ? -1 : l.sortIndex) + '\n';
            out += "Grup=" + QByteArray::number(l.groupIndex < 0 ? -1 : l.groupIndex) + '\n';
        }
    }

    // QSaveFile replaces the file only on commit, so a failed write leaves the previous layout
    // file intact.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Kolon düzeni kaydedilemedi: %1").arg(file.errorString());
        return false;
    }
    return true;
}

} // namespace grid
