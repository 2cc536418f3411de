#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// Whether the account text field hides its text: starts hidden for a
// password field, and the eye button flips it; other fields never hide.
class AuthFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(AuthFieldState)
    Q_PROPERTY(bool isPassword READ isPassword WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool obscured READ obscured NOTIFY changed)
    // visibility_off while hidden, visibility while shown.
    Q_PROPERTY(QString eyeGlyph READ eyeGlyph NOTIFY changed)

public:
    explicit AuthFieldState(QObject* parent = nullptr);

    bool isPassword() const { return m_password; }
    void setPassword(bool password);
    bool obscured() const { return m_obscured; }
    QString eyeGlyph() const;

    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void changed();

private:
    bool m_password = false;
    bool m_obscured = false;
};

} // namespace vantorel
