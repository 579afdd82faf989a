#include "app/TFrm_Giris.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/MakerInfo.h"
#include "data/AcilisSettings.h"
#include "data/AppContext.h"
#include "data/ConnectionAliases.h"
#include "data/PasswordHash.h"
#include "data/PlateIndex.h"
#include "data/Schema.h"
#include "data/TurkishText.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "ui/CapsLock.h"
#include "ui/MessageBox.h"

namespace app {

namespace {

QLabel* linkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QUrl mailUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(maker::mail());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("VEK Akaryakıt Programı"));
    query.addQueryItem(QStringLiteral("body"), QString());
    url.setQuery(query);
    return url;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFrm_Giris::TFrm_Giris(data::AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    // Settings a connection layer may have kept for either alias go before anything connects.
    data::removeStoredAlias(data::directoryAlias());
    data::removeStoredAlias(data::companyAlias());
    buildWindow();
}

void TFrm_Giris::buildWindow()
{
    setWindowTitle(QStringLiteral("VEK Yazılım - Akaryakıt 1.1.0"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "), this);
    auto* picture = new QLabel(group);
    const QPixmap pixmap = app::picture(QStringLiteral("kullanici"));
    if (!pixmap.isNull())
        picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setMinimumWidth(pixmap.isNull() ? 0 : pixmap.width() + 8);

    m_firma = new QComboBox(group);
    m_firma->setEditable(true);
    // Codes are looked up exactly as typed: no item is added on Enter, and neither
    // the completion nor the editor's own match may turn "test" into "TEST".
    m_firma->setInsertPolicy(QComboBox::NoInsert);
    m_firma->setDuplicatesEnabled(true);
    m_firma->completer()->setCaseSensitivity(Qt::CaseSensitive);
    m_kullanici = new QLineEdit(group);
    m_sifre = new QLineEdit(group);
    m_sifre->setEchoMode(QLineEdit::Password);
    m_animsa = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), group);
    for (QWidget* w : {static_cast<QWidget*>(m_firma), static_cast<QWidget*>(m_kullanici),
                       static_cast<QWidget*>(m_sifre)})
        w->setMinimumWidth(170);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("Firma Kodu :"), group), 0, 0);
    fields->addWidget(m_firma, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı:"), group), 1, 0);
    fields->addWidget(m_kullanici, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Şifre           :"), group), 2, 0);
    fields->addWidget(m_sifre, 2, 1);
    m_capsNote = new ui::CapsLockNote(group);
    m_capsNote->watch(m_sifre);
    fields->addWidget(m_capsNote, 3, 1);
    fields->addWidget(m_animsa, 4, 0, 1, 2);

    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(picture);
    groupLayout->addSpacing(6);
    groupLayout->addLayout(fields, 1);

    auto* makerName = new QLabel(maker::name(), this);
    QFont bold = makerName->font();
    bold.setBold(true);
    makerName->setFont(bold);
    m_web = linkLabel(maker::webShown(), this);
    m_mail = linkLabel(maker::mail(), this);
    m_web->installEventFilter(this);
    m_mail->installEventFilter(this);
    m_web->setToolTip(maker::web());
    m_mail->setToolTip(maker::mail());

    auto* footer = new QGridLayout;
    footer->setHorizontalSpacing(6);
    footer->setVerticalSpacing(2);
    footer->addWidget(makerName, 0, 0, 1, 2);
    footer->addWidget(new QLabel(QStringLiteral("Web Sitemiz :"), this), 1, 0);
    footer->addWidget(m_web, 1, 1);
    footer->addWidget(new QLabel(QStringLiteral("E-Mail  :"), this), 2, 0);
    footer->addWidget(m_mail, 2, 1);
    footer->setColumnStretch(1, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_tamam = new QPushButton(QStringLiteral("&Tamam"), this);
    m_iptal = new QPushButton(QStringLiteral("İ&ptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_tamam);
    buttons->addWidget(m_iptal);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addLayout(footer);
    outer->addWidget(line);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_firma, m_kullanici);
    setTabOrder(m_kullanici, m_sifre);
    setTabOrder(m_sifre, m_animsa);
    setTabOrder(m_animsa, m_tamam);
    setTabOrder(m_tamam, m_iptal);

    for (QObject* o : {static_cast<QObject*>(m_firma), static_cast<QObject*>(m_firma->lineEdit()),
                       static_cast<QObject*>(m_kullanici), static_cast<QObject*>(m_sifre)})
        o->installEventFilter(this);

    connect(m_tamam, &QPushButton::clicked, this, &TFrm_Giris::tamam);
    connect(m_iptal, &QPushButton::clicked, this, &QDialog::reject);

    m_firma->setFocus();
}

void TFrm_Giris::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_prepared)
        prepare();
}

bool TFrm_Giris::prepare()
{
    m_prepared = true;
    if (!connectDirectory())
        return false;
    readAcilis();
    if (m_animsa->isChecked())
        m_tamam->setFocus();
    else
        m_firma->setFocus();
    return true;
}

bool TFrm_Giris::connectDirectory()
{
    data::DirectoryModule& firma = m_ctx.firma;
    try {
        m_ctx.loadDbSettings();
        firma.connect(m_ctx.paths, m_ctx.dbSettings);
        firma.Tbl_Firmalar.close();
        firma.Tbl_Firmalar.open();
        // The list as the query returns it: no sorting, duplicates kept. What the
        // user typed stays in the box.
        const QString typed = m_firma->currentText();
        const int col = firma.Tbl_Firmalar.fieldIndex(QStringLiteral("FIRMA_KODU"));
        m_firma->clear();
        for (int r = 0; r < firma.Tbl_Firmalar.rowCount(); ++r)
            m_firma->addItem(firma.Tbl_Firmalar.value(r, col).toString());
        m_firma->setCurrentIndex(-1);
        m_firma->setEditText(typed);
    } catch (const db::DbError& e) {
        // Without Db_Ayar.ini there is no folder to look in: the headline names the file.
        ui::MessageBox::error(this, db::describeError(e, m_ctx.paths.dbSettingsFile()));
        return false;
    }
    return true;
}

void TFrm_Giris::readAcilis()
{
    data::AcilisSettings acilis(data::AcilisSettings::defaultFilePath(m_ctx.paths));
    acilis.load();
    // Only the two words change the box; anything else leaves it as it is.
    if (acilis.animsa() == QLatin1String("True"))
        m_animsa->setChecked(true);
    else if (acilis.animsa() == QLatin1String("False"))
        m_animsa->setChecked(false);
    // The three values are put in whatever "ANIMSA" says.
    m_firma->setCurrentIndex(
        m_firma->findText(acilis.company(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_firma->setEditText(acilis.company());
    m_kullanici->setText(acilis.user());
    m_sifre->setText(acilis.password());
}

void TFrm_Giris::writeAcilis()
{
    data::AcilisSettings acilis(data::AcilisSettings::defaultFilePath(m_ctx.paths));
    acilis.setLogin(m_animsa->isChecked(), m_firma->currentText(), m_kullanici->text(),
                    m_sifre->text());
    QString error;
    if (!acilis.save(&error))
        ui::MessageBox::error(this, error);
}

bool TFrm_Giris::tamam()
{
    // An error box's own event loop must not start a second login underneath it.
    if (m_inOk)
        return false;
    QScopedValueRollback<bool> busy(m_inOk, true);

    data::DirectoryModule& firma = m_ctx.firma;
    // The directory database failed when the window was shown: the settings may have
    // been corrected since, so they are read again.
    if (!firma.IBDatabase.isAttached() && !connectDirectory())
        return false;
    try {
        firma.Tbl_Kullanicilar.close();
        firma.Tbl_Kullanicilar.open();
        firma.Tbl_Firmalar.close();
        firma.Tbl_Firmalar.open();
    } catch (const db::DbError& e) {
        ui::MessageBox::databaseError(this, e);
        return false;
    }

    // The company code is matched exactly; what is missing is said, and the cursor goes to
    // the box to correct, so a login never just does nothing.
    const QString code = m_firma->currentText();
    if (!firma.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), code)) {
        refuse(m_firma, code.isEmpty() ? QStringLiteral("Firma kodu boş") : companyNotFound(code));
        return false;
    }
    const QString user = m_kullanici->text();
    const QString password = m_sifre->text();
    if (user.isEmpty()) {
        refuse(m_kullanici, QStringLiteral("Kullanıcı adı boş"));
        return false;
    }
    if (password.isEmpty()) {
        refuse(m_sifre, QStringLiteral("Şifre boş"));
        return false;
    }
    if (!firma.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), user)) {
        ui::MessageBox::error(this, QStringLiteral("Yanlış Kullanıcı Adı"));
        m_kullanici->setFocus();
        return false;
    }
    const QString stored = firma.Tbl_Kullanicilar.value(QStringLiteral("SIFRE")).toString();
    if (!data::PasswordHash::verify(password, stored)) {
        ui::MessageBox::error(this, QStringLiteral("Yanlış Şifre"));
        m_sifre->setFocus();
        return false;
    }

    data::PlateIndexState plates;
    try {
        if (!data::PasswordHash::isHashed(stored))
            upgradePlainPassword(password);
        firma.logIn(firma.Tbl_Kullanicilar.value(QStringLiteral("ID")));
        const QString dataYol = firma.Tbl_Firmalar.value(QStringLiteral("DATA_YOL")).toString();
        m_ctx.dm.connect(m_ctx.paths.companyDatabase(dataYol), m_ctx.dbSettings);
        // A database of an older schema version is brought up to date before any screen
        // reads it; one of a newer program is refused untouched.
        data::upgradeCompanyDatabase(m_ctx.dm.IBDatabase);
        // A damaged file may attach and still not be readable: no main window over it.
        data::checkCompanyReadable(m_ctx.dm.IBDatabase);
        // Two vehicles under one plate are refused by a unique index, made at the first
        // login whose vehicles allow it.
        plates = data::ensurePlateIndex(m_ctx.dm.IBDatabase);
    } catch (const data::SchemaTooNewError& e) {
        closeCompany();
        ui::MessageBox::error(this, e.message());
        return false;
    } catch (const db::DbError& e) {
        closeCompany();
        ui::MessageBox::databaseError(this, e);
        return false;
    }
    m_ctx.companyCode = code;
    m_loggedIn = true;
    // The index statistics of the company database, once a day, away from this window.
    m_ctx.statistics.start(m_ctx.dm.IBDatabase.params(), QDate::currentDate());
    if (!plates.doubled.isEmpty() && firma.rights().may(data::UserRights::Yonetici))
        ui::MessageBox::warning(
            this, QStringLiteral("Bu plakalar birden fazla araçta kayıtlı:\n  %1\n\nAynı "
                                 "plakanın iki araca verilmesini önleyen denetim, bu "
                                 "kayıtlar düzeltilene kadar kurulamıyor. Lütfen Araç "
                                 "Tanımları ekranında fazla olan araçların plakasını "
                                 "düzeltiniz ya da onları siliniz; denetim bir sonraki "
                                 "girişte kendiliğinden kurulur.")
                      .arg(plates.doubled.join(QStringLiteral("\n  "))));

    if (m_showMainWindow)
        m_showMainWindow();
    writeAcilis();
    accept();
    return true;
}

QString TFrm_Giris::companyNotFound(const QString& code) const
{
    // Codes are told apart by letter case; a code that differs only in it is named.
    const db::Dataset& companies = m_ctx.firma.Tbl_Firmalar;
    const int column = companies.fieldIndex(QStringLiteral("FIRMA_KODU"));
    for (int row = 0; column >= 0 && row < companies.rowCount(); ++row) {
        const QString stored = companies.value(row, column).toString();
        if (data::equalsIgnoringCase(stored, code))
            return QStringLiteral("Firma bulunamadı\nFirma kodu büyük ve küçük harfe duyarlıdır; "
                                  "kayıtlı kod: %1")
                .arg(stored);
    }
    return QStringLiteral("Firma bulunamadı");
}

void TFrm_Giris::refuse(QWidget* box, const QString& text)
{
    ui::MessageBox::error(this, text);
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void TFrm_Giris::closeCompany()
{
    try {
        m_ctx.dm.disconnect();
    } catch (const db::DbError&) {
        // A connection to a broken file may fail to end cleanly; it is gone all the same.
    }
}

void TFrm_Giris::upgradePlainPassword(const QString& password)
{
    data::DirectoryModule& firma = m_ctx.firma;
    db::Query update(firma.IBTransaction,
                     QStringLiteral("UPDATE KULLANICI SET SIFRE = :SIFRE WHERE ID = :ID"));
    update.setParam(QStringLiteral("SIFRE"), data::PasswordHash::hash(password));
    update.setParam(QStringLiteral("ID"), firma.Tbl_Kullanicilar.value(QStringLiteral("ID")));
    update.execute();
    firma.IBTransaction.commitRetaining();
}

bool TFrm_Giris::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_web || watched == m_mail)) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QDesktopServices::openUrl(watched == m_web ? QUrl(maker::web()) : mailUrl());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_firma || watched == m_firma->lineEdit()) {
        if (isEnter(key) && !m_firma->view()->isVisible()) {
            m_kullanici->setFocus();
            return true;
        }
    } else if (watched == m_kullanici) {
        if (isEnter(key) || key == Qt::Key_Down) {
            m_sifre->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            m_firma->setFocus();
            return true;
        }
    } else if (watched == m_sifre) {
        if (key == Qt::Key_Up) {
            m_kullanici->setFocus();
            return true;
        }
        if (isEnter(key)) {
            tamam();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Giris::keyPressEvent(QKeyEvent* event)
{
    // No default button and no closing on Esc: the window ends through its buttons.
    // A focused button still takes Enter itself.
    if (isEnter(event->key()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace app
