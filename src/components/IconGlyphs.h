#pragma once

#include <QString>

namespace vantorel {

// The code point of a named glyph of the icon font, as text; empty for a
// name it does not know. The font's ligatures lack the "_outlined" names
// (which draw as their plain glyph here) and would be laid out as text.
QString iconGlyph(QString name);

} // namespace vantorel
