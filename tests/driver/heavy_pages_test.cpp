// Pages the rule pass once spent minutes on (a tile of a thousandth of a
// point filling the page, masks declared two billion pixels square, an
// inline image declared 100,000 pixels square, a thousand transparency
// groups, a thousand finely dashed strokes): the pass needs none of that
// work, so each ends well within the limit, silently, with the workbook of
// the plain page. So do pages whose table's rules are drawn only inside
// transparency groups of every kind, many times over or nested: their
// rules are the plain page's cells and borders. A page drawing one small
// form 100,000 times ends within a limit of its own.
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

// A form with a font of its own drawn 100,000 times, at one place or spread
// over 8 by 60 places: the library makes the form's font anew for every
// drawing, which once made the text layer take minutes. Generous: the page
// ends in seconds. The sheet has a row for each line of places and a column
// for each label and each figure.
TEST(HeavyFormPage, EndsSilentlyWithTheTextOfEveryPlace) {
    constexpr double form_limit_seconds = 90;
    struct layout {
        bool spread;
        int rows, columns;
    };
    for (const layout l : {layout{false, 1, 2}, layout{true, 60, 16}}) {
        temp_dir d;
        write_file(d.file("form.pdf"), repeated_form_pdf(100000, l.spread));
        const process_result r =
            run_process({QUORVINCONV, "--src=" + d.file("form.pdf"), "--dest=" + d.file("form.xls")}, form_limit_seconds);
        ASSERT_FALSE(r.timed_out) << "still running after " << form_limit_seconds << " s";
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out + r.err, "");
        const oracle_result book = read_workbook(d.file("form.xls"));
        ASSERT_TRUE(book.ok) << book.complaint;
        ASSERT_EQ(book.book["sheets"].size(), 1u);
        EXPECT_EQ(book.book["sheets"][0]["nrows"], l.rows) << (l.spread ? "spread" : "at one place");
        EXPECT_EQ(book.book["sheets"][0]["ncols"], l.columns) << (l.spread ? "spread" : "at one place");
    }
}

}  // namespace
