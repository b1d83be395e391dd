// SPDX-License-Identifier: MIT
// The EMF+ half of the EMF player: records GDI+ stores in EMF comments, drawn through the
// canvas's painter with their own world and page transforms, clip and object table.
#pragma once

#include <QByteArray>
#include <memory>

#include "picture/metafile/canvas.h"
#include "picture/metafile/recordreader.h"

namespace pictavo::metafile {

class EmfPlusPlayer {
public:
    explicit EmfPlusPlayer(Canvas &canvas);
    ~EmfPlusPlayer();
    EmfPlusPlayer(const EmfPlusPlayer &) = delete;
    EmfPlusPlayer &operator=(const EmfPlusPlayer &) = delete;

    // True when the comment holds EMF+ records; they are played.
    bool playComment(const Record &comment);
    // Once a file has an EMF+ header, its plain records are drawn only between GetDC and the
    // next EMF+ record.
    bool active() const;
    bool plainRecordsAllowed() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

// Looks through a file's EMF+ records, before any is played, for what the player cannot
// draw. A dual file that holds such a thing is drawn from its plain records instead, which
// stand for the same picture: never worse than a player without EMF+. Files that call
// themselves dual with no plain records to draw stay with their EMF+ records.
class EmfPlusSurvey {
public:
    void add(const Record &comment);
    void addPlainRecord() { m_plainRecords = true; }
    bool fallBackToPlainRecords() const { return m_dual && m_unplayable && m_plainRecords; }

private:
    void addObject(const Record &r, quint16 flags);
    bool m_dual = false;
    bool m_unplayable = false;
    bool m_plainRecords = false;
    int m_pieceSlot = -1;  // an object arriving in pieces, whose first was looked at
};

}  // namespace pictavo::metafile
