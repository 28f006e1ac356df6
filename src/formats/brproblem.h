#pragma once
#include <QString>
#include <cstdint>
#include <vector>

struct TDocument;

// Reads problem number `problem` (1-based) of a container-loading benchmark
// file (whitespace-separated integers: problem count; per problem its number
// and seed, container length, width and height, box type count, and per type
// index, three dimensions each with a may-stand-vertical flag, quantity) into
// the document: one container of length x width x height (cm x 10 = mm) and
// one item per box type. A type that may stand on one side only becomes an
// upright item (that side as Height) with NoTilt; every other type is left
// free to take any direction. Throws EQuoltError on malformed input.
// directions, when given, receives per item (in list order) the bit set of
// the directions (bit d: direction d) that put a side upright which the file
// lets stand vertical: the file's own rule, stricter than the item flags.
void ReadBRProblem(const QString &fileName, int problem, TDocument &document,
                   std::vector<std::uint8_t> *directions = nullptr);
