// Writes the engine's benchmark documents and its robustness corpus.
//
//   driver_pdf_gen bench ruled|text PAGES OUTPUT.pdf
//   driver_pdf_gen corpus COUNT FOLDER     (COUNT truncations and COUNT
//                                            overwrites of each fixture)
//   driver_pdf_gen varied DOCUMENTS PAGES FOLDER   (documents of varied pages)
#include "driver_fixtures.h"
#include "run_process.h"
#include "varied_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int usage(const char *self) {
    std::fprintf(stderr,
                 "usage: %s bench ruled|text PAGES OUTPUT.pdf\n       %s corpus COUNT FOLDER\n"
                 "       %s varied DOCUMENTS PAGES FOLDER\n",
                 self, self, self);
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    using namespace testsupport;
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "bench" && argc == 5) {
            const std::string kind = argv[2];
            if (kind != "ruled" && kind != "text") return usage(argv[0]);
            write_file(argv[4], bench_pdf(std::atoi(argv[3]), kind == "ruled"));
            return 0;
        }
        if (mode == "corpus" && argc == 4) {
            const int count = std::atoi(argv[2]);
            const std::string folder = argv[3];
            const std::pair<const char *, std::string> seeds[] = {
                {"example", example_ruled_table_pdf()},
                {"numbered", numbered_pages_pdf(3, true)},
                {"text", bench_pdf(2, false)},
            };
            for (const auto &[name, pdf] : seeds) {
                const std::vector<std::string> variants = damaged_variants(pdf, count);
                for (size_t i = 0; i < variants.size(); ++i) {
                    char file[64];
                    std::snprintf(file, sizeof file, "/%s-%04zu.pdf", name, i);
                    write_file(folder + file, variants[i]);
                }
            }
            return 0;
        }
        if (mode == "varied" && argc == 5) {
            const int documents = std::atoi(argv[2]), pages = std::atoi(argv[3]);
            for (int i = 0; i < documents; ++i) {
                char file[64];
                std::snprintf(file, sizeof file, "/varied-%04d.pdf", i);
                write_file(argv[4] + std::string(file), varied_pdf(static_cast<unsigned>(i + 1), pages));
            }
            return 0;
        }
        return usage(argv[0]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
