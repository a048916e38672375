#include "dialogs.h"

#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickItem>
#include <QQuickWindow>

namespace kit {

namespace {

// Lives as the popup's child. While the popup is open, the modal popups beneath it are made
// modeless: Qt 6.4's overlay lets a modal popup underneath swallow the wheel events meant for
// the one on top (its input is blocked anyway: the top popup is modal itself or covers it). On
// `closed` it gives their modality back, hands the focus back and lets the popup go.
class DialogLifetime : public QObject
{
    Q_OBJECT

public:
    DialogLifetime(QObject *dialog, QQuickItem *focusBefore, const QList<QObject *> &modalBeneath)
        : QObject(dialog), m_focusBefore(focusBefore)
    {
        // Controls remember how they got focus; giving it back the same way keeps the focus
        // ring as it was (shown after keyboard use, hidden after a click).
        const QVariant reason = focusBefore ? focusBefore->property("focusReason") : QVariant();
        if (reason.isValid())
            m_reason = Qt::FocusReason(reason.toInt());
        for (QObject *popup : modalBeneath) {
            popup->setProperty("modal", false);
            m_modalBeneath.append(popup);
        }
    }

public slots:
    void release()
    {
        for (const QPointer<QObject> &popup : std::as_const(m_modalBeneath)) {
            if (popup)
                popup->setProperty("modal", true);
        }
        if (m_focusBefore && m_focusBefore->isVisible())
            m_focusBefore->forceActiveFocus(m_reason);
        parent()->deleteLater();
    }

private:
    QPointer<QQuickItem> m_focusBefore;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
    QList<QPointer<QObject>> m_modalBeneath;
};

// The open modal popups in the overlay; each popup's item there is a child of the popup.
QList<QObject *> openModalPopups(const QQuickItem *overlay)
{
    QList<QObject *> popups;
    for (const QQuickItem *item : overlay->childItems()) {
        QObject *popup = item->parent();
        if (popup && item->isVisible() && popup->property("modal").toBool() && !popups.contains(popup))
            popups.append(popup);
    }
    return popups;
}

} // namespace

QObject *Dialogs::show(QQmlComponent *component, QQuickItem *context, const QVariantMap &properties)
{
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!component || !window) {
        qmlWarning(this) << "show() needs a dialog component and an item in a window";
        return nullptr;
    }
    QQmlContext *creationContext = component->creationContext() ? component->creationContext() : qmlContext(context);
    QObject *dialog = component->beginCreate(creationContext);
    if (!dialog) {
        qmlWarning(this) << "the dialog could not be created: " << component->errorString();
        return nullptr;
    }
    const QMetaObject *meta = dialog->metaObject();
    const int closed = meta->indexOfSignal("closed()");
    const int open = meta->indexOfMethod("open()");
    if (closed < 0 || open < 0) {
        component->completeCreate();
        delete dialog;
        qmlWarning(this) << "show() needs a component that makes a Popup";
        return nullptr;
    }

    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(window->contentItem()); // finds its window through this before it is placed
    component->setInitialProperties(dialog, properties);
    component->completeCreate();

    const auto *overlay = dialog->property("parent").value<QQuickItem *>();
    auto *lifetime =
        new DialogLifetime(dialog, window->activeFocusItem(), overlay ? openModalPopups(overlay) : QList<QObject *>());
    const QMetaObject *lifetimeMeta = lifetime->metaObject();
    connect(dialog, meta->method(closed), lifetime, lifetimeMeta->method(lifetimeMeta->indexOfSlot("release()")));
    meta->method(open).invoke(dialog);
    return dialog;
}

} // namespace kit

#include "dialogs.moc"
