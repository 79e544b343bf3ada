#pragma once

#include "captionglyphs.h"
#include "captiontiles.h"
#include "colors.h"

#include <QRegion>
#include <QWidget>

#include <optional>
#include <utility>

class QPainter;
class QPainterPath;

// The first and last characters in which two different captions of one length
// differ; nothing when their lengths differ.
std::optional<std::pair<int, int>> differingCharacters(const QString &before, const QString &after);

// The clock's time label: one line of text, centred, as large as the text (as a
// plain label sizes itself), in colours kept as the settings file stores them,
// on a background that can be see-through.
class TimeLabel : public QWidget
{
public:
    explicit TimeLabel(QWidget *parent);

    const QString &text() const { return caption; }
    // The label sizes itself to its text and font.
    void setCaption(const QString &text);
    QSize sizeHint() const override;

    // The font's size as the settings file stores it: points, or from 0 down a
    // small face (ClockRules::shownPointSize). A font given with another point
    // size (the settings dialog's) counts with that size.
    int fontSize() const;
    void setFontSize(int size);

    TColor backgroundColor() const { return backgroundColour; }
    void setBackgroundColor(TColor c);

    TColor fontColor() const { return textColour; }
    void setFontColor(TColor c);

    // See-through: whatever lies beneath shows between the strokes of the digits.
    bool isTransparent() const { return !autoFillBackground(); }
    void setTransparent(bool on);

    // Cut out: the window is cut to the shape of the caption's strokes (see
    // CaptionShape), so the label paints all of itself in the digit colour and the
    // cut leaves the digits. Where no compositor blends smoothed edges with the
    // desktop, this makes every pixel of a stroke the digit colour, at any scale.
    bool isCutOut() const { return cutOut; }
    void setCutOut(bool on);

    // Draws the caption's strokes into a painter whose origin is the label's: the
    // label's own paint and the window's shape both use this. Characters that
    // cannot reach `area` (in the label's pixels) may be left out.
    void drawCaption(QPainter &painter, const QRectF &area) const;
    void drawCaption(QPainter &painter) const { drawCaption(painter, QRectF(rect())); }

    // An outline around the strokes, black or white, whichever stands out from
    // the digits (ClockRules::outlineColour): readable on any wallpaper.
    bool hasOutline() const { return outline; }
    void setOutline(bool on);
    // The outline's colour; nothing without one.
    std::optional<TColor> outlineColour() const;
    // The outline's width in device pixels on a screen of `devicePixelRatio`; 0
    // without one.
    int outlinePixels(qreal devicePixelRatio) const;
    // A cut-out label with an outline paints the outline's colour where the cut
    // leaves the outline, and the digits' colour on the strokes: the device
    // pixels `strokes` (CaptionShape::strokes) of the cut `cut`, both set
    // whenever the cut changes.
    void setStrokePixels(const QRegion &strokes, const QRegion &cut);

    // The part of the label that the caption's characters first to last may draw
    // on, wherever their strokes reach.
    QRectF charactersArea(int first, int last) const;
    // The caption's width as laid out: while it holds, as does the number of
    // characters, every unchanged character keeps its place.
    qreal captionAdvance() const { return advance; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void measure();
    void drawOutline(QPainter &painter) const;
    bool smoothOutline() const;
    QPen outlinePen(qreal ratio) const;
    qreal baselineY() const;
    std::optional<CaptionScene> scene(const QPainter &painter);
    QPainterPath decorationPath(qreal ratio) const;

    QString caption;
    qreal advance = 0;      // the caption's width as laid out
    CaptionGlyphs::Ink ink; // how far its strokes may reach, outline and all
    int storedSize = 0; // the last size given to setFontSize
    TColor backgroundColour = clAqua;
    TColor textColour = clBlack;
    bool cutOut = false;
    bool outline = false;
    QRegion strokePixels; // a cut-out outlined label's strokes, in device pixels
    QRegion cutPixels;    // and the cut they were set with
    mutable CaptionGlyphs measured; // the characters in the label's font
    mutable CaptionGlyphs drawn;    // and in the font they are drawn in
    CaptionTiles tiles;             // the label's pixels kept, for a new caption
};
