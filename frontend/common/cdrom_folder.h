// Whether a folder lies on a CD-ROM, where no workbook can be written: a
// folder is on one when the file system holding it is an optical disc's
// (iso9660 or udf).
//
// The test in use can be replaced, since no test machine has a disc mounted.
#pragma once

#include <QString>

#include <functional>

using CdRomTest = std::function<bool(const QString &folder)>;

// Whether `folder` is on a CD-ROM, by the test in use.
bool IsCdRomFolder(const QString &folder);

// Puts `test` in use and returns the one it replaces (empty for the real
// one); an empty test puts the real one back.
CdRomTest installCdRomTest(CdRomTest test);

// The real test: the file system type of the mount holding `folder`.
bool IsOnOpticalDisc(const QString &folder);
