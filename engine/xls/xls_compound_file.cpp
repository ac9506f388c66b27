/*
 * Writes a version 3 compound file with 512-byte sectors. Streams are registered under paths in a
 * directory tree. dump() sizes the regions first, then writes the header, stream data, FAT, DIFAT
 * and directory, in that order. add_stream pads every stream to whole sectors and to at least 4096
 * bytes, so all data lies in regular sectors and no mini FAT is written. write_fat assigns each
 * stream's start sector and write_directory records it, so the write steps depend on dump's order.
 */
#include "xls_compound_file.h"

#include <algorithm>

namespace {

constexpr std::uint32_t sector_bytes = 512;
// FAT and DIFAT entries are 4-byte sector numbers, so 128 fit in a sector.
constexpr std::uint32_t entries_per_sector = sector_bytes / 4;
constexpr std::uint32_t entry_bytes = 128;
constexpr std::uint32_t entries_per_directory_sector = sector_bytes / entry_bytes;
// Streams below this size would belong in a mini stream; add_stream pads them up to it instead.
constexpr std::uint32_t mini_stream_cutoff = 4096;
// The header's own FAT list. Its 109 four-byte slots follow 76 bytes of fields, filling exactly
// one 512-byte sector.
constexpr std::uint32_t header_fat_slots = 109;
// The last slot of a DIFAT sector points at the next one.
constexpr std::uint32_t difat_slots = entries_per_sector - 1;
// 31 UTF-16 characters plus a terminator fill the 64-byte name field.
constexpr std::size_t max_name_chars = 31;

// Values above this are the special marks that follow.
constexpr std::uint32_t max_regular_sector = 0xFFFFFFFA;
constexpr std::uint32_t difat_sector_mark = 0xFFFFFFFC;
constexpr std::uint32_t fat_sector_mark = 0xFFFFFFFD;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t free_sector = 0xFFFFFFFF;

std::uint32_t ceil_div(std::uint64_t a, std::uint64_t b)
{
    // Rounds up, so ceil_div(1000, 512) is 2; the result is narrowed to 32 bits.
    return static_cast<std::uint32_t>((a + b - 1) / b);
}

std::uint32_t difat_needed(std::uint64_t fat_sectors)
{
    // FAT sectors beyond the 109 that the header lists need DIFAT sectors holding 127 each. For
    // example, 300 FAT sectors need ceil(191 / 127) = 2.
    return fat_sectors > header_fat_slots ? ceil_div(fat_sectors - header_fat_slots, difat_slots) : 0;
}

}  // namespace

void split_path(std::vector<std::string> &parts, const std::string &text, const std::string &separators)
{
    std::string::size_type pos = 0;
    // A run of separators counts as one, and leading or trailing separators yield nothing:
    // "/a//b/" split on "/" gives "a" and "b". Parts are appended after whatever parts already
    // holds.
    while (pos < text.size()) {
        const std::string::size_type start = text.find_first_not_of(separators, pos);
        if (start == std::string::npos)
            break;
        std::string::size_type end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        pos = end;
    }
}

xls_dir_node::xls_dir_node(const std::string &name, std::int32_t id) : name_(name), id_(id) {}

xls_dir_node *xls_dir_node::add_path(const std::string &part, std::int32_t id)
{
    auto node = std::make_unique<xls_dir_node>(part, id);
    // The parent's child link names the second child added. That child's left link names the
    // first, and each later child hangs off the right link of the child before it. For ids 1, 2, 3
    // the parent points at 2, which points left to 1 and right to 3. Names are not checked for
    // duplicates here.
    switch (children_.size()) {
    case 0:
        child_ = id;
        break;
    case 1:
        child_ = id;
        node->left_ = children_.front()->id_;
        break;
    default:
        children_.back()->right_ = id;
        break;
    }
    children_.push_back(std::move(node));
    return children_.back().get();
}

xls_dir_node *xls_dir_node::find_path(const std::vector<std::string> &parts, std::size_t from,
                                      std::size_t &matched)
{
    xls_dir_node *node = this;
    matched = 0;
    // Descends one part per level while a child with exactly that name exists. For "a/b/c" with
    // only "a" present, it returns a's node with matched set to 1.
    while (from + matched < parts.size()) {
        const std::string &part = parts[from + matched];
        auto it = std::find_if(node->children_.begin(), node->children_.end(),
                               [&](const std::unique_ptr<xls_dir_node> &c) { return c->name_ == part; });
        if (it == node->children_.end())
            break;
        node = it->get();
        ++matched;
    }
    return node;
}

void xls_dir_node::list_all(std::vector<xls_dir_node *> &out)
{
    const std::size_t first = out.size();
    std::vector<xls_dir_node *> pending{this};
    while (!pending.empty()) {
        xls_dir_node *n = pending.back();
        pending.pop_back();
        for (const auto &c : n->children_) {
            out.push_back(c.get());
            pending.push_back(c.get());
        }
    }
    // Only the nodes this call appended are sorted, and the node itself is not listed. Entries
    // come out in id order, which are the same numbers the left, right and child links use.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const xls_dir_node *a, const xls_dir_node *b) { return a->id_ < b->id_; });
}

std::uint64_t xls_dir_node::stream_bytes() const
{
    // Sums the storage totals of every stream at any depth below this node. After add_stream's
    // padding, each total is a whole number of sectors.
    std::uint64_t sum = 0;
    for (const auto &c : children_) {
        if (c->type_ == stream_type && c->storage_)
            sum += c->storage_->total();
        sum += c->stream_bytes();
    }
    return sum;
}

int xls_dir_node::stream_count() const
{
    int n = 0;
    for (const auto &c : children_)
        n += (c->type_ == stream_type ? 1 : 0) + c->stream_count();
    return n;
}

bool xls_compound_layout::compute(std::uint64_t stream_bytes, std::uint32_t directory_entries)
{
    // d counts stream sectors; z counts directory sectors, with at least one for the root entry.
    const std::uint64_t d = (stream_bytes + sector_bytes - 1) / sector_bytes;
    const std::uint64_t z =
        std::max<std::uint64_t>(1, ceil_div(directory_entries, entries_per_directory_sector));
    if (d + z > max_regular_sector)
        return false;
    // Each FAT sector covers 127 other sectors and itself; DIFAT sectors only
    // add to the count, so growing F one by one from the estimate ends fast.
    std::uint64_t f = ceil_div(d + z, entries_per_sector - 1);
    // Example: 8192 bytes of streams and two entries give d = 16, z = 1 and an estimate of f = 1.
    // Since 128 >= 18, the loop ends at once, leaving data in sectors 0..15, the FAT in 16 and the
    // directory in 17.
    while (entries_per_sector * f < d + f + difat_needed(f) + z)
        ++f;
    const std::uint64_t x = difat_needed(f);
    // Checked again now that the FAT and DIFAT are counted, since they can push the total past the
    // largest regular sector number.
    if (d + f + x + z > max_regular_sector)
        return false;
    data_sectors = static_cast<std::uint32_t>(d);
    fat_sectors = static_cast<std::uint32_t>(f);
    difat_sectors = static_cast<std::uint32_t>(x);
    directory_sectors = static_cast<std::uint32_t>(z);
    return true;
}

xls_compound_file::xls_compound_file() : root_("Root Entry", 0)
{
    root_.set_type(xls_dir_node::root_type);
    // With no mini stream the root owns no sectors, so its start is end of chain.
    root_.set_start_sector(static_cast<std::int32_t>(end_of_chain));
}

xls_compound_file::~xls_compound_file() = default;

int xls_compound_file::add_stream(const std::string &path, xls_data_storage *storage)
{
    std::vector<std::string> parts;
    split_path(parts, path);
    std::size_t matched = 0;
    xls_dir_node *parent = root_.find_path(parts, 0, matched);
    // The number of trailing parts that did not match. None means the path already exists, which
    // includes an empty path; more than one means a storage along the way is absent.
    const std::size_t missing = parts.size() - matched;
    if (missing == 0)
        return already_exists;
    if (missing > 1)
        return missing_storage;
    if (parent->type() != xls_dir_node::storage_type && parent->type() != xls_dir_node::root_type)
        return parent_is_stream;

    xls_dir_node *node = parent->add_path(parts.back(), ++last_id_);
    node->set_type(xls_dir_node::stream_type);
    node->set_child(xls_dir_node::no_node);
    // Colour 1 is black in the directory's red-black tree.
    node->set_colour(1);
    node->set_storage(storage);

    const std::uint32_t total = storage ? storage->total() : 0;
    // Example: a 1000-byte storage first gets 24 bytes, reaching 1024. Because that is under 4096,
    // the padding grows to 3096, for a size of 4096. A 5000-byte storage gets 120 bytes, for 5120,
    // and an empty one gets 4096 zeros.
    std::uint32_t pad = total % sector_bytes ? sector_bytes - total % sector_bytes : 0;
    if (total + pad < mini_stream_cutoff)
        pad = mini_stream_cutoff - total;
    if (storage) {
        // The padding is appended to the caller's storage, so write_streams writes it together
        // with the data.
        auto unit = std::make_unique<xls_record>();
        unit->append_repeated(0, pad);
        storage->append(std::move(unit));
    }
    // Without a storage the stream is empty and takes no sector.
    node->set_size(storage ? total + pad : 0);
    return stream_added;
}

int xls_compound_file::dump()
{
    std::vector<xls_dir_node *> nodes;
    root_.list_all(nodes);
    // One more entry than the node count, for the root.
    if (!layout_.compute(root_.stream_bytes(), static_cast<std::uint32_t>(nodes.size() + 1)))
        return too_large;
    // One statement per step: the operands of | are not evaluated in order,
    // and the file must be written front to back.
    int result = write_header();
    result |= write_streams(nodes);
    result |= write_fat(nodes);
    result |= write_difat();
    result |= write_directory(nodes);
    return result;
}

int xls_compound_file::write_header()
{
    const xls_compound_layout &l = layout_;
    // Sector 0 is the one after the header. Stream data fills sectors 0 to data_sectors - 1,
    // followed by the FAT, then the DIFAT, then the directory.
    const std::uint32_t first_fat = l.data_sectors;
    const std::uint32_t first_difat = first_fat + l.fat_sectors;
    const std::uint32_t first_directory = first_difat + l.difat_sectors;

    static const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    write_bytes(signature, sizeof signature);
    write_repeated(0, 16);  // class id
    write_u16(0x003E);      // minor version
    write_u16(3);           // major version
    write_u16(0xFFFE);      // byte order
    write_u16(9);           // sector shift
    write_u16(6);           // mini sector shift
    write_repeated(0, 6);
    write_u32(0);  // directory sectors: always 0 in version 3
    write_u32(l.fat_sectors);
    write_u32(first_directory);
    write_u32(0);  // transaction signature
    write_u32(mini_stream_cutoff);
    write_u32(end_of_chain);  // no mini FAT
    // Mini FAT sector count, zero since there is no mini FAT.
    write_u32(0);
    write_u32(l.difat_sectors ? first_difat : end_of_chain);
    write_u32(l.difat_sectors);
    // Only the first 109 FAT sectors are listed here and the rest go into DIFAT sectors. The 0xFF
    // bytes make each unused slot read as free_sector.
    const std::uint32_t listed = std::min(l.fat_sectors, header_fat_slots);
    for (std::uint32_t i = 0; i < listed; ++i)
        write_u32(first_fat + i);
    write_repeated(0xFF, 4 * (header_fat_slots - listed));
    return 0;
}

int xls_compound_file::write_streams(const std::vector<xls_dir_node *> &nodes)
{
    // Uses the same order and filter as write_fat, so each stream's data begins at the sector that
    // write_fat records for it.
    for (const xls_dir_node *n : nodes)
        if (n->type() == xls_dir_node::stream_type && n->storage())
            write_storage(*n->storage());
    return 0;
}

int xls_compound_file::write_fat(const std::vector<xls_dir_node *> &nodes)
{
    const xls_compound_layout &l = layout_;
    std::uint32_t next = 0;
    for (xls_dir_node *n : nodes) {
        if (n->type() != xls_dir_node::stream_type || !n->storage())
            continue;
        // Example: two 4096-byte streams. The first starts at sector 0 with entries 1..7 and then
        // end of chain; the second starts at 8 with entries 9..15 and then end of chain.
        const std::uint32_t count = n->size() / sector_bytes;
        // write_entry reads this start sector later, which is why this step must come before
        // write_directory.
        n->set_start_sector(static_cast<std::int32_t>(count ? next : end_of_chain));
        for (std::uint32_t i = 1; i < count; ++i)
            write_u32(next + i);
        if (count)
            write_u32(end_of_chain);
        next += count;
    }
    for (std::uint32_t i = 0; i < l.fat_sectors; ++i)
        write_u32(fat_sector_mark);
    for (std::uint32_t i = 0; i < l.difat_sectors; ++i)
        write_u32(difat_sector_mark);
    const std::uint32_t first_directory = l.data_sectors + l.fat_sectors + l.difat_sectors;
    for (std::uint32_t i = 1; i < l.directory_sectors; ++i)
        write_u32(first_directory + i);
    write_u32(end_of_chain);
    // The rest of the last FAT sector is free. With one FAT sector and 18 sectors used, that is
    // 110 entries, or 440 bytes of 0xFF.
    const std::uint64_t used =
        std::uint64_t(l.data_sectors) + l.fat_sectors + l.difat_sectors + l.directory_sectors;
    write_repeated(
        0xFF, static_cast<std::uint32_t>(4 * (std::uint64_t(entries_per_sector) * l.fat_sectors - used)));
    return 0;
}

int xls_compound_file::write_difat()
{
    const xls_compound_layout &l = layout_;
    const std::uint32_t first_difat = l.data_sectors + l.fat_sectors;
    std::uint32_t fat_index = header_fat_slots;
    for (std::uint32_t k = 0; k < l.difat_sectors; ++k) {
        // Each DIFAT sector continues the FAT list where the header's slots stop. With 300 FAT
        // sectors, the first lists 109..235 and the second lists 236..299 followed by free slots.
        for (std::uint32_t slot = 0; slot < difat_slots; ++slot, ++fat_index)
            write_u32(fat_index < l.fat_sectors ? l.data_sectors + fat_index : free_sector);
        // The last slot links to the next DIFAT sector, which lies directly after this one, or
        // ends the chain.
        write_u32(k + 1 < l.difat_sectors ? first_difat + k + 1 : end_of_chain);
    }
    return 0;
}

int xls_compound_file::write_directory(const std::vector<xls_dir_node *> &nodes)
{
    write_entry(&root_);
    for (const xls_dir_node *n : nodes)
        write_entry(n);
    // Unused entries: all zero but for the three links, which say "none".
    const std::uint32_t unused = layout_.directory_sectors * entries_per_directory_sector -
                                 static_cast<std::uint32_t>(nodes.size() + 1);
    // Fills out the last directory sector; for example, two entries in one sector leave two
    // unused.
    for (std::uint32_t i = 0; i < unused; ++i) {
        // The 68 zeros cover name, name length, type and colour. The 12 bytes of 0xFF are the
        // three links, and 48 zeros complete the 128 bytes.
        write_repeated(0, 68);
        write_repeated(0xFF, 12);
        write_repeated(0, entry_bytes - 80);
    }
    return 0;
}

void xls_compound_file::write_entry(const xls_dir_node *node)
{
    const std::string &name = node->name();
    const std::size_t chars = std::min(name.size(), max_name_chars);
    for (std::size_t i = 0; i < chars; ++i)
        write_u16(static_cast<std::uint8_t>(name[i]));
    write_repeated(0, static_cast<std::uint32_t>(64 - 2 * chars));
    // Name length in bytes, terminator included, so "Root Entry" gives (10 + 1) * 2 = 22.
    write_u16(static_cast<std::uint16_t>((chars + 1) * 2));
    write_byte(node->type());
    write_byte(node->colour());
    write_u32(static_cast<std::uint32_t>(node->left()));
    write_u32(static_cast<std::uint32_t>(node->right()));
    write_u32(static_cast<std::uint32_t>(node->child()));
    write_repeated(0, 16);  // class id
    write_u32(0);           // state bits
    // Each 64-bit time is written as its low half, then its high half.
    write_u32(static_cast<std::uint32_t>(node->created()));
    write_u32(static_cast<std::uint32_t>(node->created() >> 32));
    write_u32(static_cast<std::uint32_t>(node->modified()));
    write_u32(static_cast<std::uint32_t>(node->modified() >> 32));
    write_u32(static_cast<std::uint32_t>(node->start_sector()));
    // Only streams report a size; the root and storages write 0.
    write_u32(node->type() == xls_dir_node::stream_type ? node->size() : 0);
    // High half of the size, always zero in version 3.
    write_u32(0);
}
