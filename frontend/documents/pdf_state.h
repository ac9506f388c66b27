// TPDFState: what the main window keeps about one document of its list, from
// the moment the document is added until its row is removed. The list's model
// owns one per row.
#pragma once

#include <QString>

struct TPDFState {
    // The document may be converted; false when its password prompt was
    // cancelled.
    bool Convertible = false;
    // The password typed in the password prompt; empty when the document
    // opened without one.
    QString Password;
    // A batch has handled the row; it is never converted again.
    bool Processed = false;
    // The PDF given to the converter: the added file, or its unencrypted
    // working copy in the private temporary folder.
    QString SourcePath;
    // The workbook of the last conversion; empty until then and after a
    // failed one.
    QString TargetPath;
    // The page range as typed in the options dialog; empty for every page.
    QString PageRange;
    // Recognise tables drawn with ruling lines.
    bool Graphics = true;
};
