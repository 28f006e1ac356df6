#pragma once
#include <QJsonObject>
#include <QString>

struct TDocument;

// The stable JSON form of a document printed by `quolt-cli info --json`
// (documented in the README). Lengths in mm, weights in kg.
QJsonObject DocumentToJson(const TDocument &document, const QString &fileName);

// A readable summary of the same.
QString DocumentSummary(const TDocument &document, const QString &fileName);
