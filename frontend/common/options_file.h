// "Tabulark.ini", the front end's settings file: an INI file whose section
// "Options" keeps where the workbooks went last time.
//
//   RecentOutputFolder  text     the chosen output folder; a missing or empty
//                                value (or one the INI syntax reads as a
//                                list) gives the caller's fallback
//   OutputToSamePath    integer  1 = workbooks next to their PDF; any other
//                                value, or none, = the chosen folder
//
// Values follow QSettings' INI syntax: what write() stores (blanks, quotes,
// commas, semicolons, line breaks, any letters) reads back unchanged; by hand
// a value with "," or ";" must be written in double quotes. Every read goes
// to the file again; write() keeps the file's other keys and sections. A
// missing or unreadable file gives the defaults; the first write creates it.
#pragma once

#include <QString>

class OptionsFile {
public:
    explicit OptionsFile(QString path);

    const QString &path() const { return path_; }

    QString recentOutputFolder(const QString &fallback) const;
    bool outputToSamePath() const;

    // Stores both keys; false when the file cannot be written.
    bool write(bool outputToSamePath, const QString &recentOutputFolder) const;

private:
    QString path_;
};

// Where "Tabulark.ini" lies for a program in `programFolder`: in that folder
// when it is writable, else in the user's configuration folder for this
// application.
QString OptionsPathFor(const QString &programFolder);

// OptionsPathFor the running program's folder.
QString DefaultOptionsPath();
