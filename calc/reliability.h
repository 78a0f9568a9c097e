// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reliability coefficient as the window takes it: a whole number of hundredths after a
// fixed "0.", from 0.01 to 0.99.
#pragma once

namespace mirelo
{

inline constexpr int kReliabilityMinimum = 1;  // 0.01
inline constexpr int kReliabilityMaximum = 99; // 0.99

// The value the reliability field takes when it is left. The field holds hundredths, but a
// single typed digit means tenths, the way a coefficient is said aloud ("null komma acht"):
// values below 10 are multiplied by ten; the result is clamped into [1, 99]. `typed` is what
// the field reads (an empty text reads as the minimum, 1).
//   ReliabilityOnExit(8)   == 80   ("8" means 0.8)
//   ReliabilityOnExit(1)   == 10   (also the empty field)
//   ReliabilityOnExit(0)   == 1    (0 tenths is clamped to the minimum; so is anything below)
//   ReliabilityOnExit(10)  == 10   (two digits are hundredths as they stand)
//   ReliabilityOnExit(85)  == 85
//   ReliabilityOnExit(100) == 99   (clamped)
int ReliabilityOnExit(long long typed);

} // namespace mirelo
