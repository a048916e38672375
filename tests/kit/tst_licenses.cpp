#include "kit/debian_copyright.h"
#include "kit/licenses.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kit;

namespace {

const QString format = QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n");

} // namespace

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

    QTest::newRow("a blank-line marker") << format + "License: MIT\n First.\n .\n Second.\n"
                                         << format + "License: MIT\nFirst.\n\nSecond.\n";
    QTest::newRow("a marker with trailing blanks")
        << format + "License: MIT\n First.\n .  \t\n Second." << format + "License: MIT\nFirst.\n\nSecond.";
    QTest::newRow("markers in a row") << format + "License: X\n a\n .\n .\n b" << format + "License: X\na\n\n\nb";
    QTest::newRow("deeper indentation keeps all but the marking space")
        << format + "License: Apache-2.0\n  Licensed under\n .\n      http://www.apache.org/licenses/LICENSE-2.0\n"
        << format + "License: Apache-2.0\n Licensed under\n\n     http://www.apache.org/licenses/LICENSE-2.0\n";
    QTest::newRow("an indented dot is text") << format + "License: X\n  .\n" << format + "License: X\n .\n";
    QTest::newRow("a dot within a line is text") << format + "License: X\n a . b\n ..\n"
                                                 << format + "License: X\na . b\n..\n";
    QTest::newRow("tab-marked continuation") << format + "Files: a\n\tb\n" << format + "Files: a\nb\n";
    QTest::newRow("aligned continuation of a list field") << format + "Copyright: 2019 A\n           2020 B\n"
                                                          << format + "Copyright: 2019 A\n          2020 B\n";
    QTest::newRow("stanzas stay apart") << format + "\nFiles: *\nLicense: MIT\n\nLicense: MIT\n Text.\n"
                                        << format + "\nFiles: *\nLicense: MIT\n\nLicense: MIT\nText.\n";
    QTest::newRow("Windows line ends") << format + "License: X\r\n a\r\n .\r\n b\r\n"
                                       << format + "License: X\na\n\nb\n";
    QTest::newRow("the old DEP-5 format line") << "Format: http://dep.debian.net/deps/dep5\nLicense: X\n a\n .\n b"
                                               << "Format: http://dep.debian.net/deps/dep5\nLicense: X\na\n\nb";
    QTest::newRow("field names in any case: format:")
        << "format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nLicense: X\n a\n .\n b"
        << "format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nLicense: X\na\n\nb";
    QTest::newRow("a free-form copyright file stays as it is")
        << "This package was debianized by someone.\n\n License text\n .\n more"
        << "This package was debianized by someone.\n\n License text\n .\n more";
    QTest::newRow("a plain licence stays as it is")
        << "                                 Apache License\n   TERMS AND CONDITIONS\n .\n"
        << "                                 Apache License\n   TERMS AND CONDITIONS\n .\n";
    QTest::newRow("a format line further down is no format line")
        << "Some notice\nFormat: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n a\n .\n"
        << "Some notice\nFormat: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n a\n .\n";
    QTest::newRow("empty") << QString() << QString();
}

void TestLicenses::decodeDebianCopyright()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(kit::decodeDebianCopyright(text), decoded);
}

// What the licence page shows: a Debian file decoded, a plain text from the same entry verbatim,
// each in full.
void TestLicenses::licenceTextDecodesDebianFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("copyright",
        format.toUtf8() + "\nFiles: *\nCopyright: 2020 A\nLicense: OFL-1.1\n PREAMBLE\n .\n The goals\n of the OFL\n");
    write("OFL", "PREAMBLE\n .\n  kept\n");

    QCOMPARE(licenseText({dir.filePath("copyright"), dir.filePath("OFL")}),
        format +
            "\nFiles: *\nCopyright: 2020 A\nLicense: OFL-1.1\nPREAMBLE\n\nThe goals\nof the OFL"
            "\n\nPREAMBLE\n .\n  kept");
}

QTEST_GUILESS_MAIN(TestLicenses)
#include "tst_licenses.moc"
