#pragma once

#include "store/state/StateProvider.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace vantorel {

// Counts the shown BackBlockScopes and keeps backBlockProvider true while any
// is shown. A single flag would be released by whichever of two live scopes
// closes first; the count only reaches zero when the last one closes. Each
// change is written after the current frame (the next turn of the event
// loop), so a close request arriving before then is still ignored.
class BackBlockCounter final {
public:
    explicit BackBlockCounter(StateProvider<bool>& flag);
    BackBlockCounter(const BackBlockCounter&) = delete;
    BackBlockCounter& operator=(const BackBlockCounter&) = delete;
    ~BackBlockCounter();

    void acquire();
    void release();
    int holders() const { return m_holders; }
    // Gone with the counter: a hold that outlives it releases nothing.
    QObject* lifetime() const { return m_context.get(); }

private:
    void schedule();

    StateProvider<bool>* m_flag;
    int m_holders = 0;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

// One holder of the block for as long as it lives: acquires when made,
// releases when destroyed, so a hold can never be released twice.
class BackBlockHold final {
public:
    explicit BackBlockHold(BackBlockCounter* counter);
    ~BackBlockHold();
    BackBlockHold(const BackBlockHold&) = delete;
    BackBlockHold& operator=(const BackBlockHold&) = delete;

private:
    BackBlockCounter* m_counter;
    QPointer<QObject> m_alive;
};

} // namespace vantorel
