/*
 * Steps through the command line one argument at a time, matching each against an option table by
 * prefix; get_id and get_value read the current argument until has_more is false.
 */
#include "tk_cmdli.h"

#include "tk_exception.h"

#include <cstring>

tk_cmdli::tk_cmdli(int argc, const char *const *argv, const option *table_)
    : table(table_), cursor(argv + 1), remaining(argc - 1) {
    if (remaining > 0) parse_arg(*cursor);
}

void tk_cmdli::parse_arg(const char *arg) {
    if (remaining <= 0 || !arg) throw tk_mail_assertion("tk_cmdli.cpp", 19);
    const option *entry = table;
    // The terminating entry's empty text matches every argument.
    while (entry->text && entry->text[0] && std::strncmp(arg, entry->text, std::strlen(entry->text)) != 0) ++entry;
    // The first entry whose text is a prefix wins: with "-o" listed before "-out", "-out=x" gets
    // "-o"'s id and the value "ut=x".
    const size_t matched = entry->text ? std::strlen(entry->text) : 0;
    value = arg + matched;
    if (matched > 0) {
        id = entry->id;
        return;
    }
    // An unmatched argument gets id -1, its whole text as value, and a place among the free
    // arguments.
    id = -1;
    if (free_count >= max_free_args) throw tk_mail_assertion("tk_cmdli.h", 52);
    free_args[free_count++] = arg;
}

void tk_cmdli::next() {
    if (remaining <= 0) throw tk_mail_assertion("tk_cmdli.cpp", 60);
    ++cursor;
    --remaining;
    if (remaining > 0) parse_arg(*cursor);
}

bool tk_cmdli::has_more() const { return remaining > 0; }

int tk_cmdli::get_id() const {
    if (remaining <= 0) throw tk_mail_assertion("tk_cmdli.h", 140);
    return id;
}

const char *tk_cmdli::get_value() const {
    if (remaining <= 0) throw tk_mail_assertion("tk_cmdli.h", 147);
    return value;
}
