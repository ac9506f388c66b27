// Writes the engine's benchmark documents and its robustness corpus.
//
//   driver_pdf_gen bench ruled|text PAGES OUTPUT.pdf
//   driver_pdf_gen corpus COUNT FOLDER     (COUNT truncations and COUNT
//                                            overwrites of each fixture, and
//                                            the hostile inputs)
//   driver_pdf_gen varied DOCUMENTS PAGES FOLDER   (documents of varied pages)
//   driver_pdf_gen heavy FOLDER [COUNT]    (hostile heavy pages NAME.pdf, their
//                                            twins NAME-twin.pdf and COUNT
//                                            truncations and COUNT overwrites
//                                            of each, NAME-damaged-NNNN.pdf)
//   driver_pdf_gen scanned PAGES JPEG OUTPUT.pdf   (one photograph a page)
//   driver_pdf_gen groups COUNT OUTPUT.pdf   (the heavy pages' plain page
//                                            drawing a transparency group
//                                            COUNT times)
//   driver_pdf_gen form DRAWINGS same|spread OUTPUT.pdf   (one page drawing a
//                                            small form DRAWINGS times)
//   driver_pdf_gen costly FOLDER           (documents whose images or junk
//                                            cost far more than their text,
//                                            NAME.pdf)
#include "driver_fixtures.h"
#include "heavy_page_fixtures.h"
#include "hostile_fixtures.h"
#include "page_cost_fixtures.h"
#include "run_process.h"
#include "varied_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// The hostile inputs, each beside its password file when it has one
// ("<name>.pswd", for --pswd=).
void write_hostile_inputs(const std::string &folder) {
    using namespace testsupport;
    for (const hostile_input &h : hostile_inputs()) {
        write_file(folder + "/hostile-" + h.name + ".pdf", h.pdf);
        if (!h.password.empty()) write_file(folder + "/hostile-" + h.name + ".pswd", h.password);
    }
}

int usage(const char *self) {
    std::fprintf(stderr,
                 "usage: %s bench ruled|text PAGES OUTPUT.pdf\n       %s corpus COUNT FOLDER\n"
                 "       %s varied DOCUMENTS PAGES FOLDER\n       %s heavy FOLDER [COUNT]\n"
                 "       %s scanned PAGES JPEG OUTPUT.pdf\n       %s groups COUNT OUTPUT.pdf\n"
                 "       %s form DRAWINGS same|spread OUTPUT.pdf\n       %s costly FOLDER\n",
                 self, self, self, self, self, self, self, self);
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
            write_hostile_inputs(folder);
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
        if (mode == "heavy" && (argc == 3 || argc == 4)) {
            const std::string folder = argv[2];
            const int count = argc == 4 ? std::atoi(argv[3]) : 0;
            for (const heavy_page &p : hostile_heavy_pages()) {
                write_file(folder + "/" + p.name + ".pdf", p.pdf);
                write_file(folder + "/" + p.name + "-twin.pdf", p.twin);
                const std::vector<std::string> variants = damaged_variants(p.pdf, count);
                for (size_t i = 0; i < variants.size(); ++i) {
                    char file[96];
                    std::snprintf(file, sizeof file, "/%s-damaged-%04zu.pdf", p.name.c_str(), i);
                    write_file(folder + file, variants[i]);
                }
            }
            return 0;
        }
        if (mode == "groups" && argc == 4) {
            write_file(argv[3], grouped_rule_pdf(std::atoi(argv[2])));
            return 0;
        }
        if (mode == "scanned" && argc == 5) {
            const std::string pdf = scanned_pdf(std::atoi(argv[2]), read_file(argv[3]));
            if (pdf.empty()) {
                std::fprintf(stderr, "%s: not a JPEG\n", argv[3]);
                return 1;
            }
            write_file(argv[4], pdf);
            return 0;
        }
        if (mode == "form" && argc == 5) {
            const std::string place = argv[3];
            if (place != "same" && place != "spread") return usage(argv[0]);
            write_file(argv[4], repeated_form_pdf(std::atoi(argv[2]), place == "spread"));
            return 0;
        }
        if (mode == "costly" && argc == 3) {
            for (const page_cost_document &d : page_cost_documents()) write_file(argv[2] + ("/" + d.name) + ".pdf", d.pdf);
            return 0;
        }
        return usage(argv[0]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
