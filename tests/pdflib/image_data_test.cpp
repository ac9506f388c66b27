// Passing over an inline image must leave the content stream exactly where
// the library's own devices leave it, or the operators after the image would
// be parsed differently. Each case reads the same bytes both ways and
// compares where the stream stands afterwards.
#include "pdf_image_data.h"
#include "pdf_raster_device.h"

#include <GfxState.h>
#include <Page.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct image_case {
    const char *name;
    int width, height, components, bits;
    std::size_t data = 400;   // bytes actually there
};

std::ostream &operator<<(std::ostream &os, const image_case &c) { return os << c.name; }

std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 37 + 11);
    return s;
}

std::unique_ptr<GfxColorSpace> space(int components) {
    switch (components) {
    case 3: return std::make_unique<GfxDeviceRGBColorSpace>();
    case 4: return std::make_unique<GfxDeviceCMYKColorSpace>();
    default: return std::make_unique<GfxDeviceGrayColorSpace>();
    }
}

// Where a stream of the case's bytes stands after `read` has had it.
template <typename Read> Goffset position_after(const std::string &data, Read read) {
    MemStream str(const_cast<char *>(data.data()), 0, static_cast<Goffset>(data.size()), Object(objNull));
    str.reset();
    read(str);
    return str.getPos();
}

// The library's plain device, which reads past every inline image it is
// given, as the interpreter does for a device that draws no images.
class plain_device : public OutputDev {
public:
    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
};

// Images the library's rasteriser can draw.
const image_case drawable[] = {
    {"gray_8bit", 3, 2, 1, 8},
    {"rgb_8bit", 5, 3, 3, 8},
    {"one_bit_rows_padded", 7, 2, 1, 1},
    {"cmyk_16bit", 9, 2, 4, 16},
    {"declared_larger_than_the_data", 300, 200, 1, 8, 50},
    {"empty_data", 4, 4, 3, 8, 0},
};

// Sizes whose byte counts overflow 32 bits: the plain device's arithmetic
// wraps (here to one byte a row) or gives up. The rasteriser would first
// allocate rows of half a gigabyte.
const image_case overflowing[] = {
    {"row_size_wraps", 0x20000001, 4, 1, 8},
    {"row_size_wraps_negative", 0x10000001, 4, 1, 8},
};

class text_pass_image : public testing::TestWithParam<image_case> {};
class raster_pass_image : public testing::TestWithParam<image_case> {};

TEST_P(text_pass_image, reads_what_the_plain_device_reads) {
    const image_case &c = GetParam();
    const std::string data = bytes(c.data);
    plain_device plain;
    const Goffset expected = position_after(data, [&](Stream &s) {
        Object decode(objNull);
        GfxImageColorMap map(c.bits, &decode, space(c.components).release());
        if (c.components == 1 && c.bits == 1)
            plain.drawImageMask(nullptr, nullptr, &s, c.width, c.height, false, false, true);
        else
            plain.drawImage(nullptr, nullptr, &s, c.width, c.height, &map, false, nullptr, true);
    });
    EXPECT_EQ(position_after(data, [&](Stream &s) { pdf_skip_image_bytes(s, c.width, c.height, c.components, c.bits); }), expected);
}

TEST_P(raster_pass_image, reads_what_the_rasteriser_reads) {
    const image_case &c = GetParam();
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const std::string data = bytes(c.data);
    const PDFRectangle page(0, 0, 612, 792);
    // Placed on the page, off it, and under a matrix that is not finite.
    for (const double x : {100.0, -5000.0, std::numeric_limits<double>::infinity()}) {
        GfxState state(150, 150, &page, 0, true);
        state.concatCTM(200, 0, 0, 100, x, 300);
        SplashColor white = {255, 255, 255, 0};
        SplashOutputDev library(splashModeRGB8, 1, false, white, true);
        library.startDoc(nullptr);
        library.startPage(1, &state, nullptr);
        pdf_raster_device ours;
        auto draw = [&](OutputDev &dev) {
            return [&](Stream &s) {
                Object decode(objNull);
                GfxImageColorMap map(c.bits, &decode, space(c.components).release());
                if (c.components == 1 && c.bits == 1)
                    dev.drawImageMask(&state, nullptr, &s, c.width, c.height, false, false, true);
                else
                    dev.drawImage(&state, nullptr, &s, c.width, c.height, &map, false, nullptr, true);
            };
        };
        EXPECT_EQ(position_after(data, draw(ours)), position_after(data, draw(library))) << "x " << x;
    }
}

std::string case_name(const testing::TestParamInfo<image_case> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(drawable, text_pass_image, testing::ValuesIn(drawable), case_name);
INSTANTIATE_TEST_SUITE_P(overflowing, text_pass_image, testing::ValuesIn(overflowing), case_name);
INSTANTIATE_TEST_SUITE_P(drawable, raster_pass_image, testing::ValuesIn(drawable), case_name);

}  // namespace
