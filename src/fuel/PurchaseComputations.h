#pragma once

namespace db {
class Dataset;
}

namespace fuel {

// The amount of the current purchase row (Tbl_Giris), `tutarhesapla`: TUTARI is
// LITREFIYATI × ALINANLITRE whatever they are (an empty one counts as 0, so the amount
// becomes 0 or negative too); a discount, when ISKONTO holds one (0 included), takes
// ISKONTO percent off the amount as the column holds it. An empty ISKONTO leaves the
// full amount. The row is put into edit when it is not; nothing is posted. An amount
// its column cannot hold is left empty and thrown as FigureRefused.
void tutarhesapla(db::Dataset& purchase);

} // namespace fuel
