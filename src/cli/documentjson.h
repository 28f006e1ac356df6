#pragma once
#include <QJsonObject>
#include <QString>

struct TDocument;
struct TPlanCheck;

// The stable JSON form of a document printed by `quolt-cli info --json`
// (documented in the README). Lengths in mm, weights in kg.
QJsonObject DocumentToJson(const TDocument &document, const QString &fileName);

// A plan check as data: "rulesKept", "complete", the counts "breaks",
// "warnings" and "notChecked", and "problems", each with "rule", "severity"
// ("break", "warning", "notChecked"), "container" (index or -1), "text",
// "packages" (each {"item", "package"}, indices from 0), "amount" and "limit".
QJsonObject PlanCheckToJson(const TPlanCheck &check, const TDocument &document);

// A readable summary of the same.
QString DocumentSummary(const TDocument &document, const QString &fileName);
