#include "reports/TFrmAkaryakit_RaporAracAnaliz.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "data/ReportPeriod.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "printing/Printing.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace reports {

namespace {

const QString TemplateName = QStringLiteral("2.fr3");

db::FieldInfo field(const char* name, db::FieldType type, int length = 0)
{
    db::FieldInfo f;
    f.name = QLatin1String(name);
    f.type = type;
    f.length = length;
    return f;
}

// A figure the procedure gave; a NULL reads as 0.
double figure(const db::Query& q, const char* column)
{
    return q.value(QLatin1String(column)).toDouble();
}

} // namespace

TFrmAkaryakit_RaporAracAnaliz::TFrmAkaryakit_RaporAracAnaliz(data::AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_vehicles(&ctx.dm.tr)
{
    setObjectName(QStringLiteral("TFrmAkaryakit_RaporAracAnaliz"));
    setWindowTitle(QStringLiteral("Araç Analiz"));
    m_tutarFormat.set(2, data::pictures::TwoDecimalsSpaced, data::pictures::TwoDecimals);
    m_saatFormat.set(0, data::pictures::Hours, data::pictures::Whole);

    m_vehicles.setSelectSql(QStringLiteral("select ID, PLAKANO, ARACSAHIBI, ARACIKULLANAN, "
                                           "KULLANANINTELEFONU from AKARYAKIT_ARACLAR "
                                           "order by PLAKANO"));
    m_vehicles.open();

    using T = db::FieldType;
    m_filter.createFields(
        {field("BTARIH", T::Date), field("STARIH", T::Date), field("PLAKA", T::Text, 100)});
    m_filter.append();
    m_filter.setValue(QStringLiteral("BTARIH"), QDate::currentDate());
    m_filter.setValue(QStringLiteral("STARIH"), QDate::currentDate());
    m_filter.post();

    m_result.createFields(
        {field("PLAKA", T::Text, 100), field("TOPLAMMIKTAR", T::Double), field("GUN", T::Text, 50),
         field("ORT_MIKTAR", T::Double), field("TOPLAMTUTAR", T::Double),
         field("ORT_TUTAR", T::Double), field("TOPLAMKM", T::Double), field("KMHARCAMA", T::Double),
         field("TOPLAMSAAT", T::Double), field("KM_LT", T::Double), field("LT_KM", T::Double),
         field("SAAT_LT", T::Double), field("LT_SAAT", T::Double)});
    m_result.append();
    m_result.post();

    auto* outer = new QVBoxLayout(this);
    buildTopPanel(outer);
    buildResults(outer);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmAkaryakit_RaporAracAnaliz::~TFrmAkaryakit_RaporAracAnaliz() = default;

void TFrmAkaryakit_RaporAracAnaliz::buildTopPanel(QLayout* outer)
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);

    m_start = new ui::DateBox(panel);
    m_start->setObjectName(QStringLiteral("BTARIH"));
    m_start->bind(&m_filter, QStringLiteral("BTARIH"));
    m_end = new ui::DateBox(panel);
    m_end->setObjectName(QStringLiteral("STARIH"));
    m_end->bind(&m_filter, QStringLiteral("STARIH"));
    for (ui::DateBox* box : {m_start, m_end})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) +
                           16);

    m_plate = new ui::LookupCombo(panel);
    m_plate->setObjectName(QStringLiteral("PLAKA"));
    m_plate->setList(&m_vehicles, QStringLiteral("PLAKANO"));
    m_plate->bind(&m_filter, QStringLiteral("PLAKA"));
    m_plate->setMinimumWidth(220);

    grid->addWidget(new QLabel(QStringLiteral("Tarih (Başlangıç/Bitiş) "), panel), 0, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_start);
    dates->addWidget(m_end);
    dates->addStretch();
    grid->addLayout(dates, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Plaka No"), panel), 1, 0);
    grid->addWidget(m_plate, 1, 1);

    m_sorgula = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                QStringLiteral("Sorgula"), panel);
    m_kapat = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("Kapat"), panel);
    for (QPushButton* b : {m_sorgula, m_kapat}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    grid->addWidget(m_sorgula, 0, 2, 2, 1);
    grid->addWidget(m_kapat, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    connect(m_sorgula, &QPushButton::clicked, this, &TFrmAkaryakit_RaporAracAnaliz::query);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(panel);
}

ui::NumberBox* TFrmAkaryakit_RaporAracAnaliz::numberBox(const QString& column)
{
    auto* box = new ui::NumberBox(m_results);
    box->setObjectName(column);
    box->bind(&m_result, column);
    box->setReadOnly(true);
    box->setMinimumWidth(150);
    m_boxes.insert(column, box);
    return box;
}

void TFrmAkaryakit_RaporAracAnaliz::buildResults(QLayout* outer)
{
    m_results = new QGroupBox(QStringLiteral(" Sonuçlar "), this);
    auto* grid = new QGridLayout(m_results);

    auto* plate = new ui::TextBox(m_results);
    plate->setObjectName(QStringLiteral("PLAKA"));
    plate->bind(&m_result, QStringLiteral("PLAKA"));
    plate->setReadOnly(true);
    QFont bold = plate->font();
    bold.setBold(true);
    plate->setFont(bold);
    QPalette red = plate->palette();
    red.setColor(QPalette::Text, Qt::red);
    plate->setPalette(red);
    m_boxes.insert(QStringLiteral("PLAKA"), plate);

    auto* days = new ui::TextBox(m_results);
    days->setObjectName(QStringLiteral("GUN"));
    days->bind(&m_result, QStringLiteral("GUN"));
    days->setReadOnly(true);
    days->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_boxes.insert(QStringLiteral("GUN"), days);

    const data::FormatItem* quantity = &m_ctx.dm.miktar_ondalik_format;
    numberBox(QStringLiteral("TOPLAMMIKTAR"))->setFormatItem(quantity);
    numberBox(QStringLiteral("ORT_MIKTAR"))->setFormatItem(quantity);
    numberBox(QStringLiteral("TOPLAMTUTAR"))->setFormatItem(&m_tutarFormat);
    numberBox(QStringLiteral("ORT_TUTAR"))->setFormatItem(&m_tutarFormat);
    numberBox(QStringLiteral("TOPLAMKM"))
        ->setPictures(data::pictures::Kilometres, data::pictures::Whole);
    numberBox(QStringLiteral("KMHARCAMA"))->setFormatItem(&m_ctx.dm.para_ondalik_format);
    numberBox(QStringLiteral("TOPLAMSAAT"))->setFormatItem(&m_saatFormat);
    for (const char* ratio : {"KM_LT", "LT_KM", "SAAT_LT", "LT_SAAT"})
        numberBox(QLatin1String(ratio))->setFormatItem(quantity);

    m_yazdir = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Yazdır"),
                               m_results);
    m_tasarla = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                QStringLiteral("Çıktı Tasarla"), m_results);
    for (QPushButton* b : {m_yazdir, m_tasarla})
        b->setAutoDefault(false);
    connect(m_yazdir, &QPushButton::clicked, this, &TFrmAkaryakit_RaporAracAnaliz::print);
    connect(m_tasarla, &QPushButton::clicked, this, &TFrmAkaryakit_RaporAracAnaliz::design);

    auto label = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), m_results);
    };
    // The plate and the buttons across the top, then the figures in pairs: a total
    // on the left, what goes with it on the right.
    grid->addWidget(label("Araç Plaka No "), 0, 0);
    grid->addWidget(plate, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yazdir);
    buttons->addWidget(m_tasarla);
    grid->addLayout(buttons, 0, 2, 1, 2);
    const struct
    {
        const char* label;
        const char* column;
    } pairs[][2] = {
        {{"Toplam Miktar", "TOPLAMMIKTAR"}, {"Günlük Ort.Mik.", "ORT_MIKTAR"}},
        {{"Toplam Tutar", "TOPLAMTUTAR"}, {"Günlük Ort.Tutar", "ORT_TUTAR"}},
        {{"Toplam Km.", "TOPLAMKM"}, {"Km.Harcama", "KMHARCAMA"}},
        {{"Toplam SAAT", "TOPLAMSAAT"}, {"Rapor Gün", "GUN"}},
        {{"KM/LT", "KM_LT"}, {"LT/KM", "LT_KM"}},
        {{"SAAT/LT", "SAAT_LT"}, {"LT/SAAT", "LT_SAAT"}},
    };
    int row = 1;
    for (const auto& pair : pairs) {
        for (int side = 0; side < 2; ++side) {
            grid->addWidget(label(pair[side].label), row, side * 2);
            grid->addWidget(m_boxes.value(QLatin1String(pair[side].column)), row, side * 2 + 1);
        }
        ++row;
    }
    grid->setColumnMinimumWidth(2, 110);
    grid->setHorizontalSpacing(10);
    outer->addWidget(m_results);
}

QString TFrmAkaryakit_RaporAracAnaliz::resultText(const QString& column) const
{
    const QVariant value = m_result.value(column);
    if (auto* box = qobject_cast<ui::NumberBox*>(m_boxes.value(column)))
        return data::formatNumber(value, box->displayPicture()).trimmed();
    return value.toString();
}

void TFrmAkaryakit_RaporAracAnaliz::query()
{
    if (!ui::FieldBinding::commitFocused(this))
        return;
    const QString plate = m_filter.value(QStringLiteral("PLAKA")).toString();
    const QDate from = m_start->date();
    const QDate to = m_end->date();
    if (plate.isEmpty() || !from.isValid() || !to.isValid()) {
        ui::MessageBox::warning(this, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
        m_plate->setFocus();
        return;
    }

    m_result.edit();
    m_result.setValue(QStringLiteral("PLAKA"), plate);
    m_result.post();

    const int days = data::periodDays(from, to);

    try {
        db::Query q(m_ctx.dm.tr, QStringLiteral("select * from SP_RAPOR1(:PLAKA, :P1, :P2)"));
        q.setParam(QStringLiteral("PLAKA"), plate);
        q.setParam(QStringLiteral("P1"), from);
        q.setParam(QStringLiteral("P2"), to);
        q.execute();
        if (!q.next())
            return; // the boxes keep what they showed
        const double litres = figure(q, "TOPLAMMIKTAR");
        const double amount = figure(q, "TOPLAMTUTAR");
        m_result.edit();
        auto set = [this](const char* column, double value) {
            m_result.setValue(QLatin1String(column), value);
        };
        set("TOPLAMMIKTAR", litres);
        m_result.setValue(QStringLiteral("GUN"), QStringLiteral("%1 GÜN").arg(days));
        set("ORT_MIKTAR", litres == 0 ? 0 : litres / days);
        set("TOPLAMTUTAR", amount);
        set("ORT_TUTAR", amount == 0 ? 0 : amount / days);
        set("TOPLAMKM", figure(q, "TOPLAMKM"));
        set("KMHARCAMA", figure(q, "KMHARCAMA"));
        set("TOPLAMSAAT", figure(q, "TOPLAMSAAT"));
        for (const char* ratio : {"KM_LT", "LT_KM", "SAAT_LT", "LT_SAAT"})
            set(ratio, figure(q, ratio));
        m_result.post();
    } catch (const db::DbError& e) {
        if (m_result.isEditing())
            m_result.cancel();
        ui::MessageBox::databaseError(this, e);
    }
}

printing::Formats TFrmAkaryakit_RaporAracAnaliz::printOptions() const
{
    printing::Formats options;
    options
        .format({QStringLiteral("MIKTAR"), QStringLiteral("ORT_MIKTAR"), QStringLiteral("KM_LT"),
                 QStringLiteral("LT_KM"), QStringLiteral("SAAT_LT"), QStringLiteral("LT_SAAT")},
                &m_ctx.dm.miktar_ondalik_format)
        .format({QStringLiteral("TUTAR"), QStringLiteral("ORT_TUTAR")}, &m_tutarFormat)
        .format({QStringLiteral("KM_HARCAMA")}, &m_ctx.dm.para_ondalik_format)
        .format({QStringLiteral("TOPLAM_SAAT")}, &m_saatFormat);
    return options;
}

void TFrmAkaryakit_RaporAracAnaliz::fillPrintTable()
{
    using T = db::FieldType;
    // Making the fields again empties the table.
    m_print.createFields(
        {field("PLAKA", T::Text, 15), field("MIKTAR", T::Double), field("ORT_MIKTAR", T::Double),
         field("TUTAR", T::Double), field("ORT_TUTAR", T::Double), field("KM_HARCAMA", T::Double),
         field("GUN", T::Text, 50), field("KM", T::Text, 50), field("BTARIH", T::Text, 20),
         field("STARIH", T::Text, 20), field("KM_LT", T::Double), field("LT_KM", T::Double),
         field("SAAT_LT", T::Double), field("LT_SAAT", T::Double),
         field("TOPLAM_SAAT", T::Double)});
    m_print.append();
    const auto copy = [this](const char* to, const char* from) {
        m_print.setValue(QLatin1String(to), m_result.value(QLatin1String(from)));
    };
    copy("PLAKA", "PLAKA");
    copy("MIKTAR", "TOPLAMMIKTAR");
    copy("ORT_MIKTAR", "ORT_MIKTAR");
    copy("TUTAR", "TOPLAMTUTAR");
    copy("ORT_TUTAR", "ORT_TUTAR");
    copy("KM_HARCAMA", "KMHARCAMA");
    copy("GUN", "GUN");
    const QString km = resultText(QStringLiteral("TOPLAMKM"));
    m_print.setValue(QStringLiteral("KM"), km.isEmpty() ? QVariant() : QVariant(km));
    const auto date = [](const ui::DateBox* box) {
        const QDate d = box->date();
        return d.isValid() ? QVariant(data::formatDate(d)) : QVariant();
    };
    m_print.setValue(QStringLiteral("BTARIH"), date(m_start));
    m_print.setValue(QStringLiteral("STARIH"), date(m_end));
    copy("KM_LT", "KM_LT");
    copy("LT_KM", "LT_KM");
    copy("SAAT_LT", "SAAT_LT");
    copy("LT_SAAT", "LT_SAAT");
    copy("TOPLAM_SAAT", "TOPLAMSAAT");
    m_print.post();
}

void TFrmAkaryakit_RaporAracAnaliz::print()
{
    if (m_result.value(QStringLiteral("PLAKA")).toString().isEmpty())
        return; // nothing queried yet
    fillPrintTable();
    printing::previewReport(this, m_ctx.paths, TemplateName, m_print, printOptions());
}

void TFrmAkaryakit_RaporAracAnaliz::design()
{
    fillPrintTable();
    printing::designReport(this, m_ctx.paths, TemplateName, m_print, printOptions());
}

} // namespace reports
