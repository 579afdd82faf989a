#pragma once

namespace data {

// TFrm_DataModule_Rapor: the report data module. Created once at start-up, after
// the directory and company modules; the report printing brings its content.
class ReportModule
{
public:
    ReportModule() = default;
    ReportModule(const ReportModule&) = delete;
    ReportModule& operator=(const ReportModule&) = delete;
};

} // namespace data
