// Renders the application icon from its SVG: one PNG per size, and a Windows .ico that holds
// the sizes up to 256 as PNG entries.
// Usage: render_icon ICON.svg OUT_DIR OUT.ico SIZE...

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>

namespace {

// Draws the SVG once per requested size into an in-memory image, encodes that as PNG and writes it
// to the output directory. The same PNG bytes are kept for sizes up to 256, and once the loop is
// over they are packed into one .ico. Errors leave main at once through the exit code returned
// here, so files written before the failure stay on disk.
int fail(const QString &why)
{
    std::fprintf(stderr, "render_icon: %s\n", qPrintable(why));
    return 1;
}

// The explicit template argument fixes the field's width, and the bytes come out little-endian on
// any host: append<quint16>(out, 32) adds 20 00.
template<typename T>
void append(QByteArray &out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// ICONDIR, one ICONDIRENTRY per image, then the PNG data. Width and height 0 mean 256.
QByteArray icoFile(const QList<QPair<int, QByteArray>> &pngs)
{
    QByteArray out;
    append<quint16>(out, 0);
    append<quint16>(out, 1);
    append<quint16>(out, quint16(pngs.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry, so with three images the
    // first PNG is at 54.
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (const auto &[size, png] : pngs) {
        append<quint8>(out, quint8(size >= 256 ? 0 : size));
        append<quint8>(out, quint8(size >= 256 ? 0 : size));
        append<quint8>(out, 0); // no palette
        append<quint8>(out, 0);
        append<quint16>(out, 1); // planes
        append<quint16>(out, 32); // bits per pixel
        append<quint32>(out, quint32(png.size()));
        append<quint32>(out, offset);
        offset += quint32(png.size());
    }
    // Must follow the order of the entries above, whose offsets were summed in that order.
    for (const auto &entry : pngs)
        out.append(entry.second);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is constructed, which picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return fail(QStringLiteral("usage: render_icon ICON.svg OUT_DIR OUT.ico SIZE..."));

    QSvgRenderer svg(args[1]);
    if (!svg.isValid())
        return fail(QStringLiteral("cannot read %1").arg(args[1]));
    QDir().mkpath(args[2]);

    QList<QPair<int, QByteArray>> icoImages;
    for (const QString &arg : args.mid(4)) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        if (!ok || size < 16 || size > 1024)
            return fail(QStringLiteral("bad size %1").arg(arg));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the SVG paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // Painting must be finished before the image is encoded.
        painter.end();

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return fail(QStringLiteral("cannot encode %1 px").arg(size));
        QFile file(QDir(args[2]).filePath(QStringLiteral("%1.png").arg(size)));
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
            return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
        // A size such as 512 is written as a PNG file only.
        if (size <= 256)
            icoImages.append({size, png});
    }
    QFile ico(args[3]);
    const QByteArray icoData = icoFile(icoImages);
    if (!ico.open(QIODevice::WriteOnly) || ico.write(icoData) != icoData.size())
        return fail(QStringLiteral("cannot write %1").arg(args[3]));
    return 0;
}
