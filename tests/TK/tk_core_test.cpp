/*
 * Checks the engine's core pieces in one process: tk_exception and tk_mail_assertion field values,
 * tk_singleton registration and the assertion each misuse raises, tk_trace_secret masking, and the
 * tracer's log file. Singleton tests require that no probe, error_handler or tracer outlives its
 * test, so every such object is scoped to one test body. Expected assertion texts are built with
 * tk_make_assertion_text rather than spelled out, so only the file tag and line number are fixed
 * here.
 */
#include "error_handler.h"
#include "run_process.h"
#include "tk_exception.h"
#include "tk_singleton.h"
#include "tk_trace.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// An empty message is replaced at construction, so what() and message agree on the substitute
// text.
TEST(TkException, EmptyMessageReadsUnknownException) {
    const tk_exception e("", 1);
    EXPECT_EQ(e.message, "Unknown exception");
    EXPECT_STREQ(e.what(), "Unknown exception");
}

// code is set after construction and must survive the copy; the two-argument constructor leaves
// code at 0. Calling what() through a std::exception reference proves the override returns the
// message.
TEST(TkException, CopyKeepsAllFieldsAndWhatIsTheMessage) {
    tk_exception e("Invalid page range", 1);
    e.code = 5;
    const tk_exception copy = e;
    EXPECT_EQ(copy.message, "Invalid page range");
    EXPECT_EQ(copy.code, 5);
    EXPECT_EQ(copy.level, 1);
    EXPECT_EQ(tk_exception("x", 0).code, 0);
    const std::exception &base = copy;
    EXPECT_STREQ(base.what(), "Invalid page range");
}

// level is always 2 and code 0 for an assertion, whatever file and line it names.
TEST(TkMailAssertion, MessageIsHexOfFileBackslashLine) {
    const tk_mail_assertion a("ab", 7);
    EXPECT_EQ(a.message, "Internal error: \ncode=61625c37");
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.code, 0);
    // Lower-case digits, two per character, the line in decimal.
    EXPECT_EQ(tk_mail_assertion("Z_", 140).message, "Internal error: \ncode=5a5f5c313430");
}

// Deriving from tk_singleton<probe> registers the object for its lifetime; value lets the test
// check that instance() returns this very object.
struct probe : tk_singleton<probe> {
    int value = 0;
};

// Builds the text an assertion carries for a file tag and line, so the tests compare against the
// library's own formatting.
std::string assertion(const char *file, int line) { return tk_make_assertion_text(file, line); }

TEST(TkSingleton, InstanceWhileNoneLivesRaisesLine59) {
    ASSERT_FALSE(probe::exists());
    try {
        probe::instance();
        FAIL() << "no assertion";
    } catch (const tk_mail_assertion &a) {
        EXPECT_EQ(a.message, assertion("tk_singl", 59));
    }
    EXPECT_EQ(probe::instance_or_null(), nullptr);
}

// Leaving the inner scope destroys p, which must deregister it, so exists() turns false again.
TEST(TkSingleton, RegistersForItsLifetime) {
    {
        probe p;
        p.value = 3;
        EXPECT_TRUE(probe::exists());
        EXPECT_EQ(&probe::instance(), &p);
        EXPECT_EQ(probe::instance().value, 3);
    }
    EXPECT_FALSE(probe::exists());
}

TEST(TkSingleton, SecondErrorHandlerRaisesLine35AndFirstStays) {
    error_handler first;
    try {
        error_handler second;
        FAIL() << "no assertion";
    } catch (const tk_mail_assertion &a) {
        EXPECT_EQ(a.message, assertion("tk_singl", 35));
    }
    EXPECT_EQ(&error_handler::instance(), &first);
}

TEST(TkSingleton, TracerAccessorWithNoneRaisesLine66) {
    ASSERT_FALSE(tk_tracer::exists());
    try {
        tk_tracer::current();
        FAIL() << "no assertion";
    } catch (const tk_mail_assertion &a) {
        EXPECT_EQ(a.message, assertion("tk_singl", 66));
    }
}

// Masks of a 7-character and a long secret are equal, so the length is not leaked; the check for
// '7' rules out a printed length.
TEST(TkTrace, SecretIsMaskedWithoutItsLength) {
    EXPECT_EQ(tk_trace_secret("hunter2"), tk_trace_secret("a much longer pass phrase"));
    EXPECT_EQ(tk_trace_secret("hunter2").find("hunter2"), std::string::npos);
    EXPECT_EQ(tk_trace_secret("hunter2").find('7'), std::string::npos);
}

// dir is declared before log so it is constructed first when log's initializer calls dir.file.
class TkTracer : public ::testing::Test {
protected:
    testsupport::temp_dir dir;
    std::string log = dir.file("trace.log");
};

// Threshold 2: the first trace call empties the old log even though its level 1 is below the
// threshold; levels 2 and 3 then append with no separator, giving "at two;3;".
TEST_F(TkTracer, EmptiesTheLogOnceThenAppendsFromThreshold) {
    testsupport::write_file(log, "old run\n");
    tk_tracer tracer(log, 2, false, false);
    tk_trace(1, "below %d", 2);  // empties the log even though it is not written
    EXPECT_EQ(testsupport::read_file(log), "");
    tk_trace(2, "at %s;", "two");
    tk_trace(3, "%d;", 3);
    EXPECT_EQ(testsupport::read_file(log), "at two;3;");
}

// With both flags true and threshold 0, one entry reads "HH:MM:SS entry" ended by CR LF.
TEST_F(TkTracer, LineEndsAndTimeStamp) {
    tk_tracer tracer(log, 0, true, true);
    tk_trace(1, "entry");
    const std::string text = testsupport::read_file(log);
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9] entry\r\n"))) << text;
}

// With enabled cleared before any trace call, the old content stays, so constructing the tracer
// alone does not empty the log.
TEST_F(TkTracer, DisabledWritesNothingAndKeepsTheLog) {
    testsupport::write_file(log, "kept");
    tk_tracer tracer(log, 0, false, false);
    tracer.enabled = false;
    tk_trace(3, "entry");
    EXPECT_EQ(testsupport::read_file(log), "kept");
}

// The log's folder does not exist; tracing must neither throw nor crash.
TEST_F(TkTracer, UnwritableLogIsIgnored) {
    tk_tracer tracer(dir.file("missing/trace.log"), 0, false, false);
    tk_trace(3, "entry");  // must not fail
    SUCCEED();
}

}  // namespace
