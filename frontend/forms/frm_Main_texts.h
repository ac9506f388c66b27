// Texts the main window's parts share: its caption (also the caption of its
// yes/no questions), the busy window's title and the rows' statuses.
#pragma once

#include "row_status.h"

inline constexpr char MainWindowCaption[] = "Quorvin PDF to Excel Converter";
inline constexpr char ProgressTitle[] = "Quorvin PDF to Excel - Progress";
