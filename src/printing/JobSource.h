#pragma once

#include "printing/Printing.h"

namespace printing {

class ReportEngine;

// The engine reads the job's rows in its formats, with the job's chart (PNG, made once)
// in ChartField of every row.
void setJobSource(ReportEngine& engine, const PrintJob& job);

} // namespace printing
