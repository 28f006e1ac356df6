#pragma once
#include <QImage>
#include <QString>

// The dangerous goods label of an IMDG class code ("3", "2.1", ...): a
// diamond in the class's colours with the code, size x size pixels on a
// transparent ground. Null for a size below 4.
QImage HazardLabelImage(const QString &code, int size);
