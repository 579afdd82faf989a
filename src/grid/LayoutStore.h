#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

#include "grid/GridLayoutTarget.h"

namespace data {
class InstallPaths;
}

namespace grid {

// Saved grid layouts: the arrangement of every view of a screen's grid in one file
// under Ayarlar, restored when the screen is shown and stored when it closes.
//
// The file is plain UTF-8 text in INI form, a section per view and column:
//
//   [Duzen]
//   Surum=1
//   [Liste.PLAKA]          view "Liste", column with the field PLAKA
//   Gorunur=1              1 shown, 0 hidden
//   Sira=3                 place from the left, from 0
//   Genislik=120           pixels (missing when not known)
//   Siralama=Artan         Artan, Azalan or Yok
//   SiralamaSirasi=0       place among the sorted columns (-1 with Yok)
//   Grup=-1                place in the group-by panel, -1 when not grouped
//
// Lines starting with ";" are comments. Only the arrangement is kept: never the
// filter, never the footers. Restoring touches only columns the view has; columns the
// file does not know keep their design. A file that cannot be read in full (missing,
// not text of this form, another version) changes nothing.
class LayoutStore
{
public:
    explicit LayoutStore(const QString& filePath);

    // <program>/Ayarlar/<name>, the name without extension ("CikisListe"). The screens
    // declare their names (and their column choosers' numbers) themselves.
    static QString filePath(const data::InstallPaths& paths, const QString& name);

    const QString& filePath() const { return m_filePath; }

    // Adds a view under its section name; its present layout is taken as the design.
    void addView(const QString& name, GridLayoutTarget* view);
    // The layout of a view as it was when added, indexed by column.
    QVector<ColumnLayout> designedLayout(const QString& name) const;
    // Puts every view back as designed.
    void restoreDesigned();

    // When the screen is shown: unless Shift is held, every view is restored from the
    // file. True when a layout was applied.
    bool restore();
    // When the screen closes: clears every view's filter, then, unless Shift is held,
    // writes the file anew. True when it was written.
    bool store();

    // The same without looking at the keyboard.
    bool load();
    bool save(QString* error = nullptr) const;

    // Whether Shift is held down right now (QGuiApplication::queryKeyboardModifiers);
    // tests put their own answer here, and an empty function puts the real one back.
    static void setModifiersQuery(std::function<Qt::KeyboardModifiers()> query);
    static bool shiftHeld();

private:
    struct View
    {
        QString name;
        GridLayoutTarget* target;
        QVector<ColumnLayout> designed;
    };
    using Saved = QMap<QString, QMap<QString, ColumnLayout>>; // view -> column key -> layout

    static bool parse(const QByteArray& text, Saved* saved);
    static void apply(GridLayoutTarget* target, const QMap<QString, ColumnLayout>& saved);

    QString m_filePath;
    QVector<View> m_views;
};

} // namespace grid
