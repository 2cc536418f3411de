#pragma once

// The profiles sort sheet: a working copy of the order, taken when the sheet
// starts and changed only by dragging. Saving applies only that order to the
// profiles as they are stored then, so edits and deletions made meanwhile
// stay as they are.

#include "model/profile/Profile.h"

#include "l10n/Localizer.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class AppController;

// The stored profiles in the order of the ids; profiles the order does not
// know (added meanwhile) follow at the end, ids no longer stored are left out.
QList<Profile> profilesInOrder(const QList<Profile>& stored, const QList<qint64>& order);

// Not final: QML derives from element types.
class ProfilesSortModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProfilesSortModel)
    Q_PROPERTY(QStringList labels READ labels NOTIFY orderChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    explicit ProfilesSortModel(QObject* parent = nullptr);

    // Takes the working copy from the controller's profiles; made by QML, from
    // the controller of its engine's profiles page services.
    void attach(AppController& controller);

    QStringList labels() const;
    static QString title();
    const QList<Profile>& working() const { return m_working; }

    // A drag from one row to the row it was dropped on (its index after the move).
    Q_INVOKABLE void moveTo(int from, int to);
    // The check button: the order goes to the stored profiles.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void orderChanged();
    void titleChanged();

protected:
    void classBegin() override { }
    void componentComplete() override;

private:
    AppController* m_controller = nullptr;
    QList<Profile> m_working;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
