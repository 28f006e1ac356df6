#pragma once
#include "report/renderobjects.h"

class QPainter;

// Fills (l, t)–(r, b) (right and bottom exclusive) with lines from colour a to
// colour b in the direction angle (degrees; 0: a at the top, 90: a at the right).
// An empty rectangle draws nothing.
void DrawGradient(QPainter &painter, int l, int t, int r, int b, TColor a, TColor c, int angle);

// QColor of a 0x00BBGGRR value.
class QColor;
QColor ToQColor(TColor c);
