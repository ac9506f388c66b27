// Texts the main window's parts share: its caption (also the caption of its
// yes/no questions), the busy window's title and the rows' statuses.
#pragma once

inline constexpr char MainWindowCaption[] = "Quorvin PDF to Excel Converter";
inline constexpr char ProgressTitle[] = "Quorvin PDF to Excel - Progress";

inline constexpr char StatusReady[] = "Ready";
inline constexpr char StatusSkip[] = "Skip";
inline constexpr char StatusSucceed[] = "Succeed";
