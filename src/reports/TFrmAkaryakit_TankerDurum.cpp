/*
 * Shows SP_RAPOR4's tankers as a row of cards, CardsAcross at a time, under a title strip that
 * gives the tanker count. The strip gives each card one row, counting on from m_first. It binds
 * the cards again when the dataset resets, and it moves its window when the current row leaves it.
 * The wheel only moves the dataset's current row; the strip then follows through
 * currentRowChanged. A card fills its texts in load(). Each paint reads MEVCUTLT and the threshold
 * again to pick the colours and the band. Printing passes the same rows and threshold to
 * tankerStatusList.
 */
#include "reports/TFrmAkaryakit_TankerDurum.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "data/AppContext.h"
#include "db/Query.h"
#include "reports/TankerStatusList.h"
#include "screens/TitleStrip.h"

namespace reports {

namespace {

constexpr int CardWidth = 256;
constexpr int CardHeight = 420;
constexpr int CardGap = 6;
constexpr int Inset = 7;
constexpr int WheelStep = 120; // one notch of a common mouse wheel

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
const QColor Amber(252, 191, 15);
const QColor GaugeGreen(40, 211, 0);

// Parallel arrays: index i of ValueLabels captions the field for column i of ValueColumns, and the
// card builds its fields in this order, so index 4 (MEVCUTLT) is the one drawn larger and bold.
const char* const ValueColumns[] = {"KAPASITESI", "BASLANGICMIKTARI", "GIRIS_LT", "CIKIS_LT",
                                    "MEVCUTLT"};
const char* const ValueLabels[] = {"Kapasitesi :", "Başlangıç :", "Alım :", "Çıkış :", "Mevcut :"};

} // namespace

// --- The screen ------------------------------------------------------------------

void TFrmAkaryakit_TankerDurum::print()
{
    // The threshold is read at print time with the same comparison the cards paint with, so a
    // tanker marked "AZ !" in the report is the one drawn red now.
    printing::preview(this, m_ctx.paths, tankerStatusList(m_ctx, m_rows, tankerUyari()));
}

TFrmAkaryakit_TankerDurum::TFrmAkaryakit_TankerDurum(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_rows(&ctx.dm.Tr_List)
{
    setObjectName(QStringLiteral("TFrmAkaryakit_TankerDurum"));
    setWindowTitle(QStringLiteral("Tanker Durum Raporu"));

    // Both parameters are null and the rows are ordered by tankeradi, so the card position number
    // (row + 1) counts tankers in name order.
    m_rows.setSelectSql(QStringLiteral("Select * from SP_RAPOR4(:p1,:p2) ") +
                        QStringLiteral("where 1=1 ") + QStringLiteral("order by tankeradi "));
    m_rows.setParam(QStringLiteral("p1"), QVariant());
    m_rows.setParam(QStringLiteral("p2"), QVariant());
    m_rows.open();

    // The count is a separate query with literal nulls, not a count of m_rows; if it returns no
    // row, the title shows 0.
    db::Query count(ctx.dm.Tr_List, QStringLiteral("Select count(*) from SP_RAPOR4(null,null)"));
    count.execute();
    const qint64 total = count.next() ? count.value(0).toLongLong() : 0;
    count.close();

    auto* title = new screens::TitleStrip(
        QStringLiteral("TANKER DURUM RAPORU") + QStringLiteral(" (Toplam Tanker : %1)").arg(total),
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), this);
    m_title = title->headingLabel();
    m_yazdir = title->addButton(QStringLiteral("Yazdır"));
    connect(m_yazdir, &QPushButton::clicked, this, &TFrmAkaryakit_TankerDurum::print);
    m_kapat = title->closeButton();
    // The close button goes to reject(), the same end as Esc in keyPressEvent.
    connect(title, &screens::TitleStrip::closeClicked, this, &QDialog::reject);

    // The strip is built after m_rows is open, because its constructor binds the cards at once
    // from rowCount().
    m_strip = new TankerStrip(*this, ctx, this);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(title);
    outer->addWidget(m_strip);
    // With a fixed-size constraint the dialog takes its size from the title and the strip's fixed
    // size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmAkaryakit_TankerDurum::~TFrmAkaryakit_TankerDurum() = default;

// The settings dataset is opened on demand; with no current row the threshold is 0, so only
// tankers with stock at or below 0 warn.
double TFrmAkaryakit_TankerDurum::tankerUyari() const
{
    db::Dataset& settings = m_ctx.dm.Tbl_Tanimlar;
    if (!settings.isOpen())
        settings.open();
    if (settings.currentRow() < 0)
        return 0;
    return settings.value(QStringLiteral("TANKER_UYARI")).toDouble();
}

void TFrmAkaryakit_TankerDurum::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- The strip -------------------------------------------------------------------

TankerStrip::TankerStrip(TFrmAkaryakit_TankerDurum& form, data::AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("kartlar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const int across = TFrmAkaryakit_TankerDurum::CardsAcross;
    // Room for the cards plus a gap before, between and after them; with four cards that is 4*256
    // + 5*6 = 1054 by 420 + 12 = 432.
    setFixedSize(across * CardWidth + (across + 1) * CardGap, CardHeight + 2 * CardGap);
    for (int i = 0; i < across; ++i) {
        auto* card = new TankerCard(form, ctx, this);
        card->setGeometry(CardGap + i * (CardWidth + CardGap), CardGap, CardWidth, CardHeight);
        m_cards.append(card);
    }
    // Moving the current row shifts the window (follow); a reset of the rows rebinds the cards
    // where they stand (bind).
    connect(&form.rows(), &db::Dataset::currentRowChanged, this, &TankerStrip::follow);
    connect(&form.rows(), &db::Dataset::rowsReset, this, &TankerStrip::bind);
    // The first bind, with m_first at 0, shows rows 0 to 3.
    bind();
}

TankerCard* TankerStrip::cardForRow(int row) const
{
    // The row >= 0 test keeps a request for row -1 from matching a hidden, unbound card.
    for (TankerCard* card : m_cards)
        if (card->row() == row && row >= 0)
            return card;
    return nullptr;
}

// Cards past the last row get -1 and hide: with 6 rows and m_first 4, the cards show rows 4 and 5
// and the other two are hidden.
void TankerStrip::bind()
{
    const int rows = m_form.rows().rowCount();
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = m_first + i;
        // Each card is set again even when the window did not move; setRow's update() repaints it,
        // which moves the navy edge to the new current card.
        m_cards[i]->setRow(row < rows ? row : -1);
    }
    update();
}

// Scrolls by the least amount that brings the current row into view: with 4 cards and m_first 0,
// current 5 gives m_first 2 (rows 2 to 5); current 1 then gives m_first 1. A negative current
// leaves the view alone.
void TankerStrip::follow(int current)
{
    if (current < 0)
        return;
    const int across = m_cards.size();
    if (current < m_first)
        m_first = current;
    else if (current >= m_first + across)
        m_first = current - across + 1;
    bind();
}

void TankerStrip::wheelEvent(QWheelEvent* event)
{
    // The event is accepted so the wheel does not also reach the parent.
    event->accept();
    // Partial turns add up: two events of 60 together make one step of 120, and what is left over
    // is kept for the next event.
    m_wheel += event->angleDelta().y();
    db::Dataset& rows = m_form.rows();
    while (m_wheel <= -WheelStep) { // turned towards the user
        m_wheel += WheelStep;
        rows.next();
    }
    while (m_wheel >= WheelStep) {
        m_wheel -= WheelStep;
        rows.prior();
    }
}

// --- One card --------------------------------------------------------------------

TankerCard::TankerCard(TFrmAkaryakit_TankerDurum& form, data::AppContext& ctx, QWidget* parent)
    : QWidget(parent), m_form(form), m_ctx(ctx)
{
    // The name bar spans the card width less the inset on both sides, navy with white bold text.
    m_name = new QLabel(this);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setGeometry(Inset, Inset, CardWidth - 2 * Inset, 28);
    m_name->setAutoFillBackground(true);
    QPalette namePal = m_name->palette();
    namePal.setColor(QPalette::Window, Navy);
    namePal.setColor(QPalette::WindowText, Qt::white);
    m_name->setPalette(namePal);
    QFont nameFont = m_name->font();
    nameFont.setBold(true);
    m_name->setFont(nameFont);

    m_position = new QLabel(this);
    m_position->setAlignment(Qt::AlignCenter);
    // The large position number sits left of the gauge, under the truck, which takes x 14 to 154
    // and y 48 to 118.
    m_position->setGeometry(14, 122, 140, 80);
    QFont big = m_position->font();
    big.setBold(true);
    big.setPixelSize(64);
    m_position->setFont(big);

    // Five rows start at y 264 and are 29 apart; the last row, 28 high, ends at 408, inside the
    // card's 420.
    const int formTop = 264;
    const int rowHeight = 29;
    for (int i = 0; i < 5; ++i) {
        const bool mevcut = i == 4;
        auto* label = new QLabel(QString::fromUtf8(ValueLabels[i]), this);
        label->setGeometry(Inset + 3, formTop + i * rowHeight, 98, 24);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (mevcut) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        // Each field runs from x 112 to 14 short of the card's right edge, 130 pixels wide.
        edit->setGeometry(112, formTop + i * rowHeight, CardWidth - 112 - 14, mevcut ? 28 : 24);
        QFont f = edit->font();
        f.setBold(true);
        if (mevcut)
            f.setPointSizeF(f.pointSizeF() * 1.2);
        edit->setFont(f);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, i == 0 ? Maroon : Navy);
        edit->setPalette(pal);
        // The column name as object name lets valueText find the field.
        edit->setObjectName(QString::fromLatin1(ValueColumns[i]));
        m_values.append(edit);
    }
    // A change of the quantity format refills the fields in the new format.
    connect(&ctx.dm.miktar_ondalik_format, &data::FormatItem::changed, this, &TankerCard::load);
}

void TankerCard::setRow(int row)
{
    m_row = row;
    // A card with row -1 is hidden, not cleared.
    setVisible(row >= 0);
    load();
    update();
}

void TankerCard::load()
{
    db::Dataset& rows = m_form.rows();
    // An unbound or out-of-range row keeps the old texts and gauge.
    if (m_row < 0 || m_row >= rows.rowCount())
        return;
    auto value = [&](const char* column) {
        return rows.value(m_row, rows.fieldIndex(QString::fromLatin1(column)));
    };
    const QString name = value("TANKERADI").toString();
    // Long names are cut with an ellipsis 6 pixels inside the label; the tooltip keeps the whole
    // name.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, m_name->width() - 6));
    m_name->setToolTip(name);
    m_position->setText(QString::number(m_row + 1));
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(m_ctx.dm.miktar_ondalik_format.display(value(ValueColumns[i])));
    // The gauge is clamped to 0..100: a KALANLT of 130 shows 100 and one of -5 shows 0.
    m_gauge = qBound(0.0, value("KALANLT").toDouble(), 100.0);
}

QString TankerCard::positionText() const
{
    return m_position->text();
}

QString TankerCard::valueText(const QString& column) const
{
    // Matches by column name; a name that is not one of the five fields gives an empty string.
    for (QLineEdit* edit : m_values)
        if (edit->objectName() == column)
            return edit->text();
    return QString();
}

QRect TankerCard::gaugeRect() const
{
    // The gauge spans x 176 to 224 and y 48 to 208, right of the truck and the number; its
    // percentage text goes under it, above the band.
    return QRect(CardWidth - 80, 48, 48, 160);
}

QRect TankerCard::warningBandRect() const
{
    // The band spans the card less 11 pixels on each side, at y 230 to 254, just above the first
    // value row at 264.
    return QRect(Inset + 4, 230, CardWidth - 2 * (Inset + 4), 24);
}

void TankerCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    db::Dataset& rows = m_form.rows();
    // When nothing is drawn, background() and warningShown() keep the values from the last full
    // paint.
    if (m_row < 0 || !rows.isOpen() || m_row >= rows.rowCount())
        return;

    // The position number follows the row the card is drawn for.
    m_position->setText(QString::number(m_row + 1));
    const double mevcut = rows.value(m_row, rows.fieldIndex(QStringLiteral("MEVCUTLT"))).toDouble();
    // The threshold is read again on each paint, so a change in the settings shows on the next
    // repaint.
    m_warning = belowWarning(mevcut, m_form.tankerUyari());
    m_background = m_warning ? warningRed() : paleYellow();
    p.fillRect(rect(), Qt::white);
    // The 7-pixel white margin left around the coloured area holds the navy edge of the current
    // card.
    p.fillRect(rect().adjusted(Inset, Inset, -Inset, -Inset), m_background);

    // The current tanker carries a navy edge.
    if (rows.currentRow() == m_row) {
        p.setPen(QPen(Navy, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -2, -2));
    }

    paintTanker(p, QRect(14, 48, 140, 70));
    paintGauge(p, gaugeRect());

    if (m_warning) {
        const QRect band = warningBandRect();
        p.fillRect(band, Amber);
        const QString text = QStringLiteral("TANKER UYARI MİKTARINDAN AZ !");
        QFont f = font();
        f.setBold(true);
        // The sentence always shows whole: the type shrinks to the band.
        while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(text) > band.width() - 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(band, Qt::AlignCenter, text);
    }
}

// An LED column of twenty segments, 5 each; segments above 80 in the overload colours.
void TankerCard::paintGauge(QPainter& p, const QRect& r) const
{
    // Inside a 48 by 160 rect, inner is 40 by 152 and segHeight is (152 + 2) / 20 = 7.7. Adding
    // the gap makes the top segment end at inner.top() once the gap is added back to its top.
    constexpr int Segments = 20;
    const int gap = 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor(40, 40, 40));
    const QRect inner = r.adjusted(4, 4, -4, -4);
    const double segHeight = double(inner.height() + gap) / Segments;
    for (int i = 0; i < Segments; ++i) {
        // Segment 0: bottom = inner.bottom()+1, top = that - 8 + 2, so it is 6 high; segment 19's
        // top works out to inner.top().
        const int top = inner.bottom() + 1 - qRound((i + 1) * segHeight) + gap;
        const int bottom = inner.bottom() + 1 - qRound(i * segHeight);
        const QRect seg(inner.left(), top, inner.width(), bottom - top);
        // Segment i lights when the gauge passes i*5: a gauge of 12 lights segments 0, 1 and 2,
        // and a gauge of 0 lights none.
        const bool lit = m_gauge > i * 100.0 / Segments;
        // Integer division: (i+1)*5 > 80 holds for i = 16..19, so the top four segments stand for
        // values above 80.
        const bool overload = (i + 1) * 100 / Segments > 80;
        if (!lit) {
            p.fillRect(seg, overload ? QColor(90, 50, 70) : QColor(60, 80, 60));
            continue;
        }
        QLinearGradient shade(seg.topLeft(), seg.topRight());
        if (overload) {
            shade.setColorAt(0, QColor(255, 150, 150));
            shade.setColorAt(1, QColor(255, 0, 255));
        } else {
            shade.setColorAt(0, GaugeGreen);
            shade.setColorAt(1, Qt::white);
        }
        p.fillRect(seg, shade);
    }
    // The peak mark at 100.
    p.fillRect(QRect(r.left(), inner.top() - 2, r.width(), 2), Qt::red);
    p.restore();

    // The caption is drawn after restore(), so antialiasing is back on; a gauge of 72.6 reads
    // "%73".
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(r.left() - 20, r.bottom() + 2, r.width() + 40, 16), Qt::AlignCenter,
               QStringLiteral("%") + QString::number(qRound(m_gauge)));
}

// A small tank truck: cab, tank and wheels.
void TankerCard::paintTanker(QPainter& p, const QRect& r)
{
    p.save();
    p.translate(r.topLeft());
    // Drawn in a 140 by 70 box scaled to r, so the shape keeps its proportions at any size; the
    // wheels at y 56 with radius 8 stay inside 70.
    const double sx = r.width() / 140.0;
    const double sy = r.height() / 70.0;
    p.scale(sx, sy);
    p.setPen(QPen(QColor(50, 50, 50), 1.5));
    QLinearGradient tank(0, 8, 0, 46);
    tank.setColorAt(0, QColor(235, 235, 240));
    tank.setColorAt(0.5, QColor(170, 175, 185));
    tank.setColorAt(1, QColor(120, 125, 135));
    p.setBrush(tank);
    p.drawRoundedRect(QRectF(4, 10, 94, 36), 16, 16);
    p.setBrush(QColor(200, 40, 40));
    QPainterPath cab;
    cab.moveTo(102, 50);
    cab.lineTo(102, 18);
    cab.lineTo(122, 18);
    cab.lineTo(134, 34);
    cab.lineTo(134, 50);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(180, 220, 250));
    p.drawRect(QRectF(108, 22, 13, 11));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(2, 46, 132, 6));
    p.setBrush(QColor(30, 30, 30));
    for (double x : {20.0, 40.0, 84.0, 118.0})
        p.drawEllipse(QPointF(x, 56), 8, 8);
    p.restore();
}

} // namespace reports
