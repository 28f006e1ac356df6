#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

struct TDocument;
struct TLibraries;

// Reports a warning meant for the user (caption, text); the GUI shows a
// message box, headless callers print or collect it.
using TWarningFn = std::function<void(const QString &caption, const QString &text)>;

// Reads any file of the XML family into the document and the libraries,
// adding to what is there. A missing file is ignored. On a malformed number,
// malformed XML or an unreadable file it throws EQuoltError; everything read
// before stays. Relates packages to containers and containers to library types.
void ReadFile(const QString &fileName, TDocument &document, TLibraries &libraries,
              const TWarningFn &warn = {});

// The same from bytes; fileName only decides whether it becomes the
// document's file name (a lower-case ".quolt" extension).
void ReadXml(const QByteArray &bytes, const QString &fileName, TDocument &document,
             TLibraries &libraries, const TWarningFn &warn = {});
