#pragma once
#include <QByteArray>
#include <QString>

// A compound file (the container of Excel 97 workbooks: a small file system
// of 512-byte sectors) holding one stream under the root. A stream shorter
// than 4096 bytes is padded with zeros to that size, so it never needs the
// separate small-sector area.
QByteArray CompoundFileWithStream(const QString &streamName, const QByteArray &stream);

// Checks the sector tables of a compound file before a reader trusts them:
// every chain (sector table, directory, short-sector table and streams) stays
// within the file, ends, holds its stream's size and shares no sector with
// another. Throws EQuoltError ("the file is damaged: ...") on the first
// contradiction. Bytes without the compound file signature pass unchecked:
// they are no compound file, which the reader reports itself.
void CheckCompoundFile(const QByteArray &bytes);
