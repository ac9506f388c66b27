// Damaged documents: every run ends with a workbook or one of the engine's
// messages, in bounded time, never with a crash, an abort or a hang. A small
// fixed sample; tests/driver/robustness_corpus.sh runs the whole corpus.
// Hostile inputs: every one converts, with nothing on either stream.
#include "driver_fixtures.h"
#include "heavy_page_fixtures.h"
#include "hostile_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testsupport;

constexpr int variants_per_kind = 20;   // truncations and overwrites each

const std::vector<std::string> &corpus() {
    static const std::vector<std::string> c = damaged_variants(example_ruled_table_pdf(), variants_per_kind);
    return c;
}

const std::string cannot_read =
    "Error:\nThe program cannot read PDF document. It might be corrupted or does not comply with Adobe PDF format.\n";

void expect_workbook_or_message(const std::string &pdf) {
    temp_dir d;
    write_file(d.file("in.pdf"), pdf);
    const process_result r = run_process({QUORVINCONV, "--src=" + d.file("in.pdf"), "--dest=" + d.file("o.xls")}, 30);
    ASSERT_FALSE(r.timed_out) << "hung";
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal << "\n" << r.out << r.err;
    EXPECT_EQ(r.err, "");
    if (r.exit_code != 0) {
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(r.out, cannot_read);
        EXPECT_FALSE(std::filesystem::exists(d.file("o.xls")));
        return;
    }
    // A document left with no page converts to nothing, silently.
    if (!std::filesystem::exists(d.file("o.xls"))) return;
    const oracle_result book = read_workbook(d.file("o.xls"));
    EXPECT_TRUE(book.ok) << book.complaint;
}

class EngineRobustness : public testing::TestWithParam<int> {};

TEST_P(EngineRobustness, EndsWithWorkbookOrMessage) { expect_workbook_or_message(corpus().at(static_cast<size_t>(GetParam()))); }

INSTANTIATE_TEST_SUITE_P(Sample, EngineRobustness, testing::Range(0, 2 * variants_per_kind));

// Hostile inputs: each converts its page, silently, with exit 0. Each is
// built by its own test, never while the tests are listed.
class HostileInput : public testing::TestWithParam<std::string> {};

TEST_P(HostileInput, ConvertsSilently) {
    const hostile_input input = hostile_input_named(GetParam());
    temp_dir d;
    write_file(d.file("in.pdf"), input.pdf);
    std::vector<std::string> argv = {QUORVINCONV, "--src=" + d.file("in.pdf"), "--dest=" + d.file("o.xls")};
    if (!input.password.empty()) argv.push_back("--pswd=" + input.password);
    const process_result r = run_process(argv, 60);
    ASSERT_FALSE(r.timed_out) << "hung";
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const oracle_result book = read_workbook(d.file("o.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    std::string text;
    for (const auto &cell : book.book["sheets"][0]["cells"])
        if (cell["type"] == "text") text += cell["value"].get<std::string>() + " ";
    EXPECT_NE(text.find("HOSTILE " + input.name), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInput, testing::ValuesIn(hostile_input_names()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// Pages with heavy non-text content (tiny tiles, giant masks and images, a
// thousand transparency groups, a thousand finely dashed strokes), damaged
// the same ways: the rule pass must not spend minutes on what is left of
// them either.
constexpr int heavy_variants_per_kind = 4;

const std::vector<std::string> &heavy_corpus() {
    static const std::vector<std::string> c = [] {
        std::vector<std::string> all;
        for (const heavy_page &p : hostile_heavy_pages())
            for (std::string &v : damaged_variants(p.pdf, heavy_variants_per_kind)) all.push_back(std::move(v));
        return all;
    }();
    return c;
}

class HeavyPageRobustness : public testing::TestWithParam<int> {};

TEST_P(HeavyPageRobustness, EndsWithWorkbookOrMessage) {
    expect_workbook_or_message(heavy_corpus().at(static_cast<size_t>(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Sample, HeavyPageRobustness, testing::Range(0, static_cast<int>(heavy_corpus().size())));

}  // namespace
