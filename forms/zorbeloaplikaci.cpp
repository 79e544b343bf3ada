#include "zorbeloaplikaci.h"

#include "colors.h"
#include "dialogplacement.h"
#include "exceptiondisplay.h"
#include "dialogstacking.h"
#include "palette.h"
#include "ui_zorbeloaplikaci.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace {

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The contact address is set at build time and may be longer than the design
// made room for. Its line keeps the design's gap from the pictures on either
// side (the ink of a bold letter reaches past its advance), moves left as far
// as the left picture allows, then takes a smaller letter, and at the smallest
// shortens the address in the middle rather than run into a picture.
void fitBetween(QLabel *label, int left, int right)
{
    constexpr int gap = 8; // the design's, from the left picture to the line
    constexpr int smallest = 8;
    const int room = right - left - 2 * gap;
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > room && font.pixelSize() > smallest)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(label->text()) > room)
        label->setText(QFontMetrics(font).elidedText(label->text(), Qt::ElideMiddle, room));
    label->adjustSize();
    label->move(std::min(label->x(), right - gap - label->width()), label->y());
}

} // namespace

TForm3::TForm3()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, false));
    setPaletteColour(this, QPalette::Window, toQColor(clSkyBlue));

    QFont title = pixelFont(QStringLiteral("MS Sans Serif"), 23, true);
    title.setUnderline(true);
    ui->Label1->setFont(title);
    setPaletteColour(ui->Label1, QPalette::WindowText, toQColor(clTeal));
    ui->Label2->setFont(pixelFont(QStringLiteral("Myriad Web"), 19, true));
    ui->Label3->setFont(pixelFont(QStringLiteral("Times New Roman"), 16, true));
    ui->Label3->setText(ui->Label3->text() + QStringLiteral(ZORBEL_CONTACT_EMAIL));
    ui->Label4->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 16, true));
    // Each label is as large as its text, whatever font stands in for the design's.
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3, ui->Label4})
        label->adjustSize();
    fitBetween(ui->Label3, ui->Image4->geometry().right() + 1, ui->Image3->x());

    QIcon tick(QStringLiteral(":/images/tick.png"));
    tick.addFile(QStringLiteral(":/images/tick-disabled.png"), QSize(), QIcon::Disabled);
    ui->BitBtn1->button(QDialogButtonBox::Ok)->setIcon(tick);
    ui->BitBtn1->button(QDialogButtonBox::Ok)->setIconSize(QSize(18, 18));
    connect(ui->BitBtn1, &QDialogButtonBox::accepted, this, [this] { guarded([this] { BitBtn1Click(); }); });
}

TForm3::~TForm3() = default;

void TForm3::BitBtn1Click()
{
    close();
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The native window exists now and is not yet on the screen.
    if (!event->spontaneous())
        keepAboveClock(this);
}

void TForm3::setVisible(bool visible)
{
    // Only a box that was hidden is placed anew, centred on the clock's screen;
    // "O aplikaci..." on an open box just brings it to the front where it is. It
    // is placed before its native window exists, when a position is still taken
    // as the frame's.
    if (visible && !isVisible())
        move(DialogPlacement::centred(framedSize(this), clockScreen()->availableGeometry()));
    QDialog::setVisible(visible);
}
