#pragma once

#include "printing/Printing.h"

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}

namespace reports {

// The tanker status list "1.fr3": every row of the tanker stock dataset (SP_RAPOR4's
// columns), with the company's title (FIRMA_ADI), the fill of each tanker as a
// percentage (DOLULUK), a mark on each tanker at or under the low-stock threshold
// (UYARI) with the threshold itself (TANKER_UYARI), and the totals of every row
// (TANKER_SAYISI, TOPLAM_KAPASITESI, TOPLAM_BASLANGIC, TOPLAM_GIRIS, TOPLAM_CIKIS,
// TOPLAM_MEVCUT, TOPLAM_DOLULUK), repeated in each row for the report's footer.
printing::PrintJob tankerStatusList(data::AppContext& ctx, const db::Dataset& tankers,
                                    double threshold);

// Whether a tanker's stock calls for the low-stock warning: at or under the threshold.
inline bool belowWarning(double stock, double threshold)
{
    return stock <= threshold;
}

} // namespace reports
