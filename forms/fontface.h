#pragma once

#include <QFont>

// The font chooser knows only installed families and each family's own style
// names ("Bold", "Bold Italic"), while the clock's font names a family that may
// be missing (the system draws a substitute) and keeps its style as flags. The
// chooser matches neither: it falls back to a look-alike alias for a missing
// family and compares style names in the UI language, so it would open on a face
// the clock does not draw, and OK would hand that face back as a change.

// The face the system draws for `font`: the installed family and that family's
// name for the style, with the size and effects of `font`.
QFont DrawnFace(const QFont &font);

// What a confirmed chooser gives: `chosen`, except that what was left as it was
// `offered` stays as `held`, the font it was offered for: the family drawn for
// it keeps its name, and with it an untouched style keeps its weight and slant.
// The style is given as flags, never by name.
QFont TakeChosenFace(const QFont &held, const QFont &offered, const QFont &chosen);
