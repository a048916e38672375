#include "app/start_failure.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

// The text a start shows when its home screen does not load: what Qt found missing, even where
// the page itself only learns that one of its types is unavailable.
class TestStartFailure : public QObject
{
    Q_OBJECT

private slots:
    void theMessageNamesWhatIsMissing_data();
    void theMessageNamesWhatIsMissing();
};

void TestStartFailure::theMessageNamesWhatIsMissing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("missing");
    QTest::newRow("a module of the page") << QStringLiteral("import QtQuick\nimport Gone.Module\nItem {}\n")
                                          << QStringLiteral("module \"Gone.Module\" is not installed");
    // Card.qml imports the missing module: Qt reports "Type Card unavailable" first.
    QTest::newRow("a module of a type the page uses") << QStringLiteral("import QtQuick\nItem { Card {} }\n")
                                                      << QStringLiteral("module \"Gone.Module\" is not installed");
}

void TestStartFailure::theMessageNamesWhatIsMissing()
{
    QFETCH(QString, page);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const QString &name, const QString &text) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(QStringLiteral("Page.qml"), page);
    write(QStringLiteral("Card.qml"), QStringLiteral("import QtQuick\nimport Gone.Module\nItem {}\n"));
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(dir.filePath(QStringLiteral("Page.qml"))));
    QVERIFY(component.isError());
    QCOMPARE(plenvik::startFailureMessage(component.errors()),
        QStringLiteral("Plenvik ishga tushmadi: ") + missing + QStringLiteral("\nPlenvikni qayta o'rnating."));
}

QTEST_GUILESS_MAIN(TestStartFailure)
#include "tst_start_failure.moc"
