// A bound field may be destroyed while it holds the focus with a value typed in:
// nothing is asked of the half-destroyed field.

#include <QtTest>

#include <QDialog>
#include <QVBoxLayout>

#include "EditorTesting.h"
#include "db/Dataset.h"
#include "ui/CheckBox.h"
#include "ui/TextBox.h"

class TstBindingLifetime : public QObject
{
    Q_OBJECT

private slots:
    void fieldDestroyedWhileItHasTheFocus();
};

void TstBindingLifetime::fieldDestroyedWhileItHasTheFocus()
{
    db::Dataset row;
    db::FieldInfo name, flag;
    name.name = "ADI";
    name.type = db::FieldType::Text;
    flag.name = "DOLU";
    flag.type = db::FieldType::Boolean;
    row.createFields({name, flag});
    row.append();
    row.post();

    auto* window = new QDialog;
    auto* layout = new QVBoxLayout(window);
    auto* text = new ui::TextBox;
    auto* check = new ui::CheckBox;
    layout->addWidget(text);
    layout->addWidget(check);
    text->bind(&row, "ADI");
    check->bind(&row, "DOLU");
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    text->setFocus();
    edtest::type(QStringLiteral("yarım kalan"));
    // The focused field itself goes first (a screen rebuilding its fields), then the window:
    // neither may crash nor write what the dying field held.
    delete text;
    delete window;
    QCOMPARE(row.state(), db::Dataset::State::Browse);
    QVERIFY(!row.value("ADI").isValid());

    // The dataset's later signals reach no dead editor.
    row.setValue("ADI", "sonra");
    row.post();
    QCOMPARE(row.value("ADI").toString(), QStringLiteral("sonra"));
}

QTEST_MAIN(TstBindingLifetime)
#include "tst_bindinglifetime.moc"
