/*
 * Provides a modal template designer built around the library's KReportDesigner. The expected
 * order is: construct, call load(), then exec(), then read wasSaved(). load() reads the file, a
 * start document, or a fresh empty template, and only when it succeeds does build() create the
 * library designer together with the property panel, the field list, the item toolbar and the
 * buttons. Library texts are shown in Turkish through action renames, property captions, section
 * titles and Qt translators. isModified() compares the XML that content() would write against
 * m_baseline, which is reset after loading and after every successful write. The data source
 * belongs to the dialog until build() hands it to the library.
 */
#include "printing/ReportDesigner.h"

#include <KProperty>
#include <KPropertyEditorView>
#include <KPropertySet>
#include <KReportDesigner>
#include <KReportDesignerSection>
#include <KReportDesignerSectionDetail>
#include <KReportSectionData>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

#include <functional>

#include "data/InstallPaths.h"
#include "db/Dataset.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFiles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace printing {

namespace {

const QString kTemplateFilter = QStringLiteral("Rapor şablonları (*.fr3);;Tüm dosyalar (*)");

// The library may open a box of its own while it reads a template (a script in a
// language it does not run, say); nobody is to be kept waiting on it, so each is
// dismissed unseen and its text kept for a message of ours.
class LibraryBoxGuard : public QObject
{
public:
    // The filter is installed on the application for as long as the guard lives, so every widget's
    // events pass through it. build() scopes the guard so that it covers only the library's
    // construction.
    LibraryBoxGuard() { qApp->installEventFilter(this); }
    ~LibraryBoxGuard() override { qApp->removeEventFilter(this); }
    const QStringList& texts() const { return m_texts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Caught as it is told it shows, before its window is made: it never reaches
        // the screen, and its loop ends as soon as it starts.
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                // The box is marked not to appear on screen and its text is kept. It is rejected
                // on the next turn of the event loop, once its own loop is running. The QPointer
                // makes the timer do nothing if the box has already been deleted by then.
                box->setAttribute(Qt::WA_DontShowOnScreen);
                m_texts << box->text();
                QPointer<QMessageBox> guarded(box);
                QTimer::singleShot(0, box, [guarded] {
                    if (guarded)
                        guarded->reject();
                });
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_texts;
};

// A script in a language the library does not run: it keeps the script as it is
// unless the user changes it, and says so in a box of its own that we replace.
QString foreignScript(const QDomElement& root)
{
    // A template with no script element, or with no interpreter attribute, yields an empty
    // language and so counts as not foreign. Only the two languages named here count as runnable.
    const QDomElement script = root.firstChildElement(QStringLiteral("report:script"));
    const QString language = script.attribute(QStringLiteral("report:script-interpreter"));
    if (script.isNull() || language.isEmpty() || language == QLatin1String("javascript") ||
        language == QLatin1String("qtscript"))
        return {};
    return language;
}

// Turkish captions for the properties the library names in English, by property name.
void translateProperties(KPropertySet* set)
{
    static const QHash<QByteArray, QString> captions{
        {"name", QStringLiteral("Ad")},
        {"caption", QStringLiteral("Metin")},
        {"position", QStringLiteral("Konum")},
        {"size", QStringLiteral("Boyut")},
        {"width", QStringLiteral("Genişlik")},
        {"height", QStringLiteral("Yükseklik")},
        {"horizontal-align", QStringLiteral("Yatay Hizalama")},
        {"vertical-align", QStringLiteral("Dikey Hizalama")},
        {"font", QStringLiteral("Yazı Tipi")},
        {"background-color", QStringLiteral("Zemin Rengi")},
        {"foreground-color", QStringLiteral("Yazı Rengi")},
        {"background-opacity", QStringLiteral("Zemin Örtücülüğü")},
        {"line-weight", QStringLiteral("Çizgi Kalınlığı")},
        {"line-color", QStringLiteral("Çizgi Rengi")},
        {"line-style", QStringLiteral("Çizgi Biçimi")},
        {"item-data-source", QStringLiteral("Veri Alanı")},
        {"can-grow", QStringLiteral("Uzayabilir")},
        {"word-wrap", QStringLiteral("Satır Kaydır")},
        {"title", QStringLiteral("Rapor Adı")},
        {"page-size", QStringLiteral("Kağıt Boyutu")},
        {"custom-page-size", QStringLiteral("Özel Kağıt Boyutu")},
        {"print-orientation", QStringLiteral("Sayfa Yönü")},
        {"page-unit", QStringLiteral("Ölçü Birimi")},
        {"grid-snap", QStringLiteral("Izgaraya Yasla")},
        {"grid-visible", QStringLiteral("Izgarayı Göster")},
        {"grid-divisions", QStringLiteral("Izgara Bölmeleri")},
        {"margin-left", QStringLiteral("Sol Kenar Boşluğu")},
        {"margin-right", QStringLiteral("Sağ Kenar Boşluğu")},
        {"margin-top", QStringLiteral("Üst Kenar Boşluğu")},
        {"margin-bottom", QStringLiteral("Alt Kenar Boşluğu")},
        {"script", QStringLiteral("Betik")},
        {"value", QStringLiteral("Değer")},
        {"static-value", QStringLiteral("Sabit Değer")},
        {"resize-mode", QStringLiteral("Boyutlandırma")},
        {"start-position", QStringLiteral("Başlangıç")},
        {"end-position", QStringLiteral("Bitiş")},
    };
    // The names this table does not list keep the library's captions.
    if (!set)
        return;
    // std::function is used because the lambda calls itself to reach child properties at any
    // depth.
    std::function<void(KProperty*)> translate = [&](KProperty* p) {
        const QString caption = captions.value(p->name());
        if (!caption.isEmpty())
            p->setCaption(caption);
        if (const QList<KProperty*>* children = p->children())
            for (KProperty* c : *children)
                translate(c);
    };
    for (KPropertySetIterator it(*set); it.current(); ++it)
        translate(it.current());
}

void retitleSections(KReportDesigner* designer)
{
    using T = KReportSectionData::Type;
    static const QVector<QPair<T, QString>> titles{
        {T::ReportHeader, QStringLiteral("Rapor Başlığı")},
        {T::PageHeaderFirst, QStringLiteral("Sayfa Başlığı (İlk)")},
        {T::PageHeaderOdd, QStringLiteral("Sayfa Başlığı (Tek)")},
        {T::PageHeaderEven, QStringLiteral("Sayfa Başlığı (Çift)")},
        {T::PageHeaderLast, QStringLiteral("Sayfa Başlığı (Son)")},
        {T::PageHeaderAny, QStringLiteral("Sayfa Başlığı (Her Sayfa)")},
        {T::PageFooterFirst, QStringLiteral("Sayfa Altlığı (İlk)")},
        {T::PageFooterOdd, QStringLiteral("Sayfa Altlığı (Tek)")},
        {T::PageFooterEven, QStringLiteral("Sayfa Altlığı (Çift)")},
        {T::PageFooterLast, QStringLiteral("Sayfa Altlığı (Son)")},
        {T::PageFooterAny, QStringLiteral("Sayfa Altlığı (Her Sayfa)")},
        {T::ReportFooter, QStringLiteral("Rapor Altlığı")},
    };
    // Sections that the template does not have are skipped. build() runs this again whenever the
    // page properties change, so sections added later also get these titles.
    for (const auto& t : titles)
        if (KReportDesignerSection* section = designer->section(t.first))
            section->setTitle(t.second);
    if (KReportDesignerSectionDetail* detail = designer->detailSection())
        if (KReportDesignerSection* rows = detail->detailSection())
            rows->setTitle(QStringLiteral("Detay (Fr_Rapor satırları)"));
}

// Namespaces the designer writes prefixes of without declaring them.
const QHash<QString, QString>& knownNamespaces()
{
    // Built once and shared. A prefix that is not listed here is given a made-up URN by
    // declarePrefixes.
    static const QHash<QString, QString> known{
        {QStringLiteral("report"), QStringLiteral("http://kexi-project.org/report/2.0")},
        {QStringLiteral("fo"),
         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")},
        {QStringLiteral("svg"),
         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")},
        {QStringLiteral("style"),
         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0")},
    };
    return known;
}

// Declares on the root every prefix the document uses but does not declare, so the
// file is well-formed XML with namespaces for any reader, not only for ours.
void declarePrefixes(QDomElement root)
{
    QSet<QString> used;
    // The walk collects the part before the first colon of every element name and attribute name,
    // for example "report" from "report:title". Names that start with a colon, or that are xmlns
    // declarations themselves, are skipped.
    std::function<void(const QDomElement&)> walk = [&](const QDomElement& e) {
        auto note = [&](const QString& name) {
            const int colon = name.indexOf(QLatin1Char(':'));
            if (colon > 0 && !name.startsWith(QLatin1String("xmlns")))
                used.insert(name.left(colon));
        };
        note(e.tagName());
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i)
            note(attrs.item(i).nodeName());
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c);
    };
    walk(root);
    for (const QString& prefix : qAsConst(used)) {
        const QString attr = QStringLiteral("xmlns:") + prefix;
        // A declaration that is already on the root is kept as it is. Only the root's own
        // attributes are checked, so a prefix declared lower in the tree is declared on the root
        // as well.
        if (root.hasAttribute(attr))
            continue;
        root.setAttribute(
            attr, knownNamespaces().value(prefix, QStringLiteral("urn:vek:report:") + prefix));
    }
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Turkish names for the library's item and edit actions, by their object names.
QString turkishText(const QString& objectName)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("org.kde.kreport.label"), QStringLiteral("Etiket")},
        {QStringLiteral("org.kde.kreport.field"), QStringLiteral("Alan")},
        {QStringLiteral("org.kde.kreport.text"), QStringLiteral("Metin")},
        {QStringLiteral("org.kde.kreport.line"), QStringLiteral("Çizgi")},
        {QStringLiteral("org.kde.kreport.checkbox"), QStringLiteral("Onay Kutusu")},
        {QStringLiteral("org.kde.kreport.image"), QStringLiteral("Resim")},
        {QStringLiteral("org.kde.kreport.barcode"), QStringLiteral("Barkod")},
        {QStringLiteral("org.kde.kreport.chart"), QStringLiteral("Grafik")},
        {QStringLiteral("org.kde.kreport.web"), QStringLiteral("Web Sayfası")},
        {QStringLiteral("org.kde.kreport.maps"), QStringLiteral("Harita")},
        {QStringLiteral("edit_cut"), QStringLiteral("Kes")},
        {QStringLiteral("edit_copy"), QStringLiteral("Kopyala")},
        {QStringLiteral("edit_paste"), QStringLiteral("Yapıştır")},
        {QStringLiteral("edit_delete"), QStringLiteral("Sil")},
        {QStringLiteral("section_edit"), QStringLiteral("Bölümler")},
        {QStringLiteral("item_raise"), QStringLiteral("Öne Getir")},
        {QStringLiteral("item_lower"), QStringLiteral("Arkaya Gönder")},
    };
    return texts.value(objectName);
}

void translate(QAction* action)
{
    const QString text = turkishText(action->objectName());
    // Actions whose object names are not in the table keep the library's text and tooltip.
    if (text.isEmpty())
        return;
    action->setText(text);
    action->setToolTip(text);
}

// Texts the property library shows in English and translates through Qt: the headings
// of the property list.
class PropertyTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Returning false here makes Qt consult this translator at all. An empty string from
    // translate() lets Qt fall back to the other translators or to the English source.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "KPropertyEditorDataModel") != 0)
            return QString();
        if (qstrcmp(source, "Name") == 0)
            return QStringLiteral("Özellik");
        if (qstrcmp(source, "Value") == 0)
            return QStringLiteral("Değer");
        return QString();
    }
};

void installPropertyTexts()
{
    // Runs only once per process after it succeeds, and does nothing until a QCoreApplication
    // exists.
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // The libraries' own Turkish texts where the system has them (values such as
    // alignments and line styles), then ours, which are asked first.
    for (const char* catalog : {"kreport_qt", "kpropertywidgets_qt", "kpropertycore_qt"}) {
        const QString file = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("locale/tr/LC_MESSAGES/%1.qm").arg(QLatin1String(catalog)));
        auto* texts = new QTranslator(app);
        // A catalog that is missing or fails to load is deleted at once, so only installed
        // translators stay parented to the application.
        if (file.isEmpty() || !texts->load(file) || !QCoreApplication::installTranslator(texts))
            delete texts;
    }
    done = QCoreApplication::installTranslator(new PropertyTexts(app));
}

} // namespace

ReportDesigner::ReportDesigner(const QString& fileName, KReportDataSource* source, QWidget* parent)
    : QDialog(parent), m_fileName(fileName), m_source(source)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    installPropertyTexts();
    setModal(true);
    resize(1100, 760);
    // Called before load(), while m_designer is still null, so isModified() is false and the title
    // has no asterisk.
    updateTitle();
}

ReportDesigner::~ReportDesigner()
{
    // After build() has handed the source over, m_source is null and this delete does nothing.
    delete m_source; // only when the designer was never built
}

QString ReportDesigner::emptyTemplate(const QString& title)
{
    // Gives A4 portrait pages with 10 mm margins and one 2 cm detail section. The title is
    // HTML-escaped so that characters such as & or < in a file name do not break the XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<report:content xmlns:report=\"http://kexi-project.org/report/2.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
               "<report:title>%1</report:title>"
               "<report:grid report:grid-visible=\"1\" report:grid-snap=\"1\" "
               "report:grid-divisions=\"4\" report:page-unit=\"cm\"/>"
               "<report:page-style report:print-orientation=\"portrait\" "
               "fo:margin-top=\"10mm\" fo:margin-bottom=\"10mm\" fo:margin-left=\"10mm\" "
               "fo:margin-right=\"10mm\" report:page-size=\"A4\">predefined</report:page-style>"
               "<report:body><report:detail><report:section svg:height=\"2cm\" "
               "fo:background-color=\"#ffffff\" report:section-type=\"detail\"/>"
               "</report:detail></report:body></report:content>\n")
        .arg(title.toHtmlEscaped());
}

bool ReportDesigner::load()
{
    QString missing;
    // The library's installation is checked before any file is read. A failure shows its message,
    // and the designer is never built.
    if (!ReportEngine::checkInstallation(&missing)) {
        ui::MessageBox::error(this, missing);
        return false;
    }
    QDomDocument doc;
    const QFileInfo info(m_fileName);
    if (!info.exists() && !m_start.isEmpty()) {
        // A missing file with a start document opens that document. It counts as untitled only
        // when there is no file name; with a name, "Kaydet" writes straight to that path.
        m_untitled = m_fileName.isEmpty(); // then "Kaydet" asks for a name
        doc.setContent(m_start);
    } else if (!info.exists()) {
        // A missing file with no start document gets an empty template titled after the file's
        // base name. Because it is untitled, the first save asks for a path.
        m_untitled = true;
        doc.setContent(emptyTemplate(info.completeBaseName()));
    } else {
        auto fail = [&](const QString& reason) {
            ui::MessageBox::error(
                this,
                QStringLiteral("Rapor şablonu okunamadı:\n%1\n%2").arg(shown(m_fileName), reason));
            return false;
        };
        QFile file(m_fileName);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return fail(info.isFile() ? file.errorString() : QStringLiteral("Bir dosya değil."));
        QString parseError;
        int line = 0;
        int column = 0;
        // Namespace processing is off, so tagName() returns the prefixed name that the check below
        // compares against. With processing on, it would return just "content".
        if (!doc.setContent(&file, false, &parseError, &line, &column))
            return fail(
                QStringLiteral("Satır %1, sütun %2: %3").arg(line).arg(column).arg(parseError));
        if (doc.documentElement().tagName() != QLatin1String("report:content"))
            return fail(QStringLiteral("Dosya bir rapor şablonu değil."));
    }
    // Every failure above returns before this point, so a false result from load() always leaves
    // the dialog unbuilt and still owning its source.
    build(doc.documentElement());
    return true;
}

void ReportDesigner::build(const QDomElement& root)
{
    QStringList notes;
    {
        LibraryBoxGuard guard;
        m_designer = new KReportDesigner(nullptr, root);
        if (m_source) {
            m_designer->setDataSource(m_source); // the designer owns it from here
            m_source = nullptr;
        }
        notes = guard.texts();
    }
    // The warning about a foreign script replaces whatever the library said. The library's notes
    // are shown only when there is no foreign script.
    if (const QString language = foreignScript(root); !language.isEmpty())
        ui::MessageBox::warning(
            this, QStringLiteral("Rapor şablonundaki betik (%1) burada çalıştırılamaz:\n%2\n"
                                 "Betik değiştirilmedikçe olduğu gibi saklanır.")
                      .arg(language, shown(m_fileName)));
    else if (!notes.isEmpty())
        ui::MessageBox::warning(this, QStringLiteral("Rapor şablonu açılırken uyarı:\n%1\n%2")
                                          .arg(shown(m_fileName), notes.join(QLatin1Char('\n'))));
    retitleSections(m_designer);
    // The modified flag and the baseline are reset after the template is loaded and retitled, so
    // opening the file never counts as a change.
    m_designer->setModified(false);
    m_baseline = content();

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("designerArea"));
    m_scroll->setWidget(m_designer);
    m_scroll->setBackgroundRole(QPalette::Dark);

    m_properties = new KPropertyEditorView;
    m_properties->setObjectName(QStringLiteral("properties"));

    m_fields = new QListWidget;
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setToolTip(
        QStringLiteral("Çift tıklanan alan, seçili alan nesnesinin veri kaynağı olur."));
    // Empty field names from the source are left out of the list.
    for (const QString& f : m_designer->fieldNames())
        if (!f.isEmpty())
            m_fields->addItem(f);

    auto* side = new QSplitter(Qt::Vertical);
    auto titled = [](const QString& title, QWidget* body) {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(title));
        l->addWidget(body);
        return box;
    };
    side->addWidget(titled(QStringLiteral("Özellikler"), m_properties));
    side->addWidget(titled(QStringLiteral("Veri Alanları (Fr_Rapor)"), m_fields));
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 1);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_scroll);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({760, 340});

    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(QStringLiteral("items"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* group = new QActionGroup(this);
    const QList<QAction*> items = KReportDesigner::itemActions(group);
    for (QAction* a : items)
        translate(a);
    m_designer->plugItemActions(items);
    m_toolBar->addActions(items);
    m_toolBar->addSeparator();
    for (QAction* a : m_designer->designerActions()) {
        translate(a);
        m_toolBar->addAction(a);
    }

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_save = button(QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    m_save->setToolTip(QStringLiteral("Şablonu kaydeder (Ctrl+S)"));
    m_saveAs = button(QStringLiteral("Farklı Kaydet"), QStringLiteral("farkliKaydet"));
    buttons->addStretch();
    m_close = button(QStringLiteral("Kapat"), QStringLiteral("kapat"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(m_saveAs, &QPushButton::clicked, this, &ReportDesigner::saveAs);
    // Both "Kapat" and Escape go through reject(), which offers to save unsaved changes.
    connect(m_close, &QPushButton::clicked, this, &ReportDesigner::reject);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &ReportDesigner::save);

    connect(m_designer, &KReportDesigner::propertySetChanged, this,
            &ReportDesigner::showSelectedProperties);
    connect(m_designer, &KReportDesigner::itemInserted, this, &ReportDesigner::itemInserted);
    connect(m_designer, &KReportDesigner::dirty, this, &ReportDesigner::updateTitle);
    // A section added through the section editor gets its title in our words too.
    connect(m_designer, &KReportDesigner::pagePropertyChanged, this,
            [this] { retitleSections(m_designer); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, &ReportDesigner::fieldActivated);
    showSelectedProperties();
    updateTitle();
}

bool ReportDesigner::isModified() const
{
    // The library counts a mere click on an item as a change; what counts here is
    // whether the template would be written differently.
    return m_designer && m_designer->isModified() && content() != m_baseline;
}

QByteArray ReportDesigner::content() const
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    // The designer's document is copied into a fresh document that carries the XML declaration.
    // After the prefixes are declared it is serialized with an indent of one space. isModified()
    // compares these exact bytes.
    QDomElement root = doc.importNode(m_designer->document(), true).toElement();
    doc.appendChild(root);
    declarePrefixes(root);
    return doc.toByteArray(1);
}

void ReportDesigner::updateTitle()
{
    // Gives, for example, "Çıktı Tasarla - Fis.fr3 *" for a named template with changes, or "Yeni
    // şablon" while untitled.
    const QString name = m_untitled || m_fileName.isEmpty() ? QStringLiteral("Yeni şablon")
                                                            : QFileInfo(m_fileName).fileName();
    setWindowTitle(QStringLiteral("Çıktı Tasarla - %1%2")
                       .arg(name, isModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::showSelectedProperties()
{
    KPropertySet* set = m_designer->selectedItemPropertySet();
    // When no item is selected, the report's own properties are shown. Captions are translated
    // each time because each selection brings a different set.
    if (!set)
        set = m_designer->propertySet();
    translateProperties(set);
    m_properties->changeSet(set);
    m_properties->setColumnWidth(0, 170); // the Turkish captions are long
}

void ReportDesigner::itemInserted()
{
    // New text items start in the program's report font rather than the desktop's.
    KPropertySet* set = m_designer->selectedItemPropertySet();
    // Items whose properties have no font are left as they are.
    if (!set || !set->contains("font"))
        return;
    KProperty& font = set->property("font");
    QFont f = font.value().value<QFont>();
    f.setFamily(defaultFontFamily());
    font.setValue(f);
    // After the font is set, the set's modified flags are cleared, and the panel is refreshed so
    // it shows the new family.
    set->clearModifiedFlags();
    showSelectedProperties();
}

void ReportDesigner::fieldActivated(QListWidgetItem* item)
{
    KPropertySet* set = m_designer->selectedItemPropertySet();
    // Nothing happens when there is no item, when the report itself is selected, or when the
    // selected item has no data source. Double-clicking the field an item already has changes no
    // bytes, so isModified() stays false.
    if (!item || !set || set == m_designer->propertySet() || !set->contains("item-data-source"))
        return;
    set->property("item-data-source").setValue(item->text());
    m_designer->setModified(true);
    updateTitle();
}

bool ReportDesigner::save()
{
    if (!m_designer)
        return false;
    // An untitled template goes through saveAs(), so the first save always asks for a path.
    if (m_untitled)
        return saveAs();
    return writeTo(m_fileName);
}

bool ReportDesigner::saveAs()
{
    if (!m_designer)
        return false;
    // The save dialog starts at the current file. If the user cancels, the result is false and
    // nothing changes.
    const QString start = m_fileName.isEmpty() ? QString() : m_fileName;
    const QString path = ui::FileDialog::getSaveFileName(
        this, QStringLiteral("Farklı Kaydet"), start, kTemplateFilter, QStringLiteral("fr3"));
    if (path.isEmpty())
        return false;
    // The file name is updated only after a successful write, so a failed "Farklı Kaydet" keeps
    // the old target.
    if (!writeTo(path))
        return false;
    m_fileName = path;
    m_untitled = false;
    updateTitle();
    return true;
}

bool ReportDesigner::writeTo(const QString& path)
{
    const QByteArray bytes = content();

    // Written beside the file and renamed over it: a failed write leaves the old
    // template as it was, never half of a new one.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    else if (file.write(bytes) != bytes.size())
        reason = file.errorString();
    else if (!file.commit())
        reason = file.errorString();
    if (!reason.isEmpty()) {
        file.cancelWriting();
        ui::MessageBox::error(
            this, QStringLiteral("Rapor şablonu kaydedilemedi:\n%1\n%2").arg(shown(path), reason));
        return false;
    }
    // The written bytes become the new baseline. m_saved stays true even if the template is edited
    // again afterwards, so wasSaved() reports that any save happened.
    m_designer->setModified(false);
    m_baseline = bytes;
    m_saved = true;
    updateTitle();
    return true;
}

void ReportDesigner::reject()
{
    if (isModified()) {
        switch (ui::MessageBox::ask(
            this, QStringLiteral("Yapılan değişiklikler kaydedilmedi. Kaydedilsin mi ?"))) {
        // If the save fails, or its file dialog is cancelled, the designer stays open. "No"
        // discards the changes, and any other answer keeps the dialog open.
        case QMessageBox::Yes:
            if (!save())
                return;
            break;
        case QMessageBox::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

bool designReport(QWidget* parent, const data::InstallPaths& paths, const QString& name,
                  const db::Dataset& dataset, const Formats& options)
{
    const QString file = ReportFiles::templatePath(paths, name);
    // The dataset source goes to the designer, which owns it from here on. A false result from
    // load() means the designer never opened and nothing was saved.
    ReportDesigner designer(file, new DatasetSource(dataset, options), parent);
    if (!designer.load())
        return false;
    designer.exec();
    return designer.wasSaved();
}

} // namespace printing
