// The licence texts as the about dialog shows them: written at build time by the decoding tool
// (tools/decode_copyright.py), read and joined by the kit.

#include "kit/licenses.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kit;

namespace {

// Ends in a newline, so a row can append its first field directly. It stands in the expected texts
// too, as decoding keeps this line.
const QString format = QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n");

// False when the file cannot be opened or is written short. Without the Text flag, bytes such as
// "\r\n" reach the disk unchanged.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Runs the build's decoding tool on IN, writing OUT, as the build does for every licence text.
[[nodiscard]] bool decode(const QString &in, const QString &out)
{
    QProcess tool;
    tool.start(QStringLiteral(PLENVIK_PYTHON), {QStringLiteral(DECODE_COPYRIGHT_TOOL), in, out});
    // waitForFinished() is also false when the tool cannot start or runs past the default 30
    // seconds; the exit status and code mean something only after it has succeeded.
    if (!tool.waitForFinished() || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning(
            "the decoding tool failed: %s %s", qPrintable(tool.errorString()), tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

// The first test runs the tool alone, one text per row; the second also passes the tool's output
// to licenseText(), which joins it.
class TestLicenses : public QObject
{
    Q_OBJECT

private slots:
    void decodeDebianCopyright_data();
    void decodeDebianCopyright();
    void licenceTextDecodesDebianFilesOnly();
};

void TestLicenses::decodeDebianCopyright_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    // Each continuation line loses its one marking space, and a line with just a dot after that
    // space becomes empty.
    QTest::newRow("a blank-line marker") << format + "License: MIT\n First.\n .\n Second.\n"
                                         << format + "License: MIT\nFirst.\n\nSecond.\n";
    // The input has no final newline, and none is added.
    QTest::newRow("a marker with trailing blanks")
        << format + "License: MIT\n First.\n .  \t\n Second." << format + "License: MIT\nFirst.\n\nSecond.";
    QTest::newRow("markers in a row") << format + "License: X\n a\n .\n .\n b" << format + "License: X\na\n\n\nb";
    // Six spaces before the address become five, and two before "Licensed" become one, so relative
    // indentation survives.
    QTest::newRow("deeper indentation keeps all but the marking space")
        << format + "License: Apache-2.0\n  Licensed under\n .\n      http://www.apache.org/licenses/LICENSE-2.0\n"
        << format + "License: Apache-2.0\n Licensed under\n\n     http://www.apache.org/licenses/LICENSE-2.0\n";
    // The dot is a marker only directly after the marking space; here a second space precedes it.
    QTest::newRow("an indented dot is text") << format + "License: X\n  .\n" << format + "License: X\n .\n";
    QTest::newRow("a dot within a line is text") << format + "License: X\n a . b\n ..\n"
                                                 << format + "License: X\na . b\n..\n";
    QTest::newRow("tab-marked continuation") << format + "Files: a\n\tb\n" << format + "Files: a\nb\n";
    QTest::newRow("aligned continuation of a list field") << format + "Copyright: 2019 A\n           2020 B\n"
                                                          << format + "Copyright: 2019 A\n          2020 B\n";
    QTest::newRow("stanzas stay apart") << format + "\nFiles: *\nLicense: MIT\n\nLicense: MIT\n Text.\n"
                                        << format + "\nFiles: *\nLicense: MIT\n\nLicense: MIT\nText.\n";
    // Every "\r\n" comes out as "\n", and the "\r" after the dot does not stop it from being a
    // marker.
    QTest::newRow("Windows line ends") << format + "License: X\r\n a\r\n .\r\n b\r\n"
                                       << format + "License: X\na\n\nb\n";
    QTest::newRow("the old DEP-5 format line") << "Format: http://dep.debian.net/deps/dep5\nLicense: X\n a\n .\n b"
                                               << "Format: http://dep.debian.net/deps/dep5\nLicense: X\na\n\nb";
    QTest::newRow("field names in any case: format:")
        << "format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nLicense: X\n a\n .\n b"
        << "format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nLicense: X\na\n\nb";
    // The first line is no format line, so even " ." and the leading spaces are kept.
    QTest::newRow("a free-form copyright file stays as it is")
        << "This package was debianized by someone.\n\n License text\n .\n more"
        << "This package was debianized by someone.\n\n License text\n .\n more";
    QTest::newRow("a plain licence stays as it is")
        << "                                 Apache License\n   TERMS AND CONDITIONS\n .\n"
        << "                                 Apache License\n   TERMS AND CONDITIONS\n .\n";
    QTest::newRow("a format line further down is no format line")
        << "Some notice\nFormat: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n a\n .\n"
        << "Some notice\nFormat: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n a\n .\n";
    // The mark must not hide the format line, and it is gone from the output.
    QTest::newRow("a byte order mark before the format line")
        << u'\uFEFF' + format + "License: X\n a\n .\n b" << format + "License: X\na\n\nb";
    // The tool has to create its output even for an empty input, because the test opens that file.
    QTest::newRow("empty") << QString() << QString();
}

void TestLicenses::decodeDebianCopyright()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("in"), text.toUtf8()));
    QVERIFY(decode(dir.filePath("in"), dir.filePath("out")));
    QFile out(dir.filePath("out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Read without the Text flag, so a stray "\r" in the output would show as a difference.
    QCOMPARE(QString::fromUtf8(out.readAll()), decoded);
}

// What the licence page shows: a Debian file decoded, a plain text from the same entry verbatim,
// each in full.
void TestLicenses::licenceTextDecodesDebianFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("copyright"),
        format.toUtf8() + "\nFiles: *\nCopyright: 2020 A\nLicense: OFL-1.1\n PREAMBLE\n .\n The goals\n of the OFL\n"));
    QVERIFY(writeFile(dir.filePath("OFL"), "PREAMBLE\n .\n  kept\n"));
    // Both files go through the tool, as licenseText() is given its outputs and not the sources.
    QVERIFY(decode(dir.filePath("copyright"), dir.filePath("copyright.txt")));
    QVERIFY(decode(dir.filePath("OFL"), dir.filePath("OFL.txt")));

    // Each text loses its final newline, and one blank line separates the two. The second has no
    // format line, so its " ." stays.
    QCOMPARE(licenseText({dir.filePath("copyright.txt"), dir.filePath("OFL.txt")}),
        format +
            "\nFiles: *\nCopyright: 2020 A\nLicense: OFL-1.1\nPREAMBLE\n\nThe goals\nof the OFL"
            "\n\nPREAMBLE\n .\n  kept");
}

QTEST_GUILESS_MAIN(TestLicenses)
#include "tst_licenses.moc"
