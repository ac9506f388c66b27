// A minimal OLE2 compound-file writer (Compound File Binary, version 3,
// 512-byte sectors): a directory tree of named streams, written in one pass
// as header, stream data, FAT, DIFAT (only when more than 109 FAT sectors
// are needed) and directory.
//
// No mini stream is ever written: every stream is padded with zero bytes to
// a multiple of 512 and to at least 4096 bytes (the mini-stream cutoff), so
// all data lives in regular sectors. Streams are laid out in id order, each
// on a sector boundary.
//
// Ownership: the compound file owns its nodes; the storages belong to the
// caller and must outlive dump(). add_stream() appends the padding unit to
// the caller's storage, which must not change after that.
#pragma once

#include "xls_binary_file.h"
#include "xls_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Cuts a path at every separator; runs of separators and leading or trailing
// ones give no empty parts ("/Book" and "Book" are both {"Book"}).
void split_path(std::vector<std::string> &parts, const std::string &text,
                const std::string &separators = "/");

class xls_dir_node {
public:
    enum : std::uint8_t { storage_type = 1, stream_type = 2, root_type = 5 };
    static constexpr std::int32_t no_node = -1;

    xls_dir_node(const std::string &name, std::int32_t id);
    xls_dir_node(const xls_dir_node &) = delete;
    xls_dir_node &operator=(const xls_dir_node &) = delete;

    const std::string &name() const { return name_; }
    std::uint8_t type() const { return type_; }
    void set_type(std::uint8_t t) { type_ = t; }
    std::uint8_t colour() const { return colour_; }
    void set_colour(std::uint8_t c) { colour_ = c; }
    std::int32_t left() const { return left_; }
    void set_left(std::int32_t id) { left_ = id; }
    std::int32_t right() const { return right_; }
    void set_right(std::int32_t id) { right_ = id; }
    std::int32_t child() const { return child_; }
    void set_child(std::int32_t id) { child_ = id; }
    std::uint64_t created() const { return created_; }
    std::uint64_t modified() const { return modified_; }
    std::int32_t start_sector() const { return start_sector_; }
    void set_start_sector(std::int32_t s) { start_sector_ = s; }
    std::uint32_t size() const { return size_; }
    void set_size(std::uint32_t s) { size_ = s; }
    xls_data_storage *storage() const { return storage_; }
    void set_storage(xls_data_storage *s) { storage_ = s; }
    std::int32_t id() const { return id_; }
    const std::vector<std::unique_ptr<xls_dir_node>> &children() const { return children_; }

    // Makes a new child and links it into the sibling tree: the first child
    // hangs on the parent, the second takes its place with the first on its
    // left, later ones chain on the right of the previous. That is a valid
    // tree (ordered by length, then upper-cased name) only when children are
    // added in that order, as the workbook's three streams are.
    xls_dir_node *add_path(const std::string &part, std::int32_t id);
    // Follows parts[from...] down the tree as far as names match (first
    // match in insertion order); returns the deepest node reached and sets
    // `matched` to the number of parts consumed.
    xls_dir_node *find_path(const std::vector<std::string> &parts, std::size_t from, std::size_t &matched);
    // Every node below this one, in id order.
    void list_all(std::vector<xls_dir_node *> &out);
    // Sum of the storage totals and number of the stream nodes below.
    std::uint64_t stream_bytes() const;
    int stream_count() const;

private:
    std::string name_;
    std::uint8_t type_ = 0;
    std::uint8_t colour_ = 1;
    std::int32_t left_ = no_node;
    std::int32_t right_ = no_node;
    std::int32_t child_ = no_node;
    std::uint64_t created_ = 0;
    std::uint64_t modified_ = 0;
    std::int32_t start_sector_ = 0;
    std::uint32_t size_ = 0;
    xls_data_storage *storage_ = nullptr;
    std::int32_t id_;
    std::vector<std::unique_ptr<xls_dir_node>> children_;
};

// Sector counts of one file; sector n starts at byte 512 * (n + 1).
struct xls_compound_layout {
    std::uint32_t data_sectors = 0;       // D: the streams, in id order
    std::uint32_t fat_sectors = 0;        // F: from sector D
    std::uint32_t difat_sectors = 0;      // X: from sector D + F, 0 up to 109 FAT sectors
    std::uint32_t directory_sectors = 0;  // from sector D + F + X, 4 entries each

    // The smallest F whose 128 entries per sector cover every sector of the
    // file, F, X and the directory included; false when the file would not
    // fit the format's 32-bit sector numbers.
    bool compute(std::uint64_t stream_bytes, std::uint32_t directory_entries);
};

class xls_compound_file : public xls_binary_file {
public:
    // add_stream results.
    enum : int {
        stream_added = 0,
        missing_storage = -1,  // more than the last part of the path names no node
        already_exists = -2,
        parent_is_stream = -3,
    };
    // dump result when the streams are too large for the format.
    static constexpr int too_large = -4;

    xls_compound_file();
    ~xls_compound_file() override;

    // Adds a stream under an existing storage (intermediate storages are
    // never made); pads `storage` as described above. Changes nothing unless
    // the result is stream_added.
    int add_stream(const std::string &path, xls_data_storage *storage);
    // Writes the whole file through the already opened sink; the caller
    // closes it, and close() reports write errors. 0, or too_large (nothing
    // written).
    int dump();

    xls_dir_node &root() { return root_; }
    const xls_compound_layout &layout() const { return layout_; }

private:
    int write_header();
    int write_streams(const std::vector<xls_dir_node *> &nodes);
    int write_fat(const std::vector<xls_dir_node *> &nodes);
    int write_difat();
    int write_directory(const std::vector<xls_dir_node *> &nodes);
    void write_entry(const xls_dir_node *node);

    xls_dir_node root_;
    std::int32_t last_id_ = 0;
    xls_compound_layout layout_;
};
