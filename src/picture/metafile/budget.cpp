// SPDX-License-Identifier: MIT
#include "picture/metafile/budget.h"

#include <QElapsedTimer>

namespace pictavo::metafile {

namespace {
std::atomic<qint64> g_records{PlaybackBudget{}.records};
std::atomic<qint64> g_milliseconds{PlaybackBudget{}.milliseconds};
thread_local BudgetScope *t_scope = nullptr;

qint64 now() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
}  // namespace

PlaybackBudget playbackBudget() {
    return {g_records.load(), g_milliseconds.load()};
}

void setPlaybackBudget(const PlaybackBudget &budget) {
    g_records = budget.records;
    g_milliseconds = budget.milliseconds;
}

BudgetScope::BudgetScope(const PlaybackBudget &budget, const std::atomic<bool> *cancelled)
    : m_budget(budget), m_cancelled(cancelled), m_outer(t_scope) {
    t_scope = this;
}

BudgetScope::~BudgetScope() {
    t_scope = m_outer;
}

BudgetMeter::BudgetMeter()
    : m_scope(t_scope), m_budget(m_scope ? m_scope->m_budget : playbackBudget()), m_start(now()) {}

bool BudgetMeter::withinTime() {
    if (m_scope && m_scope->m_cancelled && m_scope->m_cancelled->load(std::memory_order_relaxed))
        return stop();
    return now() - m_start <= m_budget.milliseconds || stop();
}

bool BudgetMeter::chargeDecoding(qint64 pixels) {
    // About what decoding a PNG costs per pixel here, rounded up: an estimate errs towards
    // leaving a picture to the worker rather than holding up a window.
    constexpr qint64 NanosecondsPerPixel = 25;
    if (m_spent || !withinTime()) return false;
    const qint64 estimate = pixels * NanosecondsPerPixel / 1'000'000;
    return now() - m_start + estimate <= m_budget.milliseconds || stop();
}

bool BudgetMeter::stop() {
    m_spent = true;
    if (m_scope) m_scope->m_cut = true;
    return false;
}

}  // namespace pictavo::metafile
