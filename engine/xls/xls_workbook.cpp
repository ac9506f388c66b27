/*
 * Builds the workbook file. dump() builds the whole "Book" stream once, in memory, by draining
 * next_book_record. It then registers that stream and the two property-set streams with the
 * compound-file base. write_file sends the base's output to a temporary file, syncs it and renames
 * it into place. next_book_record is a resumable state machine: it first stamps each sheet's
 * stream offset into the globals' sheet descriptions, then yields the global records and each
 * sheet's substream in turn, cutting oversized records into CONTINUE pieces. Because it keeps
 * state between calls, an allocation failure during the build makes every later dump return
 * out_of_memory.
 */
#include "xls_workbook.h"

#include "xls_biff_records.h"
#include "xls_global_records.h"
#include "xls_limits.h"
#include "xls_temp_file.h"
#include "xls_worksheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

const char *const book_path = "/Book";
const char *const summary_path = "\005SummaryInformation";
const char *const doc_summary_path = "\005DocumentSummaryInformation";

// Write-back errors some file systems only report here.
bool sync_file(const std::string &name)
{
    // The file is opened again by name after the compound file has closed it. A failed open counts
    // as a failed sync, and the result is true only when both fsync and close succeed.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    // close runs even when fsync failed, so the descriptor opened above is always released.
    return ::close(fd) == 0 && synced;
}

}  // namespace

xls_workbook::xls_workbook() : globals_(std::make_unique<xls_global_records>())
{
    set_callback(nullptr);
    set_use_callback(false);
}

xls_workbook::~xls_workbook()
{
    // Cells refer to the shared formats: the sheets go before the globals.
    sheets_.clear();
    globals_.reset();
}

xls_worksheet *xls_workbook::add_sheet(const std::string &name)
{
    // The sheet's description is added at the same index as the sheet in sheets_, which is how
    // next_book_record matches descriptions to sheets. The globals outlive every sheet because the
    // destructor clears sheets_ first.
    sheets_.push_back(std::make_unique<xls_worksheet>(globals_.get()));
    globals_->add_sheet_desc(0, 0, name, xls_limits::biff5);
    return sheets_.back().get();
}

xls_worksheet *xls_workbook::sheet(std::size_t index) const
{
    return index < sheets_.size() ? sheets_[index].get() : nullptr;
}

int xls_workbook::dump(const std::string &file_name, bool replace)
{
    if (sheets_.empty())
        return no_sheets;
    // The record generators cannot be rewound from the middle of a pass.
    if (build_interrupted_)
        return out_of_memory;
    try {
        // A failed build returns its code, such as file_too_large, and leaves book_ null and the
        // generator at its start, so a later dump tries the build again.
        if (!book_) {
            const int built = build_book();
            if (built != written)
                return built;
        }
        if (!streams_added_) {
            // After a failure half way, the streams already there refuse
            // politely and only the missing ones are added.
            add_stream(book_path, book_.get());
            add_stream(summary_path, &summary_info_);
            add_stream(doc_summary_path, &doc_summary_info_);
            streams_added_ = true;
        }
        return write_file(file_name, replace);
    } catch (const std::bad_alloc &) {
        // Only a failure before book_ was set can have stopped next_book_record mid-pass. A
        // failure in add_stream or in the write leaves book_ whole, so a retry stays possible.
        build_interrupted_ = !book_;
        return out_of_memory;
    }
}

int xls_workbook::build_book()
{
    // Stream positions are 32-bit; refuse rather than let them wrap.
    std::uint64_t total = static_cast<std::uint32_t>(globals_->size());
    for (const auto &s : sheets_)
        total += s->size();
    // The sum is taken in 64 bits so that adding sheet sizes cannot itself wrap. Example: globals
    // of 10000 bytes and sheets of 2000000 and 3000000 give 5010000, well under the limit.
    if (total > std::numeric_limits<std::uint32_t>::max() - 4096u)
        return file_too_large;

    auto book = std::make_unique<xls_data_storage>();
    // Drains exactly one pass. The null that ends it also returns the generator to its start
    // state.
    while (std::unique_ptr<xls_biff_record> r = next_book_record())
        book->append(std::move(r));
    book_ = std::move(book);
    return written;
}

namespace {

// The file a workbook for `destination` is written to: the destination, or
// the file it links to (a link to a file gets the new workbook in that file,
// as writing through the link would, and stays a link). Empty when no plain
// file can stand there: renaming over a folder fails anyway, and a device or
// pipe must not be swapped for a file.
std::string file_to_replace(const std::string &destination)
{
    struct stat st;
    // stat follows links, so a link to a folder or device is refused as well. A destination that
    // does not exist makes stat fail and passes, so it can be created.
    if (destination.empty() || (stat(destination.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
        return std::string();
    std::string file_name = destination;
    // When realpath fails, for instance for a link whose target is gone, the link's own name is
    // kept. Example: out.xls linking to /data/book.xls gives /data/book.xls.
    if (lstat(destination.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *target = realpath(destination.c_str(), nullptr)) {
            file_name = target;
            free(target);
        }
    }
    return file_name;
}

}  // namespace

bool xls_workbook::can_write(const std::string &file_name)
{
    const std::string target = file_to_replace(file_name);
    return !target.empty() && xls_temp_file::can_replace(target);
}

int xls_workbook::write_file(const std::string &destination, bool replace)
{
    struct stat st;
    // With replace false, anything of that name, even a dangling link, stops the write here.
    // commit_new below checks again as the file takes its name.
    if (!replace && lstat(destination.c_str(), &st) == 0)
        return destination_exists;
    const std::string file_name = replace ? file_to_replace(destination) : destination;
    if (file_name.empty())
        return cannot_create;

    xls_temp_file temp(file_name);
    if (!temp.created())
        return cannot_create;
    // The workbook always writes to the file, never to an output callback.
    set_callback(nullptr);
    set_use_callback(false);
    // close is called after a failed open as well.
    if (open(temp.path()) != 0) {
        close();
        return cannot_create;
    }
    const int dumped = xls_compound_file::dump();
    // close runs even after a failed dump. The temp file counts only when dump, close and sync all
    // succeed; any failure returns before a commit.
    const int closed = close();
    if (dumped != 0 || closed != 0 || !sync_file(temp.path()))
        return dumped == too_large ? file_too_large : write_failed;
    if (!(replace ? temp.commit() : temp.commit_new()))
        return !replace && lstat(destination.c_str(), &st) == 0 ? destination_exists : write_failed;
    return written;
}

std::unique_ptr<xls_biff_record> xls_workbook::next_book_record()
{
    for (;;) {
        switch (state_) {
        case stream_state::start:
            first_pass_ = true;
            globals_size_ = 0;
            sheet_index_ = 0;
            sheet_position_ = 0;
            state_ = stream_state::globals;
            break;
        case stream_state::globals: {
            if (first_pass_) {
                first_pass_ = false;
                // On the first globals step, before any global record is produced, each sheet
                // description gets the offset its BOF will have: the globals size plus the sizes
                // of earlier sheets. Example: globals of 1000 bytes and sheets of 500 and 300 give
                // offsets 1000 and 1500. These hold only while each size() matches the bytes its
                // generator writes.
                globals_size_ = static_cast<std::uint32_t>(globals_->size());
                sheet_position_ = globals_size_;
                std::uint32_t position = globals_size_;
                for (std::size_t i = 0; i < sheets_.size(); ++i) {
                    if (xls_sheet_desc *desc = globals_->sheet_desc(i))
                        desc->stream_offset = position;
                    position += sheets_[i]->size();
                }
            }
            if (std::unique_ptr<xls_biff_record> r = globals_->next_record(false))
                return split_or_pass(std::move(r), stream_state::globals);
            state_ = sheets_.empty() ? stream_state::end : stream_state::sheets;
            break;
        }
        case stream_state::sheets: {
            xls_worksheet *sheet = sheets_[sheet_index_].get();
            if (std::unique_ptr<xls_biff_record> r = sheet->next_record(sheet_position_))
                return split_or_pass(std::move(r), stream_state::sheets);
            // The exhausted sheet has already reset itself, and the next sheet's BOF follows its
            // last byte.
            if (sheet_index_ + 1 < sheets_.size()) {
                sheet_position_ += sheet->size();
                ++sheet_index_;
            } else {
                state_ = stream_state::end;
            }
            break;
        }
        case stream_state::continued:
            // While a long record is being cut, each call hands out its next piece before
            // generation resumes.
            return next_piece();
        case stream_state::end:
            // Resetting here lets a later pass start from the beginning.
            state_ = stream_state::start;
            return nullptr;
        }
    }
}

std::unique_ptr<xls_biff_record> xls_workbook::split_or_pass(std::unique_ptr<xls_biff_record> candidate,
                                                             stream_state back)
{
    // Records of up to max_piece data bytes pass whole. Example: a record of max_piece + 1 bytes
    // comes out as a max_piece-byte piece of its own type, then a 1-byte CONTINUE, after which the
    // state returns to `back`.
    if (candidate->data_length() <= xls_limits::max_piece)
        return candidate;
    current_ = std::move(candidate);
    piece_offset_ = 0;
    return_state_ = back;
    state_ = stream_state::continued;
    return next_piece();
}

std::unique_ptr<xls_biff_record> xls_workbook::next_piece()
{
    // current_ always holds more than max_piece bytes here, so at least two pieces come out. The
    // last one releases current_ and restores the saved state.
    const std::uint32_t left = current_->data_length() - piece_offset_;
    const std::uint32_t n = left < xls_limits::max_piece ? left : xls_limits::max_piece;
    const std::uint8_t *bytes = current_->data() + piece_offset_;
    std::unique_ptr<xls_biff_record> piece =
        piece_offset_ == 0
            ? std::make_unique<xls_biff_record>(current_->type(), bytes, n)
            : std::unique_ptr<xls_biff_record>(std::make_unique<xls_continue_record>(bytes, n));
    piece_offset_ += n;
    if (piece_offset_ == current_->data_length()) {
        current_.reset();
        state_ = return_state_;
    }
    return piece;
}
