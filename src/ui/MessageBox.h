#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

namespace db {
class DbError;
}

namespace ui {

// Every message box of the program goes through here, so the captions are the
// same everywhere and tests can answer and read them.
class MessageBox
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };

    // The general form: returns the button pressed.
    static QMessageBox::StandardButton
    show(QWidget* parent, const QString& caption, const QString& text, Icon icon,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Caption "Uyarı", warning icon, OK.
    static void warning(QWidget* parent, const QString& text);
    // Caption "Uyarı", error icon, OK.
    static void error(QWidget* parent, const QString& text);
    // Caption "Bilgi", information icon, OK.
    static void information(QWidget* parent, const QString& text);
    // Yes/No; true on Yes. Caption "Onay" and a question icon unless told otherwise.
    static bool confirm(QWidget* parent, const QString& text,
                        const QString& caption = QStringLiteral("Onay"),
                        Icon icon = Icon::Question);
    // Yes/No/Cancel ("Evet", "Hayır", "Vazgeç"); returns the button pressed, Yes by
    // default. For "save the changes first?" before something is closed.
    static QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                           const QString& caption = QStringLiteral("Onay"));
    // A plain box with the program title as caption and OK.
    static void plain(QWidget* parent, const QString& text);
    // The application's standard error box for a database failure: the Turkish
    // sentence with the engine's text beneath it.
    static void databaseError(QWidget* parent, const db::DbError& error);

    // --- Test hooks ---------------------------------------------------------
    struct Shown
    {
        QString caption;
        QString text;
        Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    // While on, no box is shown: each call is recorded and answered from the queue
    // (or with the default button, else the first of Yes/OK).
    static void setTestMode(bool on);
    static bool testMode();
    static void enqueueAnswer(QMessageBox::StandardButton answer);
    static QList<Shown> takeShown();
};

} // namespace ui
