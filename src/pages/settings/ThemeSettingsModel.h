#pragma once

// The theme page's three choices: the mode buttons, the palette chips and
// the language grid, each entry with whether it shows selected; a tap
// stores its value as a copy of the record with only that field changed.

#include "pages/settings/SettingsPageModel.h"

#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class ThemeSettingsModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ThemeSettingsModel)
    // One map per button in order: mode (its name), glyph, selected.
    Q_PROPERTY(QVariantList modes READ modes NOTIFY modesChanged)
    // One map per chip: name, color, selected.
    Q_PROPERTY(QVariantList palette READ palette NOTIFY paletteChanged)
    // One map per option: flag (text), flagImage (its picture, empty for
    // none), name, selected.
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)

public:
    explicit ThemeSettingsModel(QObject* parent = nullptr);
    ~ThemeSettingsModel() override;

    QVariantList modes() const;
    QVariantList palette() const;
    QVariantList languages() const;

    // Each stores the entry's value, also when it is the current one.
    Q_INVOKABLE void chooseMode(int index);
    Q_INVOKABLE void chooseColor(int index);
    Q_INVOKABLE void chooseLanguage(int index);

Q_SIGNALS:
    void modesChanged();
    void paletteChanged();
    void languagesChanged();

protected:
    void subscribe(ProviderContainer& container) override;
};

} // namespace vantorel
