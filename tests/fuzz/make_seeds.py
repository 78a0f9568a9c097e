#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed inputs of the fuzz targets into seeds/<target>/.

The byte layouts are described at the top of each *_fuzz.cpp. The seeds are the documented
examples and edge cases of the number core; the fuzzer starts from them and mutates.
Run it again after changing a layout; the seeds are committed.
"""
import math
import pathlib
import shutil
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent / "seeds"
DBL_MAX = sys.float_info.max
DBL_TRUE_MIN = 5e-324
INF = math.inf
NAN = math.nan


def write(target, seeds):
    folder = HERE / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for number, data in enumerate(seeds):
        (folder / f"seed{number:02d}").write_bytes(data)


def f64(value):
    return struct.pack("<d", value)


def decimal(mantissa):
    # A signed 32-bit integer in the low half of the value bits.
    return struct.pack("<q", mantissa & 0xFFFFFFFF)


parse_texts = [
    "12.5", " 12.5 ", "1e2", ".5", "5.", "-0", "+4.25", "1E-2", "12,5", ".", "", "   ",
    "1.2.3", "1e", "\t12", "1.7976931348623157e308", "1.797693134862315807e308", "2e308",
    "-1e999", "1e-400", "-1e-400", "4.9406564584124654e-324", "2.4703282292062328e-324",
    "0.1", "100.1234567", "007", "0x10", "inf", "nan", "1 2", "0.00000000000000000000001e23",
]
write("parse_decimal", [t.encode() for t in parse_texts])


# mode, value, precision, decimals, digit, other (the value and other are encoded by the mode)
def format_round(mode, value, precision, decimals, digit, other=0):
    encode = f64 if mode & 1 else integer if mode & INTEGER else decimal
    return (struct.pack("<B", mode) + encode(value) + struct.pack("<ihi", precision, decimals, digit)
            + encode(other))


def integer(value):
    return struct.pack("<q", value)


RAW = 1
WIDE = 0x40  # decimals beyond -128..127
INTEGER = 0x80  # a 64-bit integer times 10^digit


def scale(n):
    return n << 1  # mode of a decimal divided by 10^n


write("format_round", [
    format_round(RAW, 0.85, 3, 2, -2, 0.86),
    format_round(RAW, 1.0, 3, 2, 0),
    format_round(RAW, -0.004, 3, 2, -2, 0.004),
    format_round(RAW, 60.0, 9, 0, 0),
    format_round(RAW, 62.98, 9, 2, -2),
    format_round(RAW, 1234567.891, 9, 3, -3),
    format_round(RAW, 1234567890.0, 9, 0, 2),
    format_round(RAW, -5e20, 9, 2, 0),
    format_round(RAW, 999999999.6, 9, 0, 0),
    format_round(RAW, 9.996, 3, 2, -2),
    format_round(RAW, 0.125, 9, 2, -2, 0.135),
    format_round(RAW, 1e30, 9, 2, -2),
    format_round(RAW, DBL_MAX, 18, 0, 300, -DBL_MAX),
    format_round(RAW | WIDE, DBL_TRUE_MIN, 9, 400, -320),
    format_round(RAW | WIDE, -2.2250738585072014e-308, 18, 330, -310),
    format_round(RAW, NAN, 9, 2, 0),
    format_round(RAW, -INF, 9, 2, 0),
    format_round(RAW | WIDE, 1.0 / 3.0, 18, 32767, -2147483648),
    format_round(RAW, 12.0, 1, -1, 2147483647),
    format_round(scale(1), 25, 9, 0, 0, 35),
    format_round(scale(1), -25, 9, 0, 0, -35),
    format_round(scale(4), 6931, 9, 3, -3),
    format_round(scale(3), 125, 2, 2, -2),
    format_round(scale(5), 10012345, 9, 4, -4),
    format_round(INTEGER, 2**63 - 1, 18, 2, -2, -(2**63)),
    format_round(INTEGER, 999999999999999999, 18, 18, -18, 999999999999999995),
    format_round(INTEGER, 125, 9, 2, -3, 135),
])


# mode, R, N, z
def invariance(mode, reliability, sample_size, z=1.96):
    return struct.pack("<Biid", mode, reliability, sample_size, z)


write("check_invariance", [
    invariance(RAW, 90, 100),
    invariance(RAW, 80, 50),
    invariance(RAW, 85, 109),
    invariance(RAW, 85, 399),
    invariance(RAW, 99, 10),
    invariance(RAW, 10, 4),
    invariance(RAW, 95, 200, 2.58),
    invariance(RAW, 90, 400),
    invariance(RAW, 100, 50),
    invariance(RAW, 90, 3),
    invariance(RAW, -100, 50),
    invariance(RAW, 50, 50, -1.96),
    invariance(RAW, 50, 50, 1e308),
    invariance(2, 89, 96),          # window ranges: R 90, N 100
    invariance(2 | 4, 94, 196),     # R 95, N 200 at 1%
    invariance(0, 0, 2147483647),   # R 1, a large sample
])

Z5 = 0x20  # the quantile of "5%" instead of "10%"


# mode, (value, scale) for score, mean and SD, R, z, digit
def classify(mode, score, mean, sd, reliability, digit, z=0.0):
    encode = f64 if mode & 1 else decimal
    data = struct.pack("<B", mode)
    for value, power in (score, mean, sd):
        data += encode(value) + struct.pack("<B", power)
    return data + struct.pack("<idi", reliability, z, digit)


def d(value, power=0):
    return (value, power)


write("classify", [
    classify(0, d(65), d(50), d(10), 90, 0),
    classify(0, d(75), d(50), d(10), 90, 0),
    classify(Z5, d(30), d(50), d(10), 90, 0),
    classify(Z5, d(100), d(100), d(15), 90, 0),
    classify(Z5, d(100), d(100), d(15), 50, 0),
    classify(0, d(455, 1), d(50), d(10), 85, 1),
    classify(0, d(5), d(5), d(2), 80, 1),
    classify(0, d(685, 1), d(100), d(15), 95, 2),
    classify(0, d(685, 1), d(7798, 2), d(15), 95, 2),
    classify(0, d(0), d(0), d(0), 10, 0),
    classify(0, d(50), d(50), d(10), 63, 0),
    classify(0, d(12345675, 8), d(1234567, 7), d(1, 6), 90, 7),
    classify(0x10, d(1, 7), d(0), d(1, 7), 90, 320),
    classify(RAW | 2 | 4 | 8, d(9.2e11), d(0.0), d(1e10), 75, -7, 1.96),
    classify(RAW | 2 | 4 | 8, d(1e12), d(0.0), d(1.0), 90, -7, 1.644810267),
    classify(RAW | 2 | 4 | 8, d(50.0), d(50.0), d(-10.0), 90, 0, 1.644810267),
    classify(RAW | 2 | 4 | 8, d(50.0), d(NAN), d(10.0), 90, 0, 1.644810267),
    classify(RAW | 2 | 4 | 8, d(50.0), d(50.0), d(10.0), 101, 0, 1.644810267),
    classify(RAW | 2 | 4 | 8, d(-DBL_MAX), d(0.0), d(1e308), 90, 0, 1.96),
    classify(RAW | 2 | 4 | 8, d(1234567890.0), d(0.0), d(0.0), 90, 0, 1.644810267),
])
