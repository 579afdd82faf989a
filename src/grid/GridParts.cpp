/*
 * Provides the parts that make up a DataGrid. FilterHeader is a column header with a filter row
 * reserved under its sections. FilterStrip paints that row and opens one line editor over the
 * column that was clicked. FooterBar draws counts and sums lined up with the header sections.
 * GridDelegate paints merged cells and creates, fills and checks cell editors. GridView is the
 * table view for one band and handles group rows and keys. GroupPanel shows the grouped fields as
 * removable chips. All of them reach the grid's shared state through DataGrid and its Private d,
 * and the header's section geometry decides where the strip's cells and the footer's cells are
 * drawn.
 */
#include "grid/GridParts.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "data/FormatItem.h"
#include "data/NumberFormat.h"
#include "grid/GridPrivate.h"
#include "ui/MessageBox.h"
#include "ui/NumberInput.h"
#include "ui/TextBox.h"

namespace grid {

// --- FilterHeader -------------------------------------------------------------------

FilterHeader::FilterHeader(DataGrid* grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_grid(grid), m_strip(new FilterStrip(grid, this))
{
    setSectionsClickable(true);
    // Movable sections let the user reorder columns; the new order is what the stored column
    // positions record.
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // Logical index -1: no column shows a sort arrow at the start.
    setSortIndicator(-1, Qt::AscendingOrder);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The open editor and the strip's cells are placed again whenever a section is resized or
    // moved, or the header's geometry changes.
    connect(this, &QHeaderView::sectionResized, m_strip, &FilterStrip::placeEditor);
    connect(this, &QHeaderView::sectionMoved, m_strip, &FilterStrip::placeEditor);
    connect(this, &QHeaderView::geometriesChanged, m_strip, &FilterStrip::placeEditor);
}

// The height is kept for sizeHint. The view's updateGeometries is a protected slot, reached by
// name through the meta-object, so the table places its header and viewport again at the new
// height.
void FilterHeader::setSectionHeight(int pixels)
{
    m_sectionHeight = pixels;
    updateGeometry();
    if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()))
        QMetaObject::invokeMethod(view, "updateGeometries");
}

void FilterHeader::setFilterVisible(bool visible)
{
    m_filterVisible = visible;
    m_strip->setVisible(visible);
    // Applying the same section height again recomputes the geometry with the filter row's height
    // added or taken away.
    setSectionHeight(m_sectionHeight);
}

int FilterHeader::filterHeight() const
{
    // A hidden filter row takes no height. Otherwise the row is the font height plus 8 px; a 13 px
    // font gives 21 px.
    return m_filterVisible ? fontMetrics().height() + 8 : 0;
}

QSize FilterHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // A height of 0 or less keeps Qt's own section height. For example, sections of 23 px and a 21
    // px filter row give a 44 px header.
    if (m_sectionHeight > 0)
        s.setHeight(m_sectionHeight);
    s.setHeight(s.height() + filterHeight());
    return s;
}

void FilterHeader::updateGeometries()
{
    // A bottom viewport margin keeps the sections out of the filter row's area, and the strip is
    // then laid over exactly that area.
    setViewportMargins(0, 0, 0, filterHeight());
    QHeaderView::updateGeometries();
    m_strip->setGeometry(0, height() - filterHeight(), width(), filterHeight());
    m_strip->placeEditor();
}

void FilterHeader::mousePressEvent(QMouseEvent* event)
{
    // The pressed column and the press point are kept for the release, which may end on the
    // group-by panel.
    m_pressed = logicalIndexAt(event->pos());
    m_pressPos = event->pos();
    QHeaderView::mousePressEvent(event);
}

void FilterHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent* event)
{
    GroupPanel* panel = m_grid->d->groupPanel;
    const int pressed = m_pressed;
    m_pressed = -1;
    // Applies only to a drag that started on a section and ended over the visible group-by panel,
    // with the test made in global coordinates.
    if (pressed >= 0 && !panel->isHidden() &&
        panel->rect().contains(panel->mapFromGlobal(event->globalPos()))) {
        // Dropped on the group-by panel: no move within the header.
        QMouseEvent back(QEvent::MouseButtonRelease, m_pressPos, mapToGlobal(m_pressPos),
                         event->button(), event->buttons(), event->modifiers());
        // The release is replayed at the press point, so the header ends its drag with no net move
        // before the column is reported as dragged out.
        QHeaderView::mouseReleaseEvent(&back);
        emit sectionDraggedOut(pressed);
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// --- FilterStrip --------------------------------------------------------------------

FilterStrip::FilterStrip(DataGrid* grid, FilterHeader* header)
    : QWidget(header), m_grid(grid), m_header(header), m_editor(new QLineEdit(this))
{
    // The editor stays hidden until a cell is clicked. The event filter handles its keys and its
    // loss of focus, and textEdited, which fires for typing only, applies each change to the open
    // column's filter at once.
    setCursor(Qt::IBeamCursor);
    m_editor->setFrame(false);
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_column >= 0)
            m_grid->setFilterText(m_column, text);
    });
}

void FilterStrip::openEditor(int logical)
{
    // A click outside every section gives -1 and opens nothing.
    if (logical < 0)
        return;
    m_column = logical;
    {
        // Loading the current filter text into the editor is done with its signals silenced.
        const QSignalBlocker block(m_editor);
        m_editor->setText(m_grid->filterText(logical));
    }
    placeEditor();
    m_editor->show();
    m_editor->setFocus();
    // Puts the cursor at the end of the text without selecting it.
    m_editor->end(false);
    update();
}

void FilterStrip::placeEditor()
{
    // The cells follow the columns whether or not an editor is open (a scroll moves them).
    update();
    // With no open column, or an index past the header's count, only the repaint is done.
    if (m_column < 0 || m_column >= m_header->count())
        return;
    const int x = m_header->sectionViewportPosition(m_column);
    // The editor sits inside the section with a 1 px inset, at the section's position in the
    // scrolled viewport.
    m_editor->setGeometry(x + 1, 1, m_header->sectionSize(m_column) - 2, height() - 2);
}

QRect FilterStrip::clearButtonRect() const
{
    // A square as tall as the strip at its right edge; for a strip 600 px wide and 21 px high this
    // is (579, 0, 21, 21).
    return QRect(width() - height(), 0, height(), height());
}

bool FilterStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape with text clears this column's filter and is taken here. Escape on an empty
        // editor is not taken here.
        if (key->key() == Qt::Key_Escape && !m_editor->text().isEmpty()) {
            m_editor->clear();
            m_grid->setFilterText(m_column, QString());
            return true;
        }
        // Enter, Return and Down hand the focus to the view that owns the header, since the filter
        // was already applied while typing.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Down) {
            if (auto* view = qobject_cast<QWidget*>(m_header->parent()))
                view->setFocus();
            return true;
        }
    } else if (watched == m_editor && event->type() == QEvent::FocusOut) {
        // The editor is hidden when it loses focus; paintEvent then draws its filter text in the
        // cell.
        m_editor->hide();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FilterStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    bool any = false;
    // Sections are walked in visual order, and hidden ones are skipped, so the cells line up with
    // what the header shows.
    for (int i = 0; i < m_header->count(); ++i) {
        const int logical = m_header->logicalIndex(i);
        if (m_header->isSectionHidden(logical))
            continue;
        const QRect cell(m_header->sectionViewportPosition(logical), 0,
                         m_header->sectionSize(logical), height());
        p.setPen(palette().color(QPalette::Midlight));
        p.drawLine(cell.right(), 0, cell.right(), height());
        const QString text = m_grid->filterText(logical);
        if (!text.isEmpty()) {
            any = true;
            p.setPen(palette().color(QPalette::Text));
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
    const bool filtered = m_grid->model()->isFiltered();
    // The hint is shown only when nothing is filtered, only on a strip set to show it, and only
    // while the editor is closed.
    if (!filtered && m_showsHint && !m_editor->isVisible()) {
        QFont f = font();
        f.setItalic(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_grid->filterHint());
    }
    // The clear cross appears on a strip that has a filter text of its own, or on the hint strip
    // even when the filter is set in another band.
    if (filtered && (any || m_showsHint)) {
        const QRect r = clearButtonRect().adjusted(4, 4, -4, -4);
        p.fillRect(clearButtonRect(), palette().base());
        p.setPen(QPen(palette().color(QPalette::Text), 1.5));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
}

void FilterStrip::mousePressEvent(QMouseEvent* event)
{
    // A click on the cross clears every filter; any other click opens the editor under the clicked
    // x position.
    if (m_grid->model()->isFiltered() && clearButtonRect().contains(event->pos())) {
        m_grid->clearFilter();
        return;
    }
    openEditor(m_header->logicalIndexAt(event->pos().x()));
}

// --- FooterBar ----------------------------------------------------------------------

FooterBar::FooterBar(DataGrid* grid, QHeaderView* header, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_header(header)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FooterBar::sizeHint() const
{
    // The width of 100 is only nominal; the height matches the filter row's.
    return QSize(100, fontMetrics().height() + 8);
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    // The horizontal distance between the header's left edge and the footer's, measured in window
    // coordinates, so that footer cells sit under their sections even when the two widgets start
    // at different x positions.
    const int offset = m_header->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint()).x();
    for (int i = 0; i < m_header->count(); ++i) {
        const int logical = m_header->logicalIndex(i);
        if (m_header->isSectionHidden(logical))
            continue;
        const QString text = m_grid->footerText(logical);
        if (text.isEmpty())
            continue;
        const QRect cell(offset + m_header->sectionViewportPosition(logical), 2,
                         m_header->sectionSize(logical), height() - 4);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        p.setPen(palette().color(QPalette::WindowText));
        // Sums are right-aligned and counts left-aligned.
        const bool sum = m_grid->column(logical).footer == FooterKind::Sum;
        p.drawText(cell.adjusted(4, 0, -5, 0),
                   (sum ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
}

// --- GridDelegate -------------------------------------------------------------------

GridDelegate::GridDelegate(DatasetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // Only cells flagged by MergedRole are painted here.
    if (!index.data(DatasetModel::MergedRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Background, selection and focus are drawn as usual, but without any text or icon.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    // A PictureText column edits in a combo whose items carry each picture's icon and caption,
    // with the stored value as the item's data.
    const GridColumn& c = m_model->columns().at(index.column());
    if (c.kind == ColumnKind::PictureText) {
        auto* combo = new QComboBox(parent);
        combo->setFrame(false);
        for (const PictureValue& p : c.pictures)
            combo->addItem(p.icon, p.caption, p.value);
        return combo;
    }
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The column is stored on the editor so that refusalFor can check the editor without a model
    // index.
    editor->setProperty("vekColumn", index.column());
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QVariant v = index.data(Qt::EditRole);
        int at = -1;
        // The first item whose data matches the stored value by sameFlag is chosen; with no match
        // the index stays -1 and the combo shows nothing.
        for (int i = 0; i < combo->count() && at < 0; ++i)
            if (sameFlag(v, combo->itemData(i)))
                at = i;
        combo->setCurrentIndex(at);
        // setModelData compares against this index to tell whether the user chose something else.
        combo->setProperty("vekShownIndex", at);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const GridColumn& c = m_model->columns().at(index.column());
    const QVariant v = index.data(Qt::EditRole);
    QString text;
    switch (c.kind) {
    case ColumnKind::Number:
        // A column's format item wins over the model's picture, as it does when the value is
        // displayed.
        text = data::editableNumber(
            v, c.format ? c.format->edit(v)
                        : data::formatNumber(v, m_model->numberPicture(index.column())));
        break;
    case ColumnKind::Date:
        text = data::formatDate(v);
        break;
    case ColumnKind::DateTime:
        // A null value gives an empty editor rather than a lone space.
        text =
            v.isNull() ? QString() : data::formatDate(v) + QLatin1Char(' ') + data::formatTime(v);
        break;
    case ColumnKind::Time:
        text = data::formatTime(v);
        break;
    default:
        text = v.toString();
        break;
    }
    // Trimming removes the padding that pictures such as ",0.00 " add at the end.
    line->setText(text.trimmed());
}

bool GridDelegate::readLine(const QLineEdit* line, int column, QVariant* value,
                            QString* refusal) const
{
    const GridColumn& c = m_model->columns().at(column);
    const QString text = line->text().trimmed();
    *value = QVariant();
    // Whitespace alone counts as empty and is accepted as a null value, which clears the cell.
    if (text.isEmpty())
        return true;
    switch (c.kind) {
    case ColumnKind::Number: {
        db::Dataset* ds = m_model->dataset();
        const int field = ds ? ds->fieldIndex(c.field) : -1;
        double number = 0;
        // The dataset field's definition is passed to readTypedNumber when the column's field
        // exists, and null when it does not. readTypedNumber fills in the reason for a refusal.
        if (!ui::readTypedNumber(text, field >= 0 ? &ds->fields().at(field) : nullptr, &number,
                                 refusal))
            return false;
        *value = number;
        return true;
    }
    // Single-digit parts are accepted: both "5.3.2024" and "05.03.2024" read as the same date.
    case ColumnKind::Date:
        *value = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        if (value->toDate().isValid())
            return true;
        *refusal = QStringLiteral("\"%1\" geçerli bir tarih değil.\n\n"
                                  "Tarihi gün.ay.yıl olarak yazınız (örnek: 05.03.2024).")
                       .arg(text);
        return false;
    // Needs a space and a time, for example "5.3.2024 9:05"; a date alone is refused.
    case ColumnKind::DateTime:
        *value = QDateTime::fromString(text, QStringLiteral("d.M.yyyy H:mm"));
        if (value->toDateTime().isValid())
            return true;
        *refusal = QStringLiteral("\"%1\" geçerli bir tarih ve saat değil.\n\n"
                                  "Gün.ay.yıl saat:dakika olarak yazınız "
                                  "(örnek: 05.03.2024 14:30).")
                       .arg(text);
        return false;
    case ColumnKind::Time:
        *value = QTime::fromString(text, QStringLiteral("H:mm"));
        if (value->toTime().isValid())
            return true;
        *refusal = QStringLiteral("\"%1\" geçerli bir saat değil.\n\n"
                                  "Saati saat:dakika olarak yazınız (örnek: 14:30).")
                       .arg(text);
        return false;
    default: {
        // A text longer than its column is refused, never cut short.
        db::Dataset* ds = m_model->dataset();
        // The length is checked, and the value stored, on the untrimmed text, so spaces around the
        // text are kept.
        const int field = ds ? ds->fieldIndex(c.field) : -1;
        const QString tooLong =
            field >= 0 ? ui::tooLongRefusal(ds->fields().at(field), line->text()) : QString();
        if (!tooLong.isEmpty()) {
            *refusal = tooLong;
            return false;
        }
        *value = line->text();
        return true;
    }
    }
}

QString GridDelegate::refusalFor(QWidget* editor) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Combos, and lines the user has not changed, are never refused.
    if (!line || !line->isModified())
        return QString();
    QVariant v;
    QString refusal;
    return readLine(line, editor->property("vekColumn").toInt(), &v, &refusal) ? QString()
                                                                               : refusal;
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Only line editors are checked here; all other events go through the base class.
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor)
        return QStyledItemDelegate::eventFilter(watched, event);
    bool leaving = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                  key == Qt::Key_Backtab;
    } else if (event->type() == QEvent::FocusOut) {
        // The message box itself takes the focus for a while.
        if (m_refusing)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus loss caused by a popup or by a switch to another window does not count as
        // leaving the cell.
        leaving = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    }
    if (leaving) {
        const QString refusal = refusalFor(editor);
        if (!refusal.isEmpty()) {
            // The editor and its text are remembered so that setModelData does not warn a second
            // time for the same input.
            m_refused = editor;
            m_refusedText = editor->text();
            // The flag is held while the modal warning runs, so that the focus loss the message
            // box causes is ignored.
            m_refusing = true;
            ui::MessageBox::warning(editor, refusal);
            m_refusing = false;
            QPointer<QLineEdit> stay = editor;
            // The focus goes back on the next turn of the event loop, only if the editor still
            // exists and is visible.
            QTimer::singleShot(0, this, [stay] {
                if (stay && stay->isVisible())
                    stay->setFocus(Qt::OtherFocusReason);
            });
            // A key is taken here; losing the focus goes on without a commit.
            return event->type() == QEvent::KeyPress;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// Writes the edited value back. A combo writes only when it changed, and an unchanged line writes
// nothing.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Nothing chosen, or the value shown when it opened, leaves the cell as it was.
        if (combo->currentIndex() >= 0 &&
            combo->currentIndex() != combo->property("vekShownIndex").toInt())
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Untouched: the stored value stays as it is (the editor may show it rounded).
    if (!line || !line->isModified())
        return;
    QVariant v;
    QString refusal;
    if (!readLine(line, index.column(), &v, &refusal)) {
        // Closed by a move elsewhere: nothing is written, and the reason is said once.
        if (m_refused != editor || m_refusedText != line->text()) {
            m_refused = editor;
            m_refusedText = line->text();
            QPointer<QWidget> parent = editor->window();
            // The warning is deferred, and goes to the editor's window through a guarded pointer,
            // because the editor is being closed.
            QTimer::singleShot(0, model,
                               [parent, refusal] { ui::MessageBox::warning(parent, refusal); });
        }
        return;
    }
    // Writes a null value when the text was empty.
    model->setData(index, v, Qt::EditRole);
}

// --- GridView -----------------------------------------------------------------------

GridView::GridView(DataGrid* grid, int band)
    : QTableView(grid), m_grid(grid), m_header(new FilterHeader(grid, this)), m_band(band)
{
    setHorizontalHeader(m_header);
    // There are no row headers and no scroll bars of the view's own; all rows are 20 px high and
    // cannot be resized.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(16, 16));
    // Only the middle band's filter strip shows the hint.
    m_header->strip()->setShowsHint(band == int(Band::Middle));
    // Scrolling sideways moves the open filter editor along with its column.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_header->strip(),
            &FilterStrip::placeEditor);
}

int GridView::contentWidth() const
{
    // The header's length, which is the sum of its visible section sizes.
    return m_header->length();
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    auto* model = m_grid->model();
    // Group rows are painted over the rows already drawn, across the whole viewport width. rowAt
    // gives -1 when there are no rows.
    const int first = rowAt(0);
    if (first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    // When the rows end above the bottom of the viewport, the walk stops at the model's last row.
    if (last < 0)
        last = model->rowCount() - 1;
    QPainter p(viewport());
    for (int r = first; r <= last; ++r) {
        if (!model->isGroupRow(r))
            continue;
        const QModelIndex index = model->index(r, 0);
        const QRect row(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        p.fillRect(row, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(row.bottomLeft(), row.bottomRight());
        if (!m_groupCaptions)
            continue;
        const int level = index.data(DatasetModel::GroupLevelRole).toInt();
        const bool expanded = index.data(DatasetModel::GroupExpandedRole).toBool();
        // Indented 16 px per level; at level 2 the 9 px box starts at x=36 and the caption starts
        // at x=50.
        const QRect box(4 + level * 16, row.center().y() - 4, 9, 9);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(box);
        p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        if (!expanded)
            p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(row.adjusted(box.right() + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   index.data(DatasetModel::GroupCaptionRole).toString());
        p.setFont(font());
    }
}

bool GridView::toggleGroupAt(const QPoint& pos, bool anywhere)
{
    auto* model = m_grid->model();
    const int row = rowAt(pos.y());
    if (!model->isGroupRow(row))
        return false;
    const QModelIndex index = model->index(row, 0);
    const int level = index.data(DatasetModel::GroupLevelRole).toInt();
    // A single click toggles the group only left of x = 4 + 16×level + 14 (for example x < 34 at
    // level 1) and only when captions are drawn. A double click toggles it anywhere on the row.
    if (!anywhere && !(m_groupCaptions && pos.x() < 4 + level * 16 + 14))
        return false;
    model->setGroupExpanded(row, !index.data(DatasetModel::GroupExpandedRole).toBool());
    return true;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && toggleGroupAt(event->pos(), false))
        return;
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && toggleGroupAt(event->pos(), true))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    auto* model = m_grid->model();
    DataGrid::Private* d = m_grid->d;
    const int row = currentIndex().row();
    if (model->isGroupRow(row)) {
        const bool expanded = model->index(row, 0).data(DatasetModel::GroupExpandedRole).toBool();
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Right:
        case Qt::Key_Minus:
        case Qt::Key_Left:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Plus and Right expand the group, Minus and Left collapse it, and Enter or Return
            // switch it to the other state.
            const bool open =
                event->key() == Qt::Key_Plus || event->key() == Qt::Key_Right ||
                ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !expanded);
            model->setGroupExpanded(row, open);
            // The cursor stays on the same group row after the change, in column 0 or later.
            d->selectViewRow(row, qMax(0, currentIndex().column()));
            return;
        }
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->readOnly && !d->enterMovesToNextCell) {
            // Enter in a read-only grid reports the dataset row; a row with no dataset row reports
            // nothing.
            const int datasetRow = model->datasetRow(row);
            if (datasetRow >= 0)
                emit m_grid->enterPressed(datasetRow);
        } else {
            d->moveCursor(true);
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves between cells only in an editable grid and without Ctrl; otherwise it is
        // ignored, so it reaches the parent.
        if (!d->readOnly && !(event->modifiers() & Qt::ControlModifier)) {
            d->moveCursor(event->key() == Qt::Key_Tab);
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        event->ignore(); // the screen's, not the grid's
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell editor reaches the view as well, which moves on at once and so
    // closes the editor; the delegate's own close arrives later and must not move again.
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    // The base class gets NoHint so that it makes no move of its own; the move below is done
    // through moveCursor.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!wasEditing)
        return;
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::SubmitModelCache)
        m_grid->d->moveCursor(true);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        m_grid->d->moveCursor(false);
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Column widths are fitted again after the view's new size is applied.
    m_grid->d->fitColumns(this);
}

// --- GroupPanel ---------------------------------------------------------------------

GroupPanel::GroupPanel(DataGrid* grid) : QWidget(grid), m_grid(grid)
{
}

void GroupPanel::refresh()
{
    update();
}

QSize GroupPanel::sizeHint() const
{
    // Tall enough for one line of chips, with a 4 px gap above and below each chip.
    return QSize(200, fontMetrics().height() + 16);
}

QVector<QRect> GroupPanel::chipRects() const
{
    QVector<QRect> rects;
    // Chips run left to right from x=6, each 16 px wider than its text and 8 px apart; a 60 px
    // text gives a 76 px chip and puts the next one at x=90.
    int x = 6;
    const QStringList fields = m_grid->groupedFields();
    for (const QString& f : fields) {
        // The same text paintEvent draws, so each chip rectangle fits its label.
        const QString text = m_grid->columnCaption(m_grid->columnIndex(f)) + QStringLiteral("  ✕");
        const int w = fontMetrics().horizontalAdvance(text) + 16;
        rects.append(QRect(x, 4, w, height() - 8));
        x += w + 8;
    }
    return rects;
}

void GroupPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    const QStringList fields = m_grid->groupedFields();
    if (fields.isEmpty()) {
        p.setPen(palette().color(QPalette::Light));
        p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Gruplamak istediğiniz kolonun başlığını buraya sürükleyiniz"));
        return;
    }
    const QVector<QRect> rects = chipRects();
    for (int i = 0; i < rects.size(); ++i) {
        p.fillRect(rects[i], palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rects[i].adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rects[i], Qt::AlignCenter,
                   m_grid->columnCaption(m_grid->columnIndex(fields[i])) + QStringLiteral("  ✕"));
    }
}

void GroupPanel::mousePressEvent(QMouseEvent* event)
{
    const QVector<QRect> rects = chipRects();
    QStringList fields = m_grid->groupedFields();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(event->pos())) {
            // Rects and fields come from the same groupedFields list, so index i names the clicked
            // chip's field. The rest keep their order, and a click outside every chip changes
            // nothing.
            fields.removeAt(i);
            m_grid->setGroupedFields(fields);
            return;
        }
    }
}

} // namespace grid
