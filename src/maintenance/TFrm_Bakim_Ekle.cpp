/*
 * Edits one maintenance record and its changed parts through two shared datasets of the data
 * module, with three choice lists of its own (vehicles, kinds, parts) read on tr_Alim. The
 * constructor opens the lists before it builds the bound fields, so the combos and the part-name
 * column have their choices from the start. When a kind, a reading, a period or a complaint count
 * is accepted, the record is posted and put back into edit, with the pending part row posted
 * first. Grid edits post their part row directly. The side buttons first hand the typed text to
 * its row through leaveTyping, then open another screen modally and read the list it changes
 * again.
 */
#include "maintenance/TFrm_Bakim_Ekle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/ChoiceLists.h"
#include "data/NumberFormat.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "grid/DataGrid.h"
#include "grid/DatasetModel.h"
#include "maintenance/TFrm_BakimTanim.h"
#include "masterdata/TFrmAkaryakit_Araclar.h"
#include "masterdata/TFrm_Parcalar.h"
#include "screens/ListLook.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/FieldBinding.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"
#include "ui/NumberBox.h"
#include "ui/TextBox.h"

namespace maintenance {

namespace {

// Field names used by more than one step: PLAKA is written both to the record and to every part
// row, and TUTAR names the record's fee, a part row's amount and the part list's price.
const QString kPlaka = QStringLiteral("PLAKA");
const QString kTanim = QStringLiteral("SERVIS_TANIM_ID");
const QString kPeriyod = QStringLiteral("PERIYOD_KM_SAAT");
const QString kPeriyodik = QStringLiteral("PERIYODIK");
const QString kParcaId = QStringLiteral("PARCA_ID");
const QString kTutar = QStringLiteral("TUTAR");
const QString kMiktar = QStringLiteral("MIKTAR");

// Null, or text that is blank after trimming, counts as empty; for example a plate of "  " is
// empty, while a number 0 converts to "0" and is not.
bool emptyValue(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// m_record and m_parts are references to the shared datasets, so they are read and written in
// place; the three lists are datasets of this window on tr_Alim.
TFrm_Bakim_Ekle::TFrm_Bakim_Ekle(data::AppContext& ctx, db::Transaction& transaction, bool isNew,
                                 bool readOnly, QWidget* parent)
    : screens::EntryWindow(QStringLiteral("Bakım Onarım"), ctx.dm.Tbl_BakimEkle, transaction,
                           parent),
      m_ctx(ctx), m_record(ctx.dm.Tbl_BakimEkle), m_parts(ctx.dm.Tbl_Bakim_Parca),
      m_araclar(&ctx.dm.tr_Alim), m_tanimlar(&ctx.dm.tr_Alim), m_parcalar(&ctx.dm.tr_Alim),
      m_isNew(isNew), m_readOnly(readOnly)
{
    data::choicelists::declare(m_araclar, data::choicelists::vehicles());
    m_tanimlar.setSelectSql(QStringLiteral(
        "SELECT ID, BAKIM_ONARIM, PERIYODIK, KM_SAAT, ACIKLAMA FROM SERVIS_TANIM ORDER BY ID"));
    m_parcalar.setSelectSql(QStringLiteral("SELECT * FROM PARCALAR ORDER BY ID"));
    // Esc takes the discard way, the same as İptal.
    setEscDiscards(true);
    // The lists are read before the fields are made, so they show their choices at once.
    prepare();
    // build must run before applyReadOnly, because applyReadOnly disables the widgets that build
    // creates.
    build();
    if (m_readOnly)
        applyReadOnly();
}

TFrm_Bakim_Ekle::~TFrm_Bakim_Ekle()
{
    // The grid lets go of the shared dataset, which outlives the window.
    m_grid->setDataset(nullptr);
}

void TFrm_Bakim_Ekle::prepare()
{
    // Set before anything is opened, so showEvent never runs prepare a second time, even when an
    // open below failed.
    m_prepared = true;
    try {
        // The lists are opened in order and the first error stops the rest: if the kinds fail, the
        // parts list and the record's parts stay closed.
        m_araclar.open();
        m_tanimlar.open();
        m_parcalar.open();
        // The record's parts (their parameter follows the record).
        if (!m_parts.isOpen())
            m_parts.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void TFrm_Bakim_Ekle::build()
{
    db::Dataset* row = &m_record;
    // Factories for the bound editors. Each editor takes its field name as its object name and is
    // bound to the record row; number boxes show whole numbers with spacing and are 100 wide
    // unless another width is given.
    auto number = [&](const QString& field, int width = 100) {
        auto* box = new ui::NumberBox(this);
        box->setObjectName(field);
        box->bind(row, field);
        box->setPictures(data::pictures::WholeSpaced);
        box->setFixedWidth(width);
        return box;
    };
    auto text = [&](const QString& field, int width = 260) {
        auto* box = new ui::TextBox(this);
        box->setObjectName(field);
        box->bind(row, field);
        box->setFixedWidth(width);
        return box;
    };
    // The buttons beside a combo are never the default button and take no focus, so Enter in a
    // field does not press them, and a click leaves focus in the field being typed in.
    auto side = [&](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    m_tarih = new ui::DateBox(this);
    m_tarih->setObjectName(QStringLiteral("TARIH"));
    m_tarih->bind(row, QStringLiteral("TARIH"));
    m_tarih->setFixedWidth(90);
    m_plaka = new ui::LookupCombo(this);
    m_plaka->setObjectName(kPlaka);
    m_plaka->setList(&m_araclar, QStringLiteral("PLAKANO"));
    m_plaka->bind(row, kPlaka);
    m_plaka->setFixedWidth(200);
    m_aracEkle = side(QStringLiteral("Ekle"));
    m_tanim = new ui::LookupCombo(this);
    m_tanim->setObjectName(kTanim);
    m_tanim->setList(&m_tanimlar, QStringLiteral("BAKIM_ONARIM"), QStringLiteral("ID"));
    m_tanim->bind(row, kTanim);
    m_tanim->setFixedWidth(260);
    m_tanimEkle = side(QStringLiteral("Ekle"));
    m_kmSaat = number(QStringLiteral("KM_SAAT"));
    m_periyodik = new ui::CheckBox(QStringLiteral("Periyodik Bakım"), this);
    m_periyodik->setObjectName(kPeriyodik);
    m_periyodik->bind(row, kPeriyodik);
    m_periyod = number(kPeriyod);
    m_sonraki = number(QStringLiteral("SONRAKI_KM_SAAT"));
    // Derived by the database: shown, never typed into.
    m_sonraki->setEnabled(false);
    {
        // Disabled text is normally greyed; bold black keeps the derived due reading readable.
        QFont f = m_sonraki->font();
        f.setBold(true);
        m_sonraki->setFont(f);
        QPalette p = m_sonraki->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        m_sonraki->setPalette(p);
    }
    m_islemYeri = text(QStringLiteral("ISLEM_YERI"));
    m_aciklama = new ui::MemoBox(this);
    m_aciklama->setObjectName(QStringLiteral("ACIKLAMA"));
    m_aciklama->bind(row, QStringLiteral("ACIKLAMA"));
    m_aciklama->setDeleteEmpties(true);
    m_aciklama->setFixedSize(260, 60);
    m_gelisNedeni = text(QStringLiteral("GELIS_NEDENI"));
    m_ariza = text(QStringLiteral("TESBIT_EDILEN_ARIZA"));
    m_sikayet = number(QStringLiteral("AYNI_SIKAYET_SAYISI"), 60);
    // The complaint count is narrow and left-aligned, unlike the other number boxes.
    m_sikayet->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ucret = number(kTutar, 120);
    // Overrides the whole-number picture that the factory set, so the fee shows two decimals.
    m_ucret->setPictures(data::pictures::TwoDecimals);
    m_odemeTarihi = new ui::DateBox(this);
    m_odemeTarihi->setObjectName(QStringLiteral("ODEME_TARIHI"));
    m_odemeTarihi->bind(row, QStringLiteral("ODEME_TARIHI"));
    m_odemeTarihi->setFixedWidth(90);
    m_odendi = new ui::CheckBox(QStringLiteral("Ödeme Yapıldı"), this);
    m_odendi->setObjectName(QStringLiteral("ODEME_DURUMU"));
    m_odendi->bind(row, QStringLiteral("ODEME_DURUMU"));

    auto* left = new QGridLayout;
    left->setHorizontalSpacing(8);
    // r is the grid row that the next add fills; add advances it by one.
    int r = 0;
    // Bold captions aligned to the right; red marks the plate and the kind.
    auto caption = [&](const QString& t, QWidget* buddy, bool red = false) {
        auto* l = new QLabel(t, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        if (red) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::red);
            l->setPalette(p);
        }
        l->setBuddy(buddy);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The caption goes in column 0; the editor and the widgets beside it go in one row in column
    // 1, with a stretch so they stay packed to the left.
    auto add = [&](QLabel* label, QWidget* editor, const QVector<QWidget*>& beside = {}) {
        left->addWidget(label, r, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        h->addWidget(editor);
        for (QWidget* w : beside)
            h->addWidget(w);
        h->addStretch();
        left->addLayout(h, r, 1);
        ++r;
    };
    auto unit = [&](const QString& t) { return new QLabel(t, this); };
    add(caption(QStringLiteral("Bakım Onarım Tarihi :"), m_tarih), m_tarih);
    add(caption(QStringLiteral("Araç Plaka No :"), m_plaka, true), m_plaka, {m_aracEkle});
    add(caption(QStringLiteral("Servis Bakım Onarım :"), m_tanim, true), m_tanim, {m_tanimEkle});
    add(caption(QStringLiteral("Geliş Km/Saat :"), m_kmSaat), m_kmSaat, {m_periyodik});
    add(caption(QStringLiteral("Uygulama Periyodu Her :"), m_periyod), m_periyod,
        {unit(QStringLiteral("Km/Saat"))});
    add(caption(QStringLiteral("Sonraki Bakım Onarım :"), m_sonraki), m_sonraki,
        {unit(QStringLiteral("Km/Saat"))});
    add(caption(QStringLiteral("İşlem Yeri :"), m_islemYeri), m_islemYeri);
    {
        QLabel* l = caption(QStringLiteral("Açıklama :"), m_aciklama);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        add(l, m_aciklama);
    }
    add(caption(QStringLiteral("Geliş Nedini(Şikayet) :"), m_gelisNedeni), m_gelisNedeni);
    add(caption(QStringLiteral("Tesbit Edilen Arıza :"), m_ariza), m_ariza);
    add(caption(QStringLiteral("Aynı Şikayet İle\nKaçıncı Gelişi :"), m_sikayet), m_sikayet);
    add(caption(QStringLiteral("Bakım Onarım Ücreti :"), m_ucret), m_ucret);
    add(caption(QStringLiteral("Ödeme Tarihi :"), m_odemeTarihi), m_odemeTarihi, {m_odendi});
    // Set on the empty row after the last field, so spare height goes below the fields instead of
    // spreading them apart.
    left->setRowStretch(r, 1);

    // The parts changed, on the right.
    auto* banner = new QLabel(QStringLiteral("DEĞİŞEN PARÇALAR"), this);
    banner->setAlignment(Qt::AlignCenter);
    banner->setAutoFillBackground(true);
    {
        QPalette p = banner->palette();
        p.setColor(QPalette::Window, QColor(200, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        banner->setPalette(p);
        QFont f = banner->font();
        f.setBold(true);
        banner->setFont(f);
        banner->setFixedHeight(24);
    }
    m_parcaEkle = new QPushButton(QStringLiteral("Parça Ekle"), this);
    m_parcaSil = new QPushButton(QStringLiteral("Parça Sil"), this);
    m_yeniParca = new QPushButton(QStringLiteral("Yeni Parça Tanımla"), this);
    for (QPushButton* b : {m_parcaEkle, m_parcaSil, m_yeniParca}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("parcalar"));
    m_grid->setBanded(false);
    m_grid->setGroupPanelVisible(false);
    m_grid->setFilterRowVisible(false);
    m_grid->setFooterVisible(true);
    m_grid->setHeaderHeight(screens::listlook::HeaderHeight);
    m_grid->setFillWidth(true);
    // Cells are editable; applyReadOnly switches this off again for a read-only window.
    m_grid->setReadOnly(false);
    // The columns are built from m_parcalar, which prepare has already opened, and must exist
    // before the dataset is attached.
    setPartColumns();
    // Before the grid's own handling of a changed value, so the amount offered goes into
    // the row with the part.
    connect(&m_parts, &db::Dataset::fieldChanged, this, &TFrm_Bakim_Ekle::offerPrice);
    m_grid->setDataset(&m_parts);
    // Column 0 is the hidden key, so the rows show in key order.
    m_grid->sortBy(0);
    // Errors raised by the grid are shown in a message box.
    connect(m_grid, &grid::DataGrid::errorOccurred, this,
            [this](const QString& message) { ui::MessageBox::error(this, message); });

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(banner);
    auto* partButtons = new QHBoxLayout;
    partButtons->addWidget(m_parcaEkle);
    partButtons->addWidget(m_parcaSil);
    partButtons->addWidget(m_yeniParca);
    partButtons->addStretch();
    right->addLayout(partButtons);
    right->addWidget(m_grid, 1);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    fields->addLayout(left);
    // Only the right half stretches, so the grid takes any width beyond the fixed-size fields.
    fields->addLayout(right, 1);

    kaydetButton()->setText(QStringLiteral("Kaydet"));
    iptalButton()->setText(QStringLiteral("İptal"));
    finish(fields, true,
           {m_tarih, m_plaka, m_tanim, m_kmSaat, m_periyodik, m_periyod, m_islemYeri, m_aciklama,
            m_gelisNedeni, m_ariza, m_sikayet, m_ucret, m_odemeTarihi, m_odendi},
           QSize(1000, 520));
    // The grid is reached by a click or after the fields; the buttons take no focus, so a
    // click on them leaves the field being typed in through the window's own steps.
    setTabOrder(m_odendi, m_grid);
    for (QPushButton* b : {kaydetButton(), iptalButton()})
        b->setFocusPolicy(Qt::NoFocus);

    // While the plate is empty, Kaydet is refused with this message.
    addRequired(m_plaka, QStringLiteral("\"Araç Plaka No\" Bölümünü Boş Bıraktınız!"));

    // Posted and read back as soon as accepted: the next due reading follows.
    connect(m_tanim, &ui::LookupCombo::valueChanged, this, &TFrm_Bakim_Ekle::kindChosen);
    // The reading, the period and the complaint count post the record as soon as their value
    // changes.
    for (ui::NumberBox* b : {m_kmSaat, m_periyod, m_sikayet})
        connect(b, &ui::NumberBox::valueChanged, this, &TFrm_Bakim_Ekle::postRecord);
    // Opening the kind list on a record whose kind is still null stores 0 and posts the record. A
    // kind already set, a read-only window or a missing record row leaves the record untouched.
    connect(m_tanim, &ui::LookupCombo::droppingDown, this, [this] {
        if (m_readOnly || !m_record.isOpen() || m_record.rowCount() == 0 ||
            !m_record.value(kTanim).isNull())
            return;
        try {
            m_record.setValue(kTanim, 0);
        } catch (const db::DbError& e) {
            ui::MessageBox::databaseError(this, e);
            return;
        }
        postRecord();
    });
    // A new plate is posted and copied into every part row.
    connect(m_plaka, &ui::LookupCombo::valueChanged, this, &TFrm_Bakim_Ekle::plateChanged);
    // A value the user gave a part cell is posted and read back at once: the row shows its
    // part's name and change count, and the footer counts what the database holds.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this, [this] {
        // m_postingPart keeps this handler from running again while its own post is under way; an
        // unmodified dataset is not posted.
        if (m_postingPart || m_readOnly || !m_parts.isModified())
            return;
        m_postingPart = true;
        try {
            m_parts.post();
        } catch (const db::DbError& e) {
            ui::MessageBox::databaseError(this, e);
        }
        m_postingPart = false;
        setPostedUnsaved();
    });

    connect(m_aracEkle, &QPushButton::clicked, this, &TFrm_Bakim_Ekle::araclar);
    connect(m_tanimEkle, &QPushButton::clicked, this, &TFrm_Bakim_Ekle::tanimlar);
    connect(m_yeniParca, &QPushButton::clicked, this, &TFrm_Bakim_Ekle::parcalar);
    connect(m_parcaEkle, &QPushButton::clicked, this, &TFrm_Bakim_Ekle::parcaEkle);
    connect(m_parcaSil, &QPushButton::clicked, this, &TFrm_Bakim_Ekle::parcaSil);
    // Typing starts at the date.
    m_tarih->setFocus();
}

void TFrm_Bakim_Ekle::setPartColumns()
{
    using C = grid::GridColumn;
    // Part ID paired with part name, one entry for each part in the list as read now. A part added
    // later appears only after setPartColumns runs again, as parcalar does.
    QVector<grid::PictureValue> names;
    for (int i = 0; i < m_parcalar.rowCount(); ++i)
        names.append(
            {m_parcalar.value(i, m_parcalar.fieldIndex(QStringLiteral("ID"))), QIcon(),
             m_parcalar.value(i, m_parcalar.fieldIndex(QStringLiteral("PARCA_ADI"))).toString()});
    // The footer counts the part-name column and sums the amounts; the change count is shown but
    // cannot be edited.
    m_grid->setColumns({
        C::hiddenKey(),
        C::choice(kParcaId, QStringLiteral("Parça Adı"), names, 200).counted(),
        C::number(kMiktar, QStringLiteral("Miktar"), 70),
        C::number(kTutar, QStringLiteral("Tutar"), data::pictures::TwoDecimals, 90).summed(),
        C::number(QStringLiteral("OP_DEGISIM"), QStringLiteral("Değişim Sayısı"), 90).locked(),
    });
}

// Every editor is disabled except the note, which is only made read-only. The due reading is
// disabled from the start. İptal stays enabled so the window can be closed.
void TFrm_Bakim_Ekle::applyReadOnly()
{
    for (QWidget* w : {static_cast<QWidget*>(m_tarih), static_cast<QWidget*>(m_plaka),
                       static_cast<QWidget*>(m_tanim), static_cast<QWidget*>(m_kmSaat),
                       static_cast<QWidget*>(m_periyodik), static_cast<QWidget*>(m_periyod),
                       static_cast<QWidget*>(m_islemYeri), static_cast<QWidget*>(m_gelisNedeni),
                       static_cast<QWidget*>(m_ariza), static_cast<QWidget*>(m_sikayet),
                       static_cast<QWidget*>(m_ucret), static_cast<QWidget*>(m_odemeTarihi),
                       static_cast<QWidget*>(m_odendi)})
        w->setEnabled(false);
    m_aciklama->setReadOnly(true);
    for (QPushButton* b :
         {m_aracEkle, m_tanimEkle, m_parcaEkle, m_parcaSil, m_yeniParca, kaydetButton()})
        b->setEnabled(false);
    m_grid->setReadOnly(true);
}

void TFrm_Bakim_Ekle::showEvent(QShowEvent* event)
{
    // The constructor has already run prepare, so this opens the lists only if prepare never ran.
    if (!m_prepared)
        prepare();
    screens::EntryWindow::showEvent(event);
}

void TFrm_Bakim_Ekle::finishCellEdit()
{
    // Only a focus widget inside the grid can be a cell editor; anything else is left to the field
    // bindings.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !m_grid->isAncestorOf(editor))
        return;
    // Cell editors live on their view's viewport.
    QWidget* viewport = editor->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    // The widget counts as a cell editor only when its parent is the view's viewport and the view
    // has a delegate; any other child of the grid is skipped.
    if (!view || view->viewport() != viewport || !view->itemDelegate())
        return;
    // The text is committed before the editor closes, because closing first would drop it. NoHint
    // closes the editor without moving to another cell.
    emit view->itemDelegate()->commitData(editor);
    emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TFrm_Bakim_Ekle::leaveTyping()
{
    // The buttons take no focus: what is typed in the focused field goes into the record
    // (its posting run) before a step re-reads the record or the parts.
    finishCellEdit();
    // False when the focused field refused its value; each caller then stops before doing anything
    // else.
    return ui::FieldBinding::leaveFocused(this);
}

void TFrm_Bakim_Ekle::postParts()
{
    finishCellEdit();
    if (!m_parts.isOpen() || !m_parts.isEditing())
        return;
    // A row added and left without a part, a quantity or an amount is no part at all.
    if (m_parts.state() == db::Dataset::State::Insert && m_parts.value(kParcaId).isNull() &&
        m_parts.value(kMiktar).isNull() && m_parts.value(kTutar).isNull()) {
        m_parts.cancel();
        return;
    }
    m_parts.post();
}

// Returns false in a read-only window, when there is no record row, or when the database refused
// the post; the error is shown to the user in that last case.
bool TFrm_Bakim_Ekle::postRecord()
{
    if (m_readOnly || !m_record.isOpen() || m_record.rowCount() == 0)
        return false;
    try {
        // What is typed in the parts goes in before the record is read back.
        postParts();
        // post needs the row in edit. Calling edit again afterwards lets the bound fields keep
        // writing into the same row.
        if (!m_record.isEditing())
            m_record.edit();
        m_record.post();
        m_record.edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    // Reached only after a post succeeded.
    setPostedUnsaved();
    return true;
}

void TFrm_Bakim_Ekle::kindChosen()
{
    if (m_readOnly || !m_record.isOpen() || m_record.rowCount() == 0)
        return;
    // A periodic kind offers its period while the record has none of its own.
    const QVariant kind = m_record.value(kTanim);
    const QVariant period = m_record.value(kPeriyod);
    // A period of 0 counts as none. For example, a periodic kind with KM_SAAT 10000 and an empty
    // period sets the period to 10000, and on a new record also PERIYODIK to 1; a period of 5000
    // already there is kept.
    if (!kind.isNull() && (period.isNull() || period.toInt() == 0)) {
        const int row = m_tanimlar.findKey(kind);
        if (row >= 0) {
            const bool periodic =
                m_tanimlar.value(row, m_tanimlar.fieldIndex(QStringLiteral("PERIYODIK"))).toInt() ==
                1;
            const QVariant kindPeriod =
                m_tanimlar.value(row, m_tanimlar.fieldIndex(QStringLiteral("KM_SAAT")));
            // A kind that is not periodic, or whose own period is 0 or less, offers nothing; the
            // record is still posted below.
            if (periodic && kindPeriod.toInt() > 0) {
                try {
                    m_record.setValue(kPeriyod, kindPeriod.toInt());
                    if (m_isNew)
                        m_record.setValue(kPeriyodik, 1);
                } catch (const db::DbError& e) {
                    ui::MessageBox::databaseError(this, e);
                    return;
                }
            }
        }
    }
    postRecord();
}

void TFrm_Bakim_Ekle::plateChanged()
{
    // With no part rows, nothing happens and the record is not posted from here either.
    if (m_readOnly || !m_record.isOpen() || m_parts.rowCount() == 0)
        return;
    // The record is posted first; if that fails, the parts are left alone.
    if (!postRecord())
        return;
    try {
        const QVariant plate = m_record.value(kPlaka);
        const int keep = m_parts.currentRow();
        // Each part row in turn is put into edit, given the record's plate and posted; then the
        // cursor goes back to the row it was on, if that row still exists.
        for (int i = 0; i < m_parts.rowCount(); ++i) {
            m_parts.setCurrentRow(i);
            m_parts.edit();
            m_parts.setValue(kPlaka, plate);
            m_parts.post();
        }
        if (keep >= 0 && keep < m_parts.rowCount())
            m_parts.setCurrentRow(keep);
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

QVariant TFrm_Bakim_Ekle::priceOf(const QVariant& part) const
{
    // A null part, or a key not in the parts list, gives a null price; offerPrice then offers
    // nothing.
    const int row = part.isNull() ? -1 : m_parcalar.findKey(part);
    return row < 0 ? QVariant() : m_parcalar.value(row, m_parcalar.fieldIndex(kTutar));
}

void TFrm_Bakim_Ekle::offerPrice(int column)
{
    // Reacts only to a change in the part column of a row being edited.
    if (m_readOnly || column != m_parts.fieldIndex(kParcaId) || !m_parts.isEditing())
        return;
    // A part chosen offers its price as the line's amount: over an empty amount, or over
    // the price offered for the part chosen before, never over an amount the user typed.
    const QVariant price = priceOf(m_parts.value(kParcaId));
    if (price.isNull())
        return;
    const QVariant key = m_parts.value(QStringLiteral("ID"));
    const QVariant amount = m_parts.value(kTutar);
    const auto offered = m_offered.constFind(key.toLongLong());
    // An amount is replaced only when it is empty or equals the price last offered for this row.
    // For example, part A at 50 fills 50; choosing B at 70 replaces 50 with 70; if the user then
    // types 60, choosing C keeps 60.
    if (!amount.isNull() &&
        (offered == m_offered.constEnd() || offered.value() != amount.toDouble()))
        return;
    // The row's ID is the key; a row with no ID yet is keyed as 0.
    m_offered.insert(key.toLongLong(), price.toDouble());
    m_parts.setValue(kTutar, price);
}

void TFrm_Bakim_Ekle::araclar()
{
    if (!leaveTyping())
        return;
    // The plates as they were before the vehicle screen opens, so any plate it added can be found
    // afterwards.
    QSet<QString> before;
    const int plateCol = m_araclar.fieldIndex(QStringLiteral("PLAKANO"));
    for (int i = 0; i < m_araclar.rowCount(); ++i)
        before.insert(m_araclar.value(i, plateCol).toString());
    {
        // Scoped so the screen is destroyed before the list is read again.
        masterdata::TFrmAkaryakit_Araclar screen(m_ctx, this);
        screen.exec();
    }
    try {
        m_araclar.close();
        m_araclar.open();
        // A vehicle added there is the one this record is for.
        QString added;
        int count = 0;
        const int col = m_araclar.fieldIndex(QStringLiteral("PLAKANO"));
        for (int i = 0; i < m_araclar.rowCount(); ++i) {
            const QString plate = m_araclar.value(i, col).toString();
            if (!before.contains(plate) && !plate.trimmed().isEmpty()) {
                added = plate;
                ++count;
            }
        }
        // Only exactly one new non-blank plate is taken: two vehicles added give no choice, and
        // neither does none.
        if (count == 1) {
            m_record.setValue(kPlaka, added);
            plateChanged();
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_plaka->setFocus();
}

void TFrm_Bakim_Ekle::tanimlar()
{
    if (!leaveTyping())
        return;
    {
        TFrm_BakimTanim screen(m_ctx, this);
        screen.exec();
    }
    try {
        // Closed and opened again so the kinds added or changed on the definitions screen appear;
        // the record's own kind is not touched.
        m_tanimlar.close();
        m_tanimlar.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    m_tanim->setFocus();
}

void TFrm_Bakim_Ekle::parcalar()
{
    if (!leaveTyping())
        return;
    {
        masterdata::TFrm_Parcalar screen(m_ctx, this);
        screen.exec();
    }
    try {
        m_parcalar.close();
        m_parcalar.open();
        // The columns are rebuilt because the part-name choices are fixed when setPartColumns
        // runs.
        setPartColumns();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
}

void TFrm_Bakim_Ekle::parcaEkle()
{
    if (m_readOnly || !leaveTyping())
        return;
    // A part row carries the record's plate, so a plate is needed first.
    if (emptyValue(m_record.value(kPlaka))) {
        ui::MessageBox::warning(this, QStringLiteral("Plaka bulunamadı !"));
        m_plaka->setFocus();
        return;
    }
    try {
        // Any row still pending is posted (or dropped when empty) before a new row is appended;
        // the new row is linked to the record through SERVIS_ID and carries its plate.
        postParts();
        m_parts.append();
        m_parts.setValue(QStringLiteral("SERVIS_ID"), m_record.value(QStringLiteral("ID")));
        m_parts.setValue(kPlaka, m_record.value(kPlaka));
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return;
    }
    m_grid->setFocus();
    // The cursor goes to the first cell of the new row, ready for a part.
    m_grid->focusFirstCell();
}

void TFrm_Bakim_Ekle::parcaSil()
{
    if (m_readOnly || !leaveTyping())
        return;
    finishCellEdit();
    if (m_parts.rowCount() == 0) {
        ui::MessageBox::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (ui::MessageBox::show(this, QStringLiteral("Dikkat"),
                             QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                             ui::MessageBox::Icon::Warning, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        // A row that was never posted is cancelled; a posted row is removed from the database.
        if (m_parts.state() == db::Dataset::State::Insert)
            m_parts.cancel(); // a row never posted goes without a trace
        else
            m_parts.remove();
        // The row now focused (none after the last one went) is read again; the record too,
        // what was typed into it posted first.
        if (m_parts.currentRow() >= 0 && m_parts.rowCount() > 0)
            m_parts.refreshRow();
        // The record is posted and put back into edit after the deletion, so what the database
        // derives from the parts is read back.
        if (!m_record.isEditing())
            m_record.edit();
        m_record.post();
        m_record.edit();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
    }
    setPostedUnsaved();
    m_grid->setFocus();
}

void TFrm_Bakim_Ekle::beforeSave()
{
    // The part row still being typed in is saved with the record.
    postParts();
}

void TFrm_Bakim_Ekle::saved()
{
    // Holds a single entry, the key of the record just committed, which committedIds returns.
    m_committed = {m_record.value(QStringLiteral("ID"))};
}

void TFrm_Bakim_Ekle::reread()
{
    // The opener closes the record and its parts; nothing of the dropped work is read.
    m_parts.cancel();
}

} // namespace maintenance
