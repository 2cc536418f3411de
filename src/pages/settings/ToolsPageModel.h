#pragma once

// The tools page: the navigation pages that the bar does not offer in the
// current view mode, one card each, and whether the Other section shows.

#include "model/state/MoreToolsSelectorState.h"
#include "model/state/NavigationItemsState.h"
#include "pages/settings/SettingsPages.h"
#include "store/state/Selector.h"

#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class ToolsPageModel : public vantorel::SettingsPages {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ToolsPageModel)
    // One map per card: label (also the title's message key), glyph and
    // description (a message key, empty when the item has none).
    Q_PROPERTY(QVariantList navigationItems READ navigationItems NOTIFY navigationItemsChanged)
    Q_PROPERTY(bool developerMode READ developerMode NOTIFY developerModeChanged)
    // The Settings section in order: entry name (also the title's message
    // key) and glyph.
    Q_PROPERTY(QVariantList settingsEntries READ settingsEntries CONSTANT)

public:
    explicit ToolsPageModel(QObject* parent = nullptr);
    ~ToolsPageModel() override;

    QVariantList navigationItems() const { return m_items; }
    bool developerMode() const;
    static QVariantList settingsEntries();

Q_SIGNALS:
    void navigationItemsChanged();
    void developerModeChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    void setItems(const MoreToolsSelectorState& state);

    Selector<bool> m_openLogs;
    Selector<NavigationItemsState> m_navigation;
    Selector<MoreToolsSelectorState> m_moreTools;
    QVariantList m_items;
};

} // namespace vantorel
