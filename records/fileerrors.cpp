// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fileerrors.h"

#include <cerrno>

namespace mirelo
{

// Translates an errno value into a short German reason for the user, worded for writing files. The
// file writer passes the number of a failed call, or one it picks itself such as EISDIR, and puts
// the text into a failed FileResult. Numbers that mean the same to the user share a text, and one
// without a case still gets a message.
QString FileErrorText(int error)
{
    // Every label needs a value of its own: adding a constant that equals a listed one on the
    // platform does not compile.
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENAMETOOLONG:
        return QStringLiteral("Dateiname zu lang");
    case ENOSPC:
        return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    case EDQUOT:
        return QStringLiteral("Der zugeteilte Speicherplatz ist aufgebraucht");
    case EROFS:
        return QStringLiteral("Das Laufwerk ist schreibgeschützt");
    // Speaks of the folder because the writer creates a missing file; what is then not found is
    // normally the folder.
    case ENOENT:
        return QStringLiteral("Ordner nicht gefunden");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Geräts");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Verknüpfungen im Pfad");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case ENOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("Die Datei wird gerade benutzt");
    case EEXIST:
        return QStringLiteral("Die Datei gibt es bereits");
    case EINVAL:
        return QStringLiteral("Der Dateiname ist auf diesem Laufwerk nicht erlaubt");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Gerät nicht gefunden");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Laufwerk");
    case ESTALE:
        return QStringLiteral("Die Verbindung zum Netzlaufwerk ist veraltet");
    // Keeps the number visible for errors without a text: 95 ends in "(Fehlernummer 95)".
    default:
        return QStringLiteral("Fehler beim Schreiben der Datei (Fehlernummer %1)").arg(error);
    }
}

} // namespace mirelo
