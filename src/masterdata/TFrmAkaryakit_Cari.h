#pragma once

#include "db/Dataset.h"
#include "screens/EntryListScreen.h"

namespace data {
class AppContext;
}

namespace masterdata {

// "Cari Hesap Listesi": the stations, over a station dataset of the window's own in
// tr_Alim. Stations are inserted without a key; the database gives them one and the
// insert hands it back. Rows are added, changed and copied in TFrmAkaryakit_CariGiris;
// deletions are committed at once.
class TFrmAkaryakit_Cari : public screens::EntryListScreen
{
    Q_OBJECT
public:
    explicit TFrmAkaryakit_Cari(data::AppContext& ctx, QWidget* parent = nullptr);

    db::Dataset& dataset() { return m_tbl; }
    // The station last added and saved here (its ID), for an opener that adds a station
    // to use it at once (the fuel issue entry's "Ekle"); invalid when none was.
    const QVariant& addedId() const { return m_addedId; }

protected:
    bool prepareNew() override;
    std::unique_ptr<screens::EntryWindow> makeEntry() override;

private:
    data::AppContext& m_ctx;
    db::Dataset m_tbl;
    QVariant m_addedId;
    bool m_adding = false;
};

} // namespace masterdata
