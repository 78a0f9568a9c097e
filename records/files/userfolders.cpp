// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/userfolders.h"

#include <QDir>

namespace mirelo
{

QString ProgramFolder(const char* variable, const QString& underHome)
{
    // An unset variable reads as empty and falls back to the home folder. cleanPath removes
    // doubled slashes: a base of "/x/" ends as "/x/mirelo".
    const QString named = qEnvironmentVariable(variable);
    const QString base = !named.isEmpty() && QDir::isAbsolutePath(named)
                             ? named
                             : QDir::homePath() + u'/' + underHome;
    return QDir::cleanPath(base + QStringLiteral("/mirelo"));
}

} // namespace mirelo
