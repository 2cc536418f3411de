#include "account/TextRace.h"

#include <QCoroSignal>

#include <memory>

namespace vantorel {

TextRace::TextRace(int pending)
    : m_pending(pending)
{
}

void TextRace::report(const std::optional<QString>& result)
{
    --m_pending;
    if (m_done)
        return;
    if (result || m_pending <= 0) {
        m_result = result;
        m_done = true;
        Q_EMIT done();
    }
}

QCoro::Task<void> TextRace::runInto(QCoro::Task<std::optional<QString>> task, std::shared_ptr<TextRace> race)
{
    std::optional<QString> result;
    try {
        result = co_await std::move(task);
    } catch (...) {
        // a failed task counts as one without a text
    }
    race->report(result);
}

QCoro::Task<std::optional<QString>> TextRace::first(std::vector<QCoro::Task<std::optional<QString>>> tasks)
{
    if (tasks.empty())
        co_return std::nullopt;
    // Deleted later: the last holder may let go while `done` is being emitted.
    std::shared_ptr<TextRace> race(new TextRace(int(tasks.size())), [](TextRace* r) { r->deleteLater(); });
    for (auto& task : tasks)
        runInto(std::move(task), race); // detached: it ends on its own
    if (!race->m_done)
        co_await qCoro(race.get(), &TextRace::done);
    co_return race->m_result;
}

} // namespace vantorel
