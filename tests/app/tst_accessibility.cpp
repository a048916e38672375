/*
 * Shows the home view with a fake URL opener and examines it through Qt's accessibility tree,
 * without mouse or pixels. The configuration and the opener are set up once for the whole run;
 * around each test the recorded calls are cleared, a new view is shown and then destroyed. The
 * tests look objects up by role and name, activate them by their press action and compare what the
 * tree then holds with the expected texts. Dialogs come and go asynchronously, so such a press is
 * followed by a wait.
 */
#include "app/desktop_app.h"
#include "kit/toolkit.h"
#include "support/expected.h"
#include "support/fake_url_opener.h"

#include "product.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(KitPlugin)
Q_IMPORT_QML_PLUGIN(KitImplPlugin)
Q_IMPORT_QML_PLUGIN(PlenvikAppPlugin)

namespace {

// One accessible object as a screen reader meets it: "Role: name".
QString describe(QAccessibleInterface *iface)
{
    // valueToKey() gives null for a role without an enum key; the line then starts with "?" and
    // still shows the name.
    const char *role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    return QString::fromLatin1(role ? role : "?") + QStringLiteral(": ") + iface->text(QAccessible::Name);
}

// The tree below `root` in reading order, one line per object, indented by depth.
QStringList outline(QAccessibleInterface *root, int depth = 0)
{
    QStringList lines;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        // The child goes before its own subtree, which gives reading order. `root` itself is never
        // listed: a button directly below it has no indent, an object inside that button has two
        // spaces.
        lines << QString(depth * 2, u' ') + describe(child);
        lines << outline(child, depth + 1);
    }
    return lines;
}

// The first object below `root`, depth first, with that role and name.
QAccessibleInterface *find(QAccessibleInterface *root, QAccessible::Role role, const QString &name)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        // The child is tested before its descendants, so an outer object wins over an inner one
        // with the same role and name. `root` is not a candidate.
        if (child->role() == role && child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface *found = find(child, role, name))
            return found;
    }
    return nullptr;
}

// Accepts null, so the result of find() can be passed straight in: a missing object and one
// without a press action both give false. True means only that the action was invoked; its effect
// may come later.
bool press(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void homeScreenReadsInOrder();
    void homeObjects_data();
    void homeObjects();
    void decorationIsHidden();
    void primaryPressOpensThePlatformOnce();
    void aboutDialogIsAnnounced();
    void licencePagesAreReachable();

private:
    QAccessibleInterface *window() const { return QAccessible::queryAccessibleInterface(m_view.get()); }
    // The object with that role and name once it is in the tree (dialogs open asynchronously).
    QAccessibleInterface *waitFor(QAccessible::Role role, const QString &name) const;

    // Not deleted here. The one fake serves the whole run, which is why init() empties its
    // records.
    testing_support::FakeUrlOpener *m_opener = nullptr;
    std::unique_ptr<QQuickView> m_view;
};

void TestAccessibility::initTestCase()
{
    // Applied before init() creates the first view.
    kit::applyConfiguration(plenvik::DesktopApp().configuration());
    m_opener = testing_support::registerFakeUrlOpener();
    // As when an assistive technology is listening (on Linux: the AT-SPI bus).
}

void TestAccessibility::init()
{
    // Calls recorded by an earlier test would otherwise spoil the exact counts below.
    m_opener->canOpenCalls.clear();
    m_opener->openCalls.clear();
    m_view = kit::createHomeView(plenvik::DesktopApp().configuration());
    QCOMPARE(m_view->status(), QQuickView::Ready);
    m_view->resize(1280, 720);
    // As when an assistive technology starts listening (on Linux: the AT-SPI bus). The controls
    // that exist are told, and set up their roles as they do for a real client.
    QAccessible::setActive(true);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestAccessibility::cleanup()
{
    // Dropping the view also drops a dialog that a test left open, so the next test starts from
    // the plain home screen.
    m_view.reset();
}

QAccessibleInterface *TestAccessibility::waitFor(QAccessible::Role role, const QString &name) const
{
    QAccessibleInterface *found = nullptr;
    // The tree is searched again on each poll, for up to 3 seconds. On a timeout the present
    // outline is logged and null returned, so callers must verify the result before using it.
    if (!QTest::qWaitFor([&] { return (found = find(window(), role, name)) != nullptr; }, 3000))
        qWarning().noquote() << "not in the tree:" << role << name << "\n" << outline(window()).join(u'\n');
    return found;
}

void TestAccessibility::homeScreenReadsInOrder()
{
    QCOMPARE(describe(window()), QStringLiteral("Window: Plenvik"));
    const QStringList expected {
        QStringLiteral("Heading: Plenvik"),
        QStringLiteral("StaticText: ") + ::expected::Values::description(),
        QStringLiteral("Button: Platformani ochish"),
        QStringLiteral("Button: Ilova haqida"),
        QStringLiteral("StaticText: ") + plenvik::Product::platformAddress(),
    };
    // The whole outline is compared, so an additional object, a nested one or a changed order
    // fails as well as a missing one.
    QCOMPARE(outline(window()), expected);
}

void TestAccessibility::homeObjects_data()
{
    // A row describes one item from two sides: the objectName it has in QML, and the role and name
    // a screen reader gets.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pressable");

    QTest::newRow("primary button: its label") << "openButton" << QAccessible::Button << "Platformani ochish" << true;
    QTest::newRow("secondary button: its label") << "aboutButton" << QAccessible::Button << "Ilova haqida" << true;
    QTest::newRow("heading") << "heading" << QAccessible::Heading << "Plenvik" << false;
    QTest::newRow("description: readable text")
        << "description" << QAccessible::StaticText << ::expected::Values::description() << false;
    QTest::newRow("address: readable text, no action")
        << "address" << QAccessible::StaticText << plenvik::Product::platformAddress() << false;
}

void TestAccessibility::homeObjects()
{
    QFETCH(QString, objectName);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, pressable);

    auto *item = m_view->rootObject()->findChild<QQuickItem *>(objectName);
    QVERIFY(item);
    QAccessibleInterface *iface = find(window(), role, name);
    QVERIFY2(iface, qPrintable(outline(window()).join(u'\n')));
    // Both lookups must end at the same item; otherwise the right role and name could belong to
    // some other object.
    QCOMPARE(iface->object(), item);
    QAccessibleActionInterface *actions = iface->actionInterface();
    // An object without an action interface counts as having no actions, which is what the text
    // rows expect.
    const QStringList actionNames = actions ? actions->actionNames() : QStringList();
    QCOMPARE(actionNames.contains(QAccessibleActionInterface::pressAction()), pressable);
    if (pressable)
        QVERIFY(iface->state().focusable);
}

void TestAccessibility::decorationIsHidden()
{
    QStringList hidden;
    for (const char *name : {"badge", "badgeGlyph", "leadingGlyph", "label"}) {
        for (auto *item : m_view->rootObject()->findChildren<QQuickItem *>(QLatin1String(name))) {
            // Collected so that the counts below can prove the items were found: for a misspelt
            // name the inner loop would run zero times and check nothing.
            hidden << QLatin1String(name);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            // Having no accessible interface is one way to be hidden; having one that is not among
            // the window's direct children is the other.
            QVERIFY2(!iface || window()->indexOfChild(iface) < 0, name);
        }
    }
    QCOMPARE(hidden.count(u"badge"), 1);
    QCOMPARE(hidden.count(u"leadingGlyph"), 2);
    // Two labels exist as items, yet neither may be read separately: their text already serves as
    // the button names.
    QCOMPARE(hidden.count(u"label"), 2);
    // Nothing in the tree is there without a name for it to be read by.
    for (const QString &line : outline(window()))
        QVERIFY2(!line.endsWith(u": "), qPrintable(line));
}

void TestAccessibility::primaryPressOpensThePlatformOnce()
{
    QVERIFY(press(find(window(), QAccessible::Button, QStringLiteral("Platformani ochish"))));
    // The open may follow the press with a delay, so the count is polled until it is 1.
    QTRY_COMPARE(m_opener->openCalls.size(), 1);
    // Comparing the whole list also proves that the opener was asked just once beforehand, about
    // the same address.
    QCOMPARE(m_opener->canOpenCalls, QStringList {plenvik::Product::platformAddress()});
    QCOMPARE(m_opener->openCalls.first(), plenvik::Product::platformAddress());
}

void TestAccessibility::aboutDialogIsAnnounced()
{
    QVERIFY(press(find(window(), QAccessible::Button, QStringLiteral("Ilova haqida"))));
    QAccessibleInterface *dialog = waitFor(QAccessible::Dialog, QStringLiteral("Plenvik"));
    QVERIFY(dialog);
    const QStringList expected {
        QStringLiteral("Heading: Plenvik"),
        QStringLiteral("StaticText: Version ") + ::expected::Values::version(),
        QStringLiteral("StaticText: ") + QString::fromUtf16(expected::legalLine),
        QStringLiteral("Button: View licenses"),
        QStringLiteral("Button: Close"),
    };
    // outline() starts below the dialog, so the first line is its heading and not the dialog
    // itself.
    QCOMPARE(outline(dialog), expected);
    // Showing the dialog must not query the opener.
    QCOMPARE(m_opener->canOpenCalls.size(), 0);
    // UI Automation on Windows lists the popup's own item too, as a window around the dialog: a
    // screen reader meets it first, so it is named as the dialog is.
    auto *popup = m_view->rootObject()->findChild<QObject *>(QStringLiteral("aboutDialog"));
    QVERIFY(popup);
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    // The popup is not an item itself; the parent of its content item is the item that stands for
    // it in the scene.
    QVERIFY(content && content->parentItem());
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(content->parentItem());
    QVERIFY(frame);
    QCOMPARE(describe(frame), QStringLiteral("Dialog: Plenvik"));

    QVERIFY(press(find(dialog, QAccessible::Button, QStringLiteral("Close"))));
    // Closing takes time too: wait until the dialog has left the tree, then check that the home
    // screen's button is still reachable.
    QTRY_VERIFY(!find(window(), QAccessible::Dialog, QStringLiteral("Plenvik")));
    QVERIFY(find(window(), QAccessible::Button, QStringLiteral("Ilova haqida")));
}

// Walks from the about dialog to the licence list and on to one licence text, then one step back.
// A page is awaited before anything inside it is looked up.
void TestAccessibility::licencePagesAreReachable()
{
    QVERIFY(press(find(window(), QAccessible::Button, QStringLiteral("Ilova haqida"))));
    QAccessibleInterface *dialog = waitFor(QAccessible::Dialog, QStringLiteral("Plenvik"));
    QVERIFY(dialog);
    QVERIFY(press(find(dialog, QAccessible::Button, QStringLiteral("View licenses"))));

    QAccessibleInterface *page = waitFor(QAccessible::Dialog, QStringLiteral("Licenses"));
    QVERIFY(page);
    QVERIFY(find(page, QAccessible::Button, QStringLiteral("Back")));
    QVERIFY(find(page, QAccessible::Heading, QStringLiteral("Licenses")));
    // Page, heading and list all bear the name "Licenses"; only the role tells them apart.
    QAccessibleInterface *list = find(page, QAccessible::List, QStringLiteral("Licenses"));
    QVERIFY(list);
    QTRY_VERIFY(list->childCount() > 0); // the rows are made when the list is first laid out
    // The product's own entry must come first. The same string, without the licence, then names
    // the page that its row opens.
    const QString first = ::expected::Values::productName() + u' ' + ::expected::Values::version();
    QCOMPARE(describe(list->child(0)), QStringLiteral("ListItem: ") + first + QStringLiteral(", Proprietary"));

    QVERIFY(press(list->child(0)));
    QAccessibleInterface *textPage = waitFor(QAccessible::Dialog, first);
    QVERIFY(textPage);
    QVERIFY(find(textPage, QAccessible::Heading, first));
    QVERIFY(find(textPage, QAccessible::StaticText, QStringLiteral("Proprietary")));
    const QStringList lines = outline(textPage);
    // One text line mentioning the product is enough, so the test does not depend on the full
    // wording; on failure the page's outline is printed.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                 [](const QString &line) { return line.startsWith(u"StaticText: ") && line.contains(u"Plenvik"); }),
        qPrintable(lines.join(u'\n')));

    QVERIFY(press(find(textPage, QAccessible::Button, QStringLiteral("Back"))));
    // Back must close the text page alone, leaving the list page beneath it in the tree.
    QTRY_VERIFY(!find(window(), QAccessible::Dialog, first));
    QVERIFY(find(window(), QAccessible::Dialog, QStringLiteral("Licenses")));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
