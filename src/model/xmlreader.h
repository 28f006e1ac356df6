#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

struct TDocument;
struct TLibraries;

// Reports a warning meant for the user (caption, text); the GUI shows a
// message box, headless callers print or collect it.
using TWarningFn = std::function<void(const QString &caption, const QString &text)>;

// Documents and libraries larger than this are refused: a load plan of this
// size is already absurd, and it keeps devices and hostile files from
// exhausting memory.
constexpr qint64 MaxDocumentBytes = 100'000'000;

// Reads a whole regular file of at most maxBytes. Throws EQuoltError naming
// the file and the reason (a folder, a device or pipe, too large, unreadable).
QByteArray ReadWholeFile(const QString &fileName, qint64 maxBytes);

// Reads any file of the XML family into the document and the libraries,
// adding to what is there. A missing file is ignored. On a malformed number,
// malformed XML or an unreadable, empty or non-regular file it throws
// EQuoltError naming the file (and the element and line where known);
// everything read before stays. Relates packages to containers and containers to library types.
void ReadFile(const QString &fileName, TDocument &document, TLibraries &libraries,
              const TWarningFn &warn = {});

// The same from bytes; fileName only decides whether it becomes the
// document's file name (a lower-case ".quolt" extension).
void ReadXml(const QByteArray &bytes, const QString &fileName, TDocument &document, TLibraries &libraries,
             const TWarningFn &warn = {});
