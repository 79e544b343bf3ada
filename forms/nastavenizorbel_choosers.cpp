#include "nastavenizorbel_choosers.h"

#include "fontface.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPixmap>
#include <QPushButton>

TColorDialog::TColorDialog(TColor design) : Color(design), Ask(&askColour) {}

void TColorDialog::Execute(QWidget *parent)
{
    if (const std::optional<TColor> chosen = Ask(Color, parent))
        Color = *chosen;
}

TFontDialog::TFontDialog(const QFont &design) : FontChoice{design}, Ask(&askFont) {}

void TFontDialog::Execute(QWidget *parent)
{
    if (const std::optional<FontChoice> chosen = Ask(*this, parent))
        static_cast<FontChoice &>(*this) = *chosen;
}

std::optional<TColor> askColour(TColor current, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(toQColor(current), parent);
    if (!chosen.isValid()) // cancelled
        return std::nullopt;
    return fromQColor(chosen);
}

namespace {

// The colour button shows the colour it holds, as the chooser has no other place
// for it.
void showSwatch(QPushButton *button, TColor colour)
{
    QPixmap swatch(16, 16);
    swatch.fill(toQColor(colour));
    button->setIcon(swatch);
}

void addColourButton(QFontDialog &dialog, TColor &colour)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QPushButton *button = buttons->addButton(QStringLiteral("Barva..."), QDialogButtonBox::ActionRole);
    showSwatch(button, colour);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &colour, button] {
        if (const std::optional<TColor> chosen = askColour(colour, &dialog)) {
            colour = *chosen;
            showSwatch(button, colour);
        }
    });
}

} // namespace

std::optional<FontChoice> askFont(const FontChoice &current, QWidget *parent)
{
    // The chooser opens on the face the clock draws, and OK on that face is no change.
    const QFont offered = DrawnFace(current.Font);
    QFontDialog dialog(offered, parent);
    // A native chooser would have no room for the colour button.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    TColor colour = current.Color;
    addColourButton(dialog, colour);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{TakeChosenFace(current.Font, offered, dialog.selectedFont()), colour};
}
