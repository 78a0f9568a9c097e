// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What QJsonDocument does not tell about a JSON text: objects that hold a key twice (it keeps
// the last of two equal keys without a word) and numbers beyond the range of a double (for
// which it refuses the whole text). A reader that must notice a file changed by hand, and
// must not lose a whole file for one number, asks here first.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace mirelo
{

// One step from an object or array to a value inside it: a key, or a position (from 0).
struct JsonStep {
    QString key;    // empty for an array position
    int index = -1; // -1 for a key

    bool operator==(const JsonStep&) const = default;
};
using JsonPath = std::vector<JsonStep>;

struct JsonScan {
    // The paths from the top to every object that holds a key twice. Keys are compared as
    // the text they stand for, escapes resolved ("\u0073d" is "sd"):
    //   {"a":1}                            -> {}
    //   {"a":1,"a":2}                      -> {{}}             (the top object)
    //   {"t":[{"x":1},{"x":1,"\u0078":2}]} -> {{{"t"}, {1}}}
    std::vector<JsonPath> duplicateKeys;
    // The text with every number beyond the range of a double ("1e400", "-1e999", "1e-400")
    // written as null, so that QJsonDocument reads the rest; the same text when there is none.
    QByteArray inRange;
};

// Scans `json`. On text that is no JSON it answers what it found up to the first fault (the
// rest is left for QJsonDocument to refuse).
JsonScan ScanJson(const QByteArray& json);

} // namespace mirelo
