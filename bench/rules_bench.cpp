// How long the rule pass of one page takes, raster rendering and table
// recognition together, when a page draws thousands of thin rules (charts,
// hatched drawings), and table recognition alone on synthetic rules.
#include "pdf_raster_device.h"
#include "pdf_ulin.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A one-page Letter PDF with the content in pixel units (150 dpi).
std::string page_pdf(const std::string &content) {
    // The 0.48 scale makes one content unit 72/150 of a point, so the 612 x 792 pt page is 1275 x
    // 1650 units, the pixel grid of a 150-dpi raster.
    const std::string body = "0.48 0 0 0.48 0 0 cm\n" + content;
    // Objects get numbers 1 to 4 in this order, which the references 2 0 R, 3 0 R, 4 0 R and the
    // trailer's /Root 1 0 R rely on.
    std::vector<std::string> objs = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        // Each xref entry must be exactly 20 bytes: a ten-digit offset, space, five-digit
        // generation, space, n, space, newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string num(double v) { return std::to_string(v); }

// 2,500 horizontal and 2,500 vertical hairlines, one colour, over the page.
std::string hatch_content() {
    std::string c = "0 w\n";
    for (int i = 0; i < 2500; ++i) {
        // Horizontal rules are 0.64 units apart and vertical ones 0.49, both under a pixel; the
        // last ones fall at y = 20.5 + 2499 x 0.64 = 1619.86 and x = 1245.01.
        const double y = 20.5 + i * 0.64;
        c += "20 " + num(y) + " m 1250 " + num(y) + " l S\n";
        const double x = 20.5 + i * 0.49;
        c += num(x) + " 20 m " + num(x) + " 1630 l S\n";
    }
    return c;
}

// 5,000 bars and ticks of a chart in a dozen colours, as thin filled boxes.
std::string chart_content() {
    std::mt19937 rng(7);
    std::string c;
    for (int i = 0; i < 5000; ++i) {
        const int colour = static_cast<int>(rng() % 12);
        // Colour k fills with red k/12, green (11 - k)/12 and blue 0.3; k = 3 gives 0.25,
        // 0.666667, 0.3.
        c += num(colour / 12.0) + " " + num((11 - colour) / 12.0) + " 0.3 rg ";
        // Odd i draws a horizontal bar 15..94 units long and 2 high, even i a vertical one.
        const double x = 20.25 + rng() % 1200, y = 20.25 + rng() % 1550;
        if (i % 2)
            c += num(x) + " " + num(y) + " " + num(15 + rng() % 80) + " 2 re f\n";
        else
            c += num(x) + " " + num(y) + " 2 " + num(15 + rng() % 80) + " re f\n";
    }
    return c;
}

// A page of ruled tables: 42 tables of 6 x 5 cells, about 5,000 rules in
// all (each grid line drawn in pieces).
std::string tables_content() {
    std::string c = "0 w\n";
    int rules = 0;
    // Each table draws 7 x 12 + 6 x 6 = 120 rules; after 41 tables the count is 4920, still under
    // 5000, so a 42nd table is drawn and the loop ends at 5040 rules.
    for (int t = 0; t < 44 && rules < 5000; ++t) {
        // Four tables per band, 300 units apart, with bands 145 apart; each table is 270 wide and
        // 132 high, so no two touch.
        const double x0 = 30 + (t % 4) * 300, y0 = 40 + (t / 4) * 145;
        for (int r = 0; r <= 6; ++r)
            for (int piece = 0; piece < 12; ++piece, ++rules) {
                const double y = y0 + r * 22 + 0.5;
                c += num(x0 + piece * 22.5) + " " + num(y) + " m " + num(x0 + piece * 22.5 + 22.5) + " " + num(y) + " l S\n";
            }
        for (int col = 0; col <= 5; ++col)
            for (int piece = 0; piece < 6; ++piece, ++rules) {
                const double x = x0 + col * 54 + 0.5;
                c += num(x) + " " + num(y0 + piece * 22) + " m " + num(x) + " " + num(y0 + piece * 22 + 22) + " l S\n";
            }
    }
    return c;
}

void rule_pass(benchmark::State &state, const std::string &content) {
    // Poppler needs globalParams before a PDFDoc is made; it is created once and kept for later
    // benchmarks.
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const std::string pdf = page_pdf(content);
    // pdf is declared before doc, so the bytes doc reads stay alive as long as doc.
    PDFDoc doc(new MemStream(pdf.data(), 0, static_cast<Goffset>(pdf.size()), Object(objNull)));
    // The store's constructor fails while another store lives, so each benchmark makes a local one
    // that is gone when rule_pass returns.
    pdf_uline_processor store(1);
    pdf_raster_device raster;
    raster.startDoc(&doc);
    std::size_t captured = 0, tables = 0, kept = 0;
    for (auto _ : state) {
        raster.render_page(doc, 1);
        // Counted before tableBuilding, which removes the rules that became table borders.
        captured = store.lines().size();
        store.tableBuilding();
        tables = store.table_count();
        kept = 0;
        // table_count includes dropped slots; kept counts only tables whose id is still non-zero.
        for (const auto &t : store.tables()) kept += t.id != 0;
        // Emptying the store keeps rules from piling up across iterations, so each render starts
        // from none.
        store.flush();
    }
    state.counters["rules"] = static_cast<double>(captured);
    state.counters["tables"] = static_cast<double>(tables);
    state.counters["kept"] = static_cast<double>(kept);
}

void BM_rule_pass_hatched(benchmark::State &state) { rule_pass(state, hatch_content()); }
void BM_rule_pass_chart(benchmark::State &state) { rule_pass(state, chart_content()); }
void BM_rule_pass_tables(benchmark::State &state) { rule_pass(state, tables_content()); }

// Table recognition alone on n random thin rules in three colours.
void BM_table_building(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    pdf_uline_processor store(1);
    std::mt19937 rng(3);
    std::vector<std::vector<double>> rules;
    for (int i = 0; i < n; ++i) {
        // a spans 0..1274 and b 0..1649, the page's pixel extent; lengths run 15..214, odd i
        // horizontal and even i vertical.
        const double a = rng() % 1275, b = rng() % 1650, len = 15 + rng() % 200;
        rules.push_back(i % 2 ? std::vector<double>{a, a + len, b, b} : std::vector<double>{a, a, b, b + len});
    }
    for (auto _ : state) {
        // Filing the rules and flushing are untimed; only tableBuilding is measured.
        state.PauseTiming();
        for (std::size_t i = 0; i < rules.size(); ++i)
            store.set_line(rules[i][0], rules[i][1], rules[i][2], rules[i][3], static_cast<unsigned char>(i % 3), 0, 0);
        state.ResumeTiming();
        store.tableBuilding();
        benchmark::DoNotOptimize(store.table_count());
        state.PauseTiming();
        store.flush();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_rule_pass_hatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rule_pass_chart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rule_pass_tables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_table_building)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
