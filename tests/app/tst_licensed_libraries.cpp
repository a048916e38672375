// The licence list covers every shared library of ours and of Qt that the running application has
// loaded, those its QML imports load included, and lists none that it does not load.

#include "os/single_instance.h"
#include "product.h"
#include "support/process.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestLicensedLibraries : public QObject
{
    Q_OBJECT

private slots:
    void theListCoversWhatTheApplicationLoads();
};

void TestLicensedLibraries::theListCoversWhatTheApplicationLoads()
{
    QTemporaryDir runtime; // an instance of our own
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const std::unique_ptr<QProcess> app = testing_support::startProgram(QStringLiteral(PLENVIK_EXECUTABLE), {},
        testing_support::environmentWith({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}));
    QVERIFY(app);

    // Once it answers, its home screen is up and every QML import loaded.
    // (A start waits for the one that holds the start-up lock, until its window exists.)
    const auto location = os::sessionInstanceLocation(plenvik::Product::appId());
    QVERIFY(QTest::qWaitFor([&] { return os::SingleInstance(location).askRunningInstanceToComeForward(); }, 20000));

    QFile maps(QStringLiteral("/proc/%1/maps").arg(app->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    testing_support::stopProgram(*app);

    QSet<QString> loaded;
    static const QRegularExpression library(
        QStringLiteral("/lib((?:Qt|QCoro)6\\w+)\\.so[.0-9]*$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : library.globalMatch(mapped))
        loaded.insert(match.captured(1));
    const QStringList listed = QStringLiteral(PLENVIK_LICENSED_LIBRARIES).split(u',');
    // Listed too, but loaded or not depending on the build.
    const QStringList optional = QStringLiteral(PLENVIK_LICENSED_OPTIONAL_LIBRARIES).split(u',', Qt::SkipEmptyParts);

    QStringList missing = QStringList(loaded.begin(), loaded.end());
    missing.removeIf([&](const QString &name) { return listed.contains(name) || optional.contains(name); });
    QStringList notLoaded = listed;
    notLoaded.removeIf([&](const QString &name) { return loaded.contains(name); });
    missing.sort();
    QVERIFY2(
        missing.isEmpty(), qPrintable(QStringLiteral("loaded but not in the licence list: ") + missing.join(u", ")));
    QVERIFY2(notLoaded.isEmpty(),
        qPrintable(QStringLiteral("in the licence list but not loaded: ") + notLoaded.join(u", ")));
}

QTEST_GUILESS_MAIN(TestLicensedLibraries)
#include "tst_licensed_libraries.moc"
