#pragma once
#include <span>

// One entry of a built-in text table: the id and its UTF-8 text ("-" = empty).
struct TTextEntry {
  int id;
  const char *text;
};

// The built-in tables, in ascending id order. They live for the whole run.
std::span<const TTextEntry> EnglishTextTable();
std::span<const TTextEntry> GermanTextTable();
