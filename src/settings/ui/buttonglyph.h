#pragma once
#include <QIcon>
#include <QImage>

// An icon for an item button: normal shows in the Normal mode, disabled (when not
// null) in the Disabled mode. A null normal image gives a null icon.
QIcon BuildButtonGlyph(const QImage &normal, const QImage &disabled);
