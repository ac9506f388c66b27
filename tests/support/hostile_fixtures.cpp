#include "hostile_fixtures.h"

#include "pdf_writer.h"
#include "run_process.h"

#include <stdexcept>

namespace testsupport {

namespace {

// One page with the line "HOSTILE <name>" and an image XObject /Im1 drawn
// 100 points wide below it.
std::string image_page(const std::string &name, const std::string &image_dict, const std::string &data) {
    pdf_writer w;
    const int image = w.add_stream("/Type /XObject /Subtype /Image " + image_dict, data);
    pdf_page page;
    page.fonts["F1"] = "Helvetica";
    page.extra_resources = "/XObject << /Im1 " + std::to_string(image) + " 0 R >>";
    page.content = "BT /F1 10 Tf 72 720 Td (HOSTILE " + name + ") Tj ET\nq 100 0 0 100 72 500 cm /Im1 Do Q\n";
    w.add_page(page);
    return w.bytes();
}

std::string text_page(const std::string &name) {
    return single_page_pdf("BT /F1 10 Tf 72 720 Td (HOSTILE " + name + ") Tj ET\n");
}

// `text_page(name)` encrypted for AES-256 with `user` as user password.
std::string aes256_page(const std::string &name, const std::string &user) {
    temp_dir dir;
    write_file(dir.file("plain.pdf"), text_page(name));
    if (!qpdf_encrypt_revision(dir.file("plain.pdf"), dir.file("enc.pdf"), user, "owner-pw", 6))
        throw std::runtime_error("qpdf could not encrypt " + name);
    return read_file(dir.file("enc.pdf"));
}

}  // namespace

std::string grey_jpeg(bool garbage_before_scan) {
    std::string j = "\xFF\xD8";                                     // start of image
    j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');   // quantisation table 0
    j += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);   // 8 x 8, one component
    // Huffman tables with one code each, of length 1: DC category 0, AC end of block.
    const std::string counts = std::string("\x01", 1) + std::string(15, '\0');
    j += std::string("\xFF\xC4\x00\x14\x00", 5) + counts + std::string(1, '\0');
    j += std::string("\xFF\xC4\x00\x14\x10", 5) + counts + std::string(1, '\0');
    if (garbage_before_scan) j += "\x12\x34";
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);   // start of scan
    j += "\x3F";   // the one block: codes 0 and 0, padded with ones
    return j + "\xFF\xD9";
}

std::vector<std::string> hostile_input_names() {
    return {"image-2e9-by-2e9", "image-2147483647-by-1", "jpeg-garbage-before-scan", "aes256-password-128",
            "aes256-password-20000"};
}

hostile_input hostile_input_named(const std::string &name) {
    const std::string rgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8";
    // AES-256 reads 127 bytes of a password; the library's check overflowed
    // from 128 on, whether the document needed a password or not.
    const std::string long_password(20000, 'k');
    if (name == "image-2e9-by-2e9")
        return {name, image_page(name, "/Width 2000000000 /Height 2000000000 " + rgb, "abc"), ""};
    if (name == "image-2147483647-by-1")
        return {name, image_page(name, "/Width 2147483647 /Height 1 " + rgb, "abc"), ""};
    if (name == "jpeg-garbage-before-scan")
        return {name,
                image_page(name, "/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                           grey_jpeg(true)),
                ""};
    if (name == "aes256-password-128")
        return {name, aes256_page(name, long_password.substr(0, 127)), long_password.substr(0, 128)};
    if (name == "aes256-password-20000") return {name, aes256_page(name, long_password.substr(0, 127)), long_password};
    throw std::invalid_argument("no hostile input named " + name);
}

std::vector<hostile_input> hostile_inputs() {
    std::vector<hostile_input> inputs;
    for (const std::string &name : hostile_input_names()) inputs.push_back(hostile_input_named(name));
    return inputs;
}

}  // namespace testsupport
