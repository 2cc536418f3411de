#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// Text helpers for bindings that need more than QML should do.
class TextTools final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(TextTools)
public:
    explicit TextTools(QObject* parent = nullptr);

    // Rich text of `text` with every emoji run in the emoji font.
    Q_INVOKABLE QString emojiHtml(const QString& text) const;
    // The used / total · expiry line of a subscription; empty when total is 0.
    Q_INVOKABLE QString usageText(double upload, double download, double total, double expire) const;
};

} // namespace vantorel
