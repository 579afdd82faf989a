#pragma once

#include "screens/MasterListScreen.h"

namespace masterdata {

// Vehicles on the shared tblAraclar, ordered by key: plate, owner, driver, the
// driver's telephone, working mode (kilometres or engine hours), average consumption,
// share and fuel tank capacity. Unlike the other lists, a deletion waits for "Kaydet"
// and "İptal" brings it back. A plate names one vehicle: a row whose plate another
// vehicle has (letter case and spaces around it aside) is not written.
//
// Opened from the fuel issue entry it runs in select mode (Form_Giris = 1): "<< KAYIT
// SEÇ" saves as "Kaydet" does and hands the focused vehicle's plate back to the opener
// (chosenPlate()), which puts it into its own row.
class TFrmAkaryakit_Araclar : public screens::MasterListScreen
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_Araclar(data::AppContext& ctx, QWidget* parent = nullptr);

    // Set by the opener before showing the window: 1 is select mode, anything else
    // normal use. Back to 0 when the window closes.
    int Form_Giris = 0;

    // "<< KAYIT SEÇ". False when nothing was chosen or the database refused.
    bool kayitSec();
    QPushButton* secButton() const { return m_sec; }
    // The plate "<< KAYIT SEÇ" chose; empty when none was.
    const QString& chosenPlate() const { return m_chosenPlate; }

    ~TFrmAkaryakit_Araclar() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Refuses to write a row whose plate another vehicle already has (see the source).
    void checkPlate();
    // Puts the cursor into the current row's plate cell.
    void focusPlateCell();

    QPushButton* m_sec = nullptr;
    QString m_chosenPlate;
};

} // namespace masterdata
