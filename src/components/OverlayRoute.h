#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// One overlay on the app's overlay stack (a dialog, a sheet, a pushed page, a
// popup or a panel toast): how its barrier behaves and what it shows. It
// closes once, with a value or with none (an invalid QVariant).
class OverlayRoute final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routes are opened through the overlay stack")
    Q_DISABLE_COPY_MOVE(OverlayRoute)
    Q_PROPERTY(QString routeId READ routeId CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT)
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT)
    Q_PROPERTY(QString barrierLabel READ barrierLabel CONSTANT)
    Q_PROPERTY(bool blur READ blur CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(bool scrollControlled READ scrollControlled CONSTANT)
    Q_PROPERTY(int enterDuration READ enterDuration CONSTANT)
    Q_PROPERTY(int exitDuration READ exitDuration CONSTANT)
    Q_PROPERTY(QPointF anchor READ anchor WRITE setAnchor NOTIFY anchorChanged)
    Q_PROPERTY(QQuickItem* content READ content NOTIFY contentChanged)
    Q_PROPERTY(QObject* model READ model CONSTANT)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finished)

public:
    enum class Kind { Dialog, SideSheet, BottomSheet, Page, Popup, PanelToast };
    Q_ENUM(Kind)

    struct Options {
        Kind kind = Kind::Dialog;
        QColor barrierColor = Qt::transparent;
        bool barrierDismissible = true;
        QString barrierLabel;
        bool blur = false;
        double maxWidth = 0;
        bool scrollControlled = false;
        int enterDuration = 200;
        int exitDuration = 200;
    };

    OverlayRoute(Options options, QObject* model, QObject* parent = nullptr);
    ~OverlayRoute() override;

    QString routeId() const { return m_id; }
    Kind kind() const { return m_options.kind; }
    QColor barrierColor() const { return m_options.barrierColor; }
    bool barrierDismissible() const { return m_options.barrierDismissible; }
    QString barrierLabel() const { return m_options.barrierLabel; }
    bool blur() const { return m_options.blur; }
    double maxWidth() const { return m_options.maxWidth; }
    bool scrollControlled() const { return m_options.scrollControlled; }
    int enterDuration() const { return m_options.enterDuration; }
    int exitDuration() const { return m_options.exitDuration; }
    QPointF anchor() const { return m_anchor; }
    void setAnchor(QPointF anchor);
    QQuickItem* content() const { return m_content; }
    void setContent(QQuickItem* content);
    QObject* model() const { return m_model; }
    bool isFinished() const { return m_finished; }
    QVariant result() const { return m_result; }

    // Closes with the value (none: an invalid QVariant); later calls do nothing.
    Q_INVOKABLE void close(const QVariant& result = QVariant());
    // A tap on the barrier or back: when the barrier is dismissible, asks the
    // content when it intercepts back (a CommonPopScope with interceptPop),
    // else closes with none.
    Q_INVOKABLE void dismiss();
    // The content's own way out (a back arrow): asks the content as dismiss()
    // does, whatever the barrier, else closes with none.
    Q_INVOKABLE void back();
    // Closes with none after the delay unless it has closed by then.
    Q_INVOKABLE void closeAfter(int milliseconds);
    // The view of the route puts the content into its frame. A route other
    // than a toast takes the keyboard focus into the scope, and gives it back
    // to the item that held it when it closes.
    Q_INVOKABLE void host(QQuickItem* frame, QQuickItem* focusScope = nullptr);

Q_SIGNALS:
    void anchorChanged();
    void contentChanged();
    void finished(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While it is the top route, focus that Tab moves out of the scope goes
    // round to its other end.
    void takeFocus();
    void keepFocusInside();
    void moveFocusFrom(QQuickItem* from, bool forward);

    Options m_options;
    QString m_id;
    QPointF m_anchor;
    QPointer<QQuickItem> m_content;
    QPointer<QQuickItem> m_focusBefore;
    QPointer<QQuickItem> m_focusScope;
    QPointer<QQuickItem> m_lastFocusInside;
    // A Tab key is being delivered.
    bool m_tabbing = false;
    QPointer<QObject> m_model;
    QVariant m_result;
    bool m_finished = false;
};

} // namespace vantorel
