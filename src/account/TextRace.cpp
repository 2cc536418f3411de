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

QCoro::Task<std::optional<QString>> TextRace::first(std::vector<QCoro::Task<std::optional<QString>>> tasks)
{
    if (tasks.empty())
        co_return std::nullopt;
    std::shared_ptr<TextRace> race(new TextRace(int(tasks.size())));
    for (auto& task : tasks)
        QCoro::connect(std::move(task), race.get(), [race](std::optional<QString> result) { race->report(result); });
    if (!race->m_done)
        co_await qCoro(race.get(), &TextRace::done);
    co_return race->m_result;
}

} // namespace vantorel
