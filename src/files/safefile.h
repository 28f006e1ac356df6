#pragma once
#include <QByteArray>
#include <QString>

// The one way Quolt! writes a file. The bytes go to a temporary file in the
// target's folder, unbuffered, so a full disk shows in a checked write rather
// than in a flush nobody checks; the old file stays byte for byte as it was
// until the final rename. The target's permissions are kept (a new file gets
// the umask's), and a symbolic link is written through to its target.
// Returns false with the reason (without the file name) in *reason; no
// temporary file is left behind.
bool WriteBytesSafely(const QString &fileName, const QByteArray &bytes, QString *reason);

// The same for a file in a folder the program keeps for itself (the
// recovery copies): fileName itself is replaced, so a symbolic link or
// anything else there is replaced rather than written through; the new file
// is readable by the user alone.
bool ReplaceBytesSafely(const QString &fileName, const QByteArray &bytes, QString *reason);
