#pragma once
#include <QByteArray>

struct TDocument;

// Reads a binary packing pattern (.ptn) into the document: one container and
// blocks of placed packages, lengths in cm turned into mm. Adds to what is
// there. On a truncated record, a size or position that is not a finite
// number (sizes above 0), or a block that would take the plan past the
// package cap it throws EQuoltError; what was read before stays.
void ReadPatternBytes(const QByteArray &bytes, TDocument &document);
