#include "forms/nastavenizorbel.h"

#include <QCheckBox>

TForm7::TForm7(QString iniPath)
    : CheckBox1(new QCheckBox(QStringLiteral("Průhledné pozadí"), this)),
      CheckBox3(new QCheckBox(QStringLiteral("Zobrazovat datum"), this)),
      IniFile(std::make_unique<TIniFile>(std::move(iniPath)))
{
    setWindowTitle(QStringLiteral("Nastavení"));
}

TForm7::~TForm7() = default;
