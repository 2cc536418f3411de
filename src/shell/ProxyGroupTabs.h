#pragma once

// The proxies page's group tabs: one tab per visible group of the current
// profile. The tabs are rebuilt only when the names change (not when only the
// current group does); a tab change, and a rebuild, make the tab's group the
// profile's current group after the next frame.

#include "shell/ShellContext.h"
#include "store/state/Subscription.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vantorel {

class ProxyGroupTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ProxyGroupTabs)
    Q_PROPERTY(vantorel::ShellContext* context READ context WRITE setContext NOTIFY contextChanged)
    // 0 while there is no tab controller.
    Q_PROPERTY(int count READ count NOTIFY tabsChanged)
    Q_PROPERTY(QStringList names READ names NOTIFY tabsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    explicit ProxyGroupTabs(QObject* parent = nullptr);
    ~ProxyGroupTabs() override;

    ShellContext* context() const { return m_context; }
    void setContext(ShellContext* context);
    int count() const { return m_controller ? int(m_names.size()) : 0; }
    QStringList names() const { return m_controller ? m_names : QStringList(); }
    int currentIndex() const { return m_controller ? m_controller->index : -1; }
    // The tab bar's change.
    void setCurrentIndex(int index);
    // How many tab controllers were made so far.
    int rebuilds() const { return m_rebuilds; }

    // The group at the index of the current profile's groups becomes its
    // current group; -1 or an index past the groups does nothing.
    void selectGroupAt(int index);

Q_SIGNALS:
    void contextChanged();
    void tabsChanged();
    void currentIndexChanged();

private:
    struct Controller {
        int index = 0;
        int generation = 0;
    };
    void onSourceChanged();
    void selectAfterFrame();

    QPointer<ShellContext> m_context;
    std::vector<Subscription> m_subscriptions;
    QStringList m_names;
    std::optional<QString> m_currentName;
    std::optional<Controller> m_controller;
    int m_generation = 0;
    int m_rebuilds = 0;
};

} // namespace vantorel
