#pragma once
#include <QByteArray>
#include <QString>

// Text from files written by Western European Windows programs: bytes
// 0x80..0x9F carry typographic characters there, the rest is Latin-1.
QString FromWindows1252(const QByteArray &bytes);
