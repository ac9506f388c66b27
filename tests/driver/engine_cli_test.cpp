// quorvinconv run as a process: its standard output, standard error and exit
// code for each command line, and the workbook it leaves, read back by xlrd.
#include "driver_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#if !defined(QUORVINCONV) || !defined(EXAMPLE_PDF)
#error "QUORVINCONV and EXAMPLE_PDF must name the engine and its example"
#endif

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using nlohmann::json;

// The exact help text the engine prints on standard error when its arguments cannot be used; cases
// compare it byte for byte, so any change to the engine's wording, spacing or line ends must be
// copied here.
const std::string usage =
    "ROVIVOVEV v1.0, PDF to Excel conversion engine of Quorvin\n"
    "Usage: ROVIVOVEV.EXE OPTIONS\n"
    "\n"
    "   --dest=...   path to the destination MS Word document\n"
    "   --help       display this help message and exit\n"
    "   --no_graph   don't recognize graphical tables\n"
    "   --pages=...  page numbers and/or pages ranges separated by commas.\n"
    "                For example: 1,3,5-10\n"
    "   --pswd=...   password for the source PDF document (if any)\n"
    "   --src=...    path to the source PDF document\n"
    "\n"
    "NOTE: command line parameters that contain spaces should be enclosed in\n"
    "quotes (for example --dest=\"c:\\my documents\\my report.xls\")\n";
// Printed on standard error, with exit code 255, when no --src is given or its value is empty.
const std::string no_source = "You should specify source file\n";
// Standard error text for a source that is not an existing regular file; the cases use it for a
// missing path, a folder and a FIFO alike.
const std::string missing_source = "Source file does not exist.\nPlease verify the correct file name was given.\n";
// Goes to standard output, not standard error, for a source that exists but cannot be parsed:
// plain text, an empty file, a truncated PDF and an unknown security handler all end here.
const std::string cannot_read =
    "Error:\nThe program cannot read PDF document. It might be corrupted or does not comply with Adobe PDF format.\n";
// Used for both a wrong and an absent password; it is checked before the destination, so a
// destination in a missing folder does not hide it.
const std::string bad_password = "Error:\nIncorrect password\n";
// Checked even before the usage check, so "--pages=0 --bogus" prints this on standard output
// rather than the usage text.
const std::string bad_range = "Error:\nInvalid page range\n";
// "€“x”" as typed on a UTF-8 terminal.
const std::string euro_quotes_pw = "\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D";
// Given when --dest names an existing folder, with or without a trailing slash.
const std::string dest_folder = "Error:\nDestination name should specify a file, not folder.\n";
// Only meaningful when the engine runs unprivileged, since root may write a file whatever its
// mode.
const std::string dest_read_only = "Error:\nDestination name specifies an existing read-only file.\n";
// Given when the parent folder of the destination is missing.
const std::string dest_no_path = "Error:\nDestination path does not exist. Please verify the correct path was given.\n";
// Given when the name is too long for the file system, and when the folder refuses a new file or a
// replacement.
const std::string cannot_write = "Error:\nCannot write the destination file.\n";

// The fixtures every case reads, made once.
class fixtures {
public:
    // A function-local static, so the fixture folder and all its files are built on first use by
    // whichever test calls first, and live until static destruction at program exit.
    static fixtures &get() {
        static fixtures f;
        return f;
    }
    // Also used for names that were never created, such as nothing.pdf, as the missing-source case
    // needs.
    std::string path(const std::string &name) const { return dir.file(name); }
    // The folder that "{T}" in case arguments stands for.
    std::string folder() const { return dir.path(); }

private:
    // Order matters: ruled.pdf must exist before the qpdf_encrypt calls read it, and enc_rc4.pdf
    // before foreign.pdf is made from it.
    fixtures() {
        // The page-marker checks expect page n of these documents to carry the text PAGEMARK<n>.
        write_file(dir.file("five.pdf"), numbered_pages_pdf(5));
        write_file(dir.file("twelve.pdf"), numbered_pages_pdf(12));
        write_file(dir.file("ruled.pdf"), example_ruled_table_pdf());
        write_file(dir.file("notpdf.pdf"), "This is not a PDF document.\n");
        write_file(dir.file("empty.pdf"), "");
        // A cut-down copy of the five-page document, which the engine must reject as unreadable
        // rather than convert in part.
        write_file(dir.file("damaged.pdf"), truncated(numbered_pages_pdf(5), 40));
        // The user password "secret" and the owner password "master" must both open it, as the
        // UserPassword and OwnerPassword cases check.
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc.pdf"), "secret", "master", 128, true);
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc_rc4.pdf"), "secret", "master", 40, false);
        // An empty user password, so the document opens with no --pswd at all.
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc_open.pdf"), "", "master", 128, true);
        // qpdf stores a UTF-8 password for these handlers in PDFDocEncoding.
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc_rc4_umlaut.pdf"), "p\xC3\xA4ss", "master", 128, false);
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc_aes_umlaut.pdf"), "p\xC3\xA4ss", "master", 128, true);
        // There the euro sign and curly quotes have codes of their own.
        qpdf_encrypt(dir.file("ruled.pdf"), dir.file("enc_rc4_euro.pdf"), euro_quotes_pw, "master", 128, false);
        // A 127-byte user password at revision 6; the matching case passes 128 bytes, so the
        // engine must use only the first 127 to open it.
        qpdf_encrypt_revision(dir.file("ruled.pdf"), dir.file("enc_r6_long.pdf"), std::string(127, 'k'), "master", 6);
        // Opens with the empty password, yet a 128-byte wrong password must still be refused
        // rather than ignored.
        qpdf_encrypt_revision(dir.file("ruled.pdf"), dir.file("enc_r6_open.pdf"), "", "master", 6);
        // Same length as "/Standard", so the cross-reference offsets stay right.
        std::string foreign = read_file(dir.file("enc_rc4.pdf"));
        // If "/Standard" is not found the file is written unchanged, as a plain copy of the RC4
        // document.
        const size_t at = foreign.find("/Standard");
        if (at != std::string::npos) foreign.replace(at, 9, "/Foobarxy");
        write_file(dir.file("foreign.pdf"), foreign);
        // A folder named like a PDF, for the SourceIsFolder case.
        fs::create_directory(dir.file("folder.pdf"));
        // A named pipe: opening it for reading would block until a writer appears, so the source
        // check has to reject it without opening it, or the case runs into its timeout.
        mkfifo(dir.file("fifo.pdf").c_str(), 0644);
        // Page 2 holds nothing but a ruled rectangle.
        pdf_writer mixed;
        // Three pages: text, a single stroked line with no text, text; the
        // GraphicsOnlyPageStillCounts case expects markers {1, 0, 3}, so the middle page must
        // still give a sheet.
        for (const std::string &content :
             {text_lines_content({"PAGEMARK1"}, 80), std::string("0 w 100 100 m 400 100 l S\n"),
              text_lines_content({"PAGEMARK3"}, 80)}) {
            pdf_page page;
            page.content = content;
            page.fonts["F1"] = "Helvetica";
            mixed.add_page(page);
        }
        mixed.save(dir.file("mixed.pdf"));
        // Lets other users enter and read the fixture folder, which the runs under setpriv need
        // when the tests run as root.
        chmod(dir.path().c_str(), 0755);
    }
    temp_dir dir;
};

// Replaces every "{T}" with the fixture folder and then every "{D}" with dest_dir; for example
// "--src={T}/five.pdf" becomes the full path of the fixture five.pdf.
std::string expand(std::string s, const std::string &dest_dir) {
    for (size_t at; (at = s.find("{T}")) != std::string::npos;) s.replace(at, 3, fixtures::get().folder());
    for (size_t at; (at = s.find("{D}")) != std::string::npos;) s.replace(at, 3, dest_dir);
    return s;
}

// The page markers ("PAGEMARK<n>") of each sheet, in sheet order; checks the
// sheet names on the way.
std::vector<int> page_marks(const json &book) {
    // Sheets must be named Page_1, Page_2 and so on by position, whatever pages were picked:
    // "--pages=5,3,5" gives sheets Page_1 to Page_3 with markers 5, 3, 5.
    std::vector<int> marks;
    int index = 0;
    for (const json &sheet : book["sheets"]) {
        EXPECT_EQ(sheet["name"], "Page_" + std::to_string(++index));
        // A sheet with no marker cell gives 0; if several cells hold markers, the last one read
        // wins.
        int mark = 0;
        for (const json &cell : sheet["cells"])
            if (cell["type"] == "text") {
                const std::string text = cell["value"];
                // rfind at position 0 is a prefix test, and substr(8) drops the eight letters of
                // "PAGEMARK": "PAGEMARK12" gives 12.
                if (text.rfind("PAGEMARK", 0) == 0) mark = std::stoi(text.substr(8));
            }
        marks.push_back(mark);
    }
    return marks;
}

// One command line, with its expected exit code, output streams and leftover files.
struct cli_case {
    const char *name;
    std::vector<std::string> args;   // {T}: the fixture folder; {D}: the case's own folder
    // Every failing case here expects 255 and every success 0.
    int exit_code;
    // Both streams are compared exactly, so an extra newline fails the case.
    std::string out, err;
    std::string workbook;            // the file expected (with placeholders), or empty for none
    // Left empty when the document has no page markers, such as the encrypted ruled table; then
    // only the workbook's readability is checked.
    std::vector<int> marks;          // page markers of the sheets of a numbered document
    // Copied into the case folder before the run, so a default destination beside the source lands
    // in {D}, where leftover files are counted.
    std::vector<std::pair<const char *, const char *>> copies = {};   // fixture -> {D}/name
    // Relative --src and --dest values then resolve against {D}.
    bool in_case_folder = false;     // run with {D} as the current folder
};

// Lets gtest print the case by its name in failure messages.
std::ostream &operator<<(std::ostream &os, const cli_case &c) { return os << c.name; }

class EngineCommandLine : public testing::TestWithParam<cli_case> {};

TEST_P(EngineCommandLine, PrintsExitsAndWritesAsExpected) {
    const cli_case &c = GetParam();
    // A fresh folder per case, so the only new files in it come from this run.
    temp_dir case_dir;
    // Copies are made before the snapshot below, so they do not count as files the engine made.
    for (const auto &[from, to] : c.copies) fs::copy_file(fixtures::get().path(from), case_dir.file(to));
    std::vector<std::string> argv = {QUORVINCONV};
    for (const std::string &a : c.args) argv.push_back(expand(a, case_dir.path()));

    // The folder's entries before the run; only top-level entries are compared, not subfolders.
    std::set<std::string> before;
    for (const auto &e : fs::directory_iterator(case_dir.path())) before.insert(e.path().string());
    // The working folder is {D} only for in_case_folder cases.
    const process_result r = run_process(argv, 60, c.in_case_folder ? case_dir.path() : std::string());
    // Stops the case on a hang, such as a blocked FIFO read, instead of comparing partial output.
    ASSERT_FALSE(r.timed_out);
    // A crash shows up here as a nonzero signal, even if the output happened to match.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);

    std::set<std::string> made;
    for (const auto &e : fs::directory_iterator(case_dir.path()))
        if (!before.count(e.path().string())) made.insert(e.path().string());
    if (c.workbook.empty()) {
        // A failing run must leave nothing behind, not even partial or temporary files; the
        // streamed message is only evaluated when the check fails, so an empty set is never
        // dereferenced.
        EXPECT_TRUE(made.empty()) << "left " << *made.begin();
        return;
    }
    const std::string expected = expand(c.workbook, case_dir.path());
    // Exactly one new file, at exactly the expected path, which checks default naming such as
    // report.pdf and report both becoming report.xls.
    EXPECT_EQ(made, std::set<std::string>{expected});
    const oracle_result book = read_workbook(expected);
    ASSERT_TRUE(book.ok) << book.complaint;
    // With markers given, the sheet names and the order of the pages are checked as well.
    if (!c.marks.empty()) {
        EXPECT_EQ(page_marks(book.book), c.marks);
    }
}

// The markers of a full conversion of five.pdf.
const std::vector<int> all_five = {1, 2, 3, 4, 5};

// The name lambda makes each case name the test name, so names must be unique and valid
// identifiers; 4294967297 is 2^32 + 1, so a page number kept in 32 bits would wrap to 1 and
// wrongly select page 1, and NothingSelected expects exit 0 with no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineCommandLine,
    testing::Values(
        // Usage.
        cli_case{"NoArgument", {}, 255, "", usage, "", {}},
        cli_case{"SixArguments", {"--no_graph", "--no_graph", "--no_graph", "--no_graph", "--no_graph", "--pages=0"},
                 255, "", usage, "", {}},
        cli_case{"Help", {"--help", "--src={T}/five.pdf"}, 255, "", usage, "", {}},
        cli_case{"UnknownOption", {"--src={T}/five.pdf", "--bogus"}, 255, "", usage, "", {}},
        cli_case{"OptionsAreCaseSensitive", {"--SRC={T}/five.pdf"}, 255, "", usage, "", {}},
        cli_case{"PagesWithoutEquals", {"--src={T}/five.pdf", "--pages"}, 255, "", usage, "", {}},
        cli_case{"RangeCheckedBeforeUsage", {"--pages=0", "--bogus"}, 255, bad_range, "", "", {}},
        // Page ranges.
        cli_case{"RangeZero", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=0"}, 255, bad_range, "", "", {}},
        cli_case{"RangeLetters", {"--pages=x3", "--src={T}/five.pdf"}, 255, bad_range, "", "", {}},
        cli_case{"RangeBackwards", {"--src={T}/five.pdf", "--pages=5-3"}, 255, bad_range, "", "", {}},
        cli_case{"RangeEmptyItem", {"--src={T}/five.pdf", "--pages=1,,2"}, 255, bad_range, "", "", {}},
        cli_case{"FirstRangeCheckedToo", {"--pages=1-", "--pages=2", "--src={T}/five.pdf"}, 255, bad_range, "",
                 "", {}},
        // Sources.
        cli_case{"NoSource", {"--dest={D}/o.xls"}, 255, "", no_source, "", {}},
        cli_case{"EmptySource", {"--src="}, 255, "", no_source, "", {}},
        cli_case{"MissingSource", {"--src={T}/nothing.pdf"}, 255, "", missing_source, "", {}},
        cli_case{"SourceIsFolder", {"--src={T}/folder.pdf"}, 255, "", missing_source, "", {}},
        cli_case{"SourceIsFifo", {"--src={T}/fifo.pdf"}, 255, "", missing_source, "", {}},
        cli_case{"NotAPdf", {"--src={T}/notpdf.pdf", "--dest={D}/o.xls"}, 255, cannot_read, "", "", {}},
        cli_case{"EmptyFile", {"--src={T}/empty.pdf", "--dest={D}/o.xls"}, 255, cannot_read, "", "", {}},
        cli_case{"DamagedPdf", {"--src={T}/damaged.pdf", "--dest={D}/o.xls"}, 255, cannot_read, "", "", {}},
        cli_case{"ForeignSecurityHandler", {"--src={T}/foreign.pdf", "--pswd=secret", "--dest={D}/o.xls"}, 255,
                 cannot_read, "", "", {}},
        // Passwords.
        cli_case{"WrongPassword", {"--src={T}/enc.pdf", "--pswd=guess", "--dest={D}/o.xls"}, 255, bad_password, "",
                 "", {}},
        cli_case{"MissingPassword", {"--src={T}/enc.pdf", "--dest={D}/o.xls"}, 255, bad_password, "", "", {}},
        cli_case{"PasswordCheckedBeforeDestination", {"--src={T}/enc.pdf", "--pswd=guess", "--dest={D}/no/o.xls"},
                 255, bad_password, "", "", {}},
        cli_case{"UserPassword", {"--src={T}/enc.pdf", "--pswd=secret", "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", {}},
        cli_case{"OwnerPassword", {"--src={T}/enc.pdf", "--pswd=master", "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", {}},
        cli_case{"Rc4UserPassword", {"--src={T}/enc_rc4.pdf", "--pswd=secret", "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", {}},
        cli_case{"EmptyUserPassword", {"--src={T}/enc_open.pdf", "--dest={D}/o.xls"}, 0, "", "", "{D}/o.xls", {}},
        cli_case{"Rc4Utf8Password", {"--src={T}/enc_rc4_umlaut.pdf", "--pswd=p\xC3\xA4ss", "--dest={D}/o.xls"}, 0, "",
                 "", "{D}/o.xls", {}},
        cli_case{"Aes128Utf8Password", {"--src={T}/enc_aes_umlaut.pdf", "--pswd=p\xC3\xA4ss", "--dest={D}/o.xls"}, 0,
                 "", "", "{D}/o.xls", {}},
        cli_case{"Rc4Utf8PasswordBeyondLatin1", {"--src={T}/enc_rc4_euro.pdf", "--pswd=" + euro_quotes_pw, "--dest={D}/o.xls"},
                 0, "", "", "{D}/o.xls", {}},
        // AES-256 reads 127 bytes of a password; longer ones once crashed.
        cli_case{"Aes256PasswordOf128Bytes",
                 {"--src={T}/enc_r6_long.pdf", "--pswd=" + std::string(128, 'k'), "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", {}},
        cli_case{"Aes256WrongLongPasswordOnOpenDocument",
                 {"--src={T}/enc_r6_open.pdf", "--pswd=" + std::string(128, 'x'), "--dest={D}/o.xls"}, 255,
                 bad_password, "", "", {}},
        cli_case{"LongPasswordOnPlainDocument",
                 {"--src={T}/five.pdf", "--pswd=" + std::string(20000, 'x'), "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", all_five},
        // Destinations.
        cli_case{"DestinationIsFolder", {"--src={T}/five.pdf", "--dest={D}"}, 255, dest_folder, "", "", {}},
        cli_case{"DestinationIsFolderWithSlash", {"--src={T}/five.pdf", "--dest={D}/"}, 255, dest_folder, "",
                 "", {}},
        cli_case{"DestinationFolderMissing", {"--src={T}/five.pdf", "--dest={D}/no/such/o.xls"}, 255, dest_no_path,
                 "", "", {}},
        cli_case{"DestinationNameTooLong", {"--src={T}/five.pdf", "--dest={D}/" + std::string(300, 'n') + ".xls"},
                 255, cannot_write, "", "", {}},
        cli_case{"DestinationLongerThan79", {"--src={T}/five.pdf", "--dest={D}/" + std::string(120, 'l') + ".xls"},
                 0, "", "", "{D}/" + std::string(120, 'l') + ".xls", all_five},
        cli_case{"DefaultDestination", {"--src={D}/report.pdf"}, 0, "", "", "{D}/report.xls", all_five,
                 {{"five.pdf", "report.pdf"}}},
        cli_case{"EmptyDestinationMeansDefault", {"--src={D}/report.pdf", "--dest="}, 0, "", "", "{D}/report.xls",
                 all_five, {{"five.pdf", "report.pdf"}}},
        cli_case{"DefaultDestinationWithoutExtension", {"--src={D}/report"}, 0, "", "", "{D}/report.xls", all_five,
                 {{"five.pdf", "report"}}},
        cli_case{"DefaultDestinationOfRelativeSource", {"--src=report.pdf"}, 0, "", "", "{D}/report.xls", all_five,
                 {{"five.pdf", "report.pdf"}}, true},
        cli_case{"RelativeDestination", {"--src={T}/five.pdf", "--dest=out.xls"}, 0, "", "", "{D}/out.xls", all_five,
                 {}, true},
        cli_case{"LastSourceWins", {"--src={T}/nothing.pdf", "--src={T}/five.pdf", "--dest={D}/o.xls"}, 0, "", "",
                 "{D}/o.xls", all_five},
        // Page selection.
        cli_case{"AllPages", {"--src={T}/five.pdf", "--dest={D}/o.xls"}, 0, "", "", "{D}/o.xls", all_five},
        cli_case{"EmptyRangeIsAllPages", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages="}, 0, "", "",
                 "{D}/o.xls", all_five},
        cli_case{"ListAndRange", {"--src={T}/twelve.pdf", "--dest={D}/o.xls", "--pages=1,3,5-10"}, 0, "", "",
                 "{D}/o.xls", {1, 3, 5, 6, 7, 8, 9, 10}},
        cli_case{"OrderAndRepeatsKept", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=5,3,5"}, 0, "", "",
                 "{D}/o.xls", {5, 3, 5}},
        cli_case{"BlanksAroundNumbers", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages= 2 , 4 "}, 0, "", "",
                 "{D}/o.xls", {2, 4}},
        cli_case{"PagesBeyondDocumentSkipped", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=2,9,3"}, 0, "",
                 "", "{D}/o.xls", {2, 3}},
        cli_case{"HugeRangeStopsAtLastPage", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=4-4000000000"}, 0,
                 "", "", "{D}/o.xls", {4, 5}},
        cli_case{"NothingSelected", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=9,4294967297"}, 0, "", "",
                 "", {}},
        cli_case{"LastRangeWins", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--pages=1", "--pages=3"}, 0, "", "",
                 "{D}/o.xls", {3}},
        cli_case{"GraphicsOnlyPageStillCounts", {"--src={T}/mixed.pdf", "--dest={D}/o.xls"}, 0, "", "", "{D}/o.xls",
                 {1, 0, 3}},
        cli_case{"NoGraphTakesAValue", {"--src={T}/five.pdf", "--dest={D}/o.xls", "--no_graph=1"}, 0, "", "",
                 "{D}/o.xls", all_five}),
    [](const testing::TestParamInfo<cli_case> &info) { return std::string(info.param.name); });

// The workbook of the example document: one sheet whose table cells carry
// borders unless table recognition is off.
struct example_cells {
    // Number cells are keyed by std::to_string of their value, so 12 becomes "12.000000"; emplace
    // keeps the first cell for each key.
    std::map<std::string, json> by_text;   // first cell holding each text
    // Rows of every cell whose style has a nonzero border on any side.
    std::set<int> bordered_rows;
};

// Reads the workbook of a single-sheet example into text-keyed cells and bordered rows.
example_cells read_example(const std::string &path) {
    const oracle_result book = read_workbook(path);
    EXPECT_TRUE(book.ok) << book.complaint;
    example_cells out;
    // Returns empty maps on failure, so callers' count checks fail instead of indexing into a
    // missing book.
    if (!book.ok) return out;
    EXPECT_EQ(book.book["sheets"].size(), 1u);
    const json &xfs = book.book["xfs"];
    for (const json &cell : book.book["sheets"][0]["cells"]) {
        const std::string key = cell["type"] == "number" ? std::to_string(cell["value"].get<double>()) : cell["value"].get<std::string>();
        out.by_text.emplace(key, cell);
        // Each cell's xf index selects its style in the workbook's list, and the border lives in
        // that style.
        const json &border = xfs[cell["xf"].get<size_t>()]["border"];
        if (border["left"] != 0 || border["right"] != 0 || border["top"] != 0 || border["bottom"] != 0)
            out.bordered_rows.insert(cell["row"].get<int>());
    }
    return out;
}

// The committed EXAMPLE_PDF must equal the generator's output byte for byte; the message names the
// command that writes it again.
TEST(EngineExample, CommittedExampleIsWhatItsGeneratorWrites) {
    EXPECT_EQ(read_file(EXAMPLE_PDF), example_ruled_table_pdf()) << "run make_ruled_table " EXAMPLE_PDF;
}

TEST(EngineExample, RuledTableBecomesBorderedCells) {
    temp_dir d;
    // "--src=" EXAMPLE_PDF joins two string literals, which is why EXAMPLE_PDF must be a quoted
    // literal.
    const process_result r = run_process({QUORVINCONV, "--src=" EXAMPLE_PDF, "--dest=" + d.file("t.xls")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // A successful run prints nothing on either stream.
    EXPECT_EQ(r.out + r.err, "");
    const example_cells cells = read_example(d.file("t.xls"));
    for (const char *text : {"Item", "Quantity", "Price", "Apples", "Pears", "Plums"})
        ASSERT_TRUE(cells.by_text.count(text)) << text;
    const json &item = cells.by_text.at("Item"), &quantity = cells.by_text.at("Quantity");
    const json &apples = cells.by_text.at("Apples"), &pears = cells.by_text.at("Pears");
    // The header stays in one row with its columns left to right, and the first column continues
    // down into the body rows.
    EXPECT_EQ(item["row"], quantity["row"]);
    EXPECT_LT(item["col"], quantity["col"]);
    EXPECT_EQ(item["col"], apples["col"]);
    EXPECT_LT(apples["row"], pears["row"]);
    // Single numbers in cells are stored as numbers.
    ASSERT_TRUE(cells.by_text.count(std::to_string(12.0)));
    EXPECT_EQ(cells.by_text.at(std::to_string(12.0))["row"], apples["row"]);
    // Both header and body rows must carry borders.
    for (const json *c : {&item, &apples, &pears}) EXPECT_TRUE(cells.bordered_rows.count((*c)["row"].get<int>()));
}

// The same table drawn with thin filled boxes: such rules are only taken with
// vector anti-aliasing, which "vectorAntialias no" in xpdfrc switches off.
TEST(EngineConfiguration, VectorAntialiasOffIgnoresThinBoxes) {
    temp_dir home, d;
    // rows + 1 horizontal and cols + 1 vertical boxes make a 4 by 3 grid.
    const size_t rows = 4, cols = 3;
    std::string content = "0 g\n";
    char box[96];
    for (size_t r = 0; r <= rows; ++r) {
        // Horizontal boxes 0.6 points high and 360 wide at x 72, with bottoms at y 692, 668, 644,
        // 620 and 596.
        std::snprintf(box, sizeof box, "72 %.2f 360 0.6 re f\n", 692.0 - 24.0 * r);
        content += box;
    }
    for (size_t c = 0; c <= cols; ++c) {
        // Vertical boxes 0.6 wide at x 72, 192, 312 and 432, from y 596 up to 596 + 96.6 = 692.6,
        // the top of the highest horizontal box.
        std::snprintf(box, sizeof box, "%.2f 596 0.6 96.6 re f\n", 72.0 + 120.0 * c);
        content += box;
    }
    ruled_table table;
    table.cells = example_table_cells();
    const std::string hairlines = ruled_table_content(table);
    // Everything from the first text object on, dropping the ruling lines drawn before it.
    content += hairlines.substr(hairlines.find("BT"));   // the texts without the hairlines
    write_file(d.file("boxes.pdf"), single_page_pdf(content));
    // The run with antialias off points HOME at this folder, so this xpdfrc applies there and
    // nowhere else.
    write_file(home.file("xpdfrc"), "vectorAntialias no\n");

    for (bool antialias : {true, false}) {
        std::vector<std::string> argv = {QUORVINCONV, "--src=" + d.file("boxes.pdf"), "--dest=" + d.file("t.xls")};
        // Both runs write the same t.xls; the second overwrites the first, and each is read before
        // the next run.
        if (!antialias) argv.insert(argv.begin(), {"/usr/bin/env", "HOME=" + home.path()});
        const process_result r = run_process(argv, 60);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        const example_cells cells = read_example(d.file("t.xls"));
        ASSERT_TRUE(cells.by_text.count("Apples"));
        // The Apples row has borders only when antialiasing is on.
        EXPECT_EQ(cells.bordered_rows.count(cells.by_text.at("Apples")["row"].get<int>()), antialias ? 1u : 0u)
            << "antialias " << antialias;
    }
}

TEST(EngineExample, NoGraphKeepsTheTextWithoutBorders) {
    temp_dir d;
    // The ruled fixture with table recognition switched off.
    const process_result r = run_process(
        {QUORVINCONV, "--src=" + fixtures::get().path("ruled.pdf"), "--dest=" + d.file("t.xls"), "--no_graph"}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const example_cells cells = read_example(d.file("t.xls"));
    for (const char *text : {"Item", "Quantity", "Apples", "Plums"}) EXPECT_TRUE(cells.by_text.count(text)) << text;
    // No cell of any row may carry a border.
    EXPECT_TRUE(cells.bordered_rows.empty());
}

// A page of 100 by 100 inches: the raster pass draws only the part the text
// layer uses, so memory stays bounded and the table there is still found.
TEST(EngineExample, HugePageKeepsItsTableInBoundedMemory) {
    temp_dir d;
    ruled_table table;
    table.cells = example_table_cells();
    pdf_writer w;
    pdf_page page;
    // 7200 points, at 72 points per inch, is 100 inches on each side.
    page.width = page.height = 7200;
    page.content = ruled_table_content(table, 7200);
    page.fonts["F1"] = "Helvetica";
    w.add_page(page);
    w.save(d.file("huge.pdf"));
    // GNU time writes the peak resident size in kilobytes to the file "peak", which is read below.
    const process_result r = run_process({"/usr/bin/time", "-f", "%M", "-o", d.file("peak"), QUORVINCONV,
                                          "--src=" + d.file("huge.pdf"), "--dest=" + d.file("t.xls")},
                                         60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The whole page at 150 dpi would be 15000 x 15000 RGB pixels, over 600 MB.
    EXPECT_LT(std::stol(read_file(d.file("peak"))), 300L * 1024);
    const example_cells cells = read_example(d.file("t.xls"));
    ASSERT_TRUE(cells.by_text.count("Apples"));
    EXPECT_TRUE(cells.bordered_rows.count(cells.by_text.at("Apples")["row"].get<int>()));
}

// Type 3 glyph procedures are not run: the character reaches the sheet by its
// code, and the grid its glyph paints is not taken for ruling lines. The same
// grid drawn on the page makes "inside" a bordered table cell.
TEST(EngineExample, Type3GlyphsAreNotRules) {
    // A 3 x 3 grid of 2-point boxes, 200 points wide at 40 points: its ink lies
    // beyond the glyph's box, so the character stays clear of "inside".
    const std::string grid = "0 0 5000 50 re f 0 2475 5000 50 re f 0 4950 5000 50 re f\n"
                             "0 0 50 5000 re f 2475 0 50 5000 re f 4950 0 50 5000 re f\n";
    // The "inside" text at (90, 540) lands in the grid's top-left cell: x lies between 74 and 171,
    // y between 499 and 598.
    const std::string inside = "BT /F1 10 Tf 90 540 Td (inside) Tj ET\n";
    for (bool as_glyph : {true, false}) {
        temp_dir d;
        pdf_writer w;
        pdf_page page;
        page.fonts["F1"] = "Helvetica";
        if (as_glyph) {
            // The glyph is 1000 units wide with a box of 5000 by 5000; at 40 points with the 0.001
            // matrix, 5000 units become 200 points, from (72, 400) to (272, 600).
            const int glyph = w.add_stream("", "1000 0 0 0 0 0 5000 5000 d1\n" + grid);
            const int font = w.add_object(
                "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs << /a " + std::to_string(glyph) + " 0 R >> /Encoding << /Type /Encoding /Differences "
                "[97 /a] >> /FirstChar 97 /LastChar 97 /Widths [1000] /Resources << >> >>");
            // The Type 3 font goes in as an indirect reference under the resource name T3.
            page.font_refs["T3"] = std::to_string(font) + " 0 R";
            page.content = "BT /T3 40 Tf 72 400 Td (a) Tj ET\n" + inside;
        } else {
            // Scaling by 0.04 maps the 5000-unit grid to the same 200 points as the glyph; "a" is
            // then drawn in Helvetica, so both variants show the character.
            page.content = "q 0.04 0 0 0.04 72 400 cm\n" + grid + "Q\nBT /F1 40 Tf 72 400 Td (a) Tj ET\n" + inside;
        }
        w.add_page(page);
        w.save(d.file("t3.pdf"));
        const process_result r = run_process({QUORVINCONV, "--src=" + d.file("t3.pdf"), "--dest=" + d.file("t.xls")}, 60);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        const example_cells cells = read_example(d.file("t.xls"));
        ASSERT_TRUE(cells.by_text.count("inside")) << "as glyph " << as_glyph;
        EXPECT_TRUE(cells.by_text.count("a")) << "as glyph " << as_glyph;
        // Only the grid drawn as page graphics may put "inside" in a bordered row.
        EXPECT_EQ(cells.bordered_rows.count(cells.by_text.at("inside")["row"].get<int>()), as_glyph ? 0u : 1u)
            << "as glyph " << as_glyph;
    }
}

TEST(EngineExample, RotatedPageConverts) {
    temp_dir d;
    pdf_writer w;
    pdf_page page;
    page.content = text_lines_content({"PAGEMARK1"}, 80);
    page.fonts["F1"] = "Helvetica";
    // The page has a rotation of 90 degrees; the check is only that it converts into exactly one
    // sheet.
    page.rotate = 90;
    w.add_page(page);
    w.save(d.file("rot.pdf"));
    const process_result r = run_process({QUORVINCONV, "--src=" + d.file("rot.pdf"), "--dest=" + d.file("t.xls")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const oracle_result book = read_workbook(d.file("t.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    EXPECT_EQ(book.book["sheets"].size(), 1u);
}

// Both passes see the page through its crop box, and the text pass renders as
// for printing: the table drawn inside a crop box that starts 100 points in
// keeps its borders, text left of the crop box is gone, and of two annotations
// only the one marked for printing reaches the sheet.
TEST(EngineExample, PassesUseTheCropBoxAndTheTextPassPrints) {
    temp_dir d;
    pdf_writer w;
    // Builds an indirect reference "n 0 R" from an object number.
    const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    const int font = w.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string annots;
    // Annotation flag 4 is the Print bit, so only PRINTED is marked for printing; the two boxes
    // sit at y 300 and 250.
    for (const auto &[text, flags] : {std::pair<const char *, int>{"PRINTED", 4}, {"NOPRINT", 0}}) {
        const double y = flags ? 300 : 250;
        // A form appearance stream that draws the annotation's text with the shared Helvetica
        // object.
        const int ap = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 200 20] /Resources << /Font << /F1 " +
                                        ref(font) + " >> >>",
                                    std::string("BT /F1 10 Tf 2 5 Td (") + text + ") Tj ET");
        annots += ref(w.add_object("<< /Type /Annot /Subtype /Square /Rect [150 " + std::to_string(y) + " 350 " +
                                   std::to_string(y + 20) + "] /F " + std::to_string(flags) + " /AP << /N " +
                                   ref(ap) + " >> >>")) + " ";
    }
    ruled_table table;
    table.cells = example_table_cells();
    pdf_page page;
    // 612 plus the 100 points the crop box cuts off on the left.
    page.width = 712;
    page.fonts["F1"] = "Helvetica";
    // The table is moved 100 points right into the crop box, while OUTSIDE at x 40 falls left of
    // it.
    page.content = "q 1 0 0 1 100 0 cm\n" + ruled_table_content(table) + "Q\nBT /F1 10 Tf 40 200 Td (OUTSIDE) Tj ET\n";
    // The writer has no page entries of its own: close Resources early.
    page.extra_resources = ">> /CropBox [100 0 712 792] /Annots [" + annots + "] /PieceInfo <<";
    w.add_page(page);
    w.save(d.file("crop.pdf"));

    const process_result r = run_process({QUORVINCONV, "--src=" + d.file("crop.pdf"), "--dest=" + d.file("t.xls")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const example_cells cells = read_example(d.file("t.xls"));
    ASSERT_TRUE(cells.by_text.count("Apples"));
    EXPECT_TRUE(cells.bordered_rows.count(cells.by_text.at("Apples")["row"].get<int>()));
    EXPECT_TRUE(cells.by_text.count("PRINTED"));
    EXPECT_FALSE(cells.by_text.count("NOPRINT"));
    EXPECT_FALSE(cells.by_text.count("OUTSIDE"));
}

TEST(EngineDestination, FailedPrecheckLeavesExistingDestinationAlone) {
    temp_dir d;
    write_file(d.file("o.xls"), "previous workbook");
    const process_result r = run_process(
        {QUORVINCONV, "--src=" + fixtures::get().path("enc.pdf"), "--pswd=guess", "--dest=" + d.file("o.xls")}, 60);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, bad_password);
    // The file present before the run keeps its old contents.
    EXPECT_EQ(read_file(d.file("o.xls")), "previous workbook");
}

TEST(EngineDestination, ExistingWritableFileIsReplaced) {
    temp_dir d;
    write_file(d.file("o.xls"), "previous workbook");
    const process_result r =
        run_process({QUORVINCONV, "--src=" + fixtures::get().path("five.pdf"), "--dest=" + d.file("o.xls")}, 60);
    // The old non-workbook contents must give way to a readable workbook holding all five pages.
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const oracle_result book = read_workbook(d.file("o.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    EXPECT_EQ(page_marks(book.book), all_five);
}

// A relative destination while the current folder no longer exists cannot be
// made absolute: an internal error, reported on standard output.
TEST(EngineDestination, PathThatCannotBeMadeAbsoluteIsAnInternalError) {
    temp_dir d;
    fs::create_directory(d.file("gone"));
    // The shell enters the folder, removes it and then runs the engine with a relative
    // destination; "sh" fills $0, so the folder is $1, the engine $2 and --src $3.
    const process_result r = run_process({"/bin/sh", "-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" \"$3\" --dest=o.xls",
                                          "sh", d.file("gone"), QUORVINCONV, "--src=" + fixtures::get().path("five.pdf")},
                                         60);
    EXPECT_EQ(r.exit_code, 255);
    // The code names the file-name module's source ("tk_fname...") and line 36.
    EXPECT_EQ(r.out.rfind("Internal error: Internal error: \ncode=746b5f666e616d65", 0), 0u) << r.out;
    // The end of that code must also appear, followed by a newline.
    EXPECT_NE(r.out.find("5c3336\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

// Runs the engine as an unprivileged user when the tests run as root, since
// root may write any file whatever its mode.
std::vector<std::string> as_unprivileged(std::vector<std::string> argv) {
    // Unprivileged runs are left unchanged.
    if (geteuid() != 0) return argv;
    // setpriv sets the real and effective user and group IDs to 65534 and drops every
    // supplementary group before it runs the engine.
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

// True when not root, or when setpriv is there to drop root; otherwise the permission cases are
// skipped.
bool unprivileged_run_possible() { return geteuid() != 0 || access("/usr/bin/setpriv", X_OK) == 0; }

TEST(EngineDestination, ReadOnlyFileIsRefused) {
    if (!unprivileged_run_possible()) GTEST_SKIP() << "setpriv is missing";
    temp_dir d;
    // The folder is writable by anybody, so only the file's own mode can cause the refusal.
    chmod(d.path().c_str(), 0777);
    write_file(d.file("o.xls"), "previous workbook");
    chmod(d.file("o.xls").c_str(), 0444);
    const process_result r = run_process(
        as_unprivileged({QUORVINCONV, "--src=" + fixtures::get().path("five.pdf"), "--dest=" + d.file("o.xls")}), 60);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, dest_read_only);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(d.file("o.xls")), "previous workbook");
}

// Where the workbook cannot be put, the run says so before its first page:
// it ends in a small part of the time the whole conversion takes, and
// leaves the folder as it was.
struct unwritable_case {
    // One way a destination folder can refuse the workbook.
    const char *name;
    // The mode the destination folder gets after its contents are in place.
    mode_t folder_mode;
    bool others_file;   // a file of root's that anybody may write stands there
};

// Makes gtest print the case by its name.
void PrintTo(const unwritable_case &c, std::ostream *os) { *os << c.name; }

class UnwritableDestination : public testing::TestWithParam<unwritable_case> {};

// Wall-clock seconds of one run, measured on the steady clock so clock changes do not skew the
// timing; the timeout is 120 seconds.
double seconds_of(const std::vector<std::string> &argv, process_result &result) {
    const auto start = std::chrono::steady_clock::now();
    result = run_process(argv, 120);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_P(UnwritableDestination, IsReportedBeforeAnyPage) {
    if (!unprivileged_run_possible()) GTEST_SKIP() << "setpriv is missing";
    const unwritable_case &c = GetParam();
    temp_dir d;
    chmod(d.path().c_str(), 0755);
    // A long document, so a refusal made before any page runs clearly faster than a full
    // conversion.
    write_file(d.file("long.pdf"), bench_pdf(200, true));
    fs::create_directory(d.file("open"));
    // Writable by anybody, so the reference run succeeds as the unprivileged user too.
    chmod(d.file("open").c_str(), 0777);
    fs::create_directory(d.file("shut"));
    if (c.others_file) {
        write_file(d.file("shut/o.xls"), "previous workbook");
        // Owned by the test's user, root when run as root, but writable by anybody.
        chmod(d.file("shut/o.xls").c_str(), 0666);
    }
    // Set last, because mode 0555 would stop o.xls being created above.
    chmod(d.file("shut").c_str(), c.folder_mode);

    process_result whole, refused;
    const double t_whole = seconds_of(as_unprivileged({QUORVINCONV, "--src=" + d.file("long.pdf"), "--dest=" + d.file("open/o.xls")}), whole);
    ASSERT_EQ(whole.exit_code, 0) << whole.out << whole.err;
    const double t_refused = seconds_of(as_unprivileged({QUORVINCONV, "--src=" + d.file("long.pdf"), "--dest=" + d.file("shut/o.xls")}), refused);
    EXPECT_EQ(refused.exit_code, 255);
    EXPECT_EQ(refused.out, cannot_write);
    EXPECT_EQ(refused.err, "");
    // The refusal must take under a quarter of a full conversion.
    EXPECT_LT(t_refused, t_whole / 4) << "the whole run took " << t_whole << " s";
    std::set<std::string> left;
    for (const auto &e : fs::directory_iterator(d.file("shut"))) left.insert(e.path().filename());
    // Nothing new may appear, and an existing file must stay.
    EXPECT_EQ(left, c.others_file ? std::set<std::string>{"o.xls"} : std::set<std::string>{});
    if (c.others_file) {
        EXPECT_EQ(read_file(d.file("shut/o.xls")), "previous workbook");
    }
    // Restores write permission so the folder can be emptied and removed afterwards.
    chmod(d.file("shut").c_str(), 0755);
}

// 0555 lets nobody create a file; 01777 lets anybody create one, but the sticky bit stops other
// users removing or renaming files they do not own.
INSTANTIATE_TEST_SUITE_P(Destinations, UnwritableDestination,
                         testing::Values(unwritable_case{"FolderNobodyMayWrite", 0555, false},
                                         // Anybody may write the file, but only its owner replace it.
                                         unwritable_case{"OthersFileInStickyFolder", 01777, true}),
                         [](const testing::TestParamInfo<unwritable_case> &info) { return std::string(info.param.name); });

TEST(EngineConfiguration, UnknownTextEncodingGivesNoSheetsAndNoFile) {
    temp_dir home, d;
    // An encoding name the engine's configuration cannot resolve.
    write_file(home.file("xpdfrc"), "textEncoding NoSuchEncoding\n");
    const process_result r = run_process({"/usr/bin/env", "HOME=" + home.path(), QUORVINCONV,
                                          "--src=" + fixtures::get().path("five.pdf"), "--dest=" + d.file("o.xls")},
                                         60);
    // The run still counts as a success and prints nothing, yet it writes no workbook.
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(d.file("o.xls")));
}

}  // namespace
