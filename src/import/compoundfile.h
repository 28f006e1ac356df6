#pragma once
#include <QByteArray>
#include <QString>

// A compound file (the container of Excel 97 workbooks: a small file system
// of 512-byte sectors) holding one stream under the root. A stream shorter
// than 4096 bytes is padded with zeros to that size, so it never needs the
// separate small-sector area.
QByteArray CompoundFileWithStream(const QString &streamName, const QByteArray &stream);
