/*
 * Builds a compound file around a single stream, and checks the tables of an existing one for
 * contradictions. The builder first settles how many sectors its tables take, then writes header,
 * stream, directory, FAT and DIFAT in that order, and every sector number it stores relies on that
 * order. The checker loads the sector table first, follows each chain through it and marks each
 * sector it passes, so a loop or a shared sector shows as a second claim. It throws EQuoltError at
 * the first contradiction and changes nothing.
 */
#include "formats/compoundfile.h"
#include "model/errors.h"
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {
constexpr int kSector = 512;
// kFree and kNoStream are the same number in different places: kFree marks an unused table entry,
// kNoStream a directory link that leads nowhere.
constexpr quint32 kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                  kDifatSector = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109; // FAT sector numbers the header holds itself
constexpr int kPerSector = kSector / 4;

// There is no bounds check here or in Put32: the array must already reach past the value.
void Put16(QByteArray &b, int at, quint16 v) {
  qToLittleEndian(v, b.data() + at);
}
void Put32(QByteArray &b, int at, quint32 v) {
  qToLittleEndian(v, b.data() + at);
}

// One 128-byte directory entry.
QByteArray Entry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
  QByteArray e(128, '\0');
  // 31 characters and the closing zero fill the 64 bytes a name has.
  const QString n = name.left(31);
  for (int i = 0; i < n.size(); ++i)
    Put16(e, 2 * i, n[i].unicode());
  // The length is in bytes and counts the closing zero: "Root Entry" gives 22. An unused entry has
  // 0.
  Put16(e, 64, quint16(n.isEmpty() ? 0 : 2 * (n.size() + 1)));
  e[66] = char(type);
  e[67] = 1; // black
  // No neighbours on either side: the root reaches the one stream through child alone.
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
  // A stream below the cutoff of 4096 written to the header would have to lie in short sectors,
  // which this file does not have, so a small one is filled up with zeros. The directory records
  // the filled size: 100 bytes are stored as a stream of 4096.
  if (data.size() < 4096)
    data.append(4096 - data.size(), '\0');
  const qint64 streamSectors = (data.size() + kSector - 1) / kSector;
  // FAT and DIFAT sectors describe themselves too: grow them until they fit.
  qint64 fat = 1, difat = 0;
  // Both counts start at their least values and can only grow, so this settles. A stream of 4096
  // bytes takes 8 sectors; with the directory and one FAT sector that is 10, which one FAT sector
  // covers, so the first pass ends it.
  for (;;) {
    const qint64 total = streamSectors + 1 + fat + difat;
    const qint64 needFat = (total + kPerSector - 1) / kPerSector;
    // A DIFAT sector holds 127 FAT sector numbers and a link to the next one: 110 FAT sectors need
    // one, 236 still one, 237 need two.
    const qint64 needDifat =
        needFat > kHeaderDifat ? (needFat - kHeaderDifat + kPerSector - 2) / (kPerSector - 1) : 0;
    if (needFat == fat && needDifat == difat)
      break;
    fat = needFat, difat = needDifat;
  }
  // Sector numbers start after the header: the stream begins at 0, then come one directory sector,
  // the FAT and the DIFAT.
  const quint32 dirSector = quint32(streamSectors), firstFat = dirSector + 1,
                firstDifat = firstFat + quint32(fat);
  const qint64 sectors = streamSectors + 1 + fat + difat;

  QByteArray header(kSector, '\0');
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i)
    header[i] = char(signature[i]);
  Put16(header, 24, 0x003E);
  Put16(header, 26, 0x0003);
  Put16(header, 28, 0xFFFE);
  // Sizes as powers of two: 9 is the 512 of kSector, 6 the 64 bytes of a short sector.
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  Put32(header, 44, quint32(fat));
  Put32(header, 48, dirSector);
  Put32(header, 56, 4096);
  Put32(header, 60, kEndOfChain);
  Put32(header, 68, difat ? firstDifat : kEndOfChain);
  Put32(header, 72, quint32(difat));
  for (int i = 0; i < kHeaderDifat; ++i)
    Put32(header, 76 + 4 * i, i < fat ? firstFat + quint32(i) : kFree);

  // Entries past the last sector keep 0xFF in every byte, which reads as kFree.
  QByteArray fatBytes(int(fat * kSector), '\xFF');
  // Each entry names the sector that follows. With 8 stream sectors, 0 to 6 point to the next one,
  // 7 and the directory's 8 end their chains, and 9 is marked as FAT.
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
    // The last slot of each sector is left for the link: FAT sector 236 gives k 127, so it goes to
    // slot 0 of the second DIFAT sector.
    const qint64 k = i - kHeaderDifat, sector = k / (kPerSector - 1), slot = k % (kPerSector - 1);
    Put32(difatBytes, int(sector * kSector + 4 * slot), firstFat + quint32(i));
  }
  for (qint64 d = 0; d < difat; ++d)
    Put32(difatBytes, int(d * kSector + kSector - 4),
          d + 1 < difat ? firstDifat + quint32(d + 1) : kEndOfChain);

  // Four entries of 128 bytes fill exactly one sector. The root's child 1 is the stream's place in
  // this list. This must come before data is padded below, or the recorded size would include that
  // padding.
  QByteArray directory = Entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                         Entry(streamName, 2, kNoStream, 0, quint32(data.size())) +
                         Entry(QString(), 0, kNoStream, 0, 0) + Entry(QString(), 0, kNoStream, 0, 0);
  data.append(streamSectors * kSector - data.size(), '\0');
  return header + data + directory + fatBytes + difatBytes;
}

namespace {
// Reads a compound file's tables as given and finds where they contradict
// themselves: a loop, a sector outside the file, a chain too short for its
// stream or a sector claimed twice.
class TCompoundCheck {
public:
  explicit TCompoundCheck(const QByteArray &bytes) : m_bytes(bytes) {}

  // The order matters: WalkSectors needs the sector table, and WalkShortSectors needs the
  // short-sector table as well as the size of the root's stream.
  void Run() {
    const int shift = U16(30);
    if (shift != 9 && shift != 12)
      Fail(QStringLiteral("unknown sector size"));
    if (U16(32) != 6)
      Fail(QStringLiteral("unknown short-sector size"));
    m_size = qint64(1) << shift;
    // Sectors after the header, counting a last one that is cut short: with 512-byte sectors, 1536
    // bytes give 2 and 1600 give 3.
    m_sectors = m_bytes.size() > m_size ? (m_bytes.size() - 1) / m_size : 0;
    m_used.assign(size_t(m_sectors), false);
    ReadSectorTable();
    const QByteArray directory = StreamBytes(WalkSectors(U32(48), QStringLiteral("directory")));
    const quint32 cutoff = U32(56);
    // The short-sector table and the short stream (the root's) serve every stream below the cutoff.
    const std::vector<quint32> shortSectors = WalkSectors(U32(60), QStringLiteral("short-sector table"));
    const QByteArray shortTable = StreamBytes(shortSectors);
    for (qsizetype i = 0; i + 4 <= shortTable.size(); i += 4)
      m_shortTable.push_back(qFromLittleEndian<quint32>(shortTable.constData() + i));
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
      const char *entry = directory.constData() + at;
      // 5 is the root and 2 a stream. Other types and empty streams are not followed, so their
      // start may hold anything.
      const int type = quint8(entry[66]);
      const quint32 start = qFromLittleEndian<quint32>(entry + 116);
      // Version 3 files may leave garbage in the size's upper half.
      const quint64 size =
          shift == 9 ? qFromLittleEndian<quint32>(entry + 120) : qFromLittleEndian<quint64>(entry + 120);
      const QString name = EntryName(entry);
      if (type == 5) {
        CheckLength(WalkSectors(start, name).size(), m_size, size, name);
        // One mark per 64 bytes of the root's stream: 200 bytes give 4. Until the root is met
        // there are none, so a short stream listed before it fails.
        m_shortUsed.assign(size_t((size + 63) / 64), false);
      } else if (type == 2 && size > 0) {
        // A stream of exactly the cutoff lies in ordinary sectors.
        if (size < cutoff)
          CheckLength(WalkShortSectors(start, name), 64, size, name);
        else
          CheckLength(WalkSectors(start, name).size(), m_size, size, name);
      }
    }
  }

private:
  [[noreturn]] static void Fail(const QString &why) {
    throw EQuoltError(QStringLiteral("the file is damaged: %1").arg(why));
  }
  // Unchecked, like U32: header offsets are covered by the size test in CheckCompoundFile, others
  // by SectorOffset.
  quint16 U16(qint64 at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
  quint32 U32(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
  // Where a sector starts; the whole sector must lie in the file.
  qint64 SectorOffset(quint32 sector, const QString &what) const {
    // The header takes the place of one sector, hence the + 1; widened first, so the largest
    // sector number does not wrap.
    const qint64 at = (qint64(sector) + 1) * m_size;
    if (sector >= m_sectors || at + m_size > m_bytes.size())
      Fail(QStringLiteral("the %1 lies outside the file").arg(what));
    return at;
  }
  // The caller must have checked that sector is in range. As all chains share the marks, the
  // second claim also stops a walk that would otherwise go round forever.
  void Claim(std::vector<bool> &used, quint32 sector, const QString &what) {
    if (used[sector])
      Fail(QStringLiteral("the sectors of the %1 run in a loop or into another stream").arg(what));
    used[sector] = true;
  }

  // The sector table, gathered from the header and the chain of extension sectors.
  void ReadSectorTable() {
    const quint32 count = U32(44);
    // Refused before anything is gathered, so a false count cannot make the lists outgrow the
    // file.
    if (count > m_sectors)
      Fail(QStringLiteral("the sector table is larger than the file"));
    std::vector<quint32> tableSectors;
    for (int i = 0; i < kHeaderDifat && tableSectors.size() < count; ++i)
      tableSectors.push_back(U32(76 + 4 * i));
    const QString extension = QStringLiteral("sector table's extension");
    // Ends by count, not by an end mark: a chain that stops too early leads to a sector number
    // SectorOffset refuses.
    for (quint32 s = U32(68); tableSectors.size() < count;) {
      const qint64 at = SectorOffset(s, extension);
      Claim(m_used, s, extension);
      // The last four bytes of an extension sector are the number of the next one, not a table
      // sector.
      for (qint64 i = 0; i + 4 < m_size && tableSectors.size() < count; i += 4)
        tableSectors.push_back(U32(at + i));
      s = U32(at + m_size - 4);
    }
    const QString table = QStringLiteral("sector table");
    for (quint32 s : tableSectors) {
      const qint64 at = SectorOffset(s, table);
      Claim(m_used, s, table);
      // Joined in order, so that m_table[s] is the successor of sector s.
      for (qint64 i = 0; i < m_size; i += 4)
        m_table.push_back(U32(at + i));
    }
  }

  // The sectors of a chain in order.
  std::vector<quint32> WalkSectors(quint32 start, const QString &what) {
    std::vector<quint32> chain;
    for (quint32 s = start; s != kEndOfChain; s = m_table[s]) {
      // Must come before Claim and before the loop reads m_table[s]. A kFree in the middle of a
      // chain fails here too.
      if (s >= m_sectors || s >= m_table.size())
        Fail(QStringLiteral("the sectors of the %1 leave the file").arg(what));
      Claim(m_used, s, what);
      chain.push_back(s);
    }
    return chain;
  }
  qint64 WalkShortSectors(quint32 start, const QString &what) {
    // Short sectors count in 64-byte pieces within the root's stream, so they have marks of their
    // own. Only their number is needed, not their contents.
    qint64 length = 0;
    for (quint32 s = start; s != kEndOfChain; s = m_shortTable[s], ++length) {
      if (s >= m_shortUsed.size() || s >= m_shortTable.size())
        Fail(QStringLiteral("the sectors of the %1 leave the short stream").arg(what));
      Claim(m_shortUsed, s, what);
    }
    return length;
  }
  static void CheckLength(qint64 sectors, qint64 sectorSize, quint64 size, const QString &what) {
    // Rounded up: 4097 bytes in sectors of 512 need 9. A chain longer than needed is accepted.
    if (quint64(sectors) < (size + quint64(sectorSize) - 1) / quint64(sectorSize))
      Fail(QStringLiteral("the %1 is shorter than its size").arg(what));
  }
  QByteArray StreamBytes(const std::vector<quint32> &chain) const {
    QByteArray bytes;
    for (quint32 s : chain)
      bytes += m_bytes.mid((qint64(s) + 1) * m_size, m_size); // the last sector may be cut short
    return bytes;
  }
  static QString EntryName(const char *entry) {
    // The stored length is in bytes; half of it, at most 32, keeps a false length inside the
    // name's 64 bytes.
    const int length = std::min<int>(qFromLittleEndian<quint16>(entry + 64) / 2, 32);
    QString name;
    for (int i = 0; i < length && qFromLittleEndian<quint16>(entry + 2 * i); ++i)
      name += QChar(qFromLittleEndian<quint16>(entry + 2 * i));
    return QStringLiteral("stream \"%1\"").arg(name);
  }

  // Refers to the caller's bytes, which must outlive the check.
  const QByteArray &m_bytes;
  qint64 m_size = 512, m_sectors = 0;
  // For each sector, or short sector, the number of the next one in its chain.
  std::vector<quint32> m_table, m_shortTable;
  std::vector<bool> m_used, m_shortUsed;
};
} // namespace

void CheckCompoundFile(const QByteArray &bytes) {
  static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  // Anything too short for a header or without the signature passes silently, so returning does
  // not mean the bytes are a compound file.
  if (bytes.size() < kSector || !bytes.startsWith(QByteArrayView(signature, 8)))
    return;
  TCompoundCheck(bytes).Run();
}
