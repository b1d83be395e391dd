// SPDX-License-Identifier: MIT
// How much work one playback of a metafile may do: a file of millions of records is drawn
// as far as the budget goes, so no picture holds up the thread that paints it for long.
#pragma once

#include <QtGlobal>
#include <atomic>

namespace pictavo::metafile {

struct PlaybackBudget {
    qint64 records = 1'000'000;
    qint64 milliseconds = 750;
};

// The budget every playback starts with, for the whole process.
PlaybackBudget playbackBudget();
void setPlaybackBudget(const PlaybackBudget &budget);

// While it lives, the playbacks on the thread that made it get its budget in place of the
// process's, stop early once `cancelled` is set (from any thread), and leave word of
// whether one of them stopped short. Scopes nest.
class BudgetScope {
public:
    explicit BudgetScope(const PlaybackBudget &budget,
                         const std::atomic<bool> *cancelled = nullptr);
    ~BudgetScope();
    BudgetScope(const BudgetScope &) = delete;
    BudgetScope &operator=(const BudgetScope &) = delete;
    // Whether a playback stopped before its last record.
    bool cut() const { return m_cut; }

private:
    friend class BudgetMeter;
    PlaybackBudget m_budget;
    const std::atomic<bool> *m_cancelled;
    BudgetScope *m_outer;
    bool m_cut = false;
};

// Counts the records of one playback against the budget. Once spent it stays spent, so
// records nested in one (EMF+ in a comment) stop the playback as the outer ones do.
class BudgetMeter {
public:
    BudgetMeter();
    // False once the budget is spent: the record is not to be played.
    bool charge() {
        if (m_spent) return false;
        if (++m_records > m_budget.records) return stop();
        return (m_records & 63) != 0 || withinTime();
    }
    // Before decoding an image of this many pixels, which cannot be interrupted: false (the
    // budget spent) when the playback is cancelled or the decoding would likely run past
    // the time left.
    bool chargeDecoding(qint64 pixels);
    // Stops the playback where the rest would wait on another thread's work: false.
    bool giveUp() { return stop(); }
    // Whether a scope gives this playback its budget (a window's share or a worker's).
    bool scoped() const { return m_scope != nullptr; }

private:
    bool withinTime();
    bool stop();
    BudgetScope *m_scope;
    PlaybackBudget m_budget;
    qint64 m_records = 0;
    qint64 m_start = 0;
    bool m_spent = false;
};

}  // namespace pictavo::metafile
