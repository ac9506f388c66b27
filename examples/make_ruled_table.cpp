// Writes examples/ruled-table.pdf: a heading, a 4 x 3 table ruled with
// hairlines, and a short paragraph, made with the tests' PDF writer.
//
//   make_ruled_table examples/ruled-table.pdf
#include "driver_fixtures.h"
#include "run_process.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.pdf\n", argv[0]);
        return 2;
    }
    try {
        testsupport::write_file(argv[1], testsupport::example_ruled_table_pdf());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
