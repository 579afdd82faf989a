#pragma once

// What the tests of the directory database's windows (companies, users) share: a
// temporary installation, the program's context over its directory database, the
// window under test shown offscreen, and the means to press, type and read back.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QVariantList>
#include <QVector>
#include <QtTest>

#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "support/TempDb.h"
#include "support/TempInstallation.h"
#include "ui/MessageBox.h"
#include "ui/PropertyGrid.h"

namespace apptest {

template <class Window> class DirectoryWindowTest
{
protected:
    // A new installation with its directory database attached, the window made over it
    // (prepare sees it before it is shown) and shown; the messages of its opening are
    // dropped. For a test's init().
    void openWindow(const std::function<void(Window&)>& prepare = nullptr)
    {
        m_inst = std::make_unique<testsupport::TempInstallation>();
        QVERIFY(m_inst->isValid());
        m_ctx = std::make_unique<data::AppContext>(m_inst->programDir());
        m_ctx->loadDbSettings();
        m_ctx->firma.connect(m_ctx->paths, m_ctx->dbSettings);
        m_form = std::make_unique<Window>(*m_ctx, nullptr);
        if (prepare)
            prepare(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        ui::MessageBox::takeShown();
    }

    // The window, the context and the installation gone, in that order. For cleanup().
    void closeWindow()
    {
        ui::MessageBox::takeShown();
        m_form.reset();
        m_ctx.reset();
        m_inst.reset();
    }

    // Logs a new user in who is not an administrator, and makes the window again for them.
    void reopenAsNonAdministrator()
    {
        data::DirectoryModule& firma = m_ctx->firma;
        QVariant id;
        {
            db::Query next(
                firma.IBTransaction,
                QStringLiteral("SELECT GEN_ID(GEN_FIRMA_TANIM_ID, 1) FROM RDB$DATABASE"));
            next.execute();
            QVERIFY(next.next());
            id = next.value(0);
        }
        db::Query insert(
            firma.IBTransaction,
            QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                           "VALUES (:ID, 'PERSONEL', 'x', 'False')"));
        insert.setParam(QStringLiteral("ID"), id);
        insert.execute();
        firma.IBTransaction.commitRetaining();
        firma.logIn(id);
        QVERIFY(!firma.rights().may(data::UserRights::Yonetici));
        m_form.reset();
        m_form = std::make_unique<Window>(*m_ctx, nullptr);
        m_form->show();
        ui::MessageBox::takeShown();
    }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : m_form->template findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        qFatal("no button %s", qPrintable(text));
    }

    ui::PropertyGrid* props() const { return m_form->template findChild<ui::PropertyGrid*>(); }
    QTabWidget* pages() const { return m_form->template findChild<QTabWidget*>(); }

    // Types into a row of the property grid and leaves it with Enter.
    void typeInto(int row, const QString& text)
    {
        QWidget* editor = props()->editorWidget(row);
        editor->setFocus();
        // Key by key, as typed; QTest::keyClicks knows only ASCII.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QApplication::sendEvent(editor, &release);
        }
        QTest::keyClick(editor, Qt::Key_Enter);
    }

    // The rows of a select on FIRMA.FDB as a connection of its own sees them.
    QVector<QVariantList> committedRows(const QString& sql) const
    {
        db::ConnectionParams p;
        p.databaseName = m_ctx->paths.directoryDatabase();
        p.user = m_ctx->dbSettings.dbUser();
        p.password = m_ctx->dbSettings.dbPassword();
        return testsupport::committedRows(p, sql);
    }

    std::unique_ptr<testsupport::TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    std::unique_ptr<Window> m_form;
};

} // namespace apptest
