#include "screens/MovementListScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "data/DirectoryModule.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DataGridTarget.h"
#include "grid/LayoutStore.h"
#include "grid/TFrm_Kolon_Ayarla.h"
#include "screens/ListActions.h"
#include "ui/ButtonBar.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

namespace screens {

namespace {

const QString StartField = QStringLiteral("F_BASLANGIC");
const QString EndField = QStringLiteral("F_BITIS");
const QString CountParam = QStringLiteral("P1");
const QString LayoutView = QStringLiteral("Liste");

db::FieldInfo panelField(const QString& name, db::FieldType type)
{
    db::FieldInfo f;
    f.name = name.toUpper();
    f.type = type;
    f.length = 250;
    return f;
}

void makeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

ui::BoundEditor* boundEditor(QWidget* w)
{
    return dynamic_cast<ui::BoundEditor*>(w);
}

} // namespace

MovementFilter MovementFilter::choice(const QString& name, const QString& label, int row,
                                      db::Dataset* list, const QString& listField,
                                      const QString& condition)
{
    MovementFilter f;
    f.kind = Kind::Choice;
    f.name = name;
    f.label = label;
    f.row = row;
    f.list = list;
    f.listField = listField;
    f.keyField = QStringLiteral("ID");
    f.condition = condition;
    return f;
}

MovementFilter MovementFilter::text(const QString& name, const QString& label, int row,
                                    const QString& condition, int width)
{
    MovementFilter f;
    f.kind = Kind::Text;
    f.name = name;
    f.label = label;
    f.row = row;
    f.condition = condition;
    f.width = width;
    return f;
}

const QVector<int>& MovementListScreen::recordCounts()
{
    static const QVector<int> counts{100, 500, 1000, 5000, 10000, 100000, 500000, -1};
    return counts;
}

QVector<int> MovementListScreen::offeredCounts() const
{
    QVector<int> counts;
    if (m_setup.countChoice)
        for (int count : recordCounts())
            if (count >= 0 || m_setup.countAll)
                counts.append(count);
    return counts;
}

QString transferRowRefusal(const db::Dataset& rows)
{
    if (rows.value(QStringLiteral("ISLEM_YERI")).toInt() == 1 ||
        !rows.value(QStringLiteral("TA_ID")).isNull())
        return QStringLiteral("Tanker Transfer İşlemi !");
    return QString();
}

QString MovementListScreen::recordCountText(int count)
{
    return count < 0 ? QStringLiteral("Tümü") : QStringLiteral("Son %1 Kayıt").arg(count);
}

MovementListScreen::MovementListScreen(const MovementListSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Only the system menu and the close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The desktop's work area, whole.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    QVector<db::FieldInfo> fields{panelField(StartField, db::FieldType::Date),
                                  panelField(EndField, db::FieldType::Date)};
    for (const MovementFilter& f : setup.filters)
        fields.append(panelField(f.name, f.kind == MovementFilter::Kind::Choice
                                             ? db::FieldType::Integer
                                             : db::FieldType::Text));
    m_panel.createFields(fields);
    m_panel.append();
    m_panel.post();

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    // Title strip in the window colour: picture, heading, "KAPAT".
    m_titleStrip = new QFrame(this);
    m_titleStrip->setObjectName(QStringLiteral("listTitle"));
    m_titleStrip->setAutoFillBackground(true);
    m_titleStrip->setBackgroundRole(QPalette::Window);
    auto* picture = new QLabel(m_titleStrip);
    picture->setPixmap(setup.headingIcon.pixmap(32, 32));
    auto* heading = new QLabel(setup.heading, m_titleStrip);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 6);
    heading->setFont(headingFont);
    m_kapat = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("KAPAT"), m_titleStrip);
    m_kapat->setMinimumHeight(28);
    makeBold(m_kapat);
    auto* titleBox = new QHBoxLayout(m_titleStrip);
    titleBox->setContentsMargins(8, 4, 8, 4);
    titleBox->addWidget(picture);
    titleBox->addWidget(heading);
    titleBox->addStretch();
    titleBox->addWidget(m_kapat);
    box->addWidget(m_titleStrip);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    buildPanel(panel);
    box->addWidget(panel);

    auto* bar = new ui::ButtonBar(this);
    m_buttonStrip = bar;
    if (setup.buttonColor.isValid()) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, setup.buttonColor);
        p.setColor(QPalette::WindowText, Qt::black);
        bar->setPalette(p);
    }
    m_ekle = bar->addButton(QStringLiteral("Kayıt Ekle"));
    m_duzenle = bar->addButton(QStringLiteral("Düzenle"));
    m_sil = bar->addButton(QStringLiteral("Sil"));
    m_kopyala = bar->addButton(QStringLiteral("Kopyala"));
    m_ara = bar->addButton(QStringLiteral("Kayıt Ara"));
    m_excel = bar->addButton(QStringLiteral("Excel'e Aktar"));
    if (setup.columnChooser > 0)
        m_kolon = bar->addButton(QStringLiteral("Kolon Gizle/Göster"));
    if (!setup.stripNote.isEmpty()) {
        m_stripNote = bar->addNote(setup.stripNote);
        if (setup.buttonColor.isValid()) {
            QPalette p = m_stripNote->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            m_stripNote->setPalette(p);
        }
    }
    makeBold(m_ekle);
    box->addWidget(bar);

    m_grid = new grid::DataGrid(this);
    m_grid->setBanded(true);
    m_grid->setReadOnly(true);
    // Enter walks the cells, row after row.
    m_grid->setEnterMovesToNextCell(true);
    m_grid->setFillWidth(false);
    m_grid->setFooterVisible(true);
    m_grid->setGroupPanelVisible(setup.groupPanel);
    m_grid->setHeaderHeight(23);
    m_grid->setFilterRowVisible(true);
    m_grid->setFilterHint(QStringLiteral("Arama ve filtreleme için tıklayınız ..."));
    m_grid->setColumns(setup.columns);
    box->addWidget(m_grid, 1);

    m_stream = new QTimer(this);
    m_stream->setInterval(0);
    connect(m_stream, &QTimer::timeout, this, &MovementListScreen::streamStep);

    m_target = std::make_unique<grid::DataGridTarget>(m_grid);
    if (!setup.layoutFile.isEmpty()) {
        m_layout = std::make_unique<grid::LayoutStore>(setup.layoutFile);
        m_layout->addView(LayoutView, m_target.get());
    }
    if (setup.columnChooser > 0)
        grid::TFrm_Kolon_Ayarla::registerGrid(setup.columnChooser, m_target.get());

    for (QPushButton* b :
         {m_sorgula, m_ekle, m_duzenle, m_sil, m_kopyala, m_ara, m_excel, m_kolon, m_kapat})
        if (b)
            b->setAutoDefault(false);
    connect(m_sorgula, &QPushButton::clicked, this, &MovementListScreen::query);
    // Enter in a date or a typed filter runs the query, as "Sorgula" would.
    for (QWidget* editor : QVector<QWidget*>{m_start, m_end} + m_filterEditors)
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::returnPressed, this, &MovementListScreen::query);
    connect(m_ekle, &QPushButton::clicked, this, &MovementListScreen::kayitEkle);
    connect(m_duzenle, &QPushButton::clicked, this, &MovementListScreen::duzenle);
    connect(m_sil, &QPushButton::clicked, this, &MovementListScreen::sil);
    connect(m_kopyala, &QPushButton::clicked, this, &MovementListScreen::kopyala);
    connect(m_ara, &QPushButton::clicked, this,
            [this] { listactions::search(m_grid, m_setup.searchField); });
    connect(m_excel, &QPushButton::clicked, this, [this] {
        // The whole list, not the part read so far.
        try {
            m_stream->stop();
            m_rows->finishRead();
        } catch (const db::DbError& e) {
            ui::MessageBox::databaseError(this, e);
            return;
        }
        listactions::exportToSpreadsheet(this, m_grid);
    });
    if (m_kolon)
        connect(m_kolon, &QPushButton::clicked, this, &MovementListScreen::kolonlar);
    connect(m_kapat, &QPushButton::clicked, this, &MovementListScreen::reject);
    connect(m_grid, &grid::DataGrid::doubleClicked, this, &MovementListScreen::duzenle);

    // Keys for what a clerk does all day, from anywhere in the window: a button that is
    // disabled (no right) ignores its key as it ignores a click.
    const struct
    {
        QPushButton* button;
        QKeySequence key;
    } keys[] = {
        {m_ekle, QKeySequence(Qt::Key_Insert)},
        {m_duzenle, QKeySequence(Qt::Key_F2)},
        {m_ara, QKeySequence(Qt::CTRL + Qt::Key_F)},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, this);
        connect(shortcut, &QShortcut::activated, k.button, &QPushButton::click);
        k.button->setToolTip(k.button->text() + QStringLiteral(" (") +
                             k.key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    }
}

MovementListScreen::~MovementListScreen()
{
    if (m_setup.columnChooser > 0)
        grid::TFrm_Kolon_Ayarla::unregisterGrid(m_setup.columnChooser, m_target.get());
}

void MovementListScreen::buildPanel(QWidget* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    m_start = new ui::DateBox(panel);
    m_start->setObjectName(StartField);
    m_start->bind(&m_panel, StartField);
    m_end = new ui::DateBox(panel);
    m_end->setObjectName(EndField);
    m_end->bind(&m_panel, EndField);
    for (ui::DateBox* b : {m_start, m_end})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);

    // Each row: a caption and its editors, then the next caption; the period leads
    // the first row.
    QHBoxLayout* rows[2] = {new QHBoxLayout, new QHBoxLayout};
    rows[0]->addWidget(new QLabel(m_setup.periodLabel, panel));
    rows[0]->addWidget(m_start);
    rows[0]->addWidget(new QLabel(QStringLiteral("/"), panel));
    rows[0]->addWidget(m_end);
    for (const MovementFilter& f : m_setup.filters) {
        QHBoxLayout* row = rows[qBound(0, f.row, 1)];
        if (!f.label.isEmpty()) {
            if (row->count() > 0)
                row->addSpacing(12);
            row->addWidget(new QLabel(f.label, panel));
        }
        QWidget* editor;
        if (f.kind == MovementFilter::Kind::Choice) {
            auto* combo = new ui::LookupCombo(panel);
            combo->setList(f.list, f.listField, f.keyField);
            combo->bind(&m_panel, f.name);
            editor = combo;
        } else {
            auto* text = new ui::TextBox(panel);
            text->bind(&m_panel, f.name);
            editor = text;
        }
        editor->setObjectName(f.name);
        editor->setFixedWidth(f.width);
        row->addWidget(editor);
        m_filterEditors.append(editor);
    }
    if (m_setup.countChoice) {
        m_count = new QComboBox(panel);
        m_count->setObjectName(QStringLiteral("KayitSayisi"));
        for (int count : offeredCounts())
            m_count->addItem(recordCountText(count), count);
        auto* label = new QLabel(m_setup.countLabel, panel);
        if (m_setup.countRow < 0) {
            grid->addWidget(label, 0, 1);
            grid->addWidget(m_count, 1, 1);
        } else {
            QHBoxLayout* row = rows[qBound(0, m_setup.countRow, 1)];
            row->addSpacing(12);
            row->addWidget(label);
            row->addWidget(m_count);
        }
    }
    for (QHBoxLayout* row : rows)
        row->addStretch();
    grid->addLayout(rows[0], 0, 0);
    grid->addLayout(rows[1], 1, 0);

    m_sorgula = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                QStringLiteral("Sorgula"), panel);
    m_sorgula->setMinimumWidth(100);
    m_sorgula->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    makeBold(m_sorgula);
    grid->addWidget(m_sorgula, 0, 2, 2, 1);
    if (!m_setup.panelNote.isEmpty()) {
        m_panelNote = new QLabel(m_setup.panelNote, panel);
        m_panelNote->setWordWrap(true);
        m_panelNote->setMaximumWidth(420);
        grid->addWidget(m_panelNote, 0, 3, 2, 1);
    }
    grid->setColumnStretch(0, 1);
}

void MovementListScreen::setRows(db::Dataset* rows, db::Transaction* transaction)
{
    m_rows = rows;
    m_transaction = transaction;
    m_grid->setDataset(rows);
}

QWidget* MovementListScreen::filterEditor(const QString& name) const
{
    for (int i = 0; i < m_setup.filters.size(); ++i)
        if (m_setup.filters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_filterEditors[i];
    return nullptr;
}

void MovementListScreen::setPeriod(const QDate& start, const QDate& end)
{
    m_panel.setValue(StartField, start.isValid() ? QVariant(start) : QVariant());
    m_panel.setValue(EndField, end.isValid() ? QVariant(end) : QVariant());
    m_panel.post();
}

void MovementListScreen::setRecordCount(int count)
{
    if (!m_count)
        return;
    const int index = m_count->findData(count);
    if (index >= 0)
        m_count->setCurrentIndex(index);
}

int MovementListScreen::recordCount() const
{
    return m_count ? m_count->currentData().toInt() : -1;
}

void MovementListScreen::setFilterValue(const QString& name, const QVariant& value)
{
    m_panel.setValue(name, value);
    m_panel.post();
}

QVariant MovementListScreen::filterValue(const QString& name) const
{
    return m_panel.value(name);
}

void MovementListScreen::openLists()
{
    QVector<db::Dataset*> done;
    for (const MovementFilter& f : m_setup.filters) {
        if (!f.list || done.contains(f.list))
            continue;
        done.append(f.list);
        if (f.list->isOpen())
            f.list->reopen();
        else
            f.list->open();
    }
}

QString MovementListScreen::conditions()
{
    // Each filled filter adds its line and its value as a parameter.
    QString text = m_setup.where;
    m_rows->clearParams();
    const QVariant start = m_panel.value(StartField);
    const QVariant end = m_panel.value(EndField);
    if (start.isValid()) {
        text += QStringLiteral(" and %1 >= :%2").arg(m_setup.dateColumn, StartField);
        m_rows->setParam(StartField, start);
    }
    if (end.isValid()) {
        text += QStringLiteral(" and %1 <= :%2").arg(m_setup.dateColumn, EndField);
        m_rows->setParam(EndField, end);
    }
    for (const MovementFilter& f : m_setup.filters) {
        const QVariant value = m_panel.value(f.name);
        if (!value.isValid() || value.toString().isEmpty())
            continue;
        text += QLatin1Char(' ') + f.condition.trimmed();
        m_rows->setParam(f.name, value);
    }
    return text;
}

bool MovementListScreen::query()
{
    // A value still being typed in the panel counts.
    for (QWidget* editor : QVector<QWidget*>{m_start, m_end} + m_filterEditors)
        if (ui::BoundEditor* bound = boundEditor(editor);
            bound && bound->binding()->canWrite() && !bound->binding()->accept())
            return false;
    if (m_panel.isEditing())
        m_panel.post();

    m_grid->clearFilter();
    m_stream->stop();
    try {
        m_rows->close();
        const QString where = QStringLiteral("where 1=1 ") + conditions();
        const int count = recordCount();
        QString select = QStringLiteral("select ");
        if (count >= 0) {
            select += QStringLiteral(" first :%1 skip 0").arg(CountParam);
            m_rows->setParam(CountParam, count);
        }
        select += QLatin1Char('\n') + m_setup.selectList + QLatin1Char('\n') + where +
                  QStringLiteral("\norder by %1").arg(m_setup.dateColumn) +
                  (m_setup.newestFirst ? QStringLiteral(" desc") : QString());
        m_rows->setSelectSql(select);
        // A row read again must still pass the same filters.
        m_rows->setRefreshSql(
            QStringLiteral("select\n") + m_setup.selectList + QLatin1Char('\n') + where +
            QStringLiteral("\n and %1 = :OLD_%2").arg(m_setup.keyColumn, m_rows->keyField()));
        m_rows->startRead(kFirstScreen);
        if (m_rows->isReading())
            m_stream->start();
    } catch (const db::DbError& e) {
        m_rows->close();
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    return true;
}

bool MovementListScreen::isLoading() const
{
    return m_rows && m_rows->isReading();
}

void MovementListScreen::streamStep()
{
    try {
        if (!m_rows->fetchMore(kStreamStep))
            m_stream->stop();
    } catch (const db::DbError& e) {
        m_stream->stop();
        ui::MessageBox::databaseError(this, e);
    }
}

QString MovementListScreen::selectStatement() const
{
    return m_rows ? m_rows->selectSql() : QString();
}

void MovementListScreen::readAgain(const QVector<QVariant>& keys)
{
    if (keys.isEmpty() || !m_rows->isOpen())
        return;
    const int dateCol = m_rows->fieldIndex(m_setup.dateField);
    // The newest first, a row joining the others of its date at their top; or the
    // oldest first, a row joining its date at the bottom: either way the newest entry
    // of a date stands where the list's order puts the latest.
    const bool newestFirst = m_setup.newestFirst;
    const db::Dataset::RowPlace place = [this, dateCol,
                                         newestFirst](const QVector<QVariant>& values) {
        if (dateCol < 0)
            return newestFirst ? 0 : m_rows->rowCount();
        const QDate date = values[dateCol].toDate();
        int lo = 0, hi = m_rows->rowCount();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const QDate at = m_rows->value(mid, dateCol).toDate();
            if (newestFirst ? at > date : at <= date)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    int shown = -1;
    try {
        for (const QVariant& key : keys)
            if (const int row = m_rows->refreshKey(key, place); row >= 0)
                shown = row;
        if (shown >= 0)
            m_rows->setCurrentRow(m_rows->findKey(keys.last()) >= 0 ? m_rows->findKey(keys.last())
                                                                    : shown);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void MovementListScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_layout)
        m_layout->restore();
    setRecordCount(100);
    try {
        openLists();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1),
              QDate(today.year(), today.month(), today.daysInMonth()));
    query();
    m_grid->setFocus();
}

void MovementListScreen::done(int result)
{
    m_stream->stop();
    if (m_rows)
        m_rows->cancelRead();
    if (m_layout)
        m_layout->store();
    m_grid->clearFilter();
    QDialog::done(result);
}

bool MovementListScreen::actionRow(QVariant* key)
{
    if (!listactions::haveRow(this, m_grid, *m_rows))
        return false;
    if (m_setup.refusal) {
        const QString refused = m_setup.refusal(*m_rows);
        if (!refused.isEmpty()) {
            ui::MessageBox::information(this, refused);
            return false;
        }
    }
    *key = m_rows->value(m_rows->keyField());
    return true;
}

void MovementListScreen::afterEntry(const QVector<QVariant>& keys)
{
    readAgain(keys);
    m_grid->setFocus();
}

void MovementListScreen::setAllowed(bool add, bool change, bool remove)
{
    m_allowed = {add, change, remove};
    m_allowed.applyTo(m_ekle, m_kopyala, m_duzenle, m_sil);
}

void MovementListScreen::setAllowed(const data::UserRights& rights)
{
    const listactions::Allowed allowed = listactions::Allowed::by(rights);
    setAllowed(allowed.add, allowed.change, allowed.remove);
}

void MovementListScreen::kayitEkle()
{
    if (!m_allowed.add)
        return;
    m_grid->clearFilter();
    afterEntry(addRow());
}

void MovementListScreen::duzenle()
{
    // A double click on a row of a list the user may only look at opens nothing.
    QVariant key;
    if (m_allowed.change && actionRow(&key))
        afterEntry(editRow(key));
}

void MovementListScreen::kopyala()
{
    QVariant key;
    if (m_allowed.add && actionRow(&key))
        afterEntry(copyRow(key));
}

void MovementListScreen::sil()
{
    QVariant key;
    if (m_allowed.remove && actionRow(&key))
        listactions::removeFocused(this, m_grid, *m_rows, m_transaction);
}

bool MovementListScreen::readEntry(const QVariant& key)
{
    db::Dataset& rows = *m_setup.entryRows;
    m_setup.readEntryRow(rows, key);
    if (key.isValid() && rows.isEmpty()) {
        // Another user deleted it since the list was read.
        ui::MessageBox::information(this, QStringLiteral("Kayıt Bulunamadı !"));
        return false;
    }
    return true;
}

QVector<QVariant> MovementListScreen::addRow()
{
    try {
        if (!readEntry(QVariant()))
            return {};
        m_setup.startEntryRow(*m_setup.entryRows);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry();
}

QVector<QVariant> MovementListScreen::editRow(const QVariant& key)
{
    try {
        if (!readEntry(key))
            return {};
        m_setup.entryRows->edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry();
}

QVector<QVariant> MovementListScreen::copyRow(const QVariant& key)
{
    try {
        if (!readEntry(key))
            return {};
        if (m_setup.copyEntryRow)
            m_setup.copyEntryRow(*m_setup.entryRows);
        else
            m_setup.entryRows->appendCopy();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return {};
    }
    return openEntry();
}

void MovementListScreen::kolonlar()
{
    grid::TFrm_Kolon_Ayarla::setTarget(m_setup.columnChooser);
    grid::TFrm_Kolon_Ayarla::Run(this);
}

} // namespace screens
