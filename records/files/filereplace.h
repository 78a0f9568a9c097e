// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one way to write a file: the whole content at once, put in place atomically,
// so that an existing file keeps what makes it the user's file (its owner, group, mode and
// hard links), as durable as the caller asks. The export and the journal both write this way.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace mirelo
{

// The answer of a file operation of the data layer.
struct FileResult {
    bool ok = false;
    QString reason; // German whole sentences, for the user; empty on success

    explicit operator bool() const { return ok; }
    static FileResult Success() { return {true, {}}; }
    static FileResult Failure(QString reason) { return {false, std::move(reason)}; }
};

// How much a finished write must survive.
enum class Durability {
    // The content is handed to the system: a crash or a kill of the program loses nothing.
    ProgramEnd,
    // The content and the file's name are on the disk when the call returns (the file and its
    // folder are synced): a power cut loses nothing either.
    PowerCut,
};

struct FileWriteOptions {
    Durability durability = Durability::PowerCut;
    // The mode of a file that does not exist yet (the process's umask applies); an existing
    // file keeps its own.
    mode_t newFileMode = 0666;
    // Where the new content is written before it takes the file's name: empty for a hidden
    // name of its own in the file's folder (".mirelo-<letters and digits>.tmp"). A file left
    // under the given name is removed first; either way the temporary file is created anew
    // and exclusively, so that nothing planted under its name (a link, a pipe) is followed or
    // written.
    QString temporaryPath;
    // A symbolic link in the file's place: followed, so that the file it points to is written
    // and the link stays a link; or, when false, replaced by the file.
    bool followLink = true;
};

// Makes the file at `path` hold exactly `bytes`.
//
// - A new file is written under a temporary name in its folder and renamed into place, so
//   that it appears complete or not at all. The temporary file is the user's alone (mode 600)
//   while its content is written and synced; it takes the file's mode just before its name.
//   Where the file system allows, it is written without a name (O_TMPFILE) and named only
//   once complete, so that a program killed meanwhile leaves nothing behind. Otherwise a
//   killed program leaves a hidden temporary file; the next write with a name of its own into
//   that folder removes such files of the user that are older than ten minutes (a regular
//   file only, never a link).
// - An existing file that the process owns, with one link, in a folder it may write, is
//   replaced the same way; the new file gets the old one's mode and group. A failure leaves
//   the old file as it was.
// - Otherwise (the folder is not writable, the file belongs to someone else, has a second
//   hard link, or its group cannot be given to a new file) a rename would change the file's
//   identity or is not allowed, so the file is rewritten in place: same inode, owner, mode and
//   links. Its old bytes are read first; if the rewrite fails, they are written back, and the
//   error says whether that worked.
// - A file the process may not write (its mode or owner forbid it) is refused, as are
//   folders and special files.
//
// Every error is German text for the user (see FileErrorText), for example
//   "Die Datei wird zu groß."
[[nodiscard]] FileResult WriteFileReplacing(const QString& path, const QByteArray& bytes,
                                            const FileWriteOptions& options = {});

// Removes from `folder`, whatever their age, the hidden temporary files a write of this program
// left when it was killed between naming its new file and renaming it into place: regular
// files (never a link) of this user under the program's temporary names
// (".mirelo-<letters and digits>.tmp") that are still the user's alone (mode 600), as every
// temporary file of a case is. A file of another mode keeps to the ten-minute rule above.
void RemoveLeftTemporaries(const QString& folder);

// Creates `folder` and the folders above it that are missing, each for the user alone (mode
// 700); `folder` itself is made the user's alone if it was not (and is the user's). The folder
// for the files the program keeps of its own accord (the journal, the test catalogue). Answers
// 0 or the error number (ENOTDIR when something else than a folder stands there).
[[nodiscard]] int MakePrivateFolder(const QString& folder);

} // namespace mirelo
