// The command-line reader: walks the arguments and matches each against a
// table of option prefixes.
//
// The table and the argument vector are not owned and must outlive the reader;
// `get_value` and `free_args` point into the arguments themselves.
#pragma once

class tk_cmdli_base {
public:
    virtual ~tk_cmdli_base() = default;
    // Advances to the next argument.
    virtual void next() = 0;
    // Whether a current argument remains.
    virtual bool has_more() const = 0;
};

class tk_cmdli : public tk_cmdli_base {
public:
    // One entry of an option table; a table ends with an entry whose text is
    // empty (or null).
    struct option {
        int id;
        const char *text;
    };

    static constexpr int max_free_args = 20;

    // argv[0] is the program name; the reader starts at argv[1].
    tk_cmdli(int argc, const char *const *argv, const option *table);

    // Moves to the next argument; with none current, raises tk_mail_assertion
    // ("tk_cmdli.cpp", 60).
    void next() override;
    // Whether a current argument remains.
    bool has_more() const override;

    // The current argument's option id, -1 for a free argument (one that
    // begins with no option text). With no current argument, raises
    // tk_mail_assertion ("tk_cmdli.h", 140).
    int get_id() const;
    // The rest of the current argument after the matched option text (the
    // whole argument for a free one). With no current argument, raises
    // tk_mail_assertion ("tk_cmdli.h", 147).
    const char *get_value() const;

    // The free arguments met so far. A 21st raises tk_mail_assertion
    // ("tk_cmdli.h", 52).
    int free_count = 0;
    const char *free_args[max_free_args] = {};

private:
    // The first table entry, in table order, whose text begins the argument
    // (case-sensitive) wins; "--no_graphs" takes "--no_graph" with value "s".
    void parse_arg(const char *arg);

    const option *table;
    const char *value = nullptr;
    int id = -1;
    const char *const *cursor;
    int remaining;
};
