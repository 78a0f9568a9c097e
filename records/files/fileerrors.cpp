// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/fileerrors.h"

#include <cerrno>

namespace mirelo
{

// Looks up a German sentence for an errno value and holds the shared text for damaged files.
// Nothing is kept between calls, and errno itself is not read: the caller passes the number it
// saved or just received.
QString FileErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case ENOSPC:
        return QStringLiteral("Auf dem Laufwerk ist kein Speicherplatz mehr frei.");
    case EDQUOT:
        return QStringLiteral("Der zugeteilte Speicherplatz ist aufgebraucht.");
    case EROFS:
        return QStringLiteral("Das Laufwerk ist schreibgeschützt.");
    // Speaks of the folder, because a write creates a missing file itself. A reader has to handle
    // a missing file before it asks for this text, as ReadRegularFile does.
    case ENOENT:
        return QStringLiteral("Der Ordner wurde nicht gefunden.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß.");
    // Also reached without the system reporting it: WriteAt answers EIO when a write puts out no
    // bytes.
    case EIO:
        return QStringLiteral("Das Gerät meldet einen Ein-/Ausgabefehler.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case ENOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("Die Datei wird gerade benutzt.");
    case EEXIST:
        return QStringLiteral("Die Datei gibt es bereits.");
    case EINVAL:
        return QStringLiteral("Der Dateiname ist auf diesem Laufwerk nicht erlaubt.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät wurde nicht gefunden.");
    case EXDEV:
        return QStringLiteral("Die Datei liegt auf einem anderen Laufwerk.");
    case ESTALE:
        return QStringLiteral("Die Verbindung zum Netzlaufwerk ist veraltet.");
    // Zero lands here too and would read as error number 0, so call this only after a failure.
    default:
        return QStringLiteral("Das System meldet einen Fehler mit der Nummer %1.").arg(error);
    }
}

// Callers may add sentences that begin with "Sie" or "Ihre" and refer back to "Die Datei", so a
// new wording needs a feminine subject.
QString DamagedFileText()
{
    return QStringLiteral("Die Datei ist unvollständig oder beschädigt.");
}

} // namespace mirelo
