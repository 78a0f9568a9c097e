// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Detection of floating-point faults inside the number core (not part of the public interface).
#pragma once

#include <cfenv>
#include <string>

namespace mirelo::detail
{

// Clears the fault flags for the calculation in its scope and gives the caller's flags back
// when it ends, so that faults of unrelated code never leak in or out.
class FaultScope
{
public:
    FaultScope();
    ~FaultScope();
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;

private:
    std::fexcept_t saved_;
};

// Returns `v` unchanged, or throws CalcError when an invalid operation, a division by zero or
// an overflow has happened since the scope began, or when `v` is NaN or infinite. Taking the
// value as an argument of a call the compiler cannot see through makes sure the operations
// that produced it have run before the flags are read.
[[gnu::noinline]] long double Checked(long double v);

// Stores an extended value as a double or a float, with the checks of Checked (a finite value
// too large for the narrower type is an overflow).
[[gnu::noinline]] double StoreDouble(long double v);
[[gnu::noinline]] float StoreFloat(long double v);

// FormatFixed for the core's own steps: the same text, and CalcError (invalid operation for
// NaN, overflow for an infinity) where FormatFixed has none, so that the fault ends the
// calculation it belongs to with its kind.
std::string FormatFixedChecked(double value, int precision, int decimals);

} // namespace mirelo::detail
