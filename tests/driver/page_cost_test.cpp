// Pages that cost far more than their text: a shared JPEG 2000 scan on every
// page, an inline image declaring 10 billion pixels, 64 MiB of junk after the
// text, and declared-huge inline images beside JPEG 2000 images reached in
// every way a page can reach one. No pass decodes an image or formats a
// diagnostic it drops, so each converts with all its text in a small
// multiple of what pdftotext takes (or, where pdftotext itself is slow, in
// a fraction of a second). The bounds are generous against a busy machine;
// bench/page_cost_bench.sh gives the figures.
#include "page_cost_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

namespace testsupport {
void PrintTo(const page_cost_document &d, std::ostream *os) { *os << d.name; }
}  // namespace testsupport

namespace {

using namespace testsupport;

struct time_bound {
    const char *document;
    // pdftotext's options when the bound is a multiple of its time; none
    // (nullptr) for a bound in seconds alone.
    const char *reference_options;
    double times_reference;
    double seconds;
};

// The figures the engine keeps: about 5 x pdftotext for the scans, 0.1 s for
// the declared-huge image, about 3 x pdftotext -q for the junk; before, they
// took 100 times as long and more.
const time_bound bounds[] = {
    {"jpx-pages", "", 10, 1},
    {"inline-declared-huge", nullptr, 0, 2},
    {"junk-content", "-q", 3, 1},
    {"jpx-beside-inline", nullptr, 0, 3},
};

double seconds_of(const std::vector<std::string> &argv, double limit, process_result &result) {
    const auto start = std::chrono::steady_clock::now();
    result = run_process(argv, limit);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class CostlyPages : public testing::TestWithParam<page_cost_document> {};

TEST_P(CostlyPages, ConvertWithinTheirBoundWithAllTheirText) {
    const page_cost_document &doc = GetParam();
    const time_bound *bound = nullptr;
    for (const time_bound &b : bounds)
        if (doc.name == b.document) bound = &b;
    ASSERT_NE(bound, nullptr) << "no bound for " << doc.name;
    temp_dir d;
    write_file(d.file("in.pdf"), doc.pdf);

    double limit = bound->seconds;
    if (bound->reference_options) {
        std::vector<std::string> argv = {"pdftotext"};
        if (*bound->reference_options) argv.push_back(bound->reference_options);
        argv.insert(argv.end(), {d.file("in.pdf"), d.file("out.txt")});
        process_result reference;
        const double t = seconds_of(argv, 120, reference);
        ASSERT_EQ(reference.exit_code, 0) << "pdftotext: " << reference.err;
        limit += bound->times_reference * t;
    }
    process_result r;
    const double t = seconds_of({QUORVINCONV, "--src=" + d.file("in.pdf"), "--dest=" + d.file("out.xls")}, 120, r);
    EXPECT_LE(t, limit) << doc.name << " took " << t << " s";
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");

    const oracle_result book = read_workbook(d.file("out.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    ASSERT_EQ(book.book["sheets"].size(), doc.texts.size());
    for (std::size_t page = 0; page < doc.texts.size(); ++page) {
        std::string text;
        for (const auto &cell : book.book["sheets"][page]["cells"])
            if (cell["type"] == "text") text += cell["value"].get<std::string>() + " ";
        EXPECT_NE(text.find(doc.texts[page]), std::string::npos) << "page " << page + 1 << " holds: " << text;
    }
}

std::string test_name(const testing::TestParamInfo<page_cost_document> &info) {
    std::string name;
    for (char c : info.param.name) name += c == '-' ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, CostlyPages, testing::ValuesIn(page_cost_documents()), test_name);

}  // namespace
