// The main window's small pictures, drawn here rather than stored: the
// document list's three 16 x 16 status images and the banner's help icon.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <array>

// Indexes into StatusImages(), as the list's rows name them.
inline constexpr int ImageFailed = 0;   // a red round sign with a cross
inline constexpr int ImageHandled = 1;  // a blue round information sign
inline constexpr int ImageWaiting = 2;  // a PDF document

std::array<QIcon, 3> StatusImages();

// A 16 x 16 round sign with a question mark.
QPixmap HelpIcon();
