#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}
namespace grid {
class DataGrid;
}

namespace maintenance {

// The periodic maintenance warnings: per vehicle and kind of periodic maintenance whose
// remainder has reached the warning margin (due, overdue or approaching), the current
// reading, the last service, the period, the next due reading, the remainder with its
// unit (km or hours) and the status, ordered by plate; the focused row's description
// under the grid. The rows are read each time the screen is shown, and again after a
// record opened from the screen was saved.
//
// "Kayıt İncele" (or a double click) opens the maintenance record behind the focused
// row through the record opener the program hands in (read-only for a user without the
// Değiştir right); "Kayıt Ara" puts the cursor into the plate's filter box; "Excel'e
// Aktar" exports the grid. Esc and "KAPAT" close the screen.
class TFrm_BakimUyari : public QDialog
{
    Q_OBJECT
public:
    // Opens the maintenance record with the given key modally; true when the record was
    // saved.
    using RecordOpener = std::function<bool(data::AppContext& ctx, QWidget* parent,
                                            const QVariant& recordKey, bool readOnly)>;
    // The maintenance record entry, set once by the program (and by tests). Without one
    // "Kayıt İncele" is disabled.
    static void setRecordOpener(RecordOpener opener);
    static const RecordOpener& recordOpener();

    // How many rows the warnings list (the main window shows the figure on its command):
    // one count on the server. Throws db::DbError.
    static int warningCount(data::AppContext& ctx);

    TFrm_BakimUyari(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrm_BakimUyari() override;

    db::Dataset& rows() const;
    grid::DataGrid* grid() const { return m_grid; }
    QPlainTextEdit* aciklama() const { return m_aciklama; }
    QPushButton* inceleButton() const { return m_incele; }
    QPushButton* araButton() const { return m_ara; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* kapatButton() const { return m_kapat; }

    // Reads the warnings anew; the cursor stays on the same vehicle and kind while that
    // row is still listed. A database error is shown and leaves the list empty.
    void read();
    // "Kayıt İncele": the record behind the focused row.
    void kayitIncele();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void showDescription();
    QString statement() const;

    data::AppContext& m_ctx;
    grid::DataGrid* m_grid = nullptr;
    QPlainTextEdit* m_aciklama = nullptr;
    QPushButton* m_incele = nullptr;
    QPushButton* m_ara = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_kapat = nullptr;
};

} // namespace maintenance
