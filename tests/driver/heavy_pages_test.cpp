// Pages the rule pass once spent minutes on (a tile of a thousandth of a
// point filling the page, masks declared two billion pixels square, an
// inline image declared 100,000 pixels square, a thousand transparency
// groups, a thousand finely dashed strokes): the pass needs none of that
// work, so each ends well within the limit, silently, with the workbook of
// the plain page. So do pages whose table's rules are drawn only inside
// transparency groups of every kind, many times over or nested: their
// rules are the plain page's cells and borders.
#include "heavy_page_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <ostream>

namespace testsupport {
void PrintTo(const heavy_page &page, std::ostream *os) { *os << page.name; }
}  // namespace testsupport

namespace {

using namespace testsupport;

// Generous: these pages end in a fraction of a second; before, the quickest
// took several seconds and the others up to many minutes.
constexpr double limit_seconds = 15;

class HeavyPages : public testing::TestWithParam<heavy_page> {};

process_result convert(const std::string &src, const std::string &dest, const std::vector<std::string> &options = {}) {
    std::vector<std::string> argv = {QUORVINCONV, "--src=" + src, "--dest=" + dest};
    argv.insert(argv.end(), options.begin(), options.end());
    return run_process(argv, limit_seconds);
}

TEST_P(HeavyPages, EndSilentlyWithTheWorkbookOfTheirTwin) {
    temp_dir d;
    write_file(d.file("heavy.pdf"), GetParam().pdf);
    write_file(d.file("twin.pdf"), GetParam().twin);
    for (const std::vector<std::string> &options : {std::vector<std::string>{}, std::vector<std::string>{"--no_graph"}}) {
        const process_result heavy = convert(d.file("heavy.pdf"), d.file("heavy.xls"), options);
        ASSERT_FALSE(heavy.timed_out) << "still running after " << limit_seconds << " s";
        EXPECT_EQ(heavy.exit_code, 0);
        EXPECT_EQ(heavy.out, "");
        EXPECT_EQ(heavy.err, "");
        const process_result twin = convert(d.file("twin.pdf"), d.file("twin.xls"), options);
        ASSERT_EQ(twin.exit_code, 0) << twin.out << twin.err;
        const oracle_result book = read_workbook(d.file("heavy.xls"));
        ASSERT_TRUE(book.ok) << book.complaint;
        EXPECT_EQ(read_file(d.file("heavy.xls")), read_file(d.file("twin.xls")));
    }
}

std::string test_name(const testing::TestParamInfo<heavy_page> &info) {
    std::string name;
    for (char c : info.param.name) name += c == '-' ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Hostile, HeavyPages, testing::ValuesIn(hostile_heavy_pages()), test_name);
INSTANTIATE_TEST_SUITE_P(TransparencyGroups, HeavyPages, testing::ValuesIn(transparency_group_pages()), test_name);

}  // namespace
