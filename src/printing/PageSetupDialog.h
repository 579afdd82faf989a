#pragma once

#include <QDialog>

#include "printing/ReportEngine.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace printing {

// "Sayfa Yapısı": the paper, its orientation and the four margins in millimetres for
// the report being previewed.
class PageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PageSetupDialog(const PageSetup& setup, QWidget* parent = nullptr);

    PageSetup setup() const;

private:
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_bottom = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_right = nullptr;
};

} // namespace printing
