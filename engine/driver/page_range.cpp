/*
 * Turns the --pages= text into spans of page numbers and later walks them against the document's
 * page count. parse_page_range splits at commas and trims blanks. It then reads each item through
 * read_page_number as a single page or as a two-part "first-last" range, rejecting zero pages and
 * ranges that do not ascend. walk_pages clips each span to the page count only when it is called.
 */
#include "page_range.h"

#include "tk_exception.h"
#include "tk_trace.h"
#include "tk_utils.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

[[noreturn]] void invalid_range() { throw tk_exception("Invalid page range", tk_exception::level_fatal); }

}  // namespace

uint32_t read_page_number(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Only one sign is taken, and `negative` records whether it was a minus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    // Clamped at each step, so a long digit string stops at INT_MAX: "99999999999" gives
    // 2147483647.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[i] - '0'), INT_MAX);
    // A minus sign cannot reach here through the range grammar (it splits at
    // hyphens); a negative value still must not wrap into a page number.
    return negative ? 0 : static_cast<uint32_t>(value);
}

std::vector<page_span> parse_page_range(const std::string &text) {
    tk_trace(1, "sheetcraft_convertor::set_page_range(%s)", text.c_str());
    std::vector<page_span> spans;
    for (const std::string &raw : tk_split(text, ',')) {
        const std::string item = tk_trim(raw);
        // An item with no hyphen is a single page: "7x" reads 7, while "abc" or an empty item from
        // "1,,2" reads 0 and is rejected.
        if (item.find('-') == std::string::npos) {
            const uint32_t page = read_page_number(item);
            if (page == 0) invalid_range();
            tk_trace(1, "Store page #%d", static_cast<int>(page));
            spans.push_back({page, page});
            continue;
        }
        tk_trace(1, "Got page range: %s", item.c_str());
        const std::vector<std::string> parts = tk_split(item, '-');
        // "1-2-3" splits into three parts and is rejected; "-5" splits into "" and "5", and its
        // first page reads 0.
        if (parts.size() != 2) invalid_range();
        const uint32_t first = read_page_number(parts[0]);
        const uint32_t last = read_page_number(parts[1]);
        // "5-5" is rejected, since a range needs first < last; a single page uses the plain form.
        if (first == 0 || last == 0 || first >= last) invalid_range();
        spans.push_back({first, last});
    }
    return spans;
}

void walk_pages(const std::vector<page_span> &spans, uint32_t page_count,
                const std::function<void(uint32_t)> &visit) {
    for (const page_span &span : spans) {
        // A span that starts beyond the document is skipped, and one that overlaps the end is cut:
        // with 10 pages, "8-20" visits 8, 9 and 10.
        if (span.first > page_count) {
            tk_trace(1, "Page is our of range %d > %d", static_cast<int>(span.first),
                     static_cast<int>(page_count));
            continue;
        }
        const uint32_t last = std::min(span.last, page_count);
        for (uint32_t p = span.first; p <= last; ++p) visit(p);
    }
}
