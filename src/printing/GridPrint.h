#pragma once

#include "printing/Printing.h"

namespace grid {
class DataGrid;
}

namespace printing {

// What a grid shows, as a table to print: its visible columns in their order on screen
// with their captions, widths, alignment and number pictures, the rows that pass its
// filter in its order, and its footers as it shows them. Numbers go in as numbers with
// the picture the grid writes them in, so the print reads as the screen does; dates,
// times and the other kinds go in as the grid's own text. The caller adds the report's
// name, title, filter lines and company.
TablePrint tableOf(const grid::DataGrid& grid);

// The number pictures a grid writes its columns in, by field: for a template printed over
// the same rows (PrintJob::formats), so it reads them as the grid shows them.
Formats formatsOf(const grid::DataGrid& grid);

} // namespace printing
