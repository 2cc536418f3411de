#pragma once

#include "pages/panel/PanelPageModel.h"

namespace vantorel {

// The About page: the version and the check with feedback, which ignores
// taps while its own check runs.
class PanelAboutModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelAboutModel)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)

public:
    explicit PanelAboutModel(QObject* parent = nullptr);
    ~PanelAboutModel() override;

    // "v" and the version, or "..." while it is not known.
    QString versionText() const;
    bool checking() const { return m_checking; }

    Q_INVOKABLE void checkForUpdates();
    QCoro::Task<> checkForUpdateFromAbout();

Q_SIGNALS:
    void versionChanged();
    void checkingChanged();

protected:
    void started() override;

private:
    void setChecking(bool checking);

    QString m_version;
    bool m_checking = false;
};

} // namespace vantorel
