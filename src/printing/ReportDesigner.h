#pragma once

#include <QDialog>
#include <QString>

#include "printing/DatasetSource.h"
#include "printing/Printing.h"

class KPropertyEditorView;
class KReportDataSource;
class KReportDesigner;
class QDomElement;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace data {
class InstallPaths;
}
namespace db {
class Dataset;
}

namespace printing {

// The modal report designer over one template file: the bands of the report with a
// toolbar of items to place, the properties of what is selected, and the fields of the
// bound data. "Kaydet" writes the template back in place, "Farklı Kaydet" under a
// name the user picks; closing with unsaved changes asks first. A template that does
// not exist yet opens as an empty A4 page and is saved under a name the user picks.
//     ReportDesigner designer(file, new DatasetSource(dataset, options), this);
//     if (designer.load()) designer.exec();
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    // Takes the data source (its fields are what the designer offers); null for none.
    ReportDesigner(const QString& fileName, KReportDataSource* source, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // Reads the template and builds the designer over it; a missing file gives an
    // empty page. False after a message naming the file when it cannot be read or is
    // no report (the dialog is then not to be shown).
    bool load();
    // What a missing file opens as instead of an empty page (a template the program made);
    // "Kaydet" then writes it under the file's name. Call before load().
    void startFrom(const QString& xml) { m_start = xml; }

    // The file the next "Kaydet" writes; for a template that did not exist, empty until
    // it is saved under a name.
    QString fileName() const { return m_untitled ? QString() : m_fileName; }
    bool isModified() const;
    // Whether anything was saved since the designer opened.
    bool wasSaved() const { return m_saved; }

    // Writes the template in place (asks for a name when it has none); false when
    // cancelled or failed (after a message).
    bool save();
    // Asks for a name and writes the template there; false when cancelled or failed.
    bool saveAs();

    // Asks about unsaved changes (Evet saves, Hayır drops them, Vazgeç stays) and
    // closes unless the user stayed; Esc, "Kapat" and the window's close box come here.
    void reject() override;

    KReportDesigner* designer() const { return m_designer; }
    KPropertyEditorView* propertyEditor() const { return m_properties; }
    QListWidget* fieldList() const { return m_fields; }
    QToolBar* toolBar() const { return m_toolBar; }

    // A template with no bands yet: A4 portrait, 10 mm margins on every side.
    static QString emptyTemplate(const QString& title);
    // The font new items start with.
    static QString defaultFontFamily() { return QStringLiteral("Arial"); }

private:
    bool writeTo(const QString& path);
    // The template as it would be written now.
    QByteArray content() const;
    void build(const QDomElement& root);
    void showSelectedProperties();
    void fieldActivated(QListWidgetItem* item);
    void itemInserted();
    void updateTitle();

    QString m_fileName;
    QString m_start;
    bool m_untitled = false;
    bool m_saved = false;
    QByteArray m_baseline;                 // the template as loaded or last saved
    KReportDataSource* m_source = nullptr; // until the designer takes it
    KReportDesigner* m_designer = nullptr;
    QScrollArea* m_scroll = nullptr;
    KPropertyEditorView* m_properties = nullptr;
    QListWidget* m_fields = nullptr;
    QToolBar* m_toolBar = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace printing
