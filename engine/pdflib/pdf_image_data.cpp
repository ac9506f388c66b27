/*
 * Reads past the data of an inline image the device does not draw, so the content stream resumes
 * where the library's own device would leave it. Both entry points reset the stream, size the
 * data, discard it through one fixed buffer and close the stream.
 */
#include "pdf_image_data.h"

#include <Object.h>
#include <Stream.h>

#include <climits>
#include <cstdint>

namespace {

// Stops early when a read yields nothing, so a declared size larger than the real data ends with
// the data.
void discard(Stream &str, std::uint64_t bytes) {
    unsigned char buf[65536];
    while (bytes > 0) {
        const int want = bytes < sizeof buf ? static_cast<int>(bytes) : static_cast<int>(sizeof buf);
        const int got = str.doGetChars(want, buf);
        if (got <= 0) break;   // the data (or the content stream) has ended
        bytes -= static_cast<std::uint64_t>(got);
    }
}

// Two's-complement wrap of the library's int arithmetic, without the
// undefined behaviour of signed overflow.
std::int32_t wrap(std::uint64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

void pdf_skip_image_rows(Stream &str, int width, int height, int components, int bits) {
    str.reset();
    if (width > 0 && height > 0 && components > 0 && bits > 0 && width <= INT_MAX / components / bits) {
        // Rows are padded to whole bytes: width 10, 3 components, 8 bits gives (240 + 7) >> 3 = 30
        // bytes.
        const std::uint64_t row = (static_cast<std::uint64_t>(width) * components * bits + 7) >> 3;
        discard(str, row * static_cast<std::uint64_t>(height));
    }
    str.close();
}

void pdf_skip_image_bytes(Stream &str, int width, int height, int components, int bits) {
    str.reset();
    const std::int32_t samples = wrap(static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) * static_cast<std::uint32_t>(components) *
                                      static_cast<std::uint32_t>(bits));
    const std::int32_t row = wrap(static_cast<std::uint64_t>(static_cast<std::uint32_t>(samples)) + 7) / 8;
    const std::int32_t total = wrap(static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) * static_cast<std::uint32_t>(row));
    // A product that wraps to zero or below discards nothing.
    if (total > 0) discard(str, static_cast<std::uint64_t>(total));
    str.close();
}
