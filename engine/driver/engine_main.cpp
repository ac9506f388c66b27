/*
 * Runs one conversion. The command line is parsed into the three option strings and the
 * converter's settings, then the source and destination are checked and handed to the converter.
 * The order matters: the standard-error guard comes first, and the converter must exist before
 * parsing, because --no_graph and --pages= write to it. The source is also opened with the
 * password before a default destination is derived from it. Each tk_exception goes to
 * error_handler and any other standard exception to fatal_error; the return value follows the
 * converter's failed flag.
 */
#include "engine_main.h"

#include "error_handler.h"
#include "pdf_open.h"
#include "pdf_password.h"
#include "shc_conv.h"
#include "tk_cmdli.h"
#include "tk_console.h"
#include "tk_exception.h"
#include "tk_fname.h"
#include "tk_trace.h"
#include "tk_utils.h"

#include <PDFDoc.h>

#include <cstdio>
#include <optional>
#include <sys/stat.h>

std::string option_src;
std::string option_dest;
std::string option_pswd;

namespace {

constexpr int version_major = 1;
constexpr int version_minor = 0;

// No option text begins another, so the table's order never changes which option an argument
// matches.
enum option_id { opt_dest = 0, opt_help, opt_no_graph, opt_pages, opt_pswd, opt_src };

const tk_cmdli::option option_table[] = {
    {opt_dest, "--dest="},   {opt_help, "--help"}, {opt_no_graph, "--no_graph"},
    {opt_pages, "--pages="}, {opt_pswd, "--pswd="}, {opt_src, "--src="},
    {-1, ""},
};

const char *const no_source_message = "You should specify source file";
const char *const missing_source_message =
    "Source file does not exist.\nPlease verify the correct file name was given.";
const char *const dest_is_folder_message = "Destination name should specify a file, not folder.";
const char *const dest_read_only_message = "Destination name specifies an existing read-only file.";
const char *const dest_no_path_message =
    "Destination path does not exist.\nPlease verify the correct path was given.";
const char *const dest_is_source_message = "Destination file cannot be the source file.";

// A folder the user may not enter is still a folder, not a file name.
bool is_folder(const std::string &path) {
    struct stat st {};
    // tk_is_path_exist also demands execute permission, so the plain stat catches folders that
    // cannot be entered.
    return tk_is_path_exist(path) || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Proves the source readable with the password before any output is made.
void precheck_source() {
    std::optional<std::string> typed;
    // An empty --pswd= counts as no password.
    if (!option_pswd.empty()) typed = option_pswd;
    std::unique_ptr<PDFDoc> doc = pdf_open_document(option_src, typed, typed);
    if (typed) pdf_password_forget(*typed);
    if (!doc->isOk()) throw tk_exception(pdf_cannot_read_message, tk_exception::level_fatal);
}

}  // namespace

std::string usage_text() {
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer,
                  "ROVIVOVEV v%d.%d, PDF to Excel conversion engine of Quorvin\n"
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
                  "quotes (for example --dest=\"c:\\my documents\\my report.xls\")",
                  version_major, version_minor);
    return buffer;
}

bool parse_cmd_line(int argc, const char *const *argv) {
    tk_trace(1, "parse_cmd_line");
    tk_cmdli args(argc, argv, option_table);
    // Arguments take effect in order: a later --src= replaces an earlier one, and --pages= is
    // parsed as soon as it is met.
    for (; args.has_more(); args.next()) {
        switch (args.get_id()) {
        case opt_dest: option_dest = args.get_value(); break;
        case opt_help: fatal_error(usage_text());
        case opt_no_graph:
            tk_trace(2, "Turn off processing graphics");
            sheetcraft_convertor::instance().graphics = false;
            break;
        case opt_pages: sheetcraft_convertor::instance().set_page_range(args.get_value()); break;
        case opt_pswd: option_pswd = args.get_value(); break;
        case opt_src: option_src = args.get_value(); break;
        // Free arguments (id -1) are only counted by tk_cmdli, in free_count.
        default: break;
        }
    }
    // Any free argument, such as a bare "report.pdf" without --src=, makes the caller print the
    // usage text.
    return args.free_count == 0;
}

void check_not_source(const std::string &source, const std::string &destination) {
    struct stat src {}, dest {};
    // When either stat fails, for example because the destination does not exist yet, no error is
    // raised. Comparing device and inode catches two spellings of one file, such as a relative and
    // an absolute path.
    if (stat(source.c_str(), &src) == 0 && stat(destination.c_str(), &dest) == 0 && src.st_dev == dest.st_dev &&
        src.st_ino == dest.st_ino)
        throw tk_exception(dest_is_source_message, tk_exception::level_fatal);
}

void check_destination(const std::string &destination) {
    if (is_folder(destination)) throw tk_exception(dest_is_folder_message, tk_exception::level_fatal);
    // Readable but not writable counts as read-only. A file that opens in neither mode passes this
    // check.
    if (tk_is_file_exist(destination, tk_access_read) && !tk_is_file_exist(destination, tk_access_read_write))
        throw tk_exception(dest_read_only_message, tk_exception::level_fatal);
    const tk_fname name(destination);
    // drive_dir is the folder of the lexical absolute path: "out/r.xls" gives the current folder
    // followed by "out/".
    if (!tk_is_path_exist(name.drive_dir())) throw tk_exception(dest_no_path_message, tk_exception::level_fatal);
}

int engine_main(int argc, const char *const *argv) {
    // Before anything of the PDF library exists: it may print from the start.
    const tk_quiet_stderr quiet_stderr;
    sheetcraft_convertor converter;
    error_handler handler;
    try {
        // argc includes the program name, so at most five options are accepted; giving all six
        // gives argc 7, and the usage text is printed.
        if (argc < 2 || argc > 6 || !parse_cmd_line(argc, argv)) fatal_error(usage_text());
        if (option_src.empty()) fatal_error(no_source_message);
        if (!tk_is_file_exist(option_src, tk_access_read)) fatal_error(missing_source_message);
        precheck_source();
        if (option_dest.empty()) {
            tk_fname name(option_src);
            // For example, "/d/report.pdf" becomes "/d/report.xls". A source that already ends in
            // ".xls" yields itself, which check_not_source then rejects.
            name.set_ext(".xls");
            option_dest = name.full_path();
        }
        check_not_source(option_src, option_dest);
        check_destination(option_dest);
        converter.source = option_src;
        converter.destination = option_dest;
        // swap moves the password into the converter and leaves option_pswd empty.
        converter.password.swap(option_pswd);
        converter.convert();
    } catch (const tk_exception &e) {
        handler.handle(e);
    } catch (const std::exception &e) {
        fatal_error(e.what());
    }
    return converter.failed ? -1 : 0;
}
