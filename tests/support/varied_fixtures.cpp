/*
 * Builds a multi-page PDF whose layout is chosen by a seeded xorshift generator, so one seed
 * always yields the same bytes. For each page, varied_pdf draws a paragraph, one to three ruled
 * tables that may be clipped, wrapped in forms, soft-masked, scaled or blended, and up to three
 * extras such as tiling patterns, shadings, images, Type 3 text, annotations and long or curved
 * paths. The drawing helpers return content-stream text and, through the shared page_builder, add
 * the objects and resource entries that text refers to. Only once the whole content is built does
 * finish collect those entries into the page's Resources.
 */
#include "varied_fixtures.h"

#include "pdf_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// xorshift32: small, and the same sequence everywhere.
class dice {
public:
    // The shifts and xors would leave a zero state at zero forever, so zero is replaced by 1.
    explicit dice(unsigned seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (!s) s = 1;
    }
    unsigned next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Both ends are included and hi must not be below lo; in(2, 8) is 2 + next() % 7, giving 2
    // through 8.
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1)); }
    // There are only 10000 steps and hi itself is never returned; real(0, 1) gives 0.0000 up to
    // 0.9999.
    double real(double lo, double hi) { return lo + (hi - lo) * (next() % 10000) / 10000.0; }
    // A roll of 1..100 is compared with percent, so chance(0) never succeeds and chance(100)
    // always does.
    bool chance(int percent) { return in(1, 100) <= percent; }

private:
    std::uint32_t s;
};

// Every number is written with two decimals, e.g. 3.14159 becomes "3.14", so rolled values reach
// the PDF rounded to 0.01.
std::string n(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string hex_bytes(const std::vector<int> &bytes) {
    std::string s;
    char buf[4];
    for (int b : bytes) {
        // Masking with 0xFF keeps each value to two hex digits, which buf fits along with the
        // terminator.
        std::snprintf(buf, sizeof buf, "%02x", b & 0xFF);
        s += buf;
    }
    // The closing ">" ends the data for ASCIIHexDecode.
    return s + ">";
}

const char *const words[] = {"Item", "Total", "Qty", "Price", "Net", "12", "3.50", "1,204", "-7", "42%",
                             "Apples", "North", "2024", "0.125", "Sum", "n/a", "(15)", "East"};

// Picks one of the 18 words evenly; the count comes from the array's size.
std::string word(dice &d) { return words[d.in(0, static_cast<int>(sizeof words / sizeof words[0]) - 1)]; }

std::string text_at(double x, double y, double size, const std::string &t, const std::string &font = "F1") {
    return "BT /" + font + " " + n(size) + " Tf " + n(x) + " " + n(y) + " Td " + pdf_literal(t) + " Tj ET\n";
}

// Everything one page needs besides its content: resources and objects.
struct page_builder {
    pdf_writer &w;
    dice &d;
    int helvetica;             // the font object of /F1
    std::string resources;     // raw Resources entries beyond the rest
    std::string xobjects, patterns, shadings, gstates, colorspaces;
    // One counter serves every prefix, so names like CS1, Fm2 and GS3 never clash within a
    // builder; each page gets a new builder, so names restart per page.
    int counter = 0;

    page_builder(pdf_writer &writer, dice &rolls, int font) : w(writer), d(rolls), helvetica(font) {}
    std::string name(const char *prefix) { return std::string(prefix) + std::to_string(++counter); }
    std::string font_resources() const { return "/Font << /F1 " + std::to_string(helvetica) + " 0 R >> "; }
    // Appends a "/key n 0 R" entry to one of the resource lists above.
    void add(std::string &dict, const std::string &key, int obj) { dict += "/" + key + " " + std::to_string(obj) + " 0 R "; }

    // Must run after the page's content is complete, because the helpers keep adding entries until
    // then; empty lists produce no dictionary.
    std::string finish() const {
        std::string r = resources;
        if (!xobjects.empty()) r += "/XObject << " + xobjects + ">> ";
        if (!patterns.empty()) r += "/Pattern << " + patterns + ">> ";
        if (!shadings.empty()) r += "/Shading << " + shadings + ">> ";
        if (!gstates.empty()) r += "/ExtGState << " + gstates + ">> ";
        if (!colorspaces.empty()) r += "/ColorSpace << " + colorspaces + ">> ";
        return r;
    }
};

// A stroke or fill colour operator in one of several colour spaces.
std::string colour(page_builder &b, bool stroke) {
    // Each of the eight cases is rolled with equal odds; cases 4 to 7 also register a new named
    // colour space on the page.
    switch (b.d.in(0, 7)) {
    case 0: return stroke ? "0 G " : "0 g ";
    case 1: return n(b.d.real(0, 0.6)) + (stroke ? " G " : " g ");
    case 2: return n(b.d.real(0, 1)) + " " + n(b.d.real(0, 1)) + " " + n(b.d.real(0, 1)) + (stroke ? " RG " : " rg ");
    case 3: return n(b.d.real(0, 1)) + " " + n(b.d.real(0, 1)) + " 0 " + n(b.d.real(0, 1)) + (stroke ? " K " : " k ");
    case 4: {
        const std::string cs = b.name("CS");
        // Every Separation gets its own tint-transform function object and its own colour-space
        // name.
        const int fn = b.w.add_object("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.8 0.3 0.1] /N 1 >>");
        b.colorspaces += "/" + cs + " [/Separation /Spot /DeviceCMYK " + std::to_string(fn) + " 0 R] ";
        return "/" + cs + (stroke ? " CS " : " cs ") + n(b.d.real(0.3, 1)) + (stroke ? " SCN " : " scn ");
    }
    case 5: {
        const std::string cs = b.name("CS");
        b.colorspaces += "/" + cs + " [/Indexed /DeviceRGB 2 <ff000000ff000000ff>] ";
        // The Indexed space has hival 2, so the index is rolled from 0 to 2.
        return "/" + cs + (stroke ? " CS " : " cs ") + std::to_string(b.d.in(0, 2)) + (stroke ? " SC " : " sc ");
    }
    case 6: {
        const std::string cs = b.name("CS");
        b.colorspaces += "/" + cs + " [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>] ";
        // L is kept between 20 and 80, and a and b inside the -100..100 Range.
        return "/" + cs + (stroke ? " CS " : " cs ") + n(b.d.real(20, 80)) + " " + n(b.d.real(-50, 50)) + " " +
               n(b.d.real(-50, 50)) + (stroke ? " SC " : " sc ");
    }
    default: {
        const std::string cs = b.name("CS");
        b.colorspaces += "/" + cs + " [/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 1.8 1.8] >>] ";
        return "/" + cs + (stroke ? " CS " : " cs ") + n(b.d.real(0, 1)) + " " + n(b.d.real(0, 1)) + " " +
               n(b.d.real(0, 1)) + (stroke ? " SC " : " sc ");
    }
    }
}

// A table at (x, top) in user space (top is the table's upper edge), drawn
// one of several ways, with a word in most cells.
std::string table(page_builder &b, double x, double top) {
    dice &d = b.d;
    const int rows = d.in(2, 8), cols = d.in(2, 6);
    const double cw = d.real(40, 110), ch = d.real(13, 26);
    // E.g. top 500, rows 3 and ch 20 give bottom 440, with horizontal rules at 500, 480, 460 and
    // 440.
    const double x1 = x + cols * cw, bottom = top - rows * ch;
    std::string s = "q ";
    // kind picks the rule style; both the width setup below and the line lambda switch on it.
    const int kind = d.in(0, 7);
    auto line = [&](double ax, double ay, double bx, double by) {
        switch (kind) {
        case 1: {   // thin boxes
            // The thickness is rolled for every rule, so rules within one table differ.
            const double t = d.real(0.4, 1.6);
            // A horizontal rule becomes a rectangle centred on y; e.g. t 1 at y 500 spans 499.5 to
            // 500.5. Vertical calls pass the top first, so ay - by is the height.
            if (ay == by) return n(ax) + " " + n(ay - t / 2) + " " + n(bx - ax) + " " + n(t) + " re f\n";
            return n(ax - t / 2) + " " + n(by) + " " + n(t) + " " + n(ay - by) + " re f\n";
        }
        case 6:   // double rules: two hairlines 2.5 points apart
            if (ay == by)
                return n(ax) + " " + n(ay) + " m " + n(bx) + " " + n(by) + " l S " + n(ax) + " " + n(ay - 2.5) + " m " + n(bx) + " " +
                       n(by - 2.5) + " l S\n";
            return n(ax) + " " + n(ay) + " m " + n(bx) + " " + n(by) + " l S " + n(ax + 2.5) + " " + n(ay) + " m " + n(bx + 2.5) +
                   " " + n(by) + " l S\n";
        default: return n(ax) + " " + n(ay) + " m " + n(bx) + " " + n(by) + " l S\n";
        }
    };
    switch (kind) {
    // A width of 0 asks for the thinnest line the device can draw.
    case 0: case 5: case 6: s += "0 w "; break;
    case 1: break;
    case 2: s += n(d.real(0.3, 2.5)) + " w "; break;
    // A dash array of on and off lengths, followed by a rolled phase.
    case 3: s += "0 w [" + n(d.real(0.5, 4)) + " " + n(d.real(0.5, 3)) + "] " + n(d.real(0, 3)) + " d "; break;
    case 4: s += n(d.real(0, 1)) + " w "; break;
    // Only kind 7 reaches this default: a rolled width with a single-length dash.
    default: s += n(d.real(0.5, 1.5)) + " w [" + n(d.real(1, 6)) + "] 0 d "; break;
    }
    // Stroke and fill colours are set inside q; the fill colour paints kind 1's rectangles.
    s += colour(b, true) + colour(b, false) + "\n";
    if (kind == 4) {
        // Every cell outlined on its own: no single rule, no table.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) s += n(x + c * cw) + " " + n(top - (r + 1) * ch) + " " + n(cw) + " " + n(ch) + " re S\n";
    } else {
        for (int r = 0; r <= rows; ++r) {
            const double y = top - r * ch;
            if (kind == 5 && r > 0 && r < rows && d.chance(40)) {
                // A span: the rule stops short of some cells.
                const int gap = d.in(0, cols - 1);
                if (gap > 0) s += line(x, y, x + gap * cw, y);
                if (gap + 1 < cols) s += line(x + (gap + 1) * cw, y, x1, y);
                continue;
            }
            s += line(x, y, x1, y);
        }
        // Vertical rules always run the full height, even where kind 5 broke a horizontal one.
        for (int c = 0; c <= cols; ++c) s += line(x + c * cw, top, x + c * cw, bottom);
    }
    // Q restores width, dash and colours, so the cell text below is drawn with the state from
    // before the table.
    s += "Q\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (d.chance(85)) s += text_at(x + c * cw + 3, top - (r + 1) * ch + 4, d.in(7, 11), word(d));
    return s;
}

std::string paragraph(page_builder &b, double x, double top) {
    std::string s;
    // One to five lines of 10-point text, 13 points apart, each with two to seven words.
    const int lines = b.d.in(1, 5);
    for (int i = 0; i < lines; ++i) {
        std::string t;
        for (int k = b.d.in(2, 7); k > 0; --k) t += word(b.d) + " ";
        s += text_at(x, top - i * 13, 10, t);
    }
    return s;
}

// A form XObject holding `content`, its origin at (x, y); some are
// transparency groups of each kind.
std::string form(page_builder &b, const std::string &content, double x, double y, double w, double h) {
    // The form's Resources copy the page's graphics states and colour spaces as they stand now;
    // since table runs before form, the colour spaces its colours use are already listed.
    std::string dict = "/Type /XObject /Subtype /Form /BBox [0 0 " + n(w) + " " + n(h) + "] /Resources << " + b.font_resources() +
                       "/ExtGState << " + b.gstates + ">> /ColorSpace << " + b.colorspaces + ">> >>";
    // Rolls 1 to 3 add a transparency group of one kind each; rolls 0 and 4 add none.
    switch (b.d.in(0, 4)) {
    case 1: dict += " /Group << /S /Transparency /I true >>"; break;
    case 2: dict += " /Group << /S /Transparency /I false /K true >>"; break;
    case 3: dict += " /Group << /S /Transparency /CS /DeviceRGB >>"; break;
    default: break;
    }
    if (b.d.chance(30)) dict += " /Matrix [1 0 0 1 " + n(b.d.real(-20, 20)) + " " + n(b.d.real(-20, 20)) + "]";
    const int obj = b.w.add_stream(dict, content);
    const std::string nm = b.name("Fm");
    b.add(b.xobjects, nm, obj);
    std::string s = "q ";
    if (b.d.chance(40)) {
        const std::string gs = b.name("GS");
        // This graphics state is used in the page content around Do, so it goes into the page's
        // list after the form dictionary was written.
        b.gstates += "/" + gs + " << /ca " + n(b.d.real(0.3, 0.9)) + " /CA " + n(b.d.real(0.3, 1)) + " >> ";
        s += "/" + gs + " gs ";
    }
    return s + "1 0 0 1 " + n(x) + " " + n(y) + " cm /" + nm + " Do Q\n";
}

std::string soft_masked(page_builder &b, const std::string &content) {
    // A new mask form is made on every call; its 2000-by-2000 box covers the largest page size
    // used below.
    const int mask = b.w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 2000 2000] /Group << /S /Transparency /CS /DeviceGray >> /Resources << >>",
                                    "0.8 g 0 0 2000 2000 re f 0 g 100 400 300 1.2 re f 0 w 50 300 m 400 300 l S");
    const std::string gs = b.name("GS");
    // A luminosity mask turns the form's brightness into opacity for whatever is painted while
    // this state is set.
    b.gstates += "/" + gs + " << /SMask << /S /Luminosity /G " + std::to_string(mask) + " 0 R >> >> ";
    return "q /" + gs + " gs\n" + content + "Q\n";
}

// A tiling pattern, and the operators that make it the fill colour.
std::string tiling_colour(page_builder &b) {
    const bool uncoloured = b.d.chance(40);
    // In 15 percent of cases the cell is only 0.5 to 2 points wide, giving very small tiles.
    const double step = b.d.chance(15) ? b.d.real(0.5, 2) : b.d.real(6, 60);
    const std::string cell = "0 0 " + n(step * 0.8) + " 0.6 re f 0 w 0 " + n(step / 2) + " m " + n(step) + " " + n(step / 2) + " l S " +
                             "BT /F1 4 Tf 1 1 Td (p) Tj ET";
    // An uncoloured pattern (PaintType 2) takes its colour from the scn operands, so only the
    // coloured kind sets colours inside its cell.
    const int pat = b.w.add_stream("/Type /Pattern /PatternType 1 /PaintType " + std::string(uncoloured ? "2" : "1") +
                                       " /TilingType 1 /BBox [0 0 " + n(step) + " " + n(step) + "] /XStep " + n(step) + " /YStep " + n(step) +
                                       " /Resources << " + b.font_resources() + ">>",
                                   uncoloured ? cell : "0.2 0.5 0.8 rg 0 0 1 RG " + cell);
    const std::string nm = b.name("P");
    b.add(b.patterns, nm, pat);
    if (!uncoloured) return "/Pattern cs /" + nm + " scn ";
    const std::string cs = b.name("CS");
    b.colorspaces += "/" + cs + " [/Pattern /DeviceRGB] ";
    // Uncoloured patterns need a Pattern space with an underlying space; the three RGB components
    // come before the pattern name.
    return "/" + cs + " cs 0.9 0.1 0.1 /" + nm + " scn ";
}

std::string tiling(page_builder &b, double x, double y, double w, double h) {
    std::string s = "q " + tiling_colour(b);
    s += n(x) + " " + n(y) + " " + n(w) + " " + n(h) + (b.d.chance(30) ? " re f*" : " re f");
    if (b.d.chance(30)) {
        // The same kind of colour for a stroke.
        std::string stroke = tiling_colour(b);
        // Both forms returned by tiling_colour contain exactly one " cs " and one " scn ", so find
        // always succeeds here.
        stroke.replace(stroke.find(" cs "), 4, " CS ");
        stroke.replace(stroke.find(" scn "), 5, " SCN ");
        s += " " + stroke + "2 w " + n(x) + " " + n(y) + " m " + n(x + w) + " " + n(y) + " l S";
    }
    return s + " Q\n";
}

int function_object(page_builder &b) {
    // An exponential RGB function from yellowish to blue; every call adds a new object.
    return b.w.add_object("<< /FunctionType 2 /Domain [0 1] /C0 [1 0.9 0.2] /C1 [0.1 0.2 0.9] /N 1 >>");
}

// A shading dictionary of one of the types the rasteriser knows.
int shading_object(page_builder &b) {
    // Six cases: axial, radial, function-based, two free-form triangle meshes and a Coons patch.
    switch (b.d.in(0, 5)) {
    case 0:
        return b.w.add_object("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 600 800] /Function " + std::to_string(function_object(b)) +
                              " 0 R /Extend [true true] >>");
    case 1:
        return b.w.add_object("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [300 400 10 300 400 300] /Function " +
                              std::to_string(function_object(b)) + " 0 R /Background [0.5 0.5 0.5] >>");
    case 2:
        return b.w.add_object("<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 600 0 800] /Function " +
                              std::to_string(b.w.add_stream("/FunctionType 4 /Domain [0 600 0 800] /Range [0 1]", "{ add 1400 div }")) +
                              " 0 R >>");
    case 3: {
        // Free-form triangles: flag, x, y (16 bits each) and RGB (8 bits).
        std::string data;
        // Each vertex takes 8 bytes: one flag, two 16-bit coordinates and three colour bytes.
        auto vertex = [&](int x, int y, int r, int g, int bl) {
            data += static_cast<char>(0);
            data += static_cast<char>(x >> 8), data += static_cast<char>(x & 0xFF);
            data += static_cast<char>(y >> 8), data += static_cast<char>(y & 0xFF);
            data += static_cast<char>(r), data += static_cast<char>(g), data += static_cast<char>(bl);
        };
        // Every vertex has flag 0, so the six vertices make two separate triangles; Decode maps
        // 0..65535 to the page, e.g. x 30000 becomes about 280.16.
        vertex(1000, 1000, 255, 0, 0);
        vertex(30000, 2000, 0, 255, 0);
        vertex(15000, 40000, 0, 0, 255);
        vertex(40000, 50000, 255, 255, 0);
        vertex(60000, 10000, 0, 255, 255);
        vertex(50000, 60000, 255, 0, 255);
        return b.w.add_stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
                              "/Decode [0 612 0 792 0 1 0 1 0 1]",
                              data);
    }
    case 4: {
        // The same with a function of one parameter.
        std::string data;
        // Each vertex takes 6 bytes; the single t byte is decoded to 0..1 and then passed through
        // the function, e.g. 128 gives about 0.50.
        auto vertex = [&](int x, int y, int t) {
            data += static_cast<char>(0);
            data += static_cast<char>(x >> 8), data += static_cast<char>(x & 0xFF);
            data += static_cast<char>(y >> 8), data += static_cast<char>(y & 0xFF);
            data += static_cast<char>(t);
        };
        vertex(1000, 1000, 0);
        vertex(30000, 2000, 128);
        vertex(15000, 40000, 255);
        return b.w.add_stream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
                              "/Decode [0 612 0 792 0 1] /Function " + std::to_string(function_object(b)) + " 0 R",
                              data);
    }
    default: {
        // One Coons patch: flag, twelve points, four colours.
        std::string data(1, '\0');
        const int pts[24] = {100, 100, 100, 300, 100, 500, 100, 700, 300, 700, 500, 700, 700, 700,
                             700, 500, 700, 300, 700, 100, 500, 100, 300, 100};
        for (int p : pts) {
            // Scales 0..800 into 16 bits to match the Decode range, e.g. 100 gives 8191 and 800
            // gives 65535.
            const int v = p * 65535 / 800;
            data += static_cast<char>(v >> 8), data += static_cast<char>(v & 0xFF);
        }
        // Four corner colours of three bytes each follow the twelve points.
        const int cols[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
        for (int c : cols) data += static_cast<char>(c);
        return b.w.add_stream("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
                              "/Decode [0 800 0 800 0 1 0 1 0 1]",
                              data);
    }
    }
}

std::string shading(page_builder &b, double x, double y, double w, double h) {
    const int sh = shading_object(b);
    if (b.d.chance(50)) {
        const std::string nm = b.name("Sh");
        b.add(b.shadings, nm, sh);
        // Half the time the shading is painted directly with sh, limited by a clip to the
        // rectangle.
        return "q " + n(x) + " " + n(y) + " " + n(w) + " " + n(h) + " re W n /" + nm + " sh Q\n";
    }
    // A shading pattern; with a background, the clip's box is filled first,
    // and a thin one is a rule.
    const int pat = b.w.add_object("<< /PatternType 2 /Shading " + std::to_string(sh) + " 0 R >>");
    const std::string nm = b.name("P");
    b.add(b.patterns, nm, pat);
    // 40 percent of pattern fills are cut to a height of 1.2 points.
    const double hh = b.d.chance(40) ? 1.2 : h;
    return "q /Pattern cs /" + nm + " scn " + n(x) + " " + n(y) + " " + n(w) + " " + n(hh) + " re f Q\n";
}

std::string image(page_builder &b, double x, double y, double w, double h) {
    dice &d = b.d;
    // Images fill the unit square, so this matrix stretches each one to w by h at (x, y).
    auto place = [&](const std::string &draw) { return "q " + n(w) + " 0 0 " + n(h) + " " + n(x) + " " + n(y) + " cm " + draw + " Q\n"; };
    std::vector<int> px;
    switch (d.in(0, 8)) {
    case 0: {   // gray, raw
        std::string data;
        // 64 bytes, one gray byte for each pixel of the 8-by-8 image.
        for (int i = 0; i < 64; ++i) data += static_cast<char>(d.in(0, 255));
        const std::string nm = b.name("Im");
        b.add(b.xobjects, nm, b.w.add_stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8", data));
        return place("/" + nm + " Do");
    }
    case 1: {   // RGB, hex
        // 4 by 4 pixels with 3 components each give 48 values, written as hex.
        for (int i = 0; i < 4 * 4 * 3; ++i) px.push_back(d.in(0, 255));
        const std::string nm = b.name("Im");
        b.add(b.xobjects, nm,
              b.w.add_stream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                             hex_bytes(px)));
        return place("/" + nm + " Do");
    }
    case 2: {   // stencil mask
        const std::string nm = b.name("Im");
        // 16 one-bit pixels make 2 bytes per row, and 4 rows make 8 bytes; a stencil paints with
        // the current fill colour, so a colour is set before Do.
        b.add(b.xobjects, nm, b.w.add_stream("/Type /XObject /Subtype /Image /Width 16 /Height 4 /ImageMask true", std::string("\xf0\x0f\xaa\x55\x00\xff\x81\x7e", 8)));
        return place(colour(b, false) + "/" + nm + " Do");
    }
    case 3: {   // stencil mask painted with a pattern
        const std::string nm = b.name("Im");
        b.add(b.xobjects, nm, b.w.add_stream("/Type /XObject /Subtype /Image /Width 16 /Height 4 /ImageMask true", std::string("\xf0\x0f\xaa\x55\x00\xff\x81\x7e", 8)));
        return place(tiling_colour(b) + "/" + nm + " Do");
    }
    case 4: {   // image with a soft mask, and one with a stencil mask
        // 2 by 2 gray at 8 bits needs 4 bytes; the 8-by-2 mask needs 1 byte per row.
        const int smask = b.w.add_stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string("\x00\x80\xc0\xff", 4));
        const int mask = b.w.add_stream("/Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true", std::string("\xaa\x55", 2));
        const std::string a = b.name("Im"), c = b.name("Im");
        b.add(b.xobjects, a, b.w.add_stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask " + std::to_string(smask) + " 0 R", std::string("\x10\x20\x30\x40", 4)));
        b.add(b.xobjects, c, b.w.add_stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask " + std::to_string(mask) + " 0 R", std::string("\x10\x20\x30\x40", 4)));
        // Both images are drawn into the same rectangle.
        return place("/" + a + " Do") + place("/" + c + " Do");
    }
    case 5:   // inline gray, raw bytes
        // 4 by 2 gray pixels at 8 bits take 8 bytes, given raw after ID.
        return place("BI /W 4 /H 2 /CS /G /BPC 8 ID " + std::string("\x01\x7f\x80\xfe\x10\x20\x30\x40", 8) + " EI");
    case 6:   // inline RGB through a filter
        for (int i = 0; i < 2 * 2 * 3; ++i) px.push_back(d.in(0, 255));
        // 2 by 2 RGB is 12 values, which /F /AHx decodes from hex.
        return place("BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID " + hex_bytes(px) + " EI");
    case 7: {   // inline stencil masks: off the page, painted with a pattern, or unpainted
        std::string paint;
        switch (d.in(0, 3)) {
        case 0: paint = colour(b, false); break;
        // The 5000-point shift moves the mask far off the page.
        case 1: paint = "1 0 0 1 5000 5000 cm " + colour(b, false); break;
        case 2: paint = tiling_colour(b); break;
        default: {
            const std::string cs = b.name("CS");
            // A Separation named /None, whose tint 1 maps through the function to gray 0.
            const int fn = b.w.add_object("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
            b.colorspaces += "/" + cs + " [/Separation /None /DeviceGray " + std::to_string(fn) + " 0 R] ";
            paint = "/" + cs + " cs 1 scn ";
            break;
        }
        }
        // A 16-by-2 stencil takes 2 bytes per row, 4 in all; a label is drawn 12 points below the
        // image.
        return place(paint + "BI /IM true /W 16 /H 2 ID " + std::string("EI\x01\x02", 4) + " EI") + text_at(x, y - 12, 9, "mask");
    }
    default:   // inline image whose data hold the bytes E and I
        return place("BI /W 3 /H 2 /CS /G /BPC 8 ID EI 0 wEI EI") + text_at(x, y - 12, 9, "after");
    }
}

int type3_font(pdf_writer &w) {
    // Glyph a uses d0 (width only), while glyph b uses d1 with a bounding box and so sets no
    // colour of its own.
    const int a = w.add_stream("", "1000 0 d0 0 0 800 40 re f");
    const int bb = w.add_stream("", "900 0 0 0 900 900 d1 0 w 0 450 m 900 450 l S 100 100 700 700 re f");
    // Differences puts a at code 97 and b at 98, matching FirstChar, LastChar and the two widths;
    // the 0.001 matrix makes 1000 glyph units one text-space unit.
    return w.add_object("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                        "/CharProcs << /a " + std::to_string(a) + " 0 R /b " + std::to_string(bb) + " 0 R >> "
                        "/Encoding << /Type /Encoding /Differences [97 /a /b] >> /FirstChar 97 /LastChar 98 /Widths [1000 900] /Resources << >> >>");
}

std::string annotation(pdf_writer &w, dice &d, double x, double y) {
    const int ap = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 300 40] /Resources << >>",
                                "0 w 0 5.5 m 300 5.5 l S 0 35.5 m 300 35.5 l S 0.5 0 0 rg 0 20 300 0.8 re f");
    // The appearance box is 300 by 40, the same size as Rect; /F 4 is the Print flag and /F 2 the
    // Hidden flag.
    return "<< /Type /Annot /Subtype /Square /Rect [" + n(x) + " " + n(y) + " " + n(x + 300) + " " + n(y + 40) + "] /F " +
           std::string(d.chance(70) ? "4" : "2") + " /AP << /N " + std::to_string(ap) + " 0 R >> >>";
}

}  // namespace

std::string varied_pdf(unsigned seed, int pages) {
    pdf_writer w;
    dice d(seed);
    // The Helvetica and Type 3 font objects are made once and shared by all pages.
    const int helvetica = w.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int t3 = type3_font(w);
    for (int p = 0; p < pages; ++p) {
        pdf_page page;
        // Rolls 4 to 9 keep the 612 by 792 default, so six in ten pages are letter size.
        switch (d.in(0, 9)) {
        case 0: page.width = 595, page.height = 842; break;
        case 1: page.width = 792, page.height = 612; break;
        case 2: page.width = 300, page.height = 420; break;
        case 3: page.width = 2400, page.height = 1800; break;   // beyond the raster's cap
        default: break;
        }
        // Rotation is 90, 180 or 270 degrees.
        if (d.chance(12)) page.rotate = 90 * d.in(1, 3);
        page_builder b(w, d, helvetica);
        b.resources = "/Font << /F1 " + std::to_string(helvetica) + " 0 R /T3 " + std::to_string(t3) + " 0 R >> ";
        std::string extra;
        // Each edge of the CropBox is pulled in by up to 60 points.
        if (d.chance(10))
            extra += "/CropBox [" + n(d.real(0, 60)) + " " + n(d.real(0, 60)) + " " + n(page.width - d.real(0, 60)) + " " + n(page.height - d.real(0, 60)) + "] ";
        const double W = page.width, H = page.height;
        std::string c = paragraph(b, 40, H - 40);
        std::string annots;
        const int blocks = d.in(1, 3);
        for (int k = 0; k < blocks; ++k) {
            // Tables start in the left 40 percent of the page, with their top edge between 35
            // percent of the height and 80 points below the top.
            const double x = d.real(20, W * 0.4), top = d.real(H * 0.35, H - 80);
            std::string t = table(b, x, top);
            // Thirteen outcomes: 0 to 9 wrap the table, while 10 to 12 leave it as it is.
            switch (d.in(0, 12)) {
            case 0: t = "q " + n(x - 5) + " " + n(top - d.real(20, 120)) + " " + n(d.real(60, 400)) + " " + n(d.real(40, 200)) + " re W n\n" + t + "Q\n"; break;
            case 1: t = "q " + n(x) + " " + n(top) + " m " + n(x + 500) + " " + n(top) + " l " + n(x + 200) + " " + n(top - 300) + " l h W n\n" + t + "Q\n"; break;
            case 2: t = "q " + n(x) + " " + n(top) + " m " + n(x + 500) + " " + n(top) + " l " + n(x) + " " + n(top - 200) + " l h W* n\n" + t + "Q\n"; break;
            // The form sits at the origin with a page-sized box, so the table's page coordinates
            // apply unchanged.
            case 3: case 4: t = form(b, t, 0, 0, W, H); break;
            // The inner form becomes the outer form's content, moved by up to 10 points.
            case 5: t = form(b, form(b, t, 0, 0, W, H), d.real(-10, 10), d.real(-10, 10), W, H); break;
            case 6: t = soft_masked(b, t); break;
            case 7: t = "q " + n(d.real(0.5, 1.5)) + " 0 0 " + n(d.real(0.5, 1.5)) + " " + n(d.real(-30, 30)) + " " + n(d.real(-30, 30)) + " cm\n" + t + "Q\n"; break;
            // Render mode 7 adds the glyph outlines to the clip at ET; no q encloses this text, so
            // the clip stays for the rest of the page content.
            case 8: t = "BT 7 Tr /F1 60 Tf " + n(x) + " " + n(top - 60) + " Td (CLIPPED) Tj ET\n" + t + "q Q\n"; break;
            case 9: t = "q /GSb gs\n" + t + "Q\n", b.gstates += "/GSb << /BM /Multiply /ca 0.7 >> "; break;
            default: break;
            }
            c += t;
        }
        const int extras = d.in(0, 3);
        for (int k = 0; k < extras; ++k) {
            // Extras start in the lower-left 70 percent of the page, with a size of up to half the
            // width and 40 percent of the height.
            const double x = d.real(0, W * 0.7), y = d.real(0, H * 0.7), ew = d.real(10, W * 0.5), eh = d.real(10, H * 0.4);
            switch (d.in(0, 11)) {
            case 0: case 1: c += tiling(b, x, y, ew, eh); break;
            case 2: case 3: c += shading(b, x, y, ew, eh); break;
            case 4: case 5: case 6: c += image(b, x, y, ew, eh); break;
            // The string uses codes 97 and 98, the only two glyphs of the Type 3 font.
            case 7: c += "BT /T3 " + n(d.real(8, 40)) + " Tf " + n(x) + " " + n(y) + " Td (abba) Tj ET\n"; break;
            case 8: annots += annotation(w, d, x, y) + " "; break;
            case 9:   // a fine dash on long lines, and paths running off the page
                c += "q 1 w [0.01 0.01] 0 d " + n(x) + " " + n(y) + " m " + n(x + 3000) + " " + n(y) + " l S 0 w [0.2 0.3] 0 d -500 " + n(y + 20) +
                     " m " + n(W + 500) + " " + n(y + 20) + " l S Q\n";
                break;
            case 10:   // curves, even-odd fills and paths of several parts
                c += "q 0.5 w " + n(x) + " " + n(y) + " m " + n(x + 50) + " " + n(y + 8) + " " + n(x + 150) + " " + n(y + 8) + " " + n(x + 200) + " " + n(y) +
                     " c S " + n(x) + " " + n(y - 10) + " 200 1 re " + n(x) + " " + n(y - 20) + " 200 1 re f* " + n(x) + " " + n(y - 40) + " 1 " + n(eh) +
                     " re f Q\n";
                break;
            default: c += paragraph(b, x, y); break;
            }
        }
        // Annotations go in as direct dictionaries; only their appearance streams are separate
        // objects.
        if (!annots.empty()) extra += "/Annots [" + annots + "] ";
        page.content = c;
        // Called only after all content is built, so every resource the helpers added is included.
        page.extra_resources = b.finish();
        page.extra_entries = extra;
        w.add_page(page);
    }
    return w.bytes();
}

}  // namespace testsupport
