// The globals records built from shared formats and fonts: XF, FONT, FORMAT.
// They read the objects' current indexes, so the store builds them only
// after numbering the fonts and formats of the pass.
#pragma once

#include "xls_record.h"

#include <cstdint>
#include <string>

class xls_xf;
class xls_font;

struct xls_number_format {
    std::uint16_t index = 0;
    std::string text;
};

class xls_xf_record : public xls_biff_record {
public:
    explicit xls_xf_record(const xls_xf &xf);
};

class xls_font_record : public xls_biff_record {
public:
    explicit xls_font_record(const xls_font &font);
};

class xls_format_record : public xls_biff_record {
public:
    explicit xls_format_record(const xls_number_format &format);
};
