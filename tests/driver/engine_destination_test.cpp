// What a run leaves at its destination: a run ended by a signal or stopped
// by a file-size limit leaves an existing workbook as it was and no
// temporary file beside it; a replaced workbook keeps its mode and owner; a
// destination that is the source file itself is refused before any work.
#include "driver_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// Not a workbook, so reading it back unchanged shows the run never replaced the destination.
const std::string previous = "previous workbook";
// The engine's refusals on stdout, compared whole, newlines included.
const std::string cannot_write = "Error:\nCannot write the destination file.\n";
const std::string dest_is_source = "Error:\nDestination file cannot be the source file.\n";

// Bare names of the folder's direct entries; comparing two such sets shows whether a run left or
// removed any file, such as a temporary one beside the destination.
std::set<std::string> entries(const std::string &folder) {
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Runs the engine under prlimit with `limits` (no core files either way),
// every signal at its default action whatever the test runner ignores.
process_result run_limited(const std::vector<std::string> &limits, const std::vector<std::string> &engine_args,
                           const std::vector<std::string> &environment = {}) {
    // The order is env's own: its option, then NAME=VALUE assignments, then the command, here
    // prlimit with its limits and the engine after `--`.
    std::vector<std::string> argv = {"/usr/bin/env", "--default-signal"};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.insert(argv.end(), {"/usr/bin/prlimit", "--core=0"});
    argv.insert(argv.end(), limits.begin(), limits.end());
    argv.insert(argv.end(), {"--", QUORVINCONV});
    argv.insert(argv.end(), engine_args.begin(), engine_args.end());
    return run_process(argv, 60);
}

struct interruption {
    const char *name;
    int signal;
};

std::ostream &operator<<(std::ostream &os, const interruption &i) { return os << i.name; }

class EngineInterrupted : public testing::TestWithParam<interruption> {};

// The signal comes from another process while the finished temporary file
// waits to be synced and renamed.
TEST_P(EngineInterrupted, LeavesTheDestinationAndNoTemporaryFile) {
    // Separate folders, so the destination folder holds only o.xls and the final listing catches
    // any temporary file left there.
    temp_dir source, d;
    write_file(source.file("in.pdf"), numbered_pages_pdf(3));
    write_file(d.file("o.xls"), previous);
    // Any ASAN_OPTIONS the runner set are kept, with the link-order option appended after a colon;
    // with none set, that option stands alone.
    const char *asan = std::getenv("ASAN_OPTIONS");
    // With no limits, only --core=0 applies, so signals whose default action dumps core, such as
    // SIGQUIT, still end the run without a core file.
    const process_result r =
        run_limited({}, {"--src=" + source.file("in.pdf"), "--dest=" + d.file("o.xls")},
                    {"LD_PRELOAD=" SIGNAL_AT_FSYNC, "QTEST_SIGNAL_AT_FSYNC=" + std::to_string(GetParam().signal),
                     // The sanitizers' runtime wants to be loaded first.
                     std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"});
    ASSERT_FALSE(r.timed_out);
    // If the engine exits normally instead, its exit code and output are printed to show what it
    // did.
    EXPECT_EQ(r.signal, GetParam().signal) << "exit " << r.exit_code << "\n" << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(read_file(d.file("o.xls")), previous);
    // Exactly one entry: the temporary file from the interrupted write must be gone too.
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"o.xls"});
}

// All twelve signals end a process by default. Each name becomes the test suffix, as in
// Signals/EngineInterrupted.LeavesTheDestinationAndNoTemporaryFile/Terminate.
INSTANTIATE_TEST_SUITE_P(Signals, EngineInterrupted,
                         testing::Values(interruption{"Terminate", SIGTERM}, interruption{"Interrupt", SIGINT},
                                         interruption{"HangUp", SIGHUP}, interruption{"Quit", SIGQUIT},
                                         interruption{"BrokenPipe", SIGPIPE}, interruption{"Alarm", SIGALRM},
                                         interruption{"User1", SIGUSR1}, interruption{"User2", SIGUSR2},
                                         interruption{"CpuTimeSignal", SIGXCPU}, interruption{"FileSizeSignal", SIGXFSZ},
                                         interruption{"VirtualAlarm", SIGVTALRM}, interruption{"ProfilingAlarm", SIGPROF}),
                         [](const testing::TestParamInfo<interruption> &info) { return std::string(info.param.name); });

// Without the sender, the same run replaces the workbook: the tests above
// stop a run that would have succeeded.
TEST(EngineInterrupted, WithoutASignalTheRunSucceeds) {
    temp_dir source, d;
    write_file(source.file("in.pdf"), numbered_pages_pdf(3));
    write_file(d.file("o.xls"), previous);
    // Same preload, but with no QTEST_SIGNAL_AT_FSYNC there is no signal number to send.
    const process_result r = run_limited({}, {"--src=" + source.file("in.pdf"), "--dest=" + d.file("o.xls")},
                                         {"LD_PRELOAD=" SIGNAL_AT_FSYNC, "ASAN_OPTIONS=verify_asan_link_order=0"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    // The old text has been replaced by a workbook the oracle can read.
    EXPECT_TRUE(read_workbook(d.file("o.xls")).ok);
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"o.xls"});
}

TEST(EngineFileSizeLimit, IsAWriteFailureAndLeavesNoTemporaryFile) {
    temp_dir source, d;
    write_file(source.file("in.pdf"), bench_pdf(3, false));   // a workbook of over 20,000 bytes
    write_file(d.file("o.xls"), previous);
    // prlimit's --fsize=20000 caps any file the engine writes below the workbook's size. Because
    // env put SIGXFSZ back at its default action, exit 255 with the write-failure message shows
    // the engine handled the failed write rather than dying of it.
    const process_result r =
        run_limited({"--fsize=20000"}, {"--src=" + source.file("in.pdf"), "--dest=" + d.file("o.xls")});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, cannot_write);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(d.file("o.xls")), previous);
    EXPECT_EQ(entries(d.path()), std::set<std::string>{"o.xls"});
}

TEST(EngineReplacedDestination, KeepsItsModeAndOwner) {
    // Only root can give the file another owner; as any other user, only the mode is compared.
    const bool root = geteuid() == 0;
    for (const mode_t mode : {mode_t(0600), mode_t(0664)}) {
        temp_dir source, d;
        write_file(source.file("in.pdf"), numbered_pages_pdf(2));
        const std::string dest = d.file("o.xls");
        write_file(dest, previous);
        ASSERT_EQ(chmod(dest.c_str(), mode), 0);
        if (root) {
            // The same number serves as uid and gid, an owner other than root that the replaced
            // file must keep.
            ASSERT_EQ(chown(dest.c_str(), 65534, 65534), 0);
        }
        const process_result r = run_process({QUORVINCONV, "--src=" + source.file("in.pdf"), "--dest=" + dest}, 60);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        struct stat st {};
        ASSERT_EQ(stat(dest.c_str(), &st), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        EXPECT_TRUE(read_workbook(dest).ok);
    }
}

struct same_file_case {
    const char *name;
    std::vector<std::string> args;   // {D}: the case's folder, holding report.pdf
    // Optional setup run on the folder before the engine, for links and subfolders.
    std::function<void(const std::string &folder)> prepare = nullptr;
    // Only DefaultDestination writes and checks a file of another name.
    const char *source_name = "report.pdf";
};

std::ostream &operator<<(std::ostream &os, const same_file_case &c) { return os << c.name; }

class EngineSameFile : public testing::TestWithParam<same_file_case> {};

TEST_P(EngineSameFile, IsRefusedAndTheSourceStays) {
    const same_file_case &c = GetParam();
    temp_dir d;
    const std::string pdf = numbered_pages_pdf(2);
    write_file(d.file(c.source_name), pdf);
    if (c.prepare) c.prepare(d.path());
    std::vector<std::string> argv = {QUORVINCONV};
    for (std::string a : c.args) {
        // Every {D} in an argument becomes the folder's path; the loop replaces one at a time
        // until none is left.
        for (size_t at; (at = a.find("{D}")) != std::string::npos;) a.replace(at, 3, d.path());
        argv.push_back(a);
    }
    // Taken after prepare, so links it made are expected to stay and only a change by the engine
    // counts.
    const std::set<std::string> before = entries(d.path());
    // The engine runs inside the folder, so the relative --dest=report.pdf names the source.
    const process_result r = run_process(argv, 60, d.path());
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, dest_is_source);
    EXPECT_EQ(r.err, "");
    // The refusal comes before any work: the source bytes stay as written, and no entry appears or
    // vanishes.
    EXPECT_EQ(read_file(d.file(c.source_name)), pdf);
    EXPECT_EQ(entries(d.path()), before);
}

// Each case reaches report.pdf another way: a path with extra segments, a relative path, a
// symbolic or hard link to it, or a source read through a link.
INSTANTIATE_TEST_SUITE_P(
    Spellings, EngineSameFile,
    testing::Values(
        same_file_case{"SamePath", {"--src={D}/report.pdf", "--dest={D}/report.pdf"}},
        same_file_case{"DotSegment", {"--src={D}/report.pdf", "--dest={D}/./report.pdf"}},
        same_file_case{"DoubleSlash", {"--src={D}/report.pdf", "--dest={D}//report.pdf"}},
        same_file_case{"ParentSegment", {"--src={D}/report.pdf", "--dest={D}/sub/../report.pdf"},
                       [](const std::string &f) { fs::create_directory(f + "/sub"); }},
        same_file_case{"RelativeDestination", {"--src={D}/report.pdf", "--dest=report.pdf"}},
        same_file_case{"LinkToTheSource", {"--src={D}/report.pdf", "--dest={D}/link.xls"},
                       [](const std::string &f) { fs::create_symlink(f + "/report.pdf", f + "/link.xls"); }},
        same_file_case{"HardLinkToTheSource", {"--src={D}/report.pdf", "--dest={D}/hard.xls"},
                       [](const std::string &f) { fs::create_hard_link(f + "/report.pdf", f + "/hard.xls"); }},
        same_file_case{"SourceThroughALink", {"--src={D}/link.pdf", "--dest={D}/report.pdf"},
                       [](const std::string &f) { fs::create_symlink(f + "/report.pdf", f + "/link.pdf"); }},
        // The default destination of "report.xls" is the source itself.
        same_file_case{"DefaultDestination", {"--src={D}/report.xls"}, nullptr, "report.xls"}),
    [](const testing::TestParamInfo<same_file_case> &info) { return std::string(info.param.name); });

}  // namespace
