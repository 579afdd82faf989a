/*
 * Edits the company's single settings row of Tbl_Tanimlar in a fixed-size dialog. loadRow fills
 * the boxes from that row, or from defaults, and each box writes back through store. The decimals
 * combos write on every change of their text. The threshold and bound boxes are read only when
 * left, through takeThreshold, takeHourMargin and takeBound, and refuse handles bad input.
 * m_loading stops loadRow's own text changes from writing, and m_refusing stops a box from being
 * re-read while its refusal message is up. kaydet ends the visit by posting and committing
 * Tr_Edit1; iptal ends it by cancelling and rolling back, and both re-read the table.
 */
#include "app/TFrm_Tanimlar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "data/AppContext.h"
#include "data/NumberFormat.h"
#include "db/DbError.h"
#include "fuel/FigureBounds.h"
#include "ui/MessageBox.h"
#include "ui/NumberInput.h"

namespace app {

namespace {

// The two thresholds are whole numbers shown and typed with thousands grouping.

QLabel* heading(const QString& text, QWidget* parent)
{
    // Bold section caption; the grid spans it over all four columns.
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Editable combo listing 0 to 6 decimal places. NoInsert keeps typed values out of the list, while
// the validator accepts any whole number from 0 to 99 in the edit text.
QComboBox* decimalsCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i <= 6; ++i)
        combo->addItem(QString::number(i));
    combo->lineEdit()->setAlignment(Qt::AlignLeft);
    // The edit text, not the selected item, is what decimalsOf reads, so a typed value beyond the
    // list is stored as typed.
    combo->lineEdit()->setValidator(new QIntValidator(0, 99, combo));
    combo->setFixedWidth(60);
    return combo;
}

// The validator only limits the characters and their count; the actual reading and range check
// happen in ui::readTypedNumber when takeThreshold runs.
QLineEdit* wholeNumberBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    // Digits, the thousands dots, a minus sign in front and the blank the format leaves.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^ *-?[0-9.]{0,14} *$")), box));
    box->setFixedWidth(80);
    return box;
}

// Like a threshold box but wider, allowing up to 24 characters and a comma, so a bound may carry
// decimals.
QLineEdit* boundBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^ *-?[0-9.,]{0,24} *$")), box));
    box->setFixedWidth(100);
    return box;
}

// A bound as the window shows it; an empty one is its default.
QString boundText(const QVariant& value, double fallback)
{
    // Both the stored value and the fallback go through the TwoDecimals picture, so an unset bound
    // shows the default figure rather than an empty box.
    return data::formatNumber(value.isNull() ? QVariant(fallback) : value,
                              data::pictures::TwoDecimals);
}

// Empty or non-numeric text yields a null QVariant, which store writes as a cleared column; for
// example " 3 " gives 3 and "" gives null.
QVariant decimalsOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The reverse of decimalsOf, used when loading: a null column shows as empty combo text.
QString decimalsText(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toInt());
}

} // namespace

TFrm_Tanimlar::TFrm_Tanimlar(data::AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    // The widgets must exist before loadRow fills them. loadRow also runs after a failed open, and
    // then fills every box from null fields.
    buildWindow();
    try {
        // The main window opened it when it was shown; a window made without one opens it here.
        if (!m_ctx.dm.Tbl_Tanimlar.isOpen())
            m_ctx.dm.Tbl_Tanimlar.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    loadRow();

    // Connected only after loadRow, so filling the boxes does not trigger these write-back
    // handlers. A combo writes on each change of its text, keystroke by keystroke.
    connect(m_miktar, &QComboBox::editTextChanged, this,
            [this](const QString& t) { store("MIKTAR_ONDALIK", decimalsOf(t)); });
    connect(m_para, &QComboBox::editTextChanged, this,
            [this](const QString& t) { store("PARA_ONDALIK", decimalsOf(t)); });
    // A threshold is read when the box is left (or Enter is pressed in it).
    connect(m_kmSaat, &QLineEdit::editingFinished, this,
            [this] { takeThreshold(m_kmSaat, "KM_SAAT_UYARI"); });
    // The hour margin goes through takeHourMargin so that an emptied box shows its default again.
    connect(m_saat, &QLineEdit::editingFinished, this, [this] { takeHourMargin(); });
    connect(m_tanker, &QLineEdit::editingFinished, this,
            [this] { takeThreshold(m_tanker, "TANKER_UYARI"); });
    connect(m_azamiLitre, &QLineEdit::editingFinished, this,
            [this] { takeBound(m_azamiLitre, "AZAMI_LITRE"); });
    connect(m_azamiFiyat, &QLineEdit::editingFinished, this,
            [this] { takeBound(m_azamiFiyat, "AZAMI_FIYAT"); });
    connect(m_kaydet, &QPushButton::clicked, this, &TFrm_Tanimlar::kaydet);
    connect(m_iptal, &QPushButton::clicked, this, &TFrm_Tanimlar::iptal);

    m_miktar->setFocus();
}

void TFrm_Tanimlar::buildWindow()
{
    setWindowTitle(QStringLiteral("Ayarlar"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows a title but no close,
    // minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Column 0 is a narrow indent under each heading, column 1 holds the caption, column 2 the
    // input and column 3 the trailing words; column 3 takes the stretch.
    grid->setColumnMinimumWidth(0, 16);
    int row = 0;
    grid->addWidget(heading(QStringLiteral("Genel Ayarlar :"), this), row++, 0, 1, 4);

    m_miktar = decimalsCombo(this);
    grid->addWidget(new QLabel(QStringLiteral("Miktar Ondalık Hane :"), this), row, 1);
    grid->addWidget(m_miktar, row++, 2, Qt::AlignLeft);
    m_para = decimalsCombo(this);
    grid->addWidget(new QLabel(QStringLiteral("Fiyat Ondalık Hane :"), this), row, 1);
    grid->addWidget(m_para, row++, 2, Qt::AlignLeft);

    grid->addWidget(heading(QStringLiteral("Periyodik Bakım : "), this), row++, 0, 1, 4);
    m_kmSaat = wholeNumberBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Km/Saat Uyarı "), this), row, 1);
    grid->addWidget(m_kmSaat, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("önceden verilsin."), this), row++, 3);
    m_saat = wholeNumberBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Periyodik Bakım Uyarı (Saat)"), this), row, 1);
    grid->addWidget(m_saat, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("önceden verilsin."), this), row++, 3);

    grid->addWidget(heading(QStringLiteral("Tanker Uyarı :"), this), row++, 0, 1, 4);
    m_tanker = wholeNumberBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Tanker Uyarı"), this), row, 1);
    grid->addWidget(m_tanker, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Lt düşünçe versin."), this), row++, 3);

    // What one issue, purchase or transfer may hold: figures beyond are refused.
    grid->addWidget(heading(QStringLiteral("Giriş Sınırları :"), this), row++, 0, 1, 4);
    m_azamiLitre = boundBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Bir işlemde en çok"), this), row, 1);
    grid->addWidget(m_azamiLitre, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Lt olabilir."), this), row++, 3);
    m_azamiFiyat = boundBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Litre fiyatı en çok"), this), row, 1);
    grid->addWidget(m_azamiFiyat, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("olabilir."), this), row++, 3);
    grid->setColumnStretch(3, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_kaydet);
    buttons->addWidget(m_iptal);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(4);
    outer->addWidget(line);
    outer->addLayout(buttons);
    // The dialog is locked to the size its contents need, so it cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order runs down the inputs in layout order and ends at the two buttons.
    setTabOrder(m_miktar, m_para);
    setTabOrder(m_para, m_kmSaat);
    setTabOrder(m_kmSaat, m_saat);
    setTabOrder(m_saat, m_tanker);
    setTabOrder(m_tanker, m_azamiLitre);
    setTabOrder(m_azamiLitre, m_azamiFiyat);
    setTabOrder(m_azamiFiyat, m_kaydet);
    setTabOrder(m_kaydet, m_iptal);
}

void TFrm_Tanimlar::loadRow()
{
    db::Dataset& t = m_ctx.dm.Tbl_Tanimlar;
    // When the table is closed or empty, every field reads as null. The decimals then show empty,
    // the two thresholds show whatever formatNumber gives for null, and the hour margin and both
    // bounds show their defaults.
    const bool hasRow = t.isOpen() && !t.isEmpty();
    auto field = [&](const char* name) {
        return hasRow ? t.value(QString::fromLatin1(name)) : QVariant();
    };
    // Keeps any change signal raised during filling from writing into the row through store.
    m_loading = true;
    for (auto [combo, name] :
         {std::pair{m_miktar, "MIKTAR_ONDALIK"}, std::pair{m_para, "PARA_ONDALIK"}}) {
        const QString text = decimalsText(field(name));
        // findText gives -1 for text not in the list, such as 8 or an empty string, which clears
        // the selection; setEditText then shows the text anyway.
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
    }
    m_kmSaat->setText(data::formatNumber(field("KM_SAAT_UYARI"), data::pictures::WholeSpaced));
    const QVariant saat = field("SAAT_UYARI");
    // A null SAAT_UYARI is shown as kDefaultSaatUyari, while the column itself stays null.
    m_saat->setText(data::formatNumber(saat.isNull() ? QVariant(kDefaultSaatUyari) : saat,
                                       data::pictures::WholeSpaced));
    m_tanker->setText(data::formatNumber(field("TANKER_UYARI"), data::pictures::WholeSpaced));
    m_azamiLitre->setText(boundText(field("AZAMI_LITRE"), fuel::FigureBounds::kDefaultLitres));
    m_azamiFiyat->setText(boundText(field("AZAMI_FIYAT"), fuel::FigureBounds::kDefaultPrice));
    m_loading = false;
}

void TFrm_Tanimlar::store(const char* field, const QVariant& value)
{
    // Writes are dropped while loading and also when the table is not open.
    if (m_loading)
        return;
    db::Dataset& t = m_ctx.dm.Tbl_Tanimlar;
    try {
        if (!t.isOpen())
            return;
        // On an empty table the first write appends the row. An append already under way (state
        // Insert) is reused, so each later field typed before saving lands in that same new row.
        if (t.isEmpty() && t.state() != db::Dataset::State::Insert)
            t.append();
        t.setValue(QString::fromLatin1(field), value);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

bool TFrm_Tanimlar::takeThreshold(QLineEdit* box, const char* field)
{
    // An untouched box writes nothing; the box a refusal is about is not read again
    // while its message is up.
    if (m_refusing || !box->isModified())
        return true;
    // Returns true when nothing needed doing or the value was stored, and false after a refusal.
    const db::Dataset& t = m_ctx.dm.Tbl_Tanimlar;
    const int c = t.isOpen() ? t.fieldIndex(QString::fromLatin1(field)) : -1;
    // readTypedNumber receives the column's own description when the table is open and has the
    // column, so the column's range applies; otherwise it gets this local Integer description.
    db::FieldInfo whole; // the column is an INTEGER
    whole.type = db::FieldType::Integer;
    QVariant value;
    if (!box->text().trimmed().isEmpty()) {
        double v = 0;
        QString refusal;
        if (!ui::readTypedNumber(box->text(), c >= 0 ? &t.fields().at(c) : &whole, &v, &refusal))
            return refuse(box, refusal);
        // llround turns the read double into the nearest integer for the INTEGER column.
        value = static_cast<int>(std::llround(v));
    }
    // An emptied box stores null. The box is then rewritten in the grouped format and marked
    // unmodified, so leaving it again writes nothing.
    store(field, value);
    box->setText(data::formatNumber(value, data::pictures::WholeSpaced));
    box->setModified(false);
    return true;
}

bool TFrm_Tanimlar::takeHourMargin()
{
    // Computed before takeThreshold runs, because a successful take clears the modified flag.
    const bool emptied = m_saat->isModified() && m_saat->text().trimmed().isEmpty();
    if (!takeThreshold(m_saat, "SAAT_UYARI"))
        return false;
    // After a successful store of null, the box shows 50 (kDefaultSaatUyari) instead of staying
    // empty.
    if (emptied)
        m_saat->setText(
            data::formatNumber(QVariant(kDefaultSaatUyari), data::pictures::WholeSpaced));
    return true;
}

bool TFrm_Tanimlar::refuse(QLineEdit* box, const QString& refusal)
{
    // Set only while the modal warning is up: moving focus to the message can emit editingFinished
    // for the box, which would re-enter the take functions and show a second message.
    m_refusing = true;
    ui::MessageBox::warning(this, refusal);
    m_refusing = false;
    // The refocus waits for the next event-loop turn, after the current focus change has finished.
    // QPointer makes it skip a box that has been deleted in the meantime.
    QPointer<QLineEdit> again = box;
    QTimer::singleShot(0, this, [again] {
        if (again) {
            again->setFocus(Qt::OtherFocusReason);
            again->selectAll();
        }
    });
    return false;
}

bool TFrm_Tanimlar::takeBound(QLineEdit* box, const char* field)
{
    if (m_refusing || !box->isModified())
        return true;
    const db::Dataset& t = m_ctx.dm.Tbl_Tanimlar;
    // Unlike takeThreshold, no local description is used when the column is missing;
    // readTypedNumber then gets a null pointer.
    const int c = t.isOpen() ? t.fieldIndex(QString::fromLatin1(field)) : -1;
    QVariant value;
    QString refusal;
    if (!box->text().trimmed().isEmpty()) {
        double v = 0;
        const bool read =
            ui::readTypedNumber(box->text(), c >= 0 ? &t.fields().at(c) : nullptr, &v, &refusal);
        // A figure that was read but is 0 or below gets its own refusal, for example "0,00" or
        // "-5". A figure that could not be read keeps the refusal text from readTypedNumber.
        if (read && v <= 0)
            refusal = QStringLiteral("\"%1\": bir sınır sıfırdan büyük olmalıdır.")
                          .arg(box->text().trimmed());
        value = v;
    }
    // value is filled even for a refused figure, but it is never stored, because refuse returns
    // first.
    if (!refusal.isEmpty())
        return refuse(box, refusal);
    // An emptied bound is its default again.
    store(field, value);
    // The display default depends on the field name, so every field other than AZAMI_LITRE falls
    // back to the price default.
    box->setText(boundText(value, qstrcmp(field, "AZAMI_LITRE") == 0
                                      ? fuel::FigureBounds::kDefaultLitres
                                      : fuel::FigureBounds::kDefaultPrice));
    box->setModified(false);
    return true;
}

bool TFrm_Tanimlar::kaydet()
{
    // A threshold still being typed is taken first; a refused one keeps the window open.
    if (!takeThreshold(m_kmSaat, "KM_SAAT_UYARI") || !takeHourMargin() ||
        !takeThreshold(m_tanker, "TANKER_UYARI") || !takeBound(m_azamiLitre, "AZAMI_LITRE") ||
        !takeBound(m_azamiFiyat, "AZAMI_FIYAT"))
        return false;
    data::CompanyModule& dm = m_ctx.dm;
    try {
        // The row is posted only when an edit or an append is pending. commitRetaining keeps
        // Tr_Edit1 open for its other users, and the table is then re-read before the formats are
        // applied.
        if (dm.Tbl_Tanimlar.isEditing())
            dm.Tbl_Tanimlar.post();
        dm.Tr_Edit1.commitRetaining();
        dm.Tbl_Tanimlar.reopen();
        dm.applyFormats();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        // On a database error the dialog stays open, and any post already done remains pending in
        // Tr_Edit1.
        return false;
    }
    accept();
    return true;
}

bool TFrm_Tanimlar::iptal()
{
    data::CompanyModule& dm = m_ctx.dm;
    try {
        // Discards a pending edit or append, then rolls back everything written into Tr_Edit1
        // since its last commit. The re-read makes the shared table show the stored row again.
        if (dm.Tbl_Tanimlar.isEditing())
            dm.Tbl_Tanimlar.cancel();
        dm.Tr_Edit1.rollbackRetaining();
        dm.Tbl_Tanimlar.reopen();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    // The base class is called directly because this class's reject calls iptal, which would
    // otherwise loop.
    QDialog::reject();
    return true;
}

void TFrm_Tanimlar::reject()
{
    iptal();
}

void TFrm_Tanimlar::keyPressEvent(QKeyEvent* event)
{
    // The window has no default button and does not close on Esc: it ends through
    // its two buttons only, so an edit is never left half-way.
    switch (event->key()) {
    // Return and Enter are swallowed so no default button can fire.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Esc is swallowed too, so it does not reach QDialog, which would call reject.
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        // Every other key keeps the normal dialog handling, including Tab between the boxes.
        QDialog::keyPressEvent(event);
    }
}

} // namespace app
