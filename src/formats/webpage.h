#pragma once
#include <QByteArray>
#include <QJsonObject>

struct TDocument;

// A plan as one self-contained web page: the 3D library and our viewer
// inlined, the plan embedded as data, nothing fetched when it opens. Texts
// and numbers in the interface's language and units.
QJsonObject PlanToViewerJson(const TDocument &doc);
QByteArray PlanToWebPage(const TDocument &doc);

// JSON made safe to stand inside a script element: no text of the plan can
// end the element or open a comment there.
QByteArray EscapeForScriptElement(const QByteArray &json);
