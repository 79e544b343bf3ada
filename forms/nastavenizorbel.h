#pragma once

#include "settings/inifile.h"

#include <QWidget>

#include <memory>

class QCheckBox;

// The settings dialog (time format, date, see-through background, colours, font).
class TForm7 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm7(QString iniPath);
    ~TForm7() override;

    QCheckBox *CheckBox1; // see-through background
    QCheckBox *CheckBox3; // show the date
    std::unique_ptr<TIniFile> IniFile;
};
