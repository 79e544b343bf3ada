#pragma once

#include "colors.h"

#include <QWidget>

class QPainter;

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

    TColor color() const { return backgroundColour; }
    void setColor(TColor c);

    TColor fontColor() const { return textColour; }
    void setFontColor(TColor c);

    // See-through: whatever lies beneath shows between the strokes of the digits.
    bool isTransparent() const { return !autoFillBackground(); }
    void setTransparent(bool on) { setAutoFillBackground(!on); }

    // Cut out: the window is cut to the shape of the caption's strokes (see
    // CaptionShape), so the label paints all of itself in the digit colour and the
    // cut leaves the digits. Where no compositor blends smoothed edges with the
    // desktop, this makes every pixel of a stroke the digit colour, at any scale.
    bool isCutOut() const { return cutOut; }
    void setCutOut(bool on);

    // Draws the caption's strokes into a painter whose origin is the label's: the
    // label's own paint and the window's shape both use this.
    void drawCaption(QPainter &painter) const;

    // Where the caption's character `index` starts, and how far any stroke may
    // reach beyond its character's place: where the pixels of a changed character
    // can lie.
    qreal captionX(int index) const;
    qreal strokeOverhang() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption;
    TColor backgroundColour = clAqua;
    TColor textColour = clBlack;
    bool cutOut = false;
};
