#pragma once

#include <QColor>
#include <QDialog>
#include <QVector>

#include "db/Dataset.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class AppContext;
}

namespace reports {

class TankerCard;
class TankerStrip;

// The tanker status screen: one card per tanker, four across, with its capacity,
// stock movements, the litres in it now and a fill gauge. A card whose stock is at
// or under the low-stock threshold of the general settings is drawn red with a
// warning band. The mouse wheel over the cards moves the current tanker; Esc and
// "KAPAT" close the screen.
class TFrmAkaryakit_TankerDurum : public QDialog
{
    Q_OBJECT
public:
    TFrmAkaryakit_TankerDurum(data::AppContext& ctx, QWidget* parent = nullptr);
    ~TFrmAkaryakit_TankerDurum() override;

    static constexpr int CardsAcross = 4;

    db::Dataset& rows() { return m_rows; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* yazdirButton() const { return m_yazdir; }
    QPushButton* kapatButton() const { return m_kapat; }
    TankerStrip* strip() const { return m_strip; }

    // The threshold as the cards compare with it now (0 without a settings row).
    double tankerUyari() const;

    // "Yazdır": the tankers in the report "1.fr3" of the report folder, in a modal preview.
    void print();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    data::AppContext& m_ctx;
    db::Dataset m_rows;
    QLabel* m_title = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_kapat = nullptr;
    TankerStrip* m_strip = nullptr;
};

// The white strip of cards; it shows rows firstRow() .. firstRow()+3 and follows
// the current row of the dataset, moving by one card when it leaves the view.
class TankerStrip : public QWidget
{
    Q_OBJECT
public:
    TankerStrip(TFrmAkaryakit_TankerDurum& form, data::AppContext& ctx, QWidget* parent);

    int firstRow() const { return m_first; }
    // The card showing the given row, or null when it is out of view.
    TankerCard* cardForRow(int row) const;
    const QVector<TankerCard*>& cards() const { return m_cards; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void follow(int current);
    void bind();

    TFrmAkaryakit_TankerDurum& m_form;
    QVector<TankerCard*> m_cards;
    int m_first = 0;
    int m_wheel = 0; // wheel units not yet turned into a step
};

// One tanker's card. It reads its row and the threshold each time it paints.
class TankerCard : public QWidget
{
    Q_OBJECT
public:
    TankerCard(TFrmAkaryakit_TankerDurum& form, data::AppContext& ctx, QWidget* parent);

    void setRow(int row);
    int row() const { return m_row; }

    // What the last paint drew: the background colour and whether the warning band
    // was shown.
    QColor background() const { return m_background; }
    bool warningShown() const { return m_warning; }
    QString positionText() const;
    QString valueText(const QString& column) const;
    double gaugeValue() const { return m_gauge; }

    // Where the warning band lies on the card.
    QRect warningBandRect() const;

    static QColor paleYellow() { return QColor(253, 251, 184); }
    static QColor warningRed() { return QColor(230, 62, 49); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    QRect gaugeRect() const;
    void paintGauge(QPainter& p, const QRect& r) const;
    static void paintTanker(QPainter& p, const QRect& r);

    TFrmAkaryakit_TankerDurum& m_form;
    data::AppContext& m_ctx;
    int m_row = -1;
    double m_gauge = 0;
    QColor m_background;
    bool m_warning = false;
    QLabel* m_name = nullptr;
    QLabel* m_position = nullptr;
    QVector<QLineEdit*> m_values; // KAPASITESI, BASLANGICMIKTARI, GIRIS_LT, CIKIS_LT, MEVCUTLT
};

} // namespace reports
