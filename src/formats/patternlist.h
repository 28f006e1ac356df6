#pragma once
#include <QByteArray>

struct TDocument;

// Reads a fixed-column text pattern list (.0ll) into the document: items with
// unplaced packages and containers, lengths in mm, weights in kg, "." as the
// decimal separator whatever the locale, CRLF or LF. An item's unreadable
// field falls back to a default; a container's unreadable or non-positive
// size, a quantity that takes the plan past the package cap, or a container
// past kPackageCap containers, throws EQuoltError naming the line, and what
// was read before stays.
void ReadPatternListBytes(const QByteArray &bytes, TDocument &document);
