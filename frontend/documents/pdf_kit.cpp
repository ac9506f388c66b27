// The PDF kit: Poppler opens and analyses the document, qpdf writes its
// unencrypted copy.
#include "pdf_kit.h"

#include "pdf_open.h"
#include "pdf_password.h"
#include "pdf_silent_error.h"

#include <ErrorCodes.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <goo/GooString.h>
#include <goo/gfile.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct OpenedDocument {
    OpenedDocument() = default;
    ~OpenedDocument() { pdf_password_forget(password); }
    OpenedDocument(const OpenedDocument &) = delete;
    OpenedDocument &operator=(const OpenedDocument &) = delete;

    std::int64_t fileSize = 0;
    int pageCount = 0;
    bool encrypted = false;
    std::string password;   // the bytes that opened it
};

// A read-only descriptor of `path` when it names a regular file, else -1. It
// is opened without blocking, so a FIFO named like a PDF cannot hang the
// window.
int openRegularFile(const QByteArray &path, struct stat &st)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Readers accept the "%PDF-" header anywhere in the first 1,024 bytes.
// Without one Poppler still tries, rebuilding the cross-reference table by
// reading the whole file: minutes on the window thread for a large file of
// anything else (gigabytes of zeros named ".pdf").
bool hasPdfHeader(int fd)
{
    char head[1024];
    ssize_t n;
    do {
        n = ::pread(fd, head, sizeof head, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 && std::string_view(head, static_cast<size_t>(n)).find("%PDF-") != std::string_view::npos;
}

// The library reads the file through `file`, which must outlive the document.
std::unique_ptr<PDFDoc> openWith(GooFile &file, const std::string &password)
{
    auto *stream = new FileStream(&file, 0, false, file.size(), Object(objNull));
    return std::make_unique<PDFDoc>(stream, GooString(password), GooString(password));
}

bool describe(PDFDoc &doc, std::int64_t fileSize, const std::string &password, OpenedDocument &opened)
{
    opened.fileSize = fileSize;
    opened.pageCount = doc.getNumPages();
    opened.encrypted = doc.isEncrypted();
    opened.password = password;
    return true;
}

// Opens the document with the forms of `typed` its security handler reads,
// filling `opened`; false when none opens it. The first open, with the empty
// password, tells the handler's revision; it also opens every unencrypted
// document.
bool openDocument(const QString &path, const QString &typed, OpenedDocument &opened)
{
    pdf_silence_library();
    struct stat st {};
    const int fd = openRegularFile(QFile::encodeName(path), st);
    if (fd < 0) return false;
    if (!hasPdfHeader(fd)) {
        ::close(fd);
        return false;
    }
    const std::unique_ptr<GooFile> file = GooFile::open(fd);
    if (!file) {
        ::close(fd);
        return false;
    }
    const std::int64_t fileSize = st.st_size;

    std::unique_ptr<PDFDoc> probe = openWith(*file, std::string());
    if (!probe->isOk() && probe->getErrorCode() != errEncrypted) return false;
    if (probe->isOk() && !probe->isEncrypted()) return describe(*probe, fileSize, std::string(), opened);

    std::string typedBytes = typed.toStdString();
    const pdf_password_forms attempts(typedBytes, pdf_security_revision(*probe));
    pdf_password_forget(typedBytes);
    for (const std::string &attempt : attempts.forms()) {
        if (attempt.empty()) {
            if (probe->isOk()) return describe(*probe, fileSize, attempt, opened);
            continue;
        }
        const std::unique_ptr<PDFDoc> doc = openWith(*file, attempt);
        if (doc->isOk()) return describe(*doc, fileSize, attempt, opened);
    }
    return false;
}

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForReading(const QString &path)
{
    struct stat st {};
    const int fd = openRegularFile(QFile::encodeName(path), st);
    if (fd < 0) return nullptr;
    std::FILE *f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return File(f);
}

// Creates `path` for writing, mode 0600; never replaces a file and never
// follows a link in its place.
File createExclusively(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE *f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(path.constData());
    }
    return File(f);
}

void silence(QPDF &pdf)
{
    const std::shared_ptr<QPDFLogger> logger = QPDFLogger::create();
    logger->setInfo(logger->discard());
    logger->setWarn(logger->discard());
    logger->setError(logger->discard());
    pdf.setLogger(logger);
    pdf.setSuppressWarnings(true);
}

bool writeUnencrypted(std::FILE *in, std::FILE *out, const std::string &password)
{
    try {
        QPDF pdf;
        silence(pdf);
        pdf.processFile("source", in, false, password.c_str());
        QPDFWriter writer(pdf);
        writer.setOutputFile("copy", out, false);
        writer.setPreserveEncryption(false);
        writer.write();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

}  // namespace

bool TQuickPDF0726::PdfAnalyse(const QString &path, const QString &password)
{
    analysis.reset();
    OpenedDocument opened;
    if (!openDocument(path, password, opened)) return false;
    analysis = Analysis{opened.fileSize, opened.pageCount, opened.encrypted};
    return true;
}

QString TQuickPDF0726::PdfAnalysisItem(int item) const
{
    if (!analysis) return QString();
    switch (item) {
    case itemFileSize: return QString::number(analysis->fileSize);
    case itemPageCount: return QString::number(analysis->pageCount);
    case itemEncrypted: return QString::number(analysis->encrypted ? 1 : 0);
    default: return QString();
    }
}

void TQuickPDF0726::PdfReleaseAnalysis() { analysis.reset(); }

int TQuickPDF0726::PdfDecryptCopy(const QString &source, const QString &destination, const QString &password)
{
    OpenedDocument opened;
    if (!openDocument(source, password, opened)) return 0;
    const File in = openForReading(source);
    if (!in) return 0;
    const QByteArray target = QFile::encodeName(destination);
    File out = createExclusively(target);
    if (!out) return 0;

    bool written = writeUnencrypted(in.get(), out.get(), opened.password);
    // qpdf's own flush lets a failed write pass (a full disk, a size limit);
    // the stream's error flag still tells.
    written = std::fflush(out.get()) == 0 && !std::ferror(out.get()) && written;
    written = std::fclose(out.release()) == 0 && written;
    if (!written) ::unlink(target.constData());
    return written ? 1 : 0;
}
