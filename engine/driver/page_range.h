// The page-range text of "--pages=": items separated by commas, each a page
// number or an ascending range "first-last" (e.g. "1,3,5-10").
//
// Ranges are kept as spans and walked lazily, so "1-4000000000" costs nothing
// before the document is known. Numbers above 2^31-1 saturate there instead of
// wrapping, which puts them beyond any document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct page_span {
    uint32_t first;
    uint32_t last;   // inclusive; equals first for a single page
};

// Parses the text; an empty text gives no spans (all pages). Raises the
// level-1 tk_exception "Invalid page range". Order and repeats are kept.
std::vector<page_span> parse_page_range(const std::string &text);

// Reads a number the way the page range does: leading white space, an
// optional sign, then decimal digits up to the first other character; no
// digits give 0; values beyond 2^31-1 give 2^31-1.
uint32_t read_page_number(const std::string &text);

// Calls visit(p) for every listed page p in order, skipping pages beyond
// page_count (the document's pages).
void walk_pages(const std::vector<page_span> &spans, uint32_t page_count,
                const std::function<void(uint32_t)> &visit);
