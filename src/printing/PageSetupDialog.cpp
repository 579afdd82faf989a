/*
 * Builds a modal dialog in which the user edits a PageSetup: the paper size, the orientation and
 * the four margins. The constructor fills the widgets from the setup it is given. setup() builds a
 * new PageSetup from what the widgets show at the moment it is called, so a caller runs exec() and
 * reads setup() once the dialog is accepted. Only these six values are read back; anything else
 * PageSetup holds comes from a default-constructed PageSetup, not from the one passed in.
 */
#include "printing/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

PageSetupDialog::PageSetupDialog(const PageSetup& setup, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sayfa Yapısı"));
    setModal(true);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paper"));
    QStringList papers = PageSetup::papers();
    // A non-editable combo box can only select a paper that is in its list. Without this step,
    // setCurrentText would find no match and leave the first standard size selected, and setup()
    // would then return that size in place of the template's own.
    if (!papers.contains(setup.paper))
        papers.prepend(setup.paper); // a size of the template's own
    m_paper->addItems(papers);
    m_paper->setCurrentText(setup.paper);

    m_portrait = new QRadioButton(QStringLiteral("&Dikey"), this);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("&Yatay"), this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (setup.landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();

    // With the Turkish locale the boxes show and accept a comma as the decimal separator, for
    // example "12,5 mm".
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    auto margin = [&](const char* name, double mm) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setLocale(turkish);
        // setValue clamps to this range, so a 120 mm margin in the given setup shows as 100 and
        // setup() returns 100.
        box->setRange(0, 100);
        // With one decimal, a stored 12.34 mm is rounded to 12.3 when set and is read back as
        // 12.3.
        box->setDecimals(1);
        box->setSingleStep(1);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(mm);
        return box;
    };
    m_top = margin("top", setup.topMm);
    m_bottom = margin("bottom", setup.bottomMm);
    m_left = margin("left", setup.leftMm);
    m_right = margin("right", setup.rightMm);

    auto* paperForm = new QFormLayout;
    paperForm->addRow(QStringLiteral("&Kağıt :"), m_paper);
    paperForm->addRow(QStringLiteral("Yönlendirme :"), orientation);
    auto* margins = new QGroupBox(QStringLiteral(" Kenar Boşlukları "), this);
    auto* marginForm = new QFormLayout(margins);
    marginForm->addRow(QStringLiteral("&Üst :"), m_top);
    marginForm->addRow(QStringLiteral("&Alt :"), m_bottom);
    marginForm->addRow(QStringLiteral("&Sol :"), m_left);
    marginForm->addRow(QStringLiteral("S&ağ :"), m_right);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(paperForm);
    layout->addWidget(margins);
    layout->addWidget(buttons);
}

PageSetup PageSetupDialog::setup() const
{
    PageSetup s;
    s.paper = m_paper->currentText();
    s.landscape = m_landscape->isChecked();
    s.topMm = m_top->value();
    s.bottomMm = m_bottom->value();
    s.leftMm = m_left->value();
    s.rightMm = m_right->value();
    return s;
}

} // namespace printing
