// What a row of the document list shows in its status column: its caption
// and the index of its image. The batch's verdicts and the main window's
// handlers share these, so a row one marks is recognised by the other.
#pragma once

inline constexpr char StatusReady[] = "Ready";
inline constexpr char StatusSkip[] = "Skip";
inline constexpr char StatusSucceed[] = "Succeed";
inline constexpr char StatusFailed[] = "Failed";

// Indexes into the list's status images.
inline constexpr int ImageFailed = 0;   // a red round sign with a cross
inline constexpr int ImageHandled = 1;  // a blue round information sign
inline constexpr int ImageWaiting = 2;  // a PDF document
