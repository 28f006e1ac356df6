#pragma once
#include <QString>
#include <functional>

struct TDocument;

// What a quolt-cli command borrows from the dispatcher: reading and printing
// a plan the way every command does, with the sheet and unit options given.
struct TCliHooks {
  std::function<void(TDocument &scratch)> LoadUserLibraries;
  // Reads a plan; false (message printed) when it could not be read completely.
  std::function<bool(const QString &fileName, TDocument &doc, bool &partial)> ReadDocument;
  std::function<void(const TDocument &doc, const QString &fileName, bool json)> PrintDocument;
  std::function<double(const TDocument &doc)> FirstContainerUtilisation;
};
