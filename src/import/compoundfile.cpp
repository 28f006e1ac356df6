/*
 * Wraps one stream in a compound file built entirely in memory. CompoundFileWithStream first
 * settles how many sectors each area takes, then fills header, allocation tables and directory
 * from those counts, and joins them as header, stream, directory, FAT, DIFAT. Sector numbers start
 * behind the header, so sector n lies at byte (n + 1) * 512, and the joining order must match the
 * numbers written.
 */
#include "compoundfile.h"
#include <QtEndian>

namespace {
constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kDifatSector = 0xFFFFFFFC,
                  kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;   // FAT sector numbers the header holds itself
constexpr int kPerSector = kSector / 4;

// Overwrites in place: the array must already reach past the written bytes.
void Put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// One 128-byte directory entry.
QByteArray Entry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
  QByteArray e(128, '\0');
  const QString n = name.left(31);
  for (int i = 0; i < n.size(); ++i)
    Put16(e, 2 * i, n[i].unicode());
  // The length is in bytes and includes the closing zero: "Root Entry" gives 22. An unused entry
  // has 0.
  Put16(e, 64, quint16(n.isEmpty() ? 0 : 2 * (n.size() + 1)));
  e[66] = char(type);
  e[67] = 1; // black
  Put32(e, 68, kNoStream);
  Put32(e, 72, kNoStream);
  Put32(e, 76, child);
  Put32(e, 116, start);
  Put32(e, 120, size);
  return e;
}
} // namespace

QByteArray CompoundFileWithStream(const QString &streamName, const QByteArray &stream) {
  QByteArray data = stream;
  // Streams below the 4096-byte cutoff in the header would be looked for in a mini stream, and
  // none is written. Padding avoids that, and the directory records the padded size.
  if (data.size() < 4096)
    data.append(4096 - data.size(), '\0');
  const qint64 streamSectors = (data.size() + kSector - 1) / kSector;
  // FAT and DIFAT sectors describe themselves too: grow them until they fit.
  qint64 fat = 1, difat = 0;
  for (;;) {
    const qint64 total = streamSectors + 1 + fat + difat;
    const qint64 needFat = (total + kPerSector - 1) / kPerSector;
    // Each DIFAT sector lists 127 FAT sectors and keeps its last slot for the link to the next:
    // 110 to 236 FAT sectors need one, 237 need two.
    const qint64 needDifat = needFat > kHeaderDifat ? (needFat - kHeaderDifat + kPerSector - 2) / (kPerSector - 1) : 0;
    // With 127 stream sectors the first pass counts 129 in total and asks for two FAT sectors; the
    // second counts 130, still two, and stops.
    if (needFat == fat && needDifat == difat)
      break;
    fat = needFat, difat = needDifat;
  }
  const quint32 dirSector = quint32(streamSectors), firstFat = dirSector + 1, firstDifat = firstFat + quint32(fat);
  const qint64 sectors = streamSectors + 1 + fat + difat;

  QByteArray header(kSector, '\0');
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i)
    header[i] = char(signature[i]);
  Put16(header, 24, 0x003E);
  Put16(header, 26, 0x0003);
  Put16(header, 28, 0xFFFE);
  // Sector sizes are powers of two: 9 stands for the 512 of kSector and must change with it.
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  Put32(header, 44, quint32(fat));
  Put32(header, 48, dirSector);
  Put32(header, 56, 4096);
  Put32(header, 60, kEndOfChain);
  Put32(header, 68, difat ? firstDifat : kEndOfChain);
  Put32(header, 72, quint32(difat));
  // The 109 slots from byte 76 fill the header exactly to 512.
  for (int i = 0; i < kHeaderDifat; ++i)
    Put32(header, 76 + 4 * i, i < fat ? firstFat + quint32(i) : kFree);

  // The 0xFF filling marks entries beyond the last sector as free.
  QByteArray fatBytes(int(fat * kSector), '\xFF');
  for (qint64 s = 0; s < sectors; ++s) {
    quint32 next = kFree;
    if (s < streamSectors)
      next = s + 1 < streamSectors ? quint32(s + 1) : kEndOfChain;
    else if (s == dirSector)
      next = kEndOfChain;
    else if (s < firstDifat)
      next = kFatSector;
    else
      next = kDifatSector;
    Put32(fatBytes, int(4 * s), next);
  }
  QByteArray difatBytes(int(difat * kSector), '\xFF');
  for (qint64 i = kHeaderDifat; i < fat; ++i) {
    const qint64 k = i - kHeaderDifat, sector = k / (kPerSector - 1), slot = k % (kPerSector - 1);
    Put32(difatBytes, int(sector * kSector + 4 * slot), firstFat + quint32(i));
  }
  for (qint64 d = 0; d < difat; ++d)
    Put32(difatBytes, int(d * kSector + kSector - 4), d + 1 < difat ? firstDifat + quint32(d + 1) : kEndOfChain);

  // Four entries of 128 bytes fill the one directory sector. The root's child 1 is the index of
  // the stream's entry, whose data starts at sector 0.
  QByteArray directory = Entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                         Entry(streamName, 2, kNoStream, 0, quint32(data.size())) +
                         Entry(QString(), 0, kNoStream, 0, 0) + Entry(QString(), 0, kNoStream, 0, 0);
  // Fills up the last sector, 5000 bytes becoming 5120. It has to follow the directory, which
  // records the size without this filling.
  data.append(streamSectors * kSector - data.size(), '\0');
  return header + data + directory + fatBytes + difatBytes;
}
