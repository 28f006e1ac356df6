/*
 * Assembles the bytes of a packing pattern through chained calls that append to Bytes, with
 * numbers stored in little-endian order. The order of calls is the order in the file: Name,
 * Container, any number of Block calls, then End. Nothing is checked, so tests can also build
 * broken files.
 */
#pragma once
#include <QByteArray>
#include <QtEndian>
#include <cstring>

// Writes binary packing patterns byte by byte, the way the tests and the fuzz
// seeds need them.
class TPtnBuilder {
public:
  TPtnBuilder &Name(const QByteArray &text) {
    // The length is a 16-bit word, so a text must stay below 65536 bytes.
    Word(static_cast<quint16>(text.size()));
    Bytes.append(text);
    return *this;
  }
  TPtnBuilder &Container(float length, float width, float height) {
    Single(length), Single(width), Single(height);
    Bytes.append(10, '\0');
    return *this;
  }
  // The defaults describe a valid block of one package, so a test sets just the values it is
  // about.
  struct TBlock {
    float Depth = 100, Width = 50, Height = 30, Weight = 10;
    qint32 Tilt = 0;
    quint16 Item = 1, Orientation = 0, Nx = 1, Ny = 1, Nz = 1;
    float X = 0, Y = 0, Z = 0;
  };
  TPtnBuilder &Block(const QByteArray &name, const TBlock &b) {
    Name(name);
    Single(b.Depth), Single(b.Width), Single(b.Height), Single(b.Weight);
    Long(b.Tilt);
    Bytes.append(2, '\0');
    Word(b.Item), Word(b.Orientation), Word(b.Nx), Word(b.Ny), Word(b.Nz);
    Single(b.X), Single(b.Y), Single(b.Z);
    Bytes.append(12, '\0');
    return *this;
  }
  TPtnBuilder &End() {
    // Stands where the next block's name length would be; a block with an empty name starts with
    // the same word.
    Word(0);
    return *this;
  }
  QByteArray Bytes;

private:
  void Word(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    Bytes.append(b, 2);
  }
  void Long(qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    Bytes.append(b, 4);
  }
  void Single(float v) {
    quint32 raw;
    // Copies the bits of the float unchanged, so NaN and infinity reach the file too.
    std::memcpy(&raw, &v, 4);
    Long(static_cast<qint32>(raw));
  }
};
