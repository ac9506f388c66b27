// The two OLE property-set streams every workbook carries beside "Book":
// "\005SummaryInformation" and "\005DocumentSummaryInformation".
//
// Their content is fixed (code page 1252, fixed names and 2003 time stamps,
// one sheet "Hoja1"), so every workbook gets the same bytes whatever it holds
// and whenever it is written. Each storage holds exactly one unit of 4096
// bytes, which needs no padding in the compound file.
#pragma once

#include "xls_record.h"

#include <cstdint>
#include <vector>

class xls_summary_info : public xls_data_storage {
public:
    xls_summary_info();

private:
    static std::vector<uint8_t> block();
};

class xls_doc_summary_info : public xls_data_storage {
public:
    xls_doc_summary_info();

private:
    static std::vector<uint8_t> block();
};
