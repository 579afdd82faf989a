// The screen kits once, over a tiny list declared here on a table of its own in a real
// company database, offscreen: the actions reach only the row the grid shows focused
// (never one the filter row hid), the user's rights, the question before a deletion,
// Esc and "KAPAT", the refusal a declaration hands in; and the filter panel's values:
// the dates bound as dates, a typed text and a choice as parameters (never pasted into
// the statement), its conditions and the lines printed over a report.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "data/AppContext.h"
#include "db/Query.h"
#include "grid/DataGrid.h"
#include "screens/FilterPanel.h"
#include "screens/MovementListScreen.h"
#include "screens/TitleStrip.h"
#include "support/TempInstallation.h"
#include "support/Typing.h"
#include "ui/CheckBox.h"
#include "ui/DateBox.h"
#include "ui/LookupCombo.h"
#include "ui/MessageBox.h"

using testsupport::TempInstallation;
using Ids = QVector<int>;

namespace {

const char* const Locked = "Kilitli Kayıt !";

// The tiny list: the rows of KIT_HAREKET over a period, a typed name, a group chosen
// from KIT_GRUP and a tick for the locked rows; a locked row is refused.
class KitList : public screens::MovementListScreen
{
public:
    KitList(data::AppContext& ctx, db::Dataset* groups)
        : screens::MovementListScreen(setup(groups), nullptr), m_rows(&ctx.dm.Tr_List)
    {
        m_rows.setDeleteSql(QStringLiteral("DELETE FROM KIT_HAREKET WHERE ID = :OLD_ID"));
        setRows(&m_rows, &ctx.dm.Tr_List);
    }

    // The action and the key of the row it reached.
    QVector<QPair<QString, int>> acted;

    static screens::MovementListSetup setup(db::Dataset* groups)
    {
        using C = grid::GridColumn;
        using F = screens::PanelFilter;
        screens::MovementListSetup s;
        s.caption = QStringLiteral("Deneme Listesi");
        s.heading = QStringLiteral("DENEME LİSTESİ");
        s.columns = {C::number("ID", "No"), C::date("TARIH", "Tarih"), C::text("AD", "Ad", 120),
                     C::number("GRUP", "Grup")};
        s.searchField = QStringLiteral("AD");
        s.selectList = QStringLiteral("ID, TARIH, AD, GRUP, KILITLI from KIT_HAREKET");
        s.dateColumn = QStringLiteral("TARIH");
        s.dateField = QStringLiteral("TARIH");
        s.keyColumn = QStringLiteral("ID");
        s.panel.filters = {
            F::text("F_AD", "Ad :", 0, " and AD = :F_AD"),
            F::choice("F_GRUP", "Grup :", 1, groups, "GRUP_ADI", " and GRUP = :F_GRUP"),
            F::check("F_KILITLI", "Kilitli", 1, " and KILITLI = 1"),
        };
        s.refusal = [](const db::Dataset& rows) {
            return rows.value(QStringLiteral("KILITLI")).toInt() == 1 ? QString::fromUtf8(Locked)
                                                                      : QString();
        };
        return s;
    }

protected:
    QVector<QVariant> addRow() override
    {
        acted.append({QStringLiteral("Kayıt Ekle"), 0});
        return {};
    }
    QVector<QVariant> editRow(const QVariant& key) override
    {
        acted.append({QStringLiteral("Düzenle"), key.toInt()});
        return {};
    }
    QVector<QVariant> copyRow(const QVariant& key) override
    {
        acted.append({QStringLiteral("Kopyala"), key.toInt()});
        return {};
    }

private:
    db::Dataset m_rows;
};

// The same list opening an entry through the kit: the row prepared in an entry dataset
// of its own, then the opener, which a test replaces through the one hook.
class KitEntryList : public screens::MovementListScreen
{
public:
    KitEntryList(data::AppContext& ctx, db::Dataset* groups, db::Dataset* entry)
        : screens::MovementListScreen(setup(groups, entry), nullptr), m_rows(&ctx.dm.Tr_List)
    {
        setRows(&m_rows, &ctx.dm.Tr_List);
        setOpener(ctx, [](data::AppContext&, QWidget*) { return QVector<QVariant>(); });
    }

    static screens::MovementListSetup setup(db::Dataset* groups, db::Dataset* entry)
    {
        screens::MovementListSetup s = KitList::setup(groups);
        s.entryRows = entry;
        s.readEntryRow = [](db::Dataset& rows, const QVariant& key) {
            rows.openWith(QStringLiteral("SELECT * FROM KIT_HAREKET WHERE ID = :K"),
                          {{QStringLiteral("K"), key}});
        };
        s.startEntryRow = [](db::Dataset& rows) {
            rows.append();
            rows.setValue(QStringLiteral("AD"), QStringLiteral("YENİ"));
        };
        return s;
    }

private:
    db::Dataset m_rows;
};

} // namespace

class TestScreenKits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void panelBindsItsValues_data();
    void panelBindsItsValues();
    void typedTextIsAParameter();
    void panelLinesAndRequired();
    void actionsReachTheVisibleRowOnly_data();
    void actionsReachTheVisibleRowOnly();
    void refusalFromTheDeclaration();
    void rights_data();
    void rights();
    void deleteAsksFirst();
    void escAndKapatClose_data();
    void escAndKapatClose();
    void openerGetsThePreparedRow();

private:
    void sql(const QString& statement, const QVariantMap& params = {});
    std::unique_ptr<KitList> open();
    static Ids shownIds(screens::MovementListScreen& w);
    static QPushButton* button(KitList& w, const QString& action);

    std::unique_ptr<TempInstallation> m_inst;
    std::unique_ptr<data::AppContext> m_ctx;
    std::unique_ptr<db::Dataset> m_groups;
};

void TestScreenKits::initTestCase()
{
    ui::MessageBox::setTestMode(true);
    m_inst = std::make_unique<TempInstallation>();
    QVERIFY(m_inst->isValid());
    m_ctx = m_inst->openCompany();
    sql(QStringLiteral("CREATE TABLE KIT_GRUP (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GRUP_ADI VARCHAR(40))"));
    sql(QStringLiteral("CREATE TABLE KIT_HAREKET (ID INTEGER NOT NULL PRIMARY KEY, TARIH DATE, "
                       "AD VARCHAR(40), GRUP INTEGER, KILITLI INTEGER)"));
    sql(QStringLiteral("INSERT INTO KIT_GRUP VALUES (1, 'BİRİNCİ')"));
    sql(QStringLiteral("INSERT INTO KIT_GRUP VALUES (2, 'İKİNCİ')"));
    m_groups = std::make_unique<db::Dataset>(&m_ctx->dm.Tr_List);
    m_groups->setSelectSql(QStringLiteral("SELECT ID, GRUP_ADI FROM KIT_GRUP ORDER BY ID"));
}

void TestScreenKits::init()
{
    ui::MessageBox::takeShown();
    sql(QStringLiteral("DELETE FROM KIT_HAREKET"));
    const struct
    {
        int id;
        QDate day;
        const char* name;
        int group;
        int locked;
    } rows[] = {
        {1, QDate(2024, 3, 1), "ALİ", 1, 0},   {2, QDate(2024, 3, 15), "O'NEIL", 2, 0},
        {3, QDate(2024, 3, 31), "VELİ", 1, 0}, {4, QDate(2024, 2, 29), "ALİ", 2, 0},
        {5, QDate(2024, 4, 1), "AYŞE", 1, 0},  {6, QDate(2024, 3, 20), "KİLİT", 2, 1},
    };
    for (const auto& r : rows)
        sql(QStringLiteral("INSERT INTO KIT_HAREKET VALUES (:I, :T, :A, :G, :K)"),
            {{"I", r.id},
             {"T", r.day},
             {"A", QString::fromUtf8(r.name)},
             {"G", r.group},
             {"K", r.locked}});
}

void TestScreenKits::cleanupTestCase()
{
    m_groups.reset();
    m_ctx->dm.disconnect();
    ui::MessageBox::setTestMode(false);
}

void TestScreenKits::sql(const QString& statement, const QVariantMap& params)
{
    db::Query::exec(m_ctx->dm.Tr_Edit1, statement, params);
    m_ctx->dm.Tr_Edit1.commitRetaining();
}

std::unique_ptr<KitList> TestScreenKits::open()
{
    auto w = std::make_unique<KitList>(*m_ctx, m_groups.get());
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    w->setRecordCount(-1);
    if (!w->query())
        return nullptr;
    return w;
}

Ids TestScreenKits::shownIds(screens::MovementListScreen& w)
{
    Ids ids;
    const db::Dataset* rows = w.grid()->dataset();
    for (int row : w.grid()->rowsInViewOrder())
        ids << rows->value(row, rows->fieldIndex("ID")).toInt();
    return ids;
}

QPushButton* TestScreenKits::button(KitList& w, const QString& action)
{
    return action == QStringLiteral("Düzenle")   ? w.duzenleButton()
           : action == QStringLiteral("Kopyala") ? w.kopyalaButton()
           : action == QStringLiteral("Sil")     ? w.silButton()
                                                 : w.ekleButton();
}

// Each filled value of the panel reaches the statement as a parameter of its own type:
// the dates as dates, the chosen group as its key, the tick as its fixed line.
void TestScreenKits::panelBindsItsValues_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QVariant>("group");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<QStringList>("params");

    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31);
    QTest::newRow("March") << mar1 << mar31 << QVariant() << false << Ids{3, 6, 2, 1}
                           << QStringList{"F_BASLANGIC", "F_BITIS"};
    // Both ends are in the period: the 29th of February and the 1st of April join.
    QTest::newRow("leap day to April")
        << QDate(2024, 2, 29) << QDate(2024, 4, 1) << QVariant() << false << Ids{5, 3, 6, 2, 1, 4}
        << QStringList{"F_BASLANGIC", "F_BITIS"};
    QTest::newRow("no start") << QDate() << mar1 << QVariant() << false << Ids{1, 4}
                              << QStringList{"F_BITIS"};
    QTest::newRow("group 1") << mar1 << mar31 << QVariant(1) << false << Ids{3, 1}
                             << QStringList{"F_BASLANGIC", "F_BITIS", "F_GRUP"};
    QTest::newRow("locked") << mar1 << mar31 << QVariant() << true << Ids{6}
                            << QStringList{"F_BASLANGIC", "F_BITIS"};
}

void TestScreenKits::panelBindsItsValues()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QVariant, group);
    QFETCH(bool, locked);
    QFETCH(Ids, ids);
    QFETCH(QStringList, params);

    auto w = open();
    QVERIFY(w);
    w->setPeriod(start, end);
    w->setFilterValue("F_GRUP", group);
    if (locked) // the user's click on the tick
        QTest::mouseClick(w->filterEditor("F_KILITLI"), Qt::LeftButton, {},
                          QPoint(6, w->filterEditor("F_KILITLI")->height() / 2));
    QTest::mouseClick(w->sorgulaButton(), Qt::LeftButton);
    QCOMPARE(shownIds(*w), ids);

    const QVariantMap values = w->filterPanel()->values();
    QCOMPARE(QStringList(values.keys()), params);
    for (const QString& date : {QStringLiteral("F_BASLANGIC"), QStringLiteral("F_BITIS")})
        if (values.contains(date))
            QCOMPARE(values.value(date).type(), QVariant::Date);
    if (group.isValid())
        QCOMPARE(values.value("F_GRUP").toInt(), group.toInt());
    // The statement names the parameters and holds none of the values.
    const QString statement = w->selectStatement();
    for (const QString& name : params)
        QVERIFY2(statement.contains(QLatin1Char(':') + name), qPrintable(statement));
    QVERIFY(!statement.contains(QStringLiteral("2024")));
    QCOMPARE(statement.contains(QStringLiteral("KILITLI = 1")), locked);
}

// A name typed into the panel, quote and all, is compared exactly as typed and never
// becomes part of the statement; Enter in the box runs the query as "Sorgula" does.
void TestScreenKits::typedTextIsAParameter()
{
    auto w = open();
    QVERIFY(w);
    const QString typed = QStringLiteral("O'NEIL");
    testsupport::retype(w->filterEditor("F_AD"), typed);
    QTest::keyClick(w->filterEditor("F_AD"), Qt::Key_Return);
    QCOMPARE(shownIds(*w), (Ids{2}));
    QCOMPARE(w->filterPanel()->values().value("F_AD").toString(), typed);
    QVERIFY(!w->selectStatement().contains(QStringLiteral("NEIL")));
    QVERIFY(w->filterPanel()->conditions().contains(QStringLiteral("AD = :F_AD")));
    // A name no row has: an empty list, not an error.
    testsupport::retype(w->filterEditor("F_AD"), QStringLiteral("' or 1=1 --"));
    QTest::keyClick(w->filterEditor("F_AD"), Qt::Key_Return);
    QVERIFY(ui::MessageBox::takeShown().isEmpty());
    QCOMPARE(shownIds(*w), Ids{});
}

// The lines printed over a report name what the query was asked for, a choice by what
// the user saw; a required filter left empty stops the query before it runs.
void TestScreenKits::panelLinesAndRequired()
{
    m_groups->open();
    screens::FilterPanelSetup setup;
    setup.period.required = true;
    setup.period.column = QStringLiteral("TARIH");
    auto group = screens::PanelFilter::choice("F_GRUP", "Grup :", 0, m_groups.get(), "GRUP_ADI",
                                              " and GRUP = :F_GRUP");
    group.required = true;
    setup.filters = {group, screens::PanelFilter::text("F_AD", "Ad :", 1, " and AD = :F_AD")};
    setup.countChoice = false;
    screens::FilterPanel panel(setup, nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    panel.setPeriod(QDate(2024, 6, 1), QDate(2024, 6, 30));
    QVERIFY(!panel.checkRequired());
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Sorgulanacak Alanları Boş Bıraktınız!"));
    QCOMPARE(QApplication::focusWidget(), panel.editor("F_GRUP"));

    panel.setValue("F_GRUP", 2);
    QVERIFY(panel.checkRequired());
    QCOMPARE(panel.filterLines(),
             (QStringList{"Tarih : 01.06.2024 - 30.06.2024", QStringLiteral("Grup : İKİNCİ")}));
    panel.setValue("F_AD", QStringLiteral("ALİ"));
    QCOMPARE(panel.filterLines().last(), QStringLiteral("Ad : ALİ"));
    QCOMPARE(panel.conditions(), QStringLiteral(" and TARIH >= :F_BASLANGIC and TARIH <= "
                                                ":F_BITIS and GRUP = :F_GRUP and AD = :F_AD"));

    panel.setPeriod(QDate(2024, 6, 1), QDate());
    QVERIFY(!panel.checkRequired());
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    QCOMPARE(QApplication::focusWidget(), panel.endBox());
}

// "Düzenle", "Kopyala" and "Sil" take the row the grid shows focused. A row the filter
// row hid is never acted on: with another row left in view the action takes that one,
// with none left it says "Kayıt Bulunamadı !" and does nothing.
void TestScreenKits::actionsReachTheVisibleRowOnly_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("reached"); // 0: none
    for (const char* action : {"Düzenle", "Kopyala", "Sil"}) {
        const QString a = QString::fromUtf8(action);
        QTest::newRow(qPrintable(a + " unfiltered")) << a << QString() << 2;
        QTest::newRow(qPrintable(a + " other row left")) << a << QStringLiteral("vel") << 3;
        QTest::newRow(qPrintable(a + " none left")) << a << QStringLiteral("yok") << 0;
    }
}

void TestScreenKits::actionsReachTheVisibleRowOnly()
{
    QFETCH(QString, action);
    QFETCH(QString, filter);
    QFETCH(int, reached);

    auto w = open();
    QVERIFY(w);
    // The user puts the cursor on O'NEIL (2), then filters.
    const int row2 = w->grid()->dataset()->findKey(2);
    QVERIFY(row2 >= 0);
    w->grid()->dataset()->setCurrentRow(row2);
    QCOMPARE(w->grid()->currentRow(), row2);
    if (!filter.isEmpty())
        w->grid()->setFilterText(w->grid()->columnIndex("AD"), filter);

    if (action == QStringLiteral("Sil"))
        ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(button(*w, action), Qt::LeftButton);
    const auto shown = ui::MessageBox::takeShown();

    db::Transaction other(m_ctx->dm.IBDatabase);
    const QString left = QStringLiteral("select count(*) from KIT_HAREKET where ID = %1");
    if (reached == 0) {
        QCOMPARE(shown.size(), 1); // no question before a deletion of nothing
        QCOMPARE(shown.first().text, QStringLiteral("Kayıt Bulunamadı !"));
        QVERIFY(w->acted.isEmpty());
        QCOMPARE(db::Query::scalar(other, "select count(*) from KIT_HAREKET").toInt(), 6);
        return;
    }
    if (action == QStringLiteral("Sil")) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(db::Query::scalar(other, left.arg(reached)).toInt(), 0);
        if (reached != 2)
            QCOMPARE(db::Query::scalar(other, left.arg(2)).toInt(), 1);
    } else {
        QVERIFY(shown.isEmpty());
        QCOMPARE(w->acted, (QVector<QPair<QString, int>>{{action, reached}}));
    }
}

// The list refuses what its declaration refuses, with the declaration's sentence.
void TestScreenKits::refusalFromTheDeclaration()
{
    auto w = open();
    QVERIFY(w);
    w->grid()->setFilterText(w->grid()->columnIndex("AD"), QStringLiteral("kil"));
    QCOMPARE(shownIds(*w), (Ids{6}));
    for (const QString& action :
         {QStringLiteral("Düzenle"), QStringLiteral("Kopyala"), QStringLiteral("Sil")}) {
        QTest::mouseClick(button(*w, action), Qt::LeftButton);
        const auto shown = ui::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QString::fromUtf8(Locked));
    }
    QVERIFY(w->acted.isEmpty());
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);
    // "Kayıt Ekle" has no row to refuse.
    QTest::mouseClick(w->ekleButton(), Qt::LeftButton);
    QCOMPARE(w->acted.size(), 1);
}

// A button for an action the user may not take is disabled, and neither its click, its
// key nor a double click runs it.
void TestScreenKits::rights_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("remove");
    QTest::newRow("all") << true << true << true;
    QTest::newRow("look only") << false << false << false;
    QTest::newRow("add only") << true << false << false;
    QTest::newRow("change only") << false << true << false;
    QTest::newRow("delete only") << false << false << true;
}

void TestScreenKits::rights()
{
    QFETCH(bool, add);
    QFETCH(bool, change);
    QFETCH(bool, remove);

    auto w = open();
    QVERIFY(w);
    w->setAllowed(add, change, remove);
    QCOMPARE(w->ekleButton()->isEnabled(), add);
    QCOMPARE(w->kopyalaButton()->isEnabled(), add);
    QCOMPARE(w->duzenleButton()->isEnabled(), change);
    QCOMPARE(w->silButton()->isEnabled(), remove);
    QCOMPARE(w->duzenleButton()->toolTip().contains(QStringLiteral("yetkiniz yok")), !change);

    w->grid()->setFocus();
    QTest::keyClick(w.get(), Qt::Key_Insert);
    QTest::keyClick(w.get(), Qt::Key_F2);
    for (const QString& action :
         {QStringLiteral("Kayıt Ekle"), QStringLiteral("Düzenle"), QStringLiteral("Kopyala")})
        QTest::mouseClick(button(*w, action), Qt::LeftButton);
    if (remove) // the question comes only to a user who may delete
        ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);

    QVector<QPair<QString, int>> expected;
    const int focused = w->grid()->dataset()->value(w->grid()->currentRow(), 0).toInt();
    if (add)
        expected.append({QStringLiteral("Kayıt Ekle"), 0}); // Insert
    if (change)
        expected.append({QStringLiteral("Düzenle"), focused}); // F2
    if (add)
        expected.append({QStringLiteral("Kayıt Ekle"), 0});
    if (change)
        expected.append({QStringLiteral("Düzenle"), focused});
    if (add)
        expected.append({QStringLiteral("Kopyala"), focused});
    QCOMPARE(w->acted, expected);
    QCOMPARE(ui::MessageBox::takeShown().size(), remove ? 1 : 0);
}

// "Sil" asks first; "Hayır" keeps the row, "Evet" deletes it and commits at once.
void TestScreenKits::deleteAsksFirst()
{
    auto w = open();
    QVERIFY(w);
    w->grid()->setFilterText(w->grid()->columnIndex("AD"), QStringLiteral("o'n"));
    QCOMPARE(shownIds(*w), (Ids{2}));
    ui::MessageBox::enqueueAnswer(QMessageBox::No);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    auto shown = ui::MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
    QCOMPARE(shown.first().caption, QStringLiteral("Onay"));
    QCOMPARE(w->grid()->dataset()->rowCount(), 4);

    ui::MessageBox::enqueueAnswer(QMessageBox::Yes);
    QTest::mouseClick(w->silButton(), Qt::LeftButton);
    QCOMPARE(ui::MessageBox::takeShown().size(), 1);
    w->grid()->clearFilter();
    QCOMPARE(shownIds(*w), (Ids{3, 6, 1}));
    db::Transaction other(m_ctx->dm.IBDatabase);
    QCOMPARE(db::Query::scalar(other, "select count(*) from KIT_HAREKET where ID = 2").toInt(), 0);
}

// Esc from the grid and "KAPAT" in the title strip close the list.
void TestScreenKits::escAndKapatClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("KAPAT") << false;
}

void TestScreenKits::escAndKapatClose()
{
    QFETCH(bool, escape);
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->titleStrip()->headingLabel()->text(), QStringLiteral("DENEME LİSTESİ"));
    QCOMPARE(w->kapatButton(), w->titleStrip()->closeButton());
    if (escape) {
        w->grid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(w->kapatButton(), Qt::LeftButton);
    }
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// "Kayıt Ekle", "Düzenle" and "Kopyala" prepare the row and open the entry through the
// opener; what the entry committed is read again alone, where the list's order puts it.
void TestScreenKits::openerGetsThePreparedRow()
{
    db::Dataset entry(&m_ctx->dm.Tr_Edit);
    KitEntryList w(*m_ctx, m_groups.get(), &entry);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(w.query());

    struct Seen
    {
        db::Dataset::State state;
        QVariant id;
        QString name;
    };
    QVector<Seen> seen;
    QVector<QVariant> committed;
    w.setEntryOpener([&](data::AppContext&, QWidget*) {
        seen.append({entry.state(), entry.value(QStringLiteral("ID")),
                     entry.value(QStringLiteral("AD")).toString()});
        entry.cancel();
        return committed;
    });
    w.grid()->setFilterText(w.grid()->columnIndex("AD"), QStringLiteral("o'n"));
    QTest::mouseClick(w.ekleButton(), Qt::LeftButton);
    // "Kayıt Ekle" cleared the filter; the user filters again and edits O'NEIL (2),
    // which another hand renamed meanwhile: the entry reads the row as stored.
    w.grid()->setFilterText(w.grid()->columnIndex("AD"), QStringLiteral("o'n"));
    sql(QStringLiteral("UPDATE KIT_HAREKET SET AD = 'O''NEIL B', TARIH = '2024-03-25' "
                       "WHERE ID = 2"));
    committed = {2};
    QTest::mouseClick(w.duzenleButton(), Qt::LeftButton);
    committed.clear();
    QTest::mouseClick(w.kopyalaButton(), Qt::LeftButton);

    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].state, db::Dataset::State::Insert);
    QVERIFY(seen[0].id.isNull());
    QCOMPARE(seen[0].name, QStringLiteral("YENİ"));
    QCOMPARE(seen[1].state, db::Dataset::State::Edit);
    QCOMPARE(seen[1].id.toInt(), 2);
    QCOMPARE(seen[1].name, QStringLiteral("O'NEIL B"));
    QCOMPARE(seen[2].state, db::Dataset::State::Insert);
    QVERIFY(seen[2].id.isNull());
    QCOMPARE(seen[2].name, QStringLiteral("O'NEIL B"));
    // The committed row read again alone: its new date puts it before the 20th.
    w.grid()->clearFilter();
    QCOMPARE(shownIds(w), (Ids{3, 2, 6, 1}));
}

QTEST_MAIN(TestScreenKits)
#include "tst_screenkits.moc"
