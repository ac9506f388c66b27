// The PDF kit: what the front end needs to know of a document before it
// lists it, and the unencrypted working copy of a protected one, in four
// calls (analyse a file, read an item of the analysis, release it, write an
// unencrypted copy), carried out by Poppler (analysis) and qpdf (the copy).
// Neither library prints anything: Poppler's diagnostics and qpdf's warnings
// are dropped.
//
// Passwords are the text the user typed. Before either library sees one, it is
// bounded as the document's security handler reads it, and on the older
// handlers also tried in its Latin-1 and PDFDocEncoding forms
// (pdf_password_attempts); the copy is opened with the very bytes that opened
// the document for the analysis. No password is traced, printed or kept
// beyond the call that uses it.
//
// One object serves one add of one document, on one thread. Nothing it does
// blocks on a FIFO or follows a link when it writes. The calls are virtual so
// that a test can stand in for a kit that reports what this one never does.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TQuickPDF0726 {
public:
    // The items of an analysis, by their number.
    static constexpr int itemFileSize = 1;     // bytes, from the file system
    static constexpr int itemPageCount = 9;
    static constexpr int itemEncrypted = 20;   // "1" encrypted, "0" not

    TQuickPDF0726() = default;
    virtual ~TQuickPDF0726() = default;
    TQuickPDF0726(const TQuickPDF0726 &) = delete;
    TQuickPDF0726 &operator=(const TQuickPDF0726 &) = delete;

    // Analyses the regular file at `path` with `password`, tried as the owner
    // and as the user password; an unencrypted document opens whatever the
    // password. True when the document opened: its analysis replaces the
    // previous one. False, with no analysis, for a file that cannot be opened
    // with that password, a damaged file, one that is no PDF (also one
    // without "%PDF-" in its first 1,024 bytes, which is refused at once), a
    // folder, a FIFO or a missing file.
    virtual bool PdfAnalyse(const QString &path, const QString &password);

    // Item `item` of the current analysis as a decimal text: the file size in
    // bytes (64-bit, any size), the page count, or "1"/"0" for encryption.
    // Empty for any other item and when there is no analysis.
    virtual QString PdfAnalysisItem(int item) const;

    // Forgets the current analysis; harmless when there is none.
    virtual void PdfReleaseAnalysis();

    // Writes `destination` as an unencrypted copy of the PDF `source`, opened
    // with `password` (as for PdfAnalyse). The destination is created, never
    // replaced: mode 0600, and a link in its place is not followed. Returns 1
    // when the copy was written, 0 otherwise (the password does not open the
    // document, the destination exists or cannot be created, reading or
    // writing fails); a partly written destination is removed.
    virtual int PdfDecryptCopy(const QString &source, const QString &destination, const QString &password);

private:
    struct Analysis {
        std::int64_t fileSize = 0;
        int pageCount = 0;
        bool encrypted = false;
    };
    std::optional<Analysis> analysis;
};
