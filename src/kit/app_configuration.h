#pragma once

#include <QColor>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kit {

// One font file and the weight it is used for.
struct FontFace {
    QString file; // a resource path (on Windows, a file of that name in the bundle's "fonts" folder comes first)
    int weight = 400;
};

// What an application tells the toolkit about itself; the toolkit keeps it for the window's life.
struct AppConfiguration {
    QString title;
    QString desktopFileName; // the installed .desktop file's name without suffix; ties windows to it
    QStringList windowIcons; // the application icon, one image file per size
    QColor seedColor; // the colour scheme is generated from it (light tonal spot)
    QColor pageColor; // the window's, shown by the system too until its first frame
    QString fontFamily; // for all text
    QList<FontFace> fontFaces; // the family's faces, loaded before the first frame
    QStringList iconFonts; // glyph fonts (resource paths)
    QSize minimumSize; // the smallest window the home page's layout fits (the screen may be smaller still)
    QLocale locale; // the only supported locale
    QUrl home; // the QML file of the home page
};

} // namespace kit
