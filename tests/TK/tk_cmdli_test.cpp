/*
 * Tests tk_cmdli, which walks the arguments after the program name against a table of option ids
 * and prefixes. The helper walk drives the cursor with has_more, get_id, get_value and next, then
 * copies out the free arguments. A matched argument yields the option's id and the text after its
 * prefix; an unmatched one yields id -1 and its whole text and is kept as a free argument, up to
 * twenty. Reading past the end, and a twenty-first free argument, raise tk_mail_assertion.
 */
#include "tk_cmdli.h"

#include "tk_exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each entry pairs an id with the prefix an argument must start with; the last entry has id -1 and
// an empty prefix.
const tk_cmdli::option table[] = {
    {0, "--dest="}, {1, "--src="}, {2, "--pswd="}, {3, "--no_graph"}, {4, "--pages="}, {5, "--help"}, {-1, ""},
};

struct seen {
    int id;
    std::string value;
};

struct walked {
    std::vector<seen> args;
    std::vector<std::string> free_args;
};

// Prepends a program name, since argument counting starts after it, as NoArguments shows with argc
// 1.
walked walk(std::vector<const char *> argv) {
    argv.insert(argv.begin(), "prog");
    tk_cmdli cl(static_cast<int>(argv.size()), argv.data(), table);
    walked out;
    while (cl.has_more()) {
        out.args.push_back({cl.get_id(), cl.get_value()});
        cl.next();
    }
    for (int i = 0; i < cl.free_count; ++i) out.free_args.push_back(cl.free_args[i]);
    return out;
}

TEST(Cmdli, MatchesPrefixesInTableOrder) {
    // "--no_graphs" matches the "--no_graph" prefix and leaves value "s"; "--dest=" with nothing
    // after it gives an empty value.
    const auto got = walk({"--src=a.pdf", "--dest=", "--no_graphs", "--pswd=--src=x", "--pages=1-3"}).args;
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].id, 1);
    EXPECT_EQ(got[0].value, "a.pdf");
    EXPECT_EQ(got[1].id, 0);
    EXPECT_EQ(got[1].value, "");
    EXPECT_EQ(got[2].id, 3);  // the first matching prefix wins
    EXPECT_EQ(got[2].value, "s");
    EXPECT_EQ(got[3].id, 2);
    EXPECT_EQ(got[3].value, "--src=x");
    EXPECT_EQ(got[4].id, 4);
    EXPECT_EQ(got[4].value, "1-3");
}

TEST(Cmdli, UnmatchedArgumentsAreFree) {
    const walked w = walk({"report.pdf", "--SRC=x", "-src=y", "--dest=z"});
    const auto &got = w.args;
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].id, -1);
    EXPECT_EQ(got[0].value, "report.pdf");  // the whole argument
    EXPECT_EQ(got[1].value, "--SRC=x");     // matching is case-sensitive
    EXPECT_EQ(w.free_args, (std::vector<std::string>{"report.pdf", "--SRC=x", "-src=y"}));
}

TEST(Cmdli, NoArguments) {
    const char *argv[] = {"prog"};
    tk_cmdli cl(1, argv, table);
    EXPECT_FALSE(cl.has_more());
    EXPECT_EQ(cl.free_count, 0);
}

std::string raised_by(void (*f)(tk_cmdli &)) {
    const char *argv[] = {"prog"};
    // The store of arguments holds only the program name, so each cursor call in the lambdas reads
    // past the end.
    tk_cmdli cl(1, argv, table);
    try {
        f(cl);
    } catch (const tk_mail_assertion &a) {
        return a.message;
    }
    return "nothing raised";
}

TEST(Cmdli, ReadingPastTheEndRaises) {
    EXPECT_EQ(raised_by([](tk_cmdli &c) { c.get_id(); }), tk_make_assertion_text("tk_cmdli.h", 140));
    EXPECT_EQ(raised_by([](tk_cmdli &c) { c.get_value(); }), tk_make_assertion_text("tk_cmdli.h", 147));
    EXPECT_EQ(raised_by([](tk_cmdli &c) { c.next(); }), tk_make_assertion_text("tk_cmdli.cpp", 60));
}

// argc 21 covers the program name plus twenty words, which all fit; argc 22 adds a twenty-first
// free word, which raises while free_count stays at 20.
TEST(Cmdli, TwentyFreeArgumentsFitTheTwentyFirstRaises) {
    std::vector<std::string> words;
    for (int i = 0; i < 21; ++i) words.push_back("free" + std::to_string(i));
    std::vector<const char *> argv = {"prog"};
    for (const auto &w : words) argv.push_back(w.c_str());

    tk_cmdli twenty(21, argv.data(), table);
    while (twenty.has_more()) twenty.next();
    EXPECT_EQ(twenty.free_count, 20);
    EXPECT_STREQ(twenty.free_args[19], "free19");

    tk_cmdli more(22, argv.data(), table);
    std::string message;
    try {
        while (more.has_more()) more.next();
    } catch (const tk_mail_assertion &a) {
        message = a.message;
    }
    EXPECT_EQ(message, tk_make_assertion_text("tk_cmdli.h", 52));
    EXPECT_EQ(more.free_count, 20);
}

}  // namespace
