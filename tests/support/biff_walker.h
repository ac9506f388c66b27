// Walks the records of a BIFF5 "Book" stream held in memory and checks what
// readers such as xlrd take on trust: BOF/EOF nesting, BOUNDSHEET offsets,
// INDEX → DBCELL positions, DBCELL → ROW distances and cell offsets, and
// that no record outgrows BIFF5's record limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct biff_record {
    std::uint32_t position = 0;       // of the first piece's header
    std::uint32_t written_size = 0;   // every piece, headers included
    std::uint16_t type = 0;
    int pieces = 1;                   // 1 + the CONTINUE records joined to it
    std::vector<std::uint8_t> data;   // the pieces' data joined

    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
};

struct biff_substream {
    std::uint16_t kind = 0;          // 5 globals, 0x10 worksheet
    std::uint32_t begin = 0;         // position of its BOF
    std::uint32_t end = 0;           // just past its EOF
    std::vector<biff_record> records;  // BOF to EOF, CONTINUE joined

    // Records of one type, in stream order.
    std::vector<const biff_record *> of_type(std::uint16_t type) const;
};

struct biff_walk {
    std::vector<biff_substream> substreams;
    std::vector<std::string> problems;  // empty when every check passed

    bool ok() const { return problems.empty(); }
    std::string report() const;  // the problems, one a line
};

// `stream` is a whole "Book" stream (zero padding after the last EOF is
// allowed). With `expect_globals` false the bytes may be a lone worksheet
// substream whose BOF lay at `base` in its stream.
biff_walk walk_biff(const std::vector<std::uint8_t> &stream, bool expect_globals = true,
                    std::uint32_t base = 0);

}  // namespace testsupport
