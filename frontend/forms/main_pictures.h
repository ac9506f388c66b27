// The main window's small pictures: the document list's three 16 x 16
// status images (two signs drawn here, the document picture of the forms'
// resources) and the banner's help icon.
#pragma once

#include "row_status.h"

#include <QIcon>
#include <QPixmap>

#include <array>

// Indexed by the rows' image numbers (ImageFailed, ImageHandled, ImageWaiting).
std::array<QIcon, 3> StatusImages();

// A 16 x 16 round sign with a question mark.
QPixmap HelpIcon();
