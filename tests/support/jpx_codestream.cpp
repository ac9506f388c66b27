#include "jpx_codestream.h"

#include <cstdint>

namespace testsupport {

namespace {

void put16(std::string &out, unsigned v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void put32(std::string &out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A marker segment: its two-byte code, then its length (which counts itself)
// and body.
void segment(std::string &out, unsigned marker, const std::string &body) {
    put16(out, marker);
    put16(out, static_cast<unsigned>(body.size() + 2));
    out += body;
}

constexpr int levels = 5;

}  // namespace

std::string jpx_codestream(int width, int height, int components) {
    std::string out;
    put16(out, 0xFF4F);   // start of codestream

    std::string siz;   // image and tile size: one tile as large as the image
    put16(siz, 0);
    for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height), 0u, 0u, std::uint32_t(width), std::uint32_t(height), 0u, 0u}) put32(siz, v);
    put16(siz, static_cast<unsigned>(components));
    for (int c = 0; c < components; ++c) siz += std::string("\x07\x01\x01", 3);   // 8 bits unsigned, no subsampling
    segment(out, 0xFF51, siz);

    std::string cod;   // coding style: layer-resolution order, 1 layer
    cod += '\0';
    cod += '\0';
    put16(cod, 1);
    cod += static_cast<char>(components == 3 ? 1 : 0);   // colour transform for three components
    cod += static_cast<char>(levels);
    cod += std::string("\x04\x04\x00\x01", 4);   // 64 x 64 code blocks, plain passes, 5/3 wavelet
    segment(out, 0xFF52, cod);

    std::string qcd;   // no quantisation: 2 guard bits, an exponent per subband
    qcd += '\x40';
    qcd += static_cast<char>(8 << 3);
    for (int l = 0; l < levels; ++l) qcd += std::string({char(9 << 3), char(9 << 3), char(10 << 3)});
    segment(out, 0xFF5C, qcd);

    // One empty packet (a zero bit, padded) per resolution and component.
    const std::string packets(static_cast<std::size_t>((levels + 1) * components), '\0');
    put16(out, 0xFF90);   // start of tile part
    put16(out, 10);
    put16(out, 0);
    put32(out, static_cast<std::uint32_t>(12 + 2 + packets.size()));
    out += '\0';
    out += '\1';
    put16(out, 0xFF93);   // start of data
    out += packets;
    put16(out, 0xFFD9);   // end of codestream
    return out;
}

}  // namespace testsupport
