#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

// Runs tasks at once; the first that gives a text wins, later results are
// counted and dropped. Gives nothing when all of them end without one.
class TextRace final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextRace)

public:
    static QCoro::Task<std::optional<QString>> first(std::vector<QCoro::Task<std::optional<QString>>> tasks);

Q_SIGNALS:
    void done();

private:
    explicit TextRace(int pending);
    static QCoro::Task<void> runInto(QCoro::Task<std::optional<QString>> task, std::shared_ptr<TextRace> race);
    void report(const std::optional<QString>& result);

    int m_pending;
    bool m_done = false;
    std::optional<QString> m_result;
};

} // namespace vantorel
