#pragma once

#include "printing/Printing.h"

namespace data {
class AppContext;
}
namespace db {
class Dataset;
}

namespace fuel {

// The fuel issue receipt "Fis.fr3": the issue dataset's current row as it stands (every
// column of AKARYAKIT_CIKIS), the company's title (FIRMA_ADI) and the names its keys
// stand for (TANKERADI, ISTASYON_ADI, SANTIYE_ADI, TASERON_ADI), each number in the
// format the fuel issue entry shows it in.
printing::PrintJob issueReceipt(data::AppContext& ctx, const db::Dataset& issue);

} // namespace fuel
